// The booster purchase dialog: one booster kind in three pack sizes for coins.
#pragma once

#include <array>
#include <functional>

#include "Engine.h"

class ItemLayer : public eng::Layer {
public:
    /// The layout file of the dialog.
    static constexpr const char* kLayoutFile = "UI/Item_UI.ExportJson";
    /// Widget tags.
    static constexpr int kTagClose = 20011;
    static constexpr int kTagFirstPack = 20012;
    static constexpr int kTagCoins = 1982;
    /// Tag of its dark background.
    static constexpr int kTagShade = 555;
    static constexpr int kPacks = 3;

    /// The dialog for the kind the shared state has on sale (null when its layout does not load).
    static ItemLayer* create();
    bool init() override;
    /// Shows itself ("Add"), the buttons taking touches once it has ended.
    void onEnterTransitionDidFinish() override;
    void onEnter() override;
    void onExit() override;

    /// Pictures, prices, which packs the coins can buy, the coins, the kind's description.
    void refreshShow();
    /// Touch handler of the buttons.
    void buyBtCallback(eng::Ref* sender, eng::TouchEventType type);
    /// True once a pack was bought (the dialog is going).
    bool isBought() const { return bought_; }

protected:
    ItemLayer() = default;
    void show();
    void hide();
    void enableTouches(bool on);
    // Plays "Remove"; at its end posts "buy_xn_nnn_msg" and goes.
    void closeWithMessage();

    eng::UILayer* ui_ = nullptr;
    eng::LayerColor* shade_ = nullptr;
    eng::Widget* close_ = nullptr;
    std::array<eng::Widget*, kPacks> buyButtons_{};
    std::array<eng::ImageView*, kPacks> pictures_{};
    std::array<eng::Widget*, kPacks> prices_{};
    eng::Widget* coins_ = nullptr;
    eng::Widget* add_ = nullptr;
    eng::Widget* coinsLabel_ = nullptr;
    eng::TextLabel* text_ = nullptr;
    int kind_ = 0;
    int pressedTag_ = 2023;
    bool bought_ = false;
    std::function<void()> exitDone_;
    std::function<void()> hideDone_;
    std::function<void()> entryDone_;
};
