// The two ready bubbles: swapping on a tap of the launcher and its refusals, the reload after a shot,
// and the last shot that leaves both slots empty and ends in the end-of-shots wait.
#include "LoopTestSupport.h"

namespace {

using looptest::LoopTest;

const eng::Vec2 kLauncher(360.f, 400.f);

// Follows the two bubbles by pointer, taken before the tap, so the checks prove that the same
// objects changed places and not merely their kinds.
TEST_F(LoopTest, TapOnTheLauncherSwapsTheReadyBubbles) {
    MapLayer* map = startLevel(looptest::kTwoKinds);
    ASSERT_NE(map, nullptr);
    Bubble* ready = map->getReadyBubble();
    Bubble* next = map->getNextBubble();
    ASSERT_TRUE(ready && next);
    tap(kLauncher);
    EXPECT_TRUE(map->getIsSwapping());
    EXPECT_TRUE(map->getIsReadyLock());
    // A second tap while the first swap runs is refused.
    tap(kLauncher);
    // A completed second swap would bring both bubbles back to their old slots, so the exchanged
    // pointers below also show that the second tap had no effect.
    settle();
    EXPECT_FALSE(map->getIsSwapping());
    EXPECT_EQ(map->getReadyBubble(), next);
    EXPECT_EQ(map->getNextBubble(), ready);
    EXPECT_EQ(map->getSlot1Bubble(), next);
    EXPECT_EQ(map->getSlot2Bubble(), ready);
    EXPECT_EQ(next->getPicture()->getPosition(), map->getReadyPos(1));
    EXPECT_EQ(ready->getPicture()->getPosition(), map->getReadyPos(2));
    // The waiting bubble in slot 2 is drawn at 0.8 and the loaded one at full size, so a swap has
    // to rescale both.
    EXPECT_FLOAT_EQ(ready->getPicture()->getScale(), 0.8f);
    EXPECT_FLOAT_EQ(next->getPicture()->getScale(), 1.f);
    // The physics body must follow the picture. Body positions are in world units of 32 pixels, so
    // x = 350 pixels is 10.9375 units; half a pixel of rounding is allowed.
    const b2Vec2 body = next->GetBody()->GetPosition();
    EXPECT_NEAR(body.x * 32.f, map->getReadyPos(1).x, 0.5f);
    EXPECT_NEAR(body.y * 32.f, map->getReadyPos(1).y, 0.5f);
    // A sensor fixture reports overlaps but does not collide, so the loaded bubble must have a
    // solid one.
    EXPECT_FALSE(next->GetBody()->GetFixtureList()->IsSensor());
    EXPECT_EQ(map->getLineContainer()->getDrawing(), false);

    // The swapped bubble is the one that flies.
    shoot(eng::Vec2(350.f, 1000.f));
    EXPECT_TRUE(next->getIsMoving());
    EXPECT_EQ(map->getReadyBubble(), ready) << "the reload brings the other one up";
}

TEST_F(LoopTest, SwapIsRefusedDuringAReloadAndWithABoosterShotLoaded) {
    MapLayer* map = startLevel(looptest::kTwoKinds);
    ASSERT_NE(map, nullptr);
    shoot(eng::Vec2(350.f, 1000.f));
    ASSERT_TRUE(map->getIsReadyLock());
    // The ready pointer already names the bubble that is moving up, so it can be compared once the
    // reload is over.
    Bubble* arriving = map->getReadyBubble();
    tap(kLauncher);
    EXPECT_FALSE(map->getIsSwapping()) << "during a reload";
    stepUntilLanded();
    settle();
    EXPECT_EQ(map->getReadyBubble(), arriving);
    // With slot 2 filled again, an empty slot cannot be the reason for the refusal below.
    ASSERT_NE(map->getNextBubble(), nullptr);

    map->getReadyBubble()->changeToHuoQiu();
    tap(kLauncher);
    EXPECT_FALSE(map->getIsSwapping()) << "with a fire ball loaded";
    EXPECT_EQ(map->getReadyBubble(), arriving);
}

TEST_F(LoopTest, LastShotLeavesBothSlotsEmptyAndTheWaitEndsInGameOverOnce) {
    MapLayer* map = startLevel(looptest::kTwoShots);
    ASSERT_NE(map, nullptr);
    // Opened before the first shot so that the message count below covers the whole end of the
    // level.
    testsupport::LogCapture log(eng::LogLevel::Debug);
    shoot(eng::Vec2(350.f, 1000.f));
    stepUntilLanded();
    settle();
    EXPECT_NE(map->getReadyBubble(), nullptr);
    EXPECT_EQ(map->getNextBubble(), nullptr) << "the last shot has no next bubble";
    EXPECT_EQ(layer()->getLaveBubbleNum(), 1);

    shoot(eng::Vec2(350.f, 1000.f));
    // The count of shots left drops when the shot is fired, not when it lands: 2, then 1, then 0
    // here.
    EXPECT_EQ(layer()->getLaveBubbleNum(), 0);
    EXPECT_EQ(map->getReadyBubble(), nullptr);
    EXPECT_EQ(map->getSlot1Bubble(), nullptr);
    EXPECT_EQ(map->getNextBubble(), nullptr);
    EXPECT_EQ(map->getSlot2Bubble(), nullptr);
    stepUntilLanded();
    EXPECT_EQ(layer()->getGameOverCount(), 0) << "the pops of the last landing are still running";
    // 120 frames are 2 s at 60 frames a second, enough for the pops and the wait to finish.
    step(120);
    EXPECT_EQ(layer()->getGameOverCount(), 1);
    EXPECT_EQ(log.count("GameOverUpdate11 ..."), 1);
    // Nothing more fires or swaps.
    shoot(eng::Vec2(350.f, 1000.f));
    tap(kLauncher);
    // Waits just as long again, so a second game over would have time to show up in the count.
    step(120);
    EXPECT_EQ(layer()->getLaveBubbleNum(), 0);
    EXPECT_EQ(layer()->getGameOverCount(), 1);
}

// The shortest case: slot 2 is empty from the start, so after the shot nothing can move up into
// slot 1 and the level goes straight to its end.
TEST_F(LoopTest, ALevelOfOneShotHasNoNextBubble) {
    MapLayer* map = startLevel(looptest::kOneShot);
    ASSERT_NE(map, nullptr);
    EXPECT_NE(map->getReadyBubble(), nullptr);
    EXPECT_EQ(map->getNextBubble(), nullptr);
    shoot(eng::Vec2(350.f, 1000.f));
    stepUntilLanded();
    step(60);
    EXPECT_EQ(map->getReadyBubble(), nullptr);
    EXPECT_EQ(layer()->getLaveBubbleNum(), 0);
    EXPECT_EQ(layer()->getGameOverCount(), 1);
}

} // namespace
