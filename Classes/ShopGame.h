// The coin shop: five coin packs bought through the host's purchase flow.
#pragma once

#include <functional>

#include "Engine.h"

/// What the shop's notifications carry in place of an object: the number 2, so their observers can
/// tell the shop's closing from a purchase the host reports (which carries none).
class ShopMessageValue : public eng::Ref {
public:
    static constexpr int kValue = 2;
    /// The one instance (it lives as long as the process).
    static ShopMessageValue* get();
    int value() const { return kValue; }

private:
    ShopMessageValue() = default;
};

class ShopGame : public eng::Layer {
public:
    /// The layout file of the shop.
    static constexpr const char* kLayoutFile = "UI/Buy_UI.ExportJson";
    /// Tag of the close button; the packs follow it (2042 to 2046).
    static constexpr int kTagClose = 2041;
    static constexpr int kPacks = 5;
    /// Name of the strip that tells the player a purchase did not happen.
    static constexpr const char* kPurchaseNoticeName = "purchase_notice";
    /// What the strip says when the player cancelled in the store, and when there is no store.
    static constexpr const char* kCancelledText = "Purchase cancelled: nothing was charged";
    static constexpr const char* kUnavailableText = "The shop is not available right now";

    /// Tells the player over the running screen that a purchase did not happen (`reason` one of
    /// host::kPayFail*; anything else reads as "not available"); false while no scene runs.
    static bool showPurchaseFailed(int reason);

    /// A new shop (null when its layout does not load).
    static ShopGame* create();
    bool init() override;
    /// Plays "Add"; the buttons take touches once it has ended, then "on" plays.
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    /// Touch handler of the six buttons.
    void shopBtCallback(eng::Ref* sender, eng::TouchEventType type);
    /// After "Remove": the pressed button's notification, then the shop goes.
    void shopOverCallBack();
    /// After "Add": the buttons take touches.
    void enterOkCallBack();

protected:
    ShopGame() = default;
    void enableButtons(bool on);

    eng::UILayer* ui_ = nullptr;
    eng::Widget* buttons_[kPacks + 1] = {};
    int pressedTag_ = -1;
    bool handled_ = false;
    std::function<void()> overDone_;
    std::function<void()> enterDone_;
};
