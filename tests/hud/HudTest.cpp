// The play screen's head-up display: scores with combos and the double-score booster, score styles,
// stars and the progress bar, the goal counters through real landings, the shots label.
#include "HudTestSupport.h"

#include <algorithm>

namespace {

using hudtest::HudTest;

// The newest score label on the play layer (drawing order 33), or null.
eng::LabelAtlas* newestScoreLabel(GameLayer* layer) {
    eng::LabelAtlas* found = nullptr;
    // The drawing order separates score labels from other LabelAtlas children. Among the matches
    // the highest order of arrival wins, so the result does not depend on how the children are
    // sorted.
    for (eng::Node* child : layer->getChildren())
        if (auto* label = dynamic_cast<eng::LabelAtlas*>(child); label && child->getLocalZOrder() == 33)
            if (!found || label->getOrderOfArrival() > found->getOrderOfArrival()) found = label;
    return found;
}

TEST_F(HudTest, ScoresAreMultipliedByTheComboAndTheDoubleScoreBoosterButBonusesAreNot) {
    // The third flag selects the double score. It is set before the level starts, and the
    // assertion below confirms that the HUD picked it up.
    GlobalData::sharedGlobalData()->setSlectedUiSkill(false, false, true);
    ASSERT_NE(startLevel(hudtest::kManyShots), nullptr);
    GameLayer* hud = layer();
    ASSERT_TRUE(hud->getDoubleScore());
    hud->gameComb(3);
    hud->addScore(20, eng::Vec2(360.f, 700.f), "");
    // 20 points x combo 3 x 2 for the booster = 120.
    EXPECT_EQ(hud->getScore(), 120);
    ASSERT_NE(newestScoreLabel(hud), nullptr);
    EXPECT_EQ(newestScoreLabel(hud)->getString(), "120");
    hud->addBigScore(1000, eng::Vec2(360.f, 200.f));
    // 120 + 1000 = 1120, although combo 3 and the booster are still active; multiplied, the bonus
    // alone would have been 6000.
    EXPECT_EQ(hud->getScore(), 1120) << "a jar bonus is added unchanged";
    step();
    auto* shown = dynamic_cast<eng::AtlasLabel*>(hudWidget("main_score"));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getStringValue(), "1120");
}

TEST_F(HudTest, ScoreLabelsTakeTheFirstStyleWhoseBoundReachesThePointsElseTheLast) {
    ASSERT_NE(startLevel(hudtest::kManyShots), nullptr);
    // With bounds 50, 200 and 1000, 40 fits under the first and takes scale 1. 1000 equals the
    // last bound, which shows that a bound includes its own value, and takes scale 3. 5000 exceeds
    // them all and falls back to the last style, also scale 3.
    const struct {
        int points;
        float scale;
    } cases[] = {
        {40, hudtest::kStyleScales[0]}, {1000, hudtest::kStyleScales[2]}, {5000, hudtest::kStyleScales[2]}};
    for (const auto& c : cases) {
        layer()->addScore(c.points, eng::Vec2(300.f, 600.f), "");
        eng::LabelAtlas* label = newestScoreLabel(layer());
        ASSERT_NE(label, nullptr);
        EXPECT_FLOAT_EQ(label->getScaleX(), c.scale) << c.points << " points";
    }
    // Each label rises, fades and removes itself.
    step(150);
    // The helper returns null only when no score label is left, so this covers the labels of all
    // three cases and not just the newest.
    EXPECT_EQ(newestScoreLabel(layer()), nullptr);
}

TEST_F(HudTest, ProgressAndStarsFollowTheThresholds) {
    ASSERT_NE(startLevel(hudtest::kManyShots), nullptr);
    GameLayer* hud = layer();
    hud->addBigScore(150, eng::Vec2(360.f, 600.f));
    step();
    // 150 points are 50 into the 100 point span after the first threshold: 33 + 16.5 = 49.5, kept
    // as 49.
    EXPECT_EQ(hud->getProgressPercent(), 49) << "50 / 100 x 33 + 33, fractions dropped";
    EXPECT_EQ(hud->getStarNum(), 1);
    EXPECT_EQ(hud->getStarsShown(), 1);
    auto* bar = dynamic_cast<eng::ProgressBar*>(hudWidget("main_progress_bar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getPercent(), 49);
}

TEST_F(HudTest, AJumpPastTheLastThresholdStartsTwoStarsInOneRefreshAndTheFirstInTheNext) {
    ASSERT_NE(startLevel(hudtest::kManyShots), nullptr);
    GameLayer* hud = layer();
    // One jump past all the thresholds, so the HUD has three stars to start at once.
    hud->addBigScore(500, eng::Vec2(360.f, 600.f));
    step();
    EXPECT_EQ(hud->getStarsShown(), 2);
    // Both stars have only just started, so they count as shown while still in flight.
    EXPECT_EQ(hud->getStarFlights(), 2);
    step();
    EXPECT_EQ(hud->getStarsShown(), 3);
    EXPECT_EQ(hud->getProgressPercent(), 100);
    // The stars fly in and stay lit in their slots.
    step(400);
    // Flights end but the shown count is separate: this counter returns to 0 once the last star
    // has arrived.
    EXPECT_EQ(hud->getStarFlights(), 0);
}

TEST_F(HudTest, ThreeFreedKittensFlyToTheGoalAndTheThirdArrivalCompletesTheLevel) {
    MapLayer* map = startLevel(hudtest::kKittens);
    ASSERT_NE(map, nullptr);
    GameLayer* hud = layer();
    ASSERT_EQ(hud->getGoalType(), 1);
    ASSERT_EQ(hud->getGoalNumber(), 3);
    // Straight up the open middle: the shot joins the two reds and both chains fall.
    shoot(eng::Vec2(360.f, 1000.f));
    int collectedSeen = 0;
    // The frame limit ends the loop if a kitten never arrives; the expectations after it then fail
    // instead of the test hanging.
    for (int n = 0; n < 900 && !map->getIsCompleted(); ++n) {
        step();
        if (hud->getGainGoalNum() > collectedSeen) {
            // Checked after each frame, so two arrivals counted within one frame would fail here.
            EXPECT_EQ(hud->getGainGoalNum(), collectedSeen + 1) << "the counter moves one piece at a time";
            collectedSeen = hud->getGainGoalNum();
            if (collectedSeen < 3) {
                // One or two kittens must not end the level, even if all three are already on
                // their way.
                EXPECT_FALSE(map->getIsCompleted());
            }
        }
    }
    EXPECT_TRUE(hud->isGameWin()) << "the third kitten registered the goal";
    EXPECT_EQ(hud->getLaunchedGoalNum(), 3);
    // The loop body still finishes in the frame that completes the level, so the third arrival is
    // recorded even if both happen together.
    EXPECT_EQ(collectedSeen, 3);
    EXPECT_TRUE(hud->getGameWinStarted());
    EXPECT_TRUE(hud->getEndLock());
    step(60);
    EXPECT_TRUE(map->getIsCompleted()) << "the level-complete sequence runs";
    auto* counter = dynamic_cast<eng::AtlasLabel*>(hudWidget("AtlasLabel_num"));
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->getStringValue(), "3:3");
}

TEST_F(HudTest, ALandingThatCoversAStarAgainTakesTheGoalCountersBack) {
    MapLayer* map = startLevel(hudtest::kStarTiles);
    ASSERT_NE(map, nullptr);
    GameLayer* hud = layer();
    // The shot's own count sees the open star; the red lands on it beside the blues and clears nothing.
    shoot(eng::Vec2(360.f, 1000.f));
    step();
    // Only one frame has passed and the shot is still on its way, so the star it is about to cover
    // still counts.
    EXPECT_EQ(hud->getGainGoalNum(), 1);
    for (int n = 0; n < 300 && map->IsMoving(); ++n) step();
    // Without this check a shot that landed elsewhere would make the counter expectations below
    // meaningless.
    ASSERT_NE(map->getBubble(0, 5), nullptr) << "the shot landed on the star";
    // The landing counts the open stars anew, so the counter goes from 1 back to 0 instead of
    // keeping its highest value.
    EXPECT_EQ(hud->getGainGoalNum(), 0);
    EXPECT_EQ(hud->getSignGainGoal(), 0) << "never below 0";
    EXPECT_FALSE(map->getIsCompleted());
}

TEST_F(HudTest, GiftBubblesAndTheExtraShotsBoosterAddToTheLevelsShots) {
    GlobalData::sharedGlobalData()->setGiftBubbleNum(1);
    GlobalData::sharedGlobalData()->setSlectedUiSkill(false, true, false);
    ASSERT_NE(startLevel(hudtest::kManyShots), nullptr);
    // The level's own 25 shots plus 6 from the gift and the booster together.
    EXPECT_EQ(layer()->getLaveBubbleNum(), 31);
    ASSERT_NE(layer()->getLaveLabel(), nullptr);
    EXPECT_EQ(layer()->getLaveLabel()->getString(), "31");
}

TEST_F(HudTest, TheShotsLabelTakesTheLookOfTheFirstBoundAboveTheShotsLeft) {
    ASSERT_NE(startLevel(hudtest::kManyShots), nullptr);
    GameLayer* hud = layer();
    eng::LabelAtlas* label = hud->getLaveLabel();
    ASSERT_NE(label, nullptr);
    // Shipped bounds: 4 (red, 1.2), 10 (orange, 1.1), 100000 (white, 1.0).
    hud->reduceBubble(25 - 7);
    // 25 - 18 = 7 shots left. The bound 4 is not above 7 but 10 is, so the orange look with scale
    // 1.1 applies.
    EXPECT_EQ(label->getString(), "7");
    EXPECT_FLOAT_EQ(label->getScaleX(), 1.1f);
    hud->reduceBubble(4);
    EXPECT_EQ(label->getString(), "3");
    // 7 - 4 = 3 is below the first bound, 4, so the label switches to the red look.
    EXPECT_FLOAT_EQ(label->getScaleX(), 1.2f);
    // The green part of the colour shows that the tint changed together with the size.
    EXPECT_EQ(label->getColor().g, 70);
    hud->reduceBubble(0);
    EXPECT_EQ(hud->getLaveBubbleNum(), 3) << "0 only refreshes";
}

} // namespace
