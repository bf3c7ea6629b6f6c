// The pause dialog (Back and the pause button, the two-position switches, resume and restart) and the
// tutorial's steps, played as a player does.
#include "OutcomeTestSupport.h"

#include "SoundControl.h"

namespace {

using outcometest::OutcomeTest;

// Adds to the outcome fixture what the pause tests need: a count of open dialogs, the Back key and
// a slider drag. Each test settles a level first, then acts and steps frames so that the dialog or
// tutorial can react.
class PauseTest : public OutcomeTest {
protected:
    // Counts direct children of the play layer by their type, so a second dialog stacked on the
    // first shows up as 2. Needs a play layer: it must not be called while a restart is loading.
    int pauseDialogs() const {
        int n = 0;
        for (eng::Node* child : layer()->getChildren()) n += dynamic_cast<PauseGame*>(child) ? 1 : 0;
        return n;
    }
    void back() { eng::Director::getInstance()->getKeypadDispatcher()->dispatchBack(); }
    // Drags `slider` from the middle of its bar to `percent` of it and lets go.
    void drag(eng::Slider* slider, float percent) {
        // The touch starts at the middle of the bar whether the slider stands at 20 or 80. On a
        // bar 200 wide, `percent` 49 ends the drag at x 98, just left of the start at 100.
        const eng::Size size = slider->getContentSize();
        const eng::Vec2 from = slider->convertToWorldSpace(eng::Vec2(size.width * 0.5f, size.height / 2.f));
        const eng::Vec2 to =
            slider->convertToWorldSpace(eng::Vec2(size.width * percent / 100.f, size.height / 2.f));
        down(from);
        move(to);
        step();
        up(to);
    }
};

TEST_F(PauseTest, BackOpensThePauseDialogOnceAndResumeClosesIt) {
    ASSERT_NE(startLevel(outcometest::kStuck), nullptr);
    back();
    ASSERT_EQ(pauseDialogs(), 1);
    back();
    EXPECT_EQ(pauseDialogs(), 1) << "a second Back does nothing";
    step(90); // "Add" ends, the buttons take touches
    press("btn_resume");
    ASSERT_TRUE(stepUntil([&] { return pauseDialogs() == 0; }, 120));
    // The layer keeps its own pointer to the dialog, which the child count does not cover; it has
    // to be cleared as well.
    EXPECT_EQ(layer()->getPauseDialog(), nullptr);
    // The pause button opens it again.
    press("main_pause_bt");
    EXPECT_EQ(pauseDialogs(), 1);
}

TEST_F(PauseTest, TheSlidersAreSwitchesThatSnapToTheirHalf) {
    ASSERT_NE(startLevel(outcometest::kStuck), nullptr);
    SoundControl* sound = SoundControl::sharedSoundControl();
    ASSERT_TRUE(sound->GetIsSoundOn());
    back();
    step(90);
    auto* music = dynamic_cast<eng::Slider*>(widget("music_slider"));
    auto* effects = dynamic_cast<eng::Slider*>(widget("sound_slider"));
    ASSERT_NE(music, nullptr);
    ASSERT_NE(effects, nullptr);
    EXPECT_EQ(music->getPercent(), 80);
    // 49 and, further down, 51 lie just either side of the middle, so they pin the switching
    // point: the first snaps to 20, the second to 80.
    drag(music, 49.f);
    EXPECT_EQ(music->getPercent(), 20);
    EXPECT_FALSE(sound->GetIsSoundOn()) << "the music slider is the background music";
    EXPECT_TRUE(sound->GetIsMusicOn()) << "the effects are left alone";
    // A second drag inside the lower half must leave the switch off, which shows that the half
    // decides and not a toggle on each release.
    drag(music, 30.f);
    EXPECT_EQ(music->getPercent(), 20);
    EXPECT_FALSE(sound->GetIsSoundOn());
    drag(music, 51.f);
    EXPECT_EQ(music->getPercent(), 80);
    EXPECT_TRUE(sound->GetIsSoundOn());
    // The effects slider answers to GetIsMusicOn, the reverse of what the getter's name suggests.
    drag(effects, 10.f);
    EXPECT_FALSE(sound->GetIsMusicOn());
}

TEST_F(PauseTest, RestartPlaysTheLevelAgain) {
    ASSERT_NE(startLevel(outcometest::kStuck), nullptr);
    back();
    step(90);
    press("btn_restart");
    // Through the loading interstitial (no play layer) into a new play scene.
    ASSERT_TRUE(stepUntil([&] { return layer() == nullptr; }, 10));
    // Waiting for the old layer to go has to come first; otherwise this condition would hold at
    // once on the scene being left.
    ASSERT_TRUE(stepUntil([&] { return layer() != nullptr; }, 150));
    EXPECT_EQ(board()->getLevel(), outcometest::kStuck);
    EXPECT_EQ(layer()->getLaveBubbleNum(), 1);
}

TEST_F(PauseTest, PauseIsIgnoredUnderTheEndLock) {
    ASSERT_NE(startLevel(outcometest::kWin), nullptr);
    shootUp();
    ASSERT_TRUE(stepUntil([&] { return layer()->getEndLock(); }));
    back();
    EXPECT_EQ(pauseDialogs(), 0);
}

TEST_F(PauseTest, AThreeStepTutorialGoesStepByStepAndBlocksPauseUntilItEnds) {
    ASSERT_NE(startLevel(outcometest::kTutorial), nullptr);
    auto* tutorial = dynamic_cast<GuidUi*>(layer()->getChildByTag(board::kTagTutorial));
    ASSERT_NE(tutorial, nullptr);
    EXPECT_FALSE(UserData::sharedUserData()->getIsYingdaoEnd());
    back();
    EXPECT_EQ(pauseDialogs(), 0) << "no pause during the tutorial";
    step(60);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tutorial->getStep(), i);
        EXPECT_TRUE(widget(i == 0   ? "guid_pic_aim"
                           : i == 1 ? "guid_pic_shoot"
                                    : "guid_pic_drop")
                        ->isVisible());
        // Each press moves on one step, so the third, at `i` 2, finishes the tutorial.
        press("guid_skip_pic");
    }
    // Read before stepping on, because the wait below ends with the tutorial gone from the layer
    // and `tutorial` is not to be used after that.
    EXPECT_TRUE(tutorial->isFinished());
    ASSERT_TRUE(stepUntil([&] { return layer()->getChildByTag(board::kTagTutorial) == nullptr; }, 120));
    EXPECT_TRUE(UserData::sharedUserData()->getIsYingdaoEnd());
    back();
    EXPECT_EQ(pauseDialogs(), 1);
}

TEST_F(PauseTest, TheFirstShotEndsTheTutorialAtOnce) {
    ASSERT_NE(startLevel(outcometest::kTutorial), nullptr);
    step(60);
    ASSERT_NE(layer()->getChildByTag(board::kTagTutorial), nullptr);
    // What every shot posts.
    eng::NotificationCenter::getInstance().postNotification("shoot_the_first_bubble");
    // One frame is all the removal gets here, whereas the skipped tutorial above may take up to
    // 120.
    step();
    EXPECT_EQ(layer()->getChildByTag(board::kTagTutorial), nullptr);
    EXPECT_TRUE(UserData::sharedUserData()->getIsYingdaoEnd());
}

} // namespace
