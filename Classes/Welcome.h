// The main menu: play, the sound-effect and music switches, rate and share, and the host's promotion icon.
#pragma once

#include <functional>

#include "Engine.h"

class UiDelegate;

class Welcome : public eng::Layer {
public:
    /// The layout file of the menu.
    static constexpr const char* kLayoutFile = "UI/Main_UI.ExportJson";
    /// Widget tags.
    static constexpr int kTagPlay = 19991;
    static constexpr int kTagLike = 19993;
    static constexpr int kTagShare = 19995;
    static constexpr int kTagMusic = 19997;
    static constexpr int kTagSound = 19998;

    /// A new main menu (null when its layout does not load).
    static Welcome* create();
    bool init() override;
    /// Who hears the play button (the menu scene); without one the menu removes itself.
    void setDelegate(UiDelegate* delegate) { delegate_ = delegate; }
    /// Observes the video offer's closing, lets the buttons take touches, wakes the host's rewards.
    void onEnter() override;
    void onExit() override;

    /// Touch handler of the five widgets.
    void welcomeBtCallback(eng::Ref* sender, eng::TouchEventType type);
    /// What a released widget does.
    void normalCallback(int tag);
    /// True while a press is being answered (play keeps it: the menu goes away).
    bool isBusy() const { return busy_; }

protected:
    Welcome() = default;

    eng::UILayer* ui_ = nullptr;
    eng::Widget* play_ = nullptr;
    eng::Widget* like_ = nullptr;
    eng::Widget* share_ = nullptr;
    eng::CheckBox* sound_ = nullptr;
    eng::CheckBox* music_ = nullptr;
    UiDelegate* delegate_ = nullptr;
    bool busy_ = false;
    std::function<void()> entryDone_;
};
