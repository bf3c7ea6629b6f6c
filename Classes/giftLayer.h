// The gift box before every level above 5: the player taps a chest (each tap shows the host's
// advertisement) and wins 1, 3 or 5 extra bubbles for the level.
#pragma once

#include "Engine.h"

class giftLayer : public eng::Layer {
public:
    /// The layout file of the box and its chest animation.
    static constexpr const char* kLayoutFile = "UI/Play_UI.ExportJson";
    static constexpr const char* kChestFile = "UI/UI/ADplay/gift/libaohe1.ExportJson";
    /// Node tag of the box on the running scene, its drawing order, and the tag of the chest (or gift).
    static constexpr int kTag = 5001;
    static constexpr int kZOrder = 500;
    static constexpr int kTagChest = 888;
    /// Button tags.
    static constexpr int kTagClose = 99;
    static constexpr int kTagPlay = 100;

    /// Taps on the chest are taken while this is set (a draw is not under way).
    static bool Can_click_refresh;
    /// Draws made so far in this process; later draws give single bubbles less often.
    static int click_time;

    /// A new gift box.
    static giftLayer* create();
    /// Builds the box: the bubbles of an earlier box are dropped, the chest waits for a tap.
    bool init() override;
    void onExit() override;

    /// The chest row was tapped: a new draw.
    void DoNothing(eng::Ref* sender);
    void refreshBtn();
    /// Draws a gift for the uniform draw `c` (0 to 98) and shows it; answers the bubbles won.
    int CreateGift(int c);
    /// The bubbles of a draw `c` (0 to 98) after `drawsBefore` earlier draws.
    static int giftFor(int c, int drawsBefore);
    /// Touch handler of the close and play buttons.
    void shopBtCallback(eng::Ref* sender, eng::TouchEventType type);
    /// Closes the box (the drawn bubbles stay for the next level).
    void closeGiftBox(eng::Ref* sender);

protected:
    giftLayer() = default;

    eng::UILayer* ui_ = nullptr;
    float rowY_ = 0.f;
    bool handled_ = false;
};
