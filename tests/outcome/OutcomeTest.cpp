// How a level ends, played on small fixture boards: won with the result panel (or the rate prompt) and
// what is saved, lost below the first star, the one continue per level bought with coins, granted by
// a video or by rating, and the ways out of the play scene.
#include "OutcomeTestSupport.h"

#include "Idle.h"
#include "OpJni.h"
#include "ShopGame.h"

namespace {

using outcometest::OutcomeTest;

TEST_F(OutcomeTest, AWinSavesTheBestAndUnlocksTheNextLevelOnceAndAReplayKeepsTheBest) {
    UserData* user = UserData::sharedUserData();
    ASSERT_EQ(user->GetUnlockLevel(), 1);
    ASSERT_NE(startLevel(outcometest::kWin), nullptr);
    shootUp();
    ASSERT_TRUE(stepUntil([&] { return panel(board::kTagResultPanel) != nullptr; }));
    auto* result = dynamic_cast<GameResult*>(panel(board::kTagResultPanel));
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->isWon());
    const int score = layer()->getScore();
    EXPECT_GE(score, 100);
    EXPECT_EQ(user->GetLevelScore(1), score);
    EXPECT_EQ(user->GetLevelStarNum(1), layer()->getStarNum());
    EXPECT_EQ(result->getStars(), layer()->getStarNum());
    EXPECT_EQ(user->GetUnlockLevel(), 2);

    // A better best already stored stays; the unlocked level moves no further.
    user->SetLevelScore(1, 99999999);
    user->SetLevelStarNum(1, 3);
    step(120); // the panel's entry
    press("btn_restart");
    // Through the loading interstitial (no play layer) into a new play scene.
    ASSERT_TRUE(stepUntil([&] { return layer() == nullptr; }, 60));
    ASSERT_TRUE(stepUntil([&] { return layer() && board()->getIsBoardReady(); }));
    EXPECT_EQ(board()->getLevel(), 1) << "level 1 is replayed straight away";
    stepUntilQuiet(600);
    shootUp();
    ASSERT_TRUE(stepUntil([&] { return panel(board::kTagResultPanel) != nullptr; }));
    EXPECT_EQ(user->GetLevelScore(1), 99999999);
    EXPECT_EQ(user->GetLevelStarNum(1), 3);
    EXPECT_EQ(user->GetUnlockLevel(), 2);
}

TEST_F(OutcomeTest, TheGoalReachedBelowTheFirstStarIsALostLevelAndSavesNothing) {
    ASSERT_NE(startLevel(outcometest::kPoorWin), nullptr);
    shootUp();
    ASSERT_TRUE(stepUntil([&] { return panel(board::kTagResultPanel) != nullptr; }));
    auto* result = dynamic_cast<GameResult*>(panel(board::kTagResultPanel));
    ASSERT_NE(result, nullptr);
    EXPECT_FALSE(result->isWon());
    EXPECT_FALSE(GlobalData::sharedGlobalData()->getGameWin());
    UserData* user = UserData::sharedUserData();
    EXPECT_EQ(user->GetLevelScore(3), 0);
    EXPECT_EQ(user->GetLevelStarNum(3), 0);
    EXPECT_EQ(user->GetUnlockLevel(), 1);
}

TEST_F(OutcomeTest, AboveTheRateThresholdAWinAsksForARatingFirstThenShowsTheResult) {
    UserData::sharedUserData()->SetUnlockLevel(7);
    ASSERT_NE(startLevel(outcometest::kWinSeven), nullptr);
    shootUp();
    ASSERT_TRUE(stepUntil([&] { return panel(board::kTagContinuePanel) != nullptr; }));
    ASSERT_NE(dynamic_cast<RateLayer*>(panel(board::kTagContinuePanel)), nullptr);
    EXPECT_EQ(UserData::sharedUserData()->GetUnlockLevel(), 8) << "saved before the prompt";
    press("btn_close");
    ASSERT_TRUE(stepUntil([&] { return panel(board::kTagResultPanel) != nullptr; }, 30));
    EXPECT_TRUE(dynamic_cast<GameResult*>(panel(board::kTagResultPanel))->isWon());
    EXPECT_EQ(panel(board::kTagContinuePanel), nullptr);
    EXPECT_EQ(eng::KeyValueStore::getInstance()->getIntegerForKey(StoreKey::kHaveRateLevel, 0), 11);
}

TEST_F(OutcomeTest, OneContinuePerLevelBoughtWithCoinsThenTheLevelIsLost) {
    world_.fakeHost.setAnswer("callIsVideoReady", host::HostValue::fromBool(true));
    ASSERT_NE(startLevel(outcometest::kStuck), nullptr);
    shootUp();
    ASSERT_TRUE(stepUntil([&] { return panel(board::kTagContinuePanel) != nullptr; }));
    ASSERT_NE(dynamic_cast<RebornBubbles*>(panel(board::kTagContinuePanel)), nullptr);
    EXPECT_EQ(eng::KeyValueStore::getInstance()->getIntegerForKey(StoreKey::kGameResurrection, 0), 1);

    GlobalData* global = GlobalData::sharedGlobalData();
    global->SetUserGold(10);
    layer()->refreshGold();
    step(60);
    press("reborn_btn_buy");
    EXPECT_EQ(panel(board::kTagContinuePanel), nullptr);
    EXPECT_EQ(layer()->getLaveBubbleNum(), 3);
    EXPECT_EQ(global->GetUserGold(), 0);
    ASSERT_TRUE(stepUntil([&] { return board()->getSlot1Bubble() != nullptr; }));

    // Out of shots again in the same level: the result panel at once.
    for (int shot = 0; shot < 3; ++shot) {
        ASSERT_TRUE(stepUntil([&] { return board()->getSlot1Bubble() && !board()->getIsReloadPending(); }));
        shoot(eng::Vec2(150.f + 200.f * float(shot), 1000.f));
        step(5);
    }
    ASSERT_TRUE(stepUntil([&] { return panel(board::kTagResultPanel) != nullptr; }));
    EXPECT_FALSE(dynamic_cast<GameResult*>(panel(board::kTagResultPanel))->isWon());
    EXPECT_EQ(panel(board::kTagContinuePanel), nullptr);
}

TEST_F(OutcomeTest, NineCoinsOpenTheCoinShopAndTheCoinsBoughtThereBuyTheContinue) {
    world_.fakeHost.setAnswer("callIsVideoReady", host::HostValue::fromBool(true));
    GlobalData::sharedGlobalData()->SetUserGold(9);
    ASSERT_NE(startLevel(outcometest::kStuck), nullptr);
    shootUp();
    ASSERT_TRUE(stepUntil([&] { return panel(board::kTagContinuePanel) != nullptr; }));
    step(60);
    ASSERT_NE(widget("reborn_btn_buy"), nullptr);
    EXPECT_FALSE(widget("reborn_btn_buy")->isBright()) << "shown as not affordable";
    press("reborn_btn_buy");
    step();
    eng::Node* continuePanel = panel(board::kTagContinuePanel);
    ASSERT_NE(continuePanel, nullptr);
    EXPECT_FALSE(continuePanel->isVisible()) << "the panel waits for the shop";
    EXPECT_NE(dynamic_cast<ShopGame*>(panel(GameLayer::kTagShopOnPlay)), nullptr);
    EXPECT_EQ(layer()->getLaveBubbleNum(), 0);
    EXPECT_EQ(GlobalData::sharedGlobalData()->GetUserGold(), 9);
    // The shop closed without a purchase: the panel is back, still nothing bought.
    step(60);
    press("buy_btn_close");
    step(60);
    EXPECT_TRUE(continuePanel->isVisible());
    EXPECT_EQ(layer()->getLaveBubbleNum(), 0);
    EXPECT_EQ(GlobalData::sharedGlobalData()->GetUserGold(), 9);

    // A pack bought: the shop closes at once, the coins arrive when the host reports the purchase, and
    // the panel shows them and can sell the continue.
    press("reborn_btn_buy");
    step(60);
    press("btn_buy_0.99");
    step(60);
    EXPECT_TRUE(continuePanel->isVisible());
    world_.fakeHost.firePaySucc("marblequay.shoot.pop.coins1");
    step();
    const int coins = 9 + UiConfig::getInstance()->shop.at(0).goldnumber;
    EXPECT_EQ(GlobalData::sharedGlobalData()->GetUserGold(), coins);
    auto* label = dynamic_cast<eng::AtlasLabel*>(widget("AtlasLabel_coins"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getStringValue(), std::to_string(coins));
    EXPECT_TRUE(widget("reborn_btn_buy")->isBright());
    press("reborn_btn_buy");
    step();
    EXPECT_EQ(layer()->getLaveBubbleNum(), 3) << "the continue bought with the new coins";
}

TEST_F(OutcomeTest, AWatchedVideoGrantsTheContinueASecondLater) {
    world_.fakeHost.setAnswer("callIsVideoReady", host::HostValue::fromBool(true));
    ASSERT_NE(startLevel(outcometest::kStuck), nullptr);
    shootUp();
    ASSERT_TRUE(stepUntil([&] { return panel(board::kTagContinuePanel) != nullptr; }));
    step(60);
    press("btn_free");
    EXPECT_TRUE(GlobalData::sharedGlobalData()->getfreeFuhuo());
    EXPECT_EQ(world_.fakeHost.getMethodNames().back(), "callVideoPlay");
    world_.fakeHost.fireCoinsReward(0);
    EXPECT_FALSE(GlobalData::sharedGlobalData()->getfreeFuhuo());
    step(30);
    EXPECT_EQ(layer()->getLaveBubbleNum(), 0) << "the continue comes 1 s after the reward";
    step(40);
    EXPECT_EQ(layer()->getLaveBubbleNum(), 3);
    EXPECT_EQ(panel(board::kTagContinuePanel), nullptr);
}

TEST_F(OutcomeTest, WithoutAVideoTheRatePromptStandsInForTheContinue) {
    ASSERT_NE(startLevel(outcometest::kRateLevel), nullptr);
    shootUp();
    ASSERT_TRUE(stepUntil([&] { return panel(board::kTagContinuePanel) != nullptr; }));
    ASSERT_NE(dynamic_cast<RateLayer*>(panel(board::kTagContinuePanel)), nullptr);
    press("btn_rate");
    step(7); // the button springs back first
    eng::KeyValueStore* store = eng::KeyValueStore::getInstance();
    EXPECT_TRUE(store->getBoolForKey(StoreKey::kHaveRate, false));
    EXPECT_EQ(store->getIntegerForKey(StoreKey::kHaveRateLevel, 0), 12);
    EXPECT_EQ(world_.fakeHost.getMethodNames().back(), "callViewInMarket");
    step(70);
    EXPECT_EQ(panel(board::kTagContinuePanel), nullptr);
    EXPECT_EQ(layer()->getLaveBubbleNum(), 3) << "rating after a loss continues the level";
}

TEST_F(OutcomeTest, ClosingTheRatePromptAfterALossShowsTheResult) {
    ASSERT_NE(startLevel(outcometest::kRateLevel), nullptr);
    shootUp();
    ASSERT_TRUE(stepUntil([&] { return panel(board::kTagContinuePanel) != nullptr; }));
    press("btn_close");
    step(10);
    ASSERT_NE(panel(board::kTagResultPanel), nullptr);
    EXPECT_FALSE(dynamic_cast<GameResult*>(panel(board::kTagResultPanel))->isWon());
    EXPECT_EQ(layer()->getLaveBubbleNum(), 0);
}

TEST_F(OutcomeTest, TheWaysOutGoToTheNextLevelOrTheMapWithTheGiftFlags) {
    GlobalData* global = GlobalData::sharedGlobalData();
    ASSERT_NE(startLevel(outcometest::kWin), nullptr);
    eng::NotificationCenter::getInstance().postNotification("result_next_msg");
    step(2);
    EXPECT_EQ(board(), nullptr) << "the loading interstitial first";
    step(125);
    EXPECT_EQ(UserData::sharedUserData()->curLevel, 2);
    ASSERT_NE(board(), nullptr);
    EXPECT_EQ(board()->getLevel(), 2) << "levels up to 5 go straight into play";
    EXPECT_FALSE(global->getGiftOrGame());

    // From the last level file the level stays; above level 5 the way goes through the map's gift box.
    UserData::sharedUserData()->curLevel = outcometest::kLastLevel;
    restart();
    ASSERT_NE(startLevel(outcometest::kLastLevel), nullptr);
    eng::NotificationCenter::getInstance().postNotification("result_next_msg");
    EXPECT_TRUE(global->getGiftShow());
    step(125);
    EXPECT_EQ(UserData::sharedUserData()->curLevel, outcometest::kLastLevel);
    EXPECT_EQ(board(), nullptr) << "the menu scene";
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_NE(scene->getChildByTag(MainScene::kLayerTag), nullptr);
}

} // namespace

namespace {

// A star goal whose last star is uncovered by a bubble that falls rather than pops: no goal piece flies
// for it, the goal counter still reaches the goal and the level completes. It must end as a win.
class ZoneGoalOutcomeTest : public outcometest::OutcomeTest {
protected:
    std::string resourceRoot() const override {
        static testsupport::TempDir dir("outcome-zone-res");
        static const std::string root = testsupport::makeResourceCopy(
            dir, "outcome_zone/Level", [](rapidjson::Document& doc) { doc["guid_param"].SetArray(); });
        return root;
    }
};

TEST_F(ZoneGoalOutcomeTest, AStarUncoveredByAFallCountsAndTheCompletedLevelIsWon) {
    ASSERT_NE(startLevel(1), nullptr);
    shootUp();
    ASSERT_TRUE(stepUntil([&] {
        return panel(board::kTagResultPanel) != nullptr || panel(board::kTagContinuePanel) != nullptr;
    }));
    EXPECT_EQ(panel(board::kTagContinuePanel), nullptr) << "no continue offered for a completed level";
    auto* result = dynamic_cast<GameResult*>(panel(board::kTagResultPanel));
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->isWon());
    EXPECT_GE(UserData::sharedUserData()->GetLevelStarNum(1), 1) << "saved as a win";
}

// A tall board whose upper rows are out of physics (no body, hidden picture) when the goal is reached:
// the whole board falls, and those rows must fall with it and end in the jars like the rest.
class TallBoardOutcomeTest : public outcometest::OutcomeTest {
protected:
    std::string resourceRoot() const override {
        static testsupport::TempDir dir("outcome-tall-res");
        static const std::string root =
            testsupport::makeResourceCopy(dir, "outcome_tall/Level", testsupport::dropTutorials);
        return root;
    }

    // Bubbles still in the bubble layer, and those of them falling.
    std::pair<int, int> bubblesLeft() const {
        int left = 0, falling = 0;
        for (eng::Node* child : board()->getBubbleLayer()->getChildren())
            if (auto* bubble = dynamic_cast<Bubble*>(child)) {
                ++left;
                if (bubble->getIsfall()) ++falling;
            }
        return {left, falling};
    }
};

TEST_F(TallBoardOutcomeTest, RowsOutOfPhysicsFallIntoTheJarsWhenTheGoalIsReachedAndTheBoardGoesIdle) {
    MapLayer* map = startLevel(1); // a column of 37 rows, two kittens under the lowest row of reds
    ASSERT_NE(map, nullptr);
    int hidden = 0;
    for (int row = 0; row < board::kRows; ++row)
        for (int col = 0; col < RowWidth(row); ++col)
            if (Bubble* bubble = map->getBubble(row, col); bubble && !bubble->GetBody()) {
                EXPECT_FALSE(bubble->getPicture()->isVisible());
                ++hidden;
            }
    ASSERT_GE(hidden, 20) << "the column's upper rows have no body";

    shootUp(); // into the gap between the reds: they pop and the kittens are free
    bool highRowShown = false;
    ASSERT_TRUE(stepUntil(
        [&] {
            // A falling bubble high above the screen has a body and a picture on its way down.
            for (eng::Node* child : map->getBubbleLayer()->getChildren())
                if (auto* bubble = dynamic_cast<Bubble*>(child);
                    bubble && bubble->getIsfall() && bubble->getRowIndex() < 20 && bubble->GetBody() &&
                    bubble->getPicture()->isVisible())
                    highRowShown = true;
            return panel(board::kTagResultPanel) != nullptr;
        },
        3000));
    auto* result = dynamic_cast<GameResult*>(panel(board::kTagResultPanel));
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->isWon());
    EXPECT_TRUE(highRowShown);
    // Every fall has ended in a jar: nothing is left hanging in the air, and the board is idle.
    EXPECT_EQ(bubblesLeft(), std::make_pair(0, 0));
    // The emptied board lowers back under the top panel, and then nothing is under way.
    EXPECT_TRUE(stepUntil([] { return app::isIdle(); }, 2000));
}

} // namespace
