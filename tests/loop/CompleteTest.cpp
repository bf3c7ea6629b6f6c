// The level-complete sequence: a shot still flying delays it, row 0 pops and everything falls, the
// ready bubbles go, the shots left are thrown into the jars one every 0.2 s, and the end is game over.
#include "LoopTestSupport.h"

namespace {

using looptest::LoopTest;

TEST_F(LoopTest, CompletingTheLevelThrowsTheShotsLeftIntoTheJarsThenEnds) {
    MapLayer* map = startLevel(looptest::kTwoShots);
    ASSERT_NE(map, nullptr);
    RemoveLogic* rules = map->getRemoveLogic();
    // Complete while the first shot flies: it pops and the sequence waits for it.
    shoot(eng::Vec2(350.f, 1000.f));
    ASSERT_TRUE(map->IsMoving());
    rules->completiong();
    EXPECT_FALSE(map->getIsCompleted());
    step(30);
    EXPECT_FALSE(map->IsMoving());
    step(1);
    ASSERT_TRUE(map->getIsCompleted()) << "0.5 s later, nothing flying";
    EXPECT_TRUE(rules->getIsCompleted());
    EXPECT_EQ(map->getReadyBubble(), nullptr);
    EXPECT_EQ(map->getNextBubble(), nullptr);
    EXPECT_EQ(looptest::gridCount(map), 0) << "row 0 pops, the rest falls or pops";
    ASSERT_EQ(layer()->getLaveBubbleNum(), 1);
    rules->completiong(); // runs to its end only once
    EXPECT_EQ(layer()->getLaveBubbleNum(), 1);

    // The first tick (0.2 s) starts the throws; each later tick throws one shot.
    int frames = 0;
    while (layer()->getLaveBubbleNum() > 0 && frames < 120) {
        step();
        ++frames;
    }
    EXPECT_EQ(layer()->getLaveBubbleNum(), 0);
    EXPECT_NEAR(frames, 24, 1) << "the throw comes 0.4 s after completion";
    EXPECT_TRUE(map->IsMoving()) << "the thrown shot is on its way to a jar";
    const int score = layer()->getScore();
    for (int n = 0; n < 600 && layer()->getGameOverCount() == 0; ++n) step();
    EXPECT_EQ(layer()->getGameOverCount(), 1);
    EXPECT_GE(layer()->getScore(), score + 200) << "the thrown shot scored in a jar";
    step(60);
    EXPECT_EQ(layer()->getGameOverCount(), 1);
}

} // namespace
