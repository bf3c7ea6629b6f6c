// Playing movements through real frames: timing, the order of events, loops, and callbacks that play,
// replace themselves or remove the armature.
#include <gmock/gmock.h>

#include "ArmatureTestSupport.h"

using namespace eng;
using armtest::ArmatureTest;
using armtest::kFrame;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The movement "once" is 30 frames long, and at normal speed each step of 1/60 s advances it by
// one frame.
TEST_F(ArmatureTest, ANonLoopingMovementCompletesOnItsLastStepAndStopsThere) {
    Armature* armature = walkerOnStage();
    ASSERT_NE(armature, nullptr);
    record(armature);
    ArmatureAnimation* animation = armature->getAnimation();
    animation->play("once");
    EXPECT_THAT(events, IsEmpty()); // START waits for the next update
    // The name changes as soon as play() is called, although no event has been sent yet.
    EXPECT_EQ(animation->getCurrentMovementID(), "once");

    frames(29);
    EXPECT_TRUE(animation->isPlaying());
    EXPECT_EQ(animation->getCurrentFrameIndex(), 29);
    // This goes 20 steps past the end, so a repeated COMPLETE or a late frame event would show up
    // in the list below.
    frames(21);
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_TRUE(animation->isComplete());
    EXPECT_EQ(animation->getCurrentFrameIndex(), 30);
    EXPECT_FLOAT_EQ(armature->getBone("body")->getPose().x, 30.f);
    // Entries read "step:type:movement" or "step:event@bone:own frame/playhead frame". The event
    // on frame 0 is sent in the first update, when the playhead is already at 1. On the last step
    // COMPLETE comes before the event of the final frame.
    EXPECT_THAT(events, ElementsAre("1:START:once", "1:begin@body:0/1", "10:mid@arm:10/10",
                                    "30:COMPLETE:once", "30:end@body:30/30"));
}

TEST_F(ArmatureTest, ALoopingMovementReportsEveryWrapAndNeverCompletes) {
    Armature* armature = walkerOnStage();
    ASSERT_NE(armature, nullptr);
    record(armature);
    armature->getAnimation()->play("spin");
    frames(35);
    // A lap is 10 frames with a tick on frame 5. The playhead starts again with each lap, so step
    // 15 reports frame 5, not 15.
    EXPECT_THAT(events, ElementsAre("1:START:spin", "5:tick@body:5/5", "10:LOOP_COMPLETE:spin",
                                    "15:tick@body:5/5", "20:LOOP_COMPLETE:spin", "25:tick@body:5/5",
                                    "30:LOOP_COMPLETE:spin", "35:tick@body:5/5"));
    EXPECT_TRUE(armature->getAnimation()->isPlaying());
    // One frame into the fourth lap the arm has turned a tenth of the way round again.
    frames(6);
    // After 41 steps the playhead is one frame into a 10-frame lap, and the arm makes a full turn
    // per lap: 360 / 10 = 36 degrees.
    EXPECT_NEAR(armature->getBone("arm")->getPose().rotation, 36.f, 1e-3f);
}

TEST_F(ArmatureTest, OneLongUpdateReportsEverythingItPassedInOrder) {
    Armature* armature = walkerOnStage();
    ASSERT_NE(armature, nullptr);
    record(armature);
    armature->getAnimation()->play("spin");
    frames(1, 25.f / 60.f); // 25 frames at once: ticks at 5, 15 and 25, wraps at 10 and 20
    // Each lap is handled by itself, so the ticks of the two full laps report the playhead at the
    // lap's end, 10. The last tick reports 5, where the update really stops.
    EXPECT_THAT(events, ElementsAre("1:START:spin", "1:tick@body:5/10", "1:LOOP_COMPLETE:spin",
                                    "1:tick@body:5/10", "1:LOOP_COMPLETE:spin", "1:tick@body:5/5"));
    events.clear();
    // This step only moves from frame 5 to frame 6, so an event here would be one that had already
    // been reported.
    frames(1);
    EXPECT_THAT(events, IsEmpty());

    // A skipped frame's event still fires, and says where the playhead really is.
    armature->getAnimation()->play("once");
    // play() starts again from frame 0, so 15 frames of time put the playhead at 15, whatever
    // frame "spin" had reached.
    frames(1, 15.f / 60.f);
    EXPECT_THAT(events, ElementsAre("3:START:once", "3:begin@body:0/15", "3:mid@arm:10/15"));
}

namespace {

// One way of playing a movement and what 70 steps of it should produce. A loop value of -1 keeps
// the movement's own setting, 0 plays it once and 1 makes it repeat.
struct TimingCase {
    const char* what;
    const char* movement;
    int loop;
    float speed;
    int completesAt; // step of COMPLETE, or 0 for none within 70 steps
    int loopsWithin70;
};

class Timing : public ArmatureTest, public ::testing::WithParamInterface<TimingCase> {};

} // namespace

TEST_P(Timing, FrameRateSpeedAndLoopDecideWhenAMovementEnds) {
    const TimingCase& c = GetParam();
    Armature* armature = walkerOnStage();
    ASSERT_NE(armature, nullptr);
    int completedAt = 0;
    int loops = 0;
    armature->getAnimation()->setMovementEventCallFunc(
        [&](Armature*, MovementEventType type, const std::string&) {
            // A second COMPLETE would overwrite the step, so a movement that completes twice
            // within the 70 steps fails too.
            if (type == MovementEventType::COMPLETE) completedAt = step;
            if (type == MovementEventType::LOOP_COMPLETE) ++loops;
        });
    // The speed is set before play() and must survive it, otherwise the fast and slow cases would
    // all end on step 30.
    armature->getAnimation()->setSpeedScale(c.speed);
    armature->getAnimation()->play(c.movement, -1, c.loop);
    // Enough for the slowest cases, which end on step 60, and for two wraps of a 30-frame movement
    // but not a third.
    frames(70);
    EXPECT_EQ(completedAt, c.completesAt) << c.what;
    EXPECT_EQ(loops, c.loopsWithin70) << c.what;
}

// The 30 frames of "once" take 30 / 2 = 15 steps at double speed and 30 / 0.5 = 60 at half speed.
// Forced to loop, it wraps at 30 and 60. A negative speed does not play backwards: it neither
// completes nor wraps.
INSTANTIATE_TEST_SUITE_P(Cases, Timing,
                         ::testing::Values(TimingCase{"as the file says", "once", -1, 1.f, 30, 0},
                                           TimingCase{"twice as fast", "once", -1, 2.f, 15, 0},
                                           TimingCase{"half speed", "once", -1, 0.5f, 60, 0},
                                           TimingCase{"forced to loop", "once", 1, 1.f, 0, 2},
                                           TimingCase{"a loop played once", "spin", 0, 1.f, 10, 0},
                                           TimingCase{"30 frames a second", "slow", -1, 1.f, 60, 0},
                                           TimingCase{"negative speed holds", "once", -1, -1.f, 0, 0}));

TEST_F(ArmatureTest, PlayingAnotherMovementFromCompleteStartsItAtTheNextUpdate) {
    Armature* armature = walkerOnStage();
    ASSERT_NE(armature, nullptr);
    record(armature);
    ArmatureAnimation* animation = armature->getAnimation();
    int completes = 0;
    // This replaces only the movement callback. The one for frame events set by record() stays,
    // which is why begin, mid and tick still appear in the list.
    animation->setMovementEventCallFunc(
        [&](Armature* a, MovementEventType type, const std::string& movement) {
            events.push_back(std::to_string(step) + ":" + typeName(type) + ":" + movement);
            if (type != MovementEventType::COMPLETE) return;
            // Alternate: "once" then "spin" played once, then "once" again.
            a->getAnimation()->play(++completes % 2 ? "spin" : "once", -1, 0);
        });
    animation->play("once");
    // 30 steps of "once", 10 of "spin" and one more for the restart. The new movement gets its
    // first frame on the step after COMPLETE, so its tick comes at 30 + 5 = 35.
    frames(41);
    // The new movement replaces the old at once: the old one's last frame event is dropped.
    EXPECT_THAT(events, ElementsAre("1:START:once", "1:begin@body:0/1", "10:mid@arm:10/10",
                                    "30:COMPLETE:once", "31:START:spin", "35:tick@body:5/5",
                                    "40:COMPLETE:spin", "41:START:once", "41:begin@body:0/1"));
    EXPECT_EQ(animation->getCurrentMovementID(), "once");
}

TEST_F(ArmatureTest, ACallbackThatClearsItselfAndPlaysTheIdleMovementIsSafe) {
    Armature* armature = walkerOnStage();
    ASSERT_NE(armature, nullptr);
    ArmatureAnimation* animation = armature->getAnimation();
    // The captured text dies with the callback: a callback run after its own destruction shows under ASan.
    const std::string idle = "spin";
    animation->setMovementEventCallFunc(
        [animation, idle](Armature*, MovementEventType type, const std::string&) {
            if (type != MovementEventType::COMPLETE) return;
            // This drops the stored callback while it is still running. The next line reads both
            // captured values, so the animation must keep the function object alive until the call
            // returns.
            animation->setMovementEventCallFunc(nullptr);
            animation->play(idle);
        });
    animation->play("once");
    // 30 steps to complete, then one in which the idle movement is already running.
    frames(31);
    EXPECT_EQ(animation->getCurrentMovementID(), "spin");
    EXPECT_TRUE(animation->isPlaying());
}

TEST_F(ArmatureTest, RemovingTheArmatureFromItsParentInsideACallbackIsSafe) {
    // The three moments are the first event of a movement, a frame event in the middle and the
    // end, so the removal is tried from both kinds of callback.
    for (const std::string when : {"START", "mid", "COMPLETE"}) {
        Armature* armature = walkerOnStage();
        ASSERT_NE(armature, nullptr);
        ArmatureAnimation* animation = armature->getAnimation();
        animation->setMovementEventCallFunc(
            [&, when](Armature* a, MovementEventType type, const std::string&) {
                // Recorded before the removal, so the event that triggers it is the last one
                // expected in the list.
                events.push_back(typeName(type));
                if (when == typeName(type)) a->removeFromParent();
            });
        animation->setFrameEventCallFunc([&, when](Bone* bone, const std::string& name, int, int) {
            events.push_back(name);
            if (when == name) bone->getArmature()->removeFromParent();
        });
        // Drops what the previous round recorded, so that the check of the last event concerns
        // this armature alone.
        events.clear();
        animation->play("once");
        // Runs past frame 30, so each of the three moments is reached. For COMPLETE the "end"
        // frame event would normally follow in the same update, and it must be dropped.
        frames(40);
        // Nothing after the removal reaches the callbacks; the armature is freed at the frame's end
        // (AddressSanitizer watches the rest of the update).
        EXPECT_EQ(events.back(), when);
        EXPECT_EQ(director()->getRunningScene()->getChildrenCount(), 0u) << when;
    }
}

TEST_F(ArmatureTest, PauseHoldsStopEndsAndResumeContinues) {
    Armature* armature = walkerOnStage();
    ASSERT_NE(armature, nullptr);
    record(armature);
    ArmatureAnimation* animation = armature->getAnimation();
    animation->play("once");
    frames(5);
    animation->pause();
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_TRUE(animation->isPaused());
    // These ten steps count for the step number but not for the playhead, so "mid" on frame 10 is
    // reported at step 20.
    frames(10);
    EXPECT_EQ(animation->getCurrentFrameIndex(), 5);
    animation->resume();
    frames(5);
    EXPECT_EQ(animation->getCurrentFrameIndex(), 10);
    // Stopping clears the movement's name and sends no COMPLETE, and the "end" event is not
    // reached either.
    animation->stop();
    const float x = armature->getBone("body")->getPose().x;
    frames(30);
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_EQ(animation->getCurrentMovementID(), "");
    EXPECT_EQ(armature->getBone("body")->getPose().x, x); // the pose stays where it stopped
    EXPECT_THAT(events, ElementsAre("1:START:once", "1:begin@body:0/1", "20:mid@arm:10/10"));
}

TEST_F(ArmatureTest, NoTimePassesWhileTheArmatureIsOffStage) {
    ASSERT_TRUE(manager()->addArmatureFileInfo(armtest::kWalkerFile));
    runScene();
    Armature* armature = Armature::create("walker");
    // The armature has no parent yet, so this reference keeps it alive while the frames below run.
    RefPtr<Armature> keep(armature);
    record(armature);
    armature->getAnimation()->play("once");
    frames(10);
    EXPECT_THAT(events, IsEmpty());
    director()->getRunningScene()->addChild(armature);
    // The first step on stage already counts in full: ten steps give frame 10, and START comes at
    // step 11. The time spent off stage is not made up.
    frames(10);
    EXPECT_EQ(armature->getAnimation()->getCurrentFrameIndex(), 10);
    EXPECT_EQ(events.front(), "11:START:once");
}

TEST_F(ArmatureTest, UnknownMovementsAndIndicesChangeNothing) {
    Armature* armature = walkerOnStage();
    ASSERT_NE(armature, nullptr);
    ArmatureAnimation* animation = armature->getAnimation();
    testsupport::LogCapture log;
    animation->play("spin");
    // Names are case-sensitive, so this is an unknown movement and "spin" plays on.
    animation->play("Spin");
    animation->play("Spin"); // warned once per name
    // There are six movements, so 6 is the first index past the end.
    animation->playWithIndex(6);
    animation->playWithIndex(-1);
    EXPECT_EQ(animation->getCurrentMovementID(), "spin");
    // One warning for the name "Spin", although it was asked for twice, and one for each of the
    // two bad indices.
    EXPECT_EQ(log.warnings().size(), 3u);
    animation->playWithIndex(2);
    EXPECT_EQ(animation->getCurrentMovementID(), "slow");
    // An index counts in this order, which is not alphabetical: index 2 is "slow".
    EXPECT_EQ(animation->getMovementNames(),
              (std::vector<std::string>{"once", "spin", "slow", "ease", "blend", "swing"}));
}
