// The pause dialog of the play screen: resume, restart, back to the map, and the music and sound
// switches (two-position sliders).
#pragma once

#include <functional>

#include "Engine.h"

class GameLayer;

class PauseGame : public eng::Layer {
public:
    /// The layout file of the dialog.
    static constexpr const char* kLayoutFile = "UI/Paused_UI.ExportJson";
    /// Button and slider tags.
    static constexpr int kTagMenu = 2021;
    static constexpr int kTagRestart = 2022;
    static constexpr int kTagResume = 2023;
    static constexpr int kTagMusicSlider = 2024;
    static constexpr int kTagSoundSlider = 2025;

    /// A new pause dialog (null when its layout does not load).
    static PauseGame* create();
    bool init() override;
    /// The play layer the dialog belongs to; it forgets the dialog when the dialog resumes.
    void setGameLayer(GameLayer* layer) { gameLayer_ = layer; }
    /// Plays "Add"; the buttons take touches once it has ended.
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    /// Touch handler of the three buttons.
    void mainBtCallback(eng::Ref* sender, eng::TouchEventType type);
    /// Slider handler: snaps to 20 or 80 and switches the music or the sound effects.
    void sliderCallback(eng::Ref* sender, eng::SliderEventType type);
    /// True once a button has been released (the dialog is closing).
    bool isClosing() const { return closing_; }

protected:
    PauseGame() = default;
    // Turns the three buttons' touches on or off.
    void enableButtons(bool on);

    eng::UILayer* ui_ = nullptr;
    eng::Button* buttons_[3] = {nullptr, nullptr, nullptr};
    eng::Slider* musicSlider_ = nullptr;
    eng::Slider* soundSlider_ = nullptr;
    GameLayer* gameLayer_ = nullptr;
    int pressedTag_ = -1;
    bool closing_ = false;
    std::function<void()> entryDone_;
    std::function<void()> exitDone_;
};
