// State that screens hand to each other (boosters chosen, level outcome, gift and continue flags,
// screen layout), the coin and booster caches in front of the player store, and coin-pack purchases.
#pragma once

#include <string>
#include <vector>

#include "BoardConstants.h"

/// One cached booster count.
struct USER_SKILL {
    int count = 0;
    int kind = 0;
};

class GlobalData {
public:
    /// The level files the start-up counts.
    static constexpr const char* kLevelFileFormat = "Level/Level_%d.json";
    /// Resolution policy recorded before the launch has chosen one.
    static constexpr int kResolutionPolicyUnknown = 5;

    /// The instance; the first call loads the UI configuration and seeds a first run (`initData`).
    static GlobalData* sharedGlobalData();
    /// Deletes the instance (at shutdown, or between tests).
    static void destroyInstance();

    /// Coins: the cache, reloaded from the store whenever it is 0 or less.
    int GetUserGold();
    /// Stores the coins, then reloads the cache from the store.
    void SetUserGold(int gold);
    /// Boosters of a kind: the cached count, read from the store the first time a kind is asked for.
    int GetXXSkillNum(int kind);
    /// Stores the boosters of a kind and caches the value read back.
    void SetXXSkillNum(int kind, int count);

    /// Credits a coin-pack purchase the host reports: coins, ad-free for packs 3 to 5, the pack's
    /// notification, the "buy" sound and the pack's host event. Unknown identifiers are ignored.
    void ShopSuccess(const std::string& productId);

    /// Extra bubbles won from the gift box for the next level.
    int getGiftBubbleNum() const { return giftBubbleNum_; }
    /// Sets the extra bubbles for the next level.
    void setGiftBubbleNum(int count) { giftBubbleNum_ = count; }
    /// True when the level map shows the gift box as it opens.
    bool getGiftShow() const { return giftShow_; }
    /// Sets whether the level map shows the gift box as it opens.
    void setGiftShow(bool show) { giftShow_ = show; }
    /// Where the loading interstitial goes: true the level map, false the play scene.
    bool getGiftOrGame() const { return giftOrGame_; }
    /// Sets where the loading interstitial goes (true: the level map).
    void setGiftOrGame(bool toMap) { giftOrGame_ = toMap; }
    /// True while a rewarded video was started to buy a continue.
    bool getfreeFuhuo() const { return freeFuhuo_; }
    /// Marks or clears a rewarded video started to buy a continue.
    void setfreeFuhuo(bool pending) { freeFuhuo_ = pending; }
    /// Path of the level map's point table.
    const std::string& getLevelPointFilePath() const { return levelPointFilePath_; }
    /// Booster kind the purchase dialog offers.
    int getBuySkillType() const { return buySkillType_; }
    /// Sets the booster kind the purchase dialog offers.
    void setBuySkillType(int kind) { buySkillType_ = kind; }

    /// The three boosters ticked in the level start dialog.
    void setSlectedUiSkill(bool first, bool second, bool third);
    /// Copies out the three ticks (null pointers are skipped), then clears them: the play layer takes
    /// them once.
    void getSlectedUiSkill(bool* first, bool* second, bool* third);
    /// Tick of booster slot 1 (read without clearing).
    bool getSlectedUiSkill1() const { return slectedUiSkill1_; }
    /// Tick of booster slot 2.
    bool getSlectedUiSkill2() const { return slectedUiSkill2_; }
    /// Tick of booster slot 3.
    bool getSlectedUiSkill3() const { return slectedUiSkill3_; }

    /// Records the score and stars of the level that just ended.
    void setCurrentGainScoreandStar(int score, int stars);
    /// Copies out the score and stars of the level that just ended (null pointers are skipped).
    void getCurrentGainScoreandStar(int* score, int* stars) const;
    /// True when the last level was won.
    bool getGameWin() const { return gameWin_; }
    /// Records whether the last level was won.
    void setGameWin(bool won) { gameWin_ = won; }
    /// True while a coin shop opened from the purchase dialog shows no panel background.
    bool getOpa() const { return opa_; }
    /// Sets that flag; returns the previous value.
    bool setOpa(bool opa);

    /// Resolution policy chosen at launch: 4 fixed width, 3 fixed height, 5 before launch.
    int getResolutionPolicy() const { return resolutionPolicy_; }
    /// Records the resolution policy chosen at launch.
    void setResolutionPolicy(int policy) { resolutionPolicy_ = policy; }
    /// Width of the playing field in design units (720 unless the launch measured otherwise).
    float getVisibleWidth() const { return visibleWidth_; }
    /// Sets the width of the playing field in design units.
    void setVisibleWidth(float width) { visibleWidth_ = width; }
    /// True when the screen is not taller than 1.6 times its width (side margins are dimmed).
    bool getFixedHeightMode() const { return fixedHeightMode_; }
    /// Sets the wide-screen flag.
    void setFixedHeightMode(bool on) { fixedHeightMode_ = on; }

    /// Number of level files counted at start-up.
    int getLevelFileCount() const { return levelFileCount_; }

private:
    GlobalData() = default;
    /// Field defaults, the UI configuration, the level count and the first-run seeding (only from a
    /// configuration that loaded whole and with level files present).
    void initData();
    /// The first-run seeding: scores and stars 0 for levels 0 to `designed`, the starting coins and
    /// boosters, level 1 unlocked, sound and music on; marks the seeding done.
    void seedFirstRun(int designed);

    int giftBubbleNum_ = 0;
    bool giftShow_ = false;
    bool giftOrGame_ = false;
    bool freeFuhuo_ = false;
    std::string levelPointFilePath_ = "CSV/Point.csv";
    int buySkillType_ = 0;
    bool slectedUiSkill1_ = false;
    bool slectedUiSkill2_ = false;
    bool slectedUiSkill3_ = false;
    int currentScore_ = 0;
    int currentStars_ = 0;
    bool gameWin_ = false;
    bool opa_ = false;
    int goldCache_ = -1;
    std::vector<USER_SKILL> skillCache_;
    float visibleWidth_ = board::kDesignWidth;
    bool fixedHeightMode_ = false;
    int resolutionPolicy_ = kResolutionPolicyUnknown;
    int levelFileCount_ = 0;
};
