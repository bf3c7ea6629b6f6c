// The video-offer dialog: free coins for a rewarded video, and the host's offer wall.
#pragma once

#include <functional>

#include "Engine.h"

class UiDelegate;

class VideoOfferLayer : public eng::Layer {
public:
    /// The layout file of the dialog.
    static constexpr const char* kLayoutFile = "UI/FreeCoins_UI.ExportJson";
    /// Its own tag, and its buttons' tags.
    static constexpr int kTag = 35;
    static constexpr int kTagFree = 3001;
    static constexpr int kTagOffer = 3002;
    static constexpr int kTagClose = 3003;

    /// A new dialog (null when its layout does not load).
    static VideoOfferLayer* create();
    bool init() override;
    /// Who is told when it closes (the menu scene); without one it removes itself.
    void setDelegate(UiDelegate* delegate) { delegate_ = delegate; }
    void onEnter() override;
    /// Plays "Add"; the free and close buttons take touches once it has ended.
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    /// Which buttons the host's video and offer wall allow.
    void refreshShow();
    /// Touch handler of the three buttons.
    void freeCoinsLayerBtCallback(eng::Ref* sender, eng::TouchEventType type);

protected:
    VideoOfferLayer() = default;

    eng::UILayer* ui_ = nullptr;
    eng::Widget* free_ = nullptr;
    eng::Widget* offer_ = nullptr;
    eng::Widget* close_ = nullptr;
    UiDelegate* delegate_ = nullptr;
    bool busy_ = false;
    std::function<void()> exitDone_;
    std::function<void()> entryDone_;
};
