// Aiming and the shot: where a straight shot and a wall shot land, how fast the shot flies, and which
// releases fire.
#include <cmath>

#include "LoopTestSupport.h"

namespace {

using looptest::LoopTest;

// Plays shots on an open board and checks what the touch, the flight and the landing leave behind.
// A test starts the level, sends touches through the support class, steps frames, and then reads
// the grid, the landing cell, the aim line or the count of shots left. The helper gives 0 for a
// null shot or one without a body, so the speed can be asked for when the body is already gone.
float speedOf(Bubble* shot) {
    return shot && shot->GetBody() ? shot->GetBody()->GetLinearVelocity().Length() : 0.f;
}

TEST_F(LoopTest, StraightShotUpAnEmptyColumnLandsInRowZero) {
    MapLayer* map = startLevel(looptest::kOpenMiddle);
    ASSERT_NE(map, nullptr);
    Bubble* shot = map->getReadyBubble();
    ASSERT_NE(shot, nullptr);
    // Copied before the shot, so the comparison after the landing does not read through the old
    // pointer.
    const std::string key = shot->getBubbleData().key;
    shoot(eng::Vec2(350.f, 1000.f));
    EXPECT_TRUE(shot->getIsMoving());
    // The count drops at the release, from 10 to 9, not at the landing.
    EXPECT_EQ(layer()->getLaveBubbleNum(), 9);
    stepUntilLanded();
    Bubble* landed = map->getBubble(0, 5);
    ASSERT_NE(landed, nullptr);
    EXPECT_EQ(landed->getBubbleData().key, key);
    EXPECT_EQ(map->getLandingCell(), std::make_pair(0.f, 5.f));
    EXPECT_EQ(looptest::gridCount(map), 5);
}

TEST_F(LoopTest, WallShotBouncesAtFullSpeedAndLandsWhereTheMirrorSays) {
    MapLayer* map = startLevel(looptest::kOpenMiddle);
    ASSERT_NE(map, nullptr);
    Bubble* shot = map->getReadyBubble();
    shot->retain(); // kept to watch it after it has landed and left the scene
    // 50 degrees to the right: the shot meets the right wall (its centre at 720 - 18) at y = 889 and
    // comes back to the top bar near x = 540, over cell (0, 8).
    shoot(aimPoint(50.0));
    bool bounced = false;
    for (int n = 0; n < 120 && shot->getIsShootBubble(); ++n) {
        EXPECT_NEAR(speedOf(shot), board::kShotSpeed, 0.01f) << "frame " << n;
        // Without a body the speed check above has already seen 0; leaving here keeps the next
        // line from reading through null.
        if (!shot->GetBody()) break;
        if (shot->GetBody()->GetLinearVelocity().x < 0.f) bounced = true;
        step();
    }
    EXPECT_TRUE(bounced);
    stepUntilLanded();
    ASSERT_NE(map->getBubble(0, 8), nullptr);
    EXPECT_EQ(map->getLandingCell(), std::make_pair(0.f, 8.f));
    shot->release();
}

TEST_F(LoopTest, ReleaseFiresOnlySteepEnoughAndHighEnoughAboveTheLauncher) {
    MapLayer* map = startLevel(looptest::kOpenMiddle);
    ASSERT_NE(map, nullptr);
    const eng::Vec2 slot = map->getReadyPos(1);
    struct Case {
        const char* what;
        eng::Vec2 point;
        int finger;
        bool fires;
    };
    // The refused releases come first and must leave the launcher as it was for the ones that
    // fire. Cos 15 is about 0.966, just under the 0.97 limit. The second finger's point is 400
    // above the slot, high enough to fire, so its finger number alone refuses it.
    const Case cases[] = {
        {"14 degrees is too flat (cos 14 > 0.97)", aimPoint(14.0), 0, false},
        {"below the ready bubble", eng::Vec2(slot.x + 100.f, slot.y - 40.f), 0, false},
        {"exactly 50 above slot 1", eng::Vec2(slot.x, slot.y + 50.f), 0, false},
        {"a second finger is not claimed", eng::Vec2(slot.x, slot.y + 400.f), 1, false},
        {"one unit more than 50 above slot 1", eng::Vec2(slot.x, slot.y + 51.f), 0, true},
        {"15 degrees", aimPoint(15.0), 0, true},
    };
    for (const Case& c : cases) {
        testsupport::LogCapture log(eng::LogLevel::Debug);
        // Read again in each pass, because the firing cases use up shots: 10 to 9, then 9 to 8.
        const int before = layer()->getLaveBubbleNum();
        down(c.point, c.finger);
        move(c.point, c.finger);
        step();
        up(c.point, c.finger);
        EXPECT_EQ(layer()->getLaveBubbleNum(), c.fires ? before - 1 : before) << c.what;
        EXPECT_EQ(map->getIsReadyLock(), c.fires) << c.what;
        if (c.fires) {
            EXPECT_EQ(log.count("mousePt.y"), 1) << c.what;
            // The next case must not start while this shot is still in flight.
            stepUntilLanded();
            settle();
        }
    }
}

TEST_F(LoopTest, AimLineFollowsAFingerAboveTheLauncherAndGoesOnRelease) {
    MapLayer* map = startLevel(looptest::kOpenMiddle);
    ASSERT_NE(map, nullptr);
    LineContainer* line = map->getLineContainer();
    auto shown = [line] {
        int n = 0;
        for (eng::Sprite* dot : line->getDots()) n += dot->isVisible() ? 1 : 0;
        return n;
    };
    down(aimPoint(10.0));
    step();
    EXPECT_EQ(shown(), 0) << "too flat to aim";
    move(eng::Vec2(350.f, 1000.f));
    step();
    EXPECT_FALSE(line->getDots().empty());
    EXPECT_GT(shown(), 0);
    // A move below slot 1 + 30 changes nothing.
    move(eng::Vec2(350.f, 490.f));
    step();
    EXPECT_GT(shown(), 0);
    EXPECT_EQ(line->getCuePoint(), eng::Vec2(350.f, 1000.f));
    // The release is judged by its own point, not by the cue point still standing at y = 1000: 490
    // is too low, so the line goes and no shot is spent.
    up(eng::Vec2(350.f, 490.f));
    step();
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(layer()->getLaveBubbleNum(), 10);
}

} // namespace
