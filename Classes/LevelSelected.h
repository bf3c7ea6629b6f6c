// The level start dialog: the level's number, stars and goal, and three booster slots to tick before
// starting; an empty slot leads to the booster purchase dialog.
#pragma once

#include <array>
#include <functional>

#include "Engine.h"

class MainScene;

class LevelSelected : public eng::Layer {
public:
    /// The layout file of the dialog.
    static constexpr const char* kLayoutFile = "UI/LevelSelectUi_1.json";
    /// The slot animation's file.
    static constexpr const char* kWhirlFile = "UI/GoalPic/UILevel_whirl/UILevel_whirl.ExportJson";
    /// Widget tags.
    static constexpr int kTagFirstBuy = 2051;
    static constexpr int kTagStart = 2054;
    static constexpr int kTagClose = 2055;
    static constexpr int kTagFirstSlot = 2056;
    /// Drawing order of the dialog over the map.
    static constexpr int kZOrder = 18;
    static constexpr int kSlots = 3;

    /// The dialog of the current level (null when its layout does not load).
    static LevelSelected* create();
    bool init() override;
    /// The menu scene the dialog belongs to.
    void setMainScene(MainScene* scene) { mainScene_ = scene; }
    /// Plays "Add"; the buttons take touches once it has ended.
    void onEnter() override;
    void onExit() override;

    /// Touch handler of the five buttons.
    void levelSelectedBtCallback(eng::Ref* sender, eng::TouchEventType type);
    /// Touch handler of the three slot pictures: ticks a slot, or leads to the purchase of an empty one.
    void selectedUseSkillCallback(eng::Ref* sender, eng::TouchEventType type);
    /// Level number, stars, counts, buy buttons and ticks as they stand.
    void refreshShow();

    /// The tick of slot k (0 to 2).
    bool getTick(int k) const { return ticks_[size_t(k)]; }
    /// The owned count of slot k read at creation.
    int getCount(int k) const { return counts_[size_t(k)]; }
    /// The booster kind of slot k.
    int getKind(int k) const { return kinds_[size_t(k)]; }

protected:
    LevelSelected() = default;
    // Sets every button's and picture's touches on or off.
    void enableTouches(bool on);
    // An empty slot: the purchase dialog for its kind, through the level map.
    void askForPurchase(int kind);

    eng::UILayer* ui_ = nullptr;
    std::array<eng::Widget*, kSlots> buyButtons_{};
    std::array<eng::Widget*, kSlots> slotPictures_{};
    std::array<eng::Widget*, kSlots> countPanels_{};
    std::array<eng::AtlasLabel*, kSlots> countLabels_{};
    std::array<eng::Widget*, 3> stars_{};
    std::array<eng::Armature*, kSlots> whirls_{};
    std::array<int, kSlots> kinds_{};
    std::array<float, kSlots> slotScales_{1.f, 1.f, 1.f};
    std::array<int, kSlots> counts_{};
    std::array<bool, kSlots> ticks_{};
    eng::Widget* start_ = nullptr;
    eng::Widget* close_ = nullptr;
    eng::Widget* levelLabel_ = nullptr;
    float closeScale_ = 1.f;
    int closedBy_ = -1;
    MainScene* mainScene_ = nullptr;
    std::function<void()> exitDone_;
    std::function<void()> entryDone_;
};
