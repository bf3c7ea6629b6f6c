// When things happen over stepped frames: delays, leftover time in sequences, repeats and the spinner.
#include <cmath>
#include <string>
#include <vector>

#include "ActionTestSupport.h"
#include "action/ActionInstant.h"
#include "action/ActionInterval.h"

namespace eng::test {
namespace {

using ActionTimingTest = ActionTest;

struct DelayCase {
    float delay;
    float frameTime;
    int firingFrame;
};

// A call after a delay fires on the first frame whose summed frame times reach the delay, exactly once,
// although float frame times never add up to the delay exactly.
TEST_F(ActionTimingTest, CallAfterDelayFiresOnTheFrameThatReachesTheDelay) {
    const std::vector<DelayCase> cases = {
        {0.1f, kFrame, 6},         {0.5f, kFrame, 30}, {kFrame, kFrame, 1},
        {0.f, kFrame, 1},          {0.07f, kFrame, 5}, // a one-bubble pop delay: 4.2 frames
        {0.07f * 3.f, kFrame, 13},                     // 12.6 frames
        {0.3f, 0.1f, 3}, // 3 x 0.1f falls just short of 0.3f in exact arithmetic
        {2.f, 0.25f, 8},
    };
    for (const DelayCase& c : cases) {
        SCOPED_TRACE("delay " + std::to_string(c.delay) + " frame " + std::to_string(c.frameTime));
        Node* node = addNode();
        int frame = 0;
        std::vector<int> fired;
        node->runAction(
            Sequence::create(DelayTime::create(c.delay), CallFunc::create([&] { fired.push_back(frame); })));
        for (frame = 1; frame <= c.firingFrame + 10; ++frame) frames(1, c.frameTime);
        EXPECT_EQ(fired, std::vector<int>{c.firingFrame});
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        node->removeFromParent();
    }
}

// The time by which a finished action overshoots goes into the next one in the same frame, and instant
// actions run in the frame in which the action before them ends.
TEST_F(ActionTimingTest, SequencePassesLeftoverTimeOnAndRunsInstantsInTheSameFrame) {
    // 0.25 s frames: the 0.1 s delay ends 0.15 s into the first frame, so the move has run 0.15 s of 1 s.
    node_->runAction(Sequence::create(DelayTime::create(0.1f), MoveBy::create(1.f, Vec2(100.f, 0.f))));
    frames(1, 0.25f);
    EXPECT_NEAR(node_->getPositionX(), 10.f + 15.f, 1e-3f);
    node_->stopAllActions();

    Node* node = addNode();
    std::vector<std::string> seen;
    int frame = 0;
    node->runAction(Sequence::create(
        MoveTo::create(0.1f, Vec2(50.f, 0.f)), CallFuncN::create([&](Node* n) {
            seen.push_back("call at frame " + std::to_string(frame) + " x " +
                           std::to_string(static_cast<int>(n->getPositionX())));
        }),
        Hide::create(), CallFunc::create([&] { seen.push_back(node->isVisible() ? "visible" : "hidden"); })));
    for (frame = 1; frame <= 8; ++frame) frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"call at frame 6 x 50", "hidden"}));
}

// Two instants in a row, the whole sequence ending in its first frame: each runs once.
TEST_F(ActionTimingTest, InstantOnlySequenceRunsEachCallOnce) {
    int a = 0, b = 0;
    node_->runAction(Sequence::create(CallFunc::create([&] { ++a; }), CallFunc::create([&] { ++b; })));
    frames(5);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

// The loading spinner: four 0.5 s rotations to 90, 180, 270 and 360 degrees, run forever.
TEST_F(ActionTimingTest, SpinnerLandsOnEachQuarterAndKeepsTurningOneWay) {
    auto lap = [] {
        return Sequence::create(RotateTo::create(0.5f, 90.f), RotateTo::create(0.5f, 180.f),
                                RotateTo::create(0.5f, 270.f), RotateTo::create(0.5f, 360.f));
    };
    node_->setRotation(0.f);
    node_->runAction(lap());
    frames(30);
    EXPECT_NEAR(node_->getRotation(), 90.f, 1e-3f); // the next quarter has begun with the leftover time
    frames(89);
    EXPECT_LT(node_->getRotation(), 360.f);
    frames(1); // 2.0 s
    EXPECT_EQ(node_->getRotation(), 360.f);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);

    // Forever: every frame turns it 3 degrees further clockwise, across lap boundaries too.
    node_->setRotation(0.f);
    node_->runAction(RepeatForever::create(lap()));
    for (int frame = 1; frame <= 300; ++frame) {
        float before = node_->getRotation();
        frames(1);
        float turned = std::fmod(node_->getRotation() - before + 720.f, 360.f);
        ASSERT_NEAR(turned, 3.f, 1e-2f) << "frame " << frame;
    }
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
}

// RepeatForever carries leftover time into the next lap: with 0.04 s frames a 0.1 s lap ends inside a
// frame, and dropping the leftover would make each lap last three frames (8 laps a second, not 10).
TEST_F(ActionTimingTest, RepeatForeverCarriesLeftoverTimeIntoTheNextLap) {
    int laps = 0;
    node_->runAction(
        RepeatForever::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++laps; }))));
    frames(25, 0.04f);
    EXPECT_EQ(laps, 10);
    frames(250, 0.04f);
    EXPECT_EQ(laps, 110);
}

// A forever body that takes no time runs once per frame instead of looping without end.
TEST_F(ActionTimingTest, RepeatForeverOfAnInstantBodyRunsOncePerFrame) {
    int calls = 0;
    node_->runAction(RepeatForever::create(Sequence::create(CallFunc::create([&] { ++calls; }))));
    frames(5);
    EXPECT_EQ(calls, 5);
}

struct RepeatCase {
    unsigned times;
    float bodyDelay;
    int frames;
};

// Repeat runs its body the given number of times, back to back, then ends; an instant body runs all its
// times in one frame, and zero times runs nothing.
TEST_F(ActionTimingTest, RepeatRunsItsBodyTheGivenNumberOfTimes) {
    const std::vector<RepeatCase> cases = {{3, 0.05f, 9}, {1, 0.05f, 3}, {3, 0.f, 1}, {0, 0.05f, 1}};
    for (const RepeatCase& c : cases) {
        SCOPED_TRACE("times " + std::to_string(c.times) + " delay " + std::to_string(c.bodyDelay));
        Node* node = addNode();
        unsigned calls = 0;
        node->runAction(Repeat::create(
            Sequence::create(DelayTime::create(c.bodyDelay), CallFunc::create([&] { ++calls; })), c.times));
        if (c.frames > 1) {
            frames(c.frames - 1);
            EXPECT_EQ(calls, c.times - 1);
            EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
        }
        frames(1);
        EXPECT_EQ(calls, c.times);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        frames(10);
        EXPECT_EQ(calls, c.times);
        node->removeFromParent();
    }
}

// Spawn lasts as long as its longest action; the shorter ones finish on their own time.
TEST_F(ActionTimingTest, SpawnLastsAsLongAsItsLongestAction) {
    int calls = 0;
    node_->runAction(
        Spawn::create(MoveBy::create(0.5f, Vec2(60.f, 0.f)), FadeOut::create(0.25f),
                      Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; }))));
    frames(15);
    EXPECT_EQ(node_->getOpacity(), 0);
    EXPECT_NEAR(node_->getPositionX(), 40.f, 1e-3f);
    EXPECT_EQ(calls, 1);
    frames(14);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
    frames(1);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
    EXPECT_NEAR(node_->getPositionX(), 70.f, 1e-3f);
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace eng::test
