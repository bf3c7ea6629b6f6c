// Timers over stepped frames: which frames fire, delays, repeats, pausing, priorities and changes made
// from inside callbacks.
#include <gmock/gmock.h>

#include "CoreFixture.h"

using namespace eng;
using coretest::CoreTest;
using coretest::kFrame;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

struct TimerCase {
    const char* what;
    float interval;
    unsigned repeat;
    float delay;
    float timeScale;
    float dt;
    int frames;
    std::vector<int> expectedFrames;
};

void PrintTo(const TimerCase& c, std::ostream* os) {
    *os << c.what;
}

class TimerFrames : public CoreTest, public ::testing::WithParamInterface<TimerCase> {};

} // namespace

TEST_P(TimerFrames, TimerFiresOnTheFramesWhereItsTimeHasAccumulated) {
    const TimerCase& c = GetParam();
    Scene* scene = runScene();
    director()->getScheduler()->setTimeScale(c.timeScale);
    int frame = 0;
    std::vector<int> fired;
    scene->schedule([&](float) { fired.push_back(frame); }, "t", c.interval, c.repeat, c.delay);
    for (frame = 1; frame <= c.frames; ++frame) director()->step(c.dt);
    EXPECT_THAT(fired, ElementsAreArray(c.expectedFrames)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TimerFrames,
    ::testing::Values(
        TimerCase{"0.1 s at 1/60 s", 0.1f, Node::kRepeatForever, 0.f, 1.f, kFrame, 25, {6, 12, 18, 24}},
        TimerCase{
            "interval 0 runs every frame", 0.f, Node::kRepeatForever, 0.f, 1.f, kFrame, 4, {1, 2, 3, 4}},
        TimerCase{"0.25 s", 0.25f, Node::kRepeatForever, 0.f, 1.f, kFrame, 31, {15, 30}},
        TimerCase{
            "delay first, then interval, 1 + repeat runs", 0.1f, 2, 0.2f, 1.f, kFrame, 40, {12, 18, 24}},
        TimerCase{"one shot after 0.5 s", 0.f, 0, 0.5f, 1.f, kFrame, 60, {30}},
        TimerCase{"repeat 0 runs once", 0.05f, 0, 0.f, 1.f, kFrame, 20, {3}},
        // Ten float steps of 0.01 s sum to a hair under 0.1 s; they still make 0.1 s.
        TimerCase{"0.1 s at 0.01 s", 0.1f, Node::kRepeatForever, 0.f, 1.f, 0.01f, 21, {10, 20}},
        TimerCase{
            "time scale 2 halves the wait", 0.1f, Node::kRepeatForever, 0.f, 2.f, kFrame, 9, {3, 6, 9}}));

TEST_F(CoreTest, ALongFrameFiresOnceAndCarriesTheRemainderWithTimeSinceLastRun) {
    Scene* scene = runScene();
    std::vector<float> passed;
    scene->schedule([&](float dt) { passed.push_back(dt); }, "t", 0.1f);
    // 0.35 s fires once (0.25 s carried), then each frame fires while the carry lasts.
    std::vector<int> firedOn;
    const float steps[] = {0.35f, 0.01f, 0.01f, 0.01f, 0.05f};
    for (int i = 0; i < 5; ++i) {
        const size_t before = passed.size();
        director()->step(steps[i]);
        if (passed.size() > before) firedOn.push_back(i + 1);
    }
    EXPECT_THAT(firedOn, ElementsAre(1, 2, 3, 5));
    ASSERT_EQ(passed.size(), 4u);
    EXPECT_NEAR(passed[0], 0.35f, 1e-6f);
    EXPECT_NEAR(passed[1], 0.01f, 1e-6f);
    EXPECT_NEAR(passed[2], 0.01f, 1e-6f);
    EXPECT_NEAR(passed[3], 0.06f, 1e-6f); // two frames since the last run
}

TEST_F(CoreTest, ReschedulingAKeyOnlyChangesItsInterval) {
    Scene* scene = runScene();
    std::vector<std::string> calls;
    scene->schedule([&](float) { calls.push_back("first"); }, "k", 0.1f);
    scene->schedule([&](float) { calls.push_back("second"); }, "k", 0.05f);
    frames(6);
    EXPECT_THAT(calls, ElementsAre("first", "first"));
}

TEST_F(CoreTest, PerFrameUpdatesRunByPriorityAfterActions) {
    struct Updater : Node {
        std::vector<std::string>* out = nullptr;
        void update(float) override { out->push_back(getName() + "@" + std::to_string(int(getPositionX()))); }
    };
    Scene* scene = runScene();
    std::vector<std::string> order;
    auto make = [&](const char* name) {
        auto* n = new Updater;
        n->autorelease();
        n->setName(name);
        n->out = &order;
        scene->addChild(n);
        return n;
    };
    Updater* late = make("late");
    Updater* first = make("first");
    Updater* second = make("second");
    Updater* early = make("early");
    late->scheduleUpdateWithPriority(5);
    first->scheduleUpdate();
    second->scheduleUpdate();
    early->scheduleUpdateWithPriority(-5);
    // An action moves the node before its own update looks at it in the same frame.
    first->runAction(MoveBy::create(1.f, Vec2(60.f, 0.f)));
    frames(1);
    EXPECT_THAT(order, ElementsAre("early@0", "first@1", "second@0", "late@0"));
}

TEST_F(CoreTest, UnschedulingAndSchedulingFromInsideCallbacksIsSafe) {
    Scene* scene = runScene();
    Node* other = Node::create();
    scene->addChild(other);
    std::vector<std::string> calls;
    int selfRuns = 0;
    scene->schedule(
        [&](float) {
            calls.push_back("self");
            if (++selfRuns == 2) scene->unschedule("self");
        },
        "self");
    scene->schedule(
        [&](float) {
            calls.push_back("killer");
            other->unschedule("victim");
            scene->unschedule("killer");
            // Scheduled now: first runs at the next frame.
            scene->schedule([&](float) { calls.push_back("newcomer"); }, "newcomer");
        },
        "killer");
    other->schedule([&](float) { calls.push_back("victim"); }, "victim");
    other->schedule(
        [&](float) {
            calls.push_back("wipe");
            other->unscheduleAllCallbacks();
        },
        "wipe");

    frames(3);
    EXPECT_THAT(calls, ElementsAre("self", "killer", "wipe", "self", "newcomer", "newcomer"));
    EXPECT_FALSE(scene->isScheduled("self"));
    EXPECT_FALSE(other->isScheduled("wipe"));
    EXPECT_TRUE(scene->isScheduled("newcomer"));
}

// A per-frame update follows its target's paused state however the two came about: paused after the
// update was scheduled, scheduled (or scheduled again) while the target's timers hold it paused, and
// resumed.
TEST_F(CoreTest, PerFrameUpdatesFollowTheirTargetsPausedState) {
    Scheduler& scheduler = *director()->getScheduler();
    int target = 0;
    int updates = 0;
    const auto count = [&](float) { ++updates; };
    scheduler.scheduleUpdate(&target, 0, false, count);
    frames(2);
    EXPECT_EQ(updates, 2);
    scheduler.pauseTarget(&target);
    frames(2);
    EXPECT_EQ(updates, 2);
    // Scheduled again while paused: the target's state holds, whatever the call says.
    scheduler.scheduleUpdate(&target, 0, false, count);
    frames(2);
    EXPECT_EQ(updates, 2);
    scheduler.resumeTarget(&target);
    frames(1);
    EXPECT_EQ(updates, 3);
    // A target paused while it has only a timer: an update scheduled later starts paused.
    scheduler.unscheduleUpdate(&target);
    scheduler.schedule([](float) {}, &target, "keep", 1.f, Scheduler::kRepeatForever, 0.f, false);
    scheduler.pauseTarget(&target);
    scheduler.scheduleUpdate(&target, 0, false, count);
    frames(2);
    EXPECT_EQ(updates, 3);
    scheduler.resumeTarget(&target);
    frames(2);
    EXPECT_EQ(updates, 5);
    scheduler.unscheduleAllForTarget(&target);
}

TEST_F(CoreTest, PausedTargetsDoNotAdvance) {
    Scheduler& scheduler = *director()->getScheduler();
    int target = 0; // any object can be a target
    int runs = 0;
    scheduler.schedule([&](float) { ++runs; }, &target, "t", 0.1f, Scheduler::kRepeatForever, 0.f, false);
    frames(3);
    scheduler.pauseTarget(&target);
    EXPECT_TRUE(scheduler.isTargetPaused(&target));
    frames(30);
    EXPECT_EQ(runs, 0);
    scheduler.resumeTarget(&target);
    frames(2);
    EXPECT_EQ(runs, 0); // 5 frames counted so far
    frames(1);
    EXPECT_EQ(runs, 1);
    scheduler.unscheduleAllForTarget(&target);
    EXPECT_FALSE(scheduler.isScheduled("t", &target));
}
