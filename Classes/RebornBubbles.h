// The continue panel: offered once per level when the shots run out short of the goal; three more
// shots for a rewarded video or for 10 coins.
#pragma once

#include "Engine.h"

class GameLayer;

class RebornBubbles : public eng::Layer {
public:
    /// The layout file of the panel.
    static constexpr const char* kLayoutFile = "UI/Reborn_UI.ExportJson";
    /// Button tags.
    static constexpr int kTagFree = 3001;
    static constexpr int kTagClose = 3007;
    static constexpr int kTagBuy = 3008;
    static constexpr int kTagCoins = 3010;
    /// Coins a continue costs.
    static constexpr int kContinuePrice = 10;

    /// A new continue panel (null when its layout does not load).
    static RebornBubbles* create();
    ~RebornBubbles() override;
    bool init() override;
    /// Listens to the shop's and the offer's reports while the panel is on stage.
    void onEnter() override;
    void onExit() override;

    /// Coins shown and which buttons can be pressed, from the coins, the video and the host's offers.
    void refreshShow();
    /// Touch handler of the four buttons.
    void FreeGetBubblesBtCallback(eng::Ref* sender, eng::TouchEventType type);
    /// True once the panel is closing.
    bool isClosing() const { return closing_; }

protected:
    RebornBubbles() = default;
    // The play layer the panel belongs to (its parent), or null.
    GameLayer* gameLayer() const;
    // Too few coins: the coin shop (or the video offer) would open over the play screen.
    void waitForShop(bool videoOffer);

    eng::UILayer* ui_ = nullptr;
    eng::Button* free_ = nullptr;
    eng::Button* close_ = nullptr;
    eng::Button* buy_ = nullptr;
    eng::Button* coins_ = nullptr;
    eng::Widget* add_ = nullptr;
    eng::AtlasLabel* coinsLabel_ = nullptr;
    bool closing_ = false;
    bool waitingForShop_ = false; // hidden until the shop or the offer reports
};
