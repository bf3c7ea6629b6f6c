// The desktop keyboard in play, through the headless director as a player presses keys: P pauses with
// the pause button's rules, Enter presses a dialog's default button, M mutes without touching the
// switches, the arrows aim and Space shoots through the board's own touch handling, Tab swaps.
#include "OutcomeTestSupport.h"

#include "KeyControl.h"
#include "SoundControl.h"

namespace {

using outcometest::OutcomeTest;

class KeyboardTest : public OutcomeTest {
protected:
    void SetUp() override {
        OutcomeTest::SetUp();
        keys_ = std::make_unique<KeyControl>();
        keys_->attach();
    }
    void TearDown() override {
        keys_.reset();
        OutcomeTest::TearDown();
    }
    // A press and release with a frame between, as a quick finger on the key gives.
    void key(eng::Key k) {
        keyboard().keyPressed(k);
        step();
        keyboard().keyReleased(k);
    }
    static eng::KeyboardDispatcher& keyboard() {
        return *eng::Director::getInstance()->getKeyboardDispatcher();
    }

    std::unique_ptr<KeyControl> keys_;
};

TEST_F(KeyboardTest, POpensThePauseDialogAsThePauseButtonDoesAndEnterResumes) {
    ASSERT_NE(startLevel(outcometest::kStuck), nullptr);
    key(eng::Key::P);
    ASSERT_NE(layer()->getPauseDialog(), nullptr);
    PauseGame* dialog = layer()->getPauseDialog();
    key(eng::Key::P);
    EXPECT_EQ(layer()->getPauseDialog(), dialog) << "a second P opens no second dialog";
    step(90); // "Add" ends, the buttons take touches
    key(eng::Key::Enter);
    ASSERT_TRUE(stepUntil([&] { return layer()->getPauseDialog() == nullptr; }, 120)) << "Enter is Resume";
}

TEST_F(KeyboardTest, PIsRefusedWhereThePauseButtonIs) {
    ASSERT_NE(startLevel(outcometest::kTutorial), nullptr);
    step(60);
    ASSERT_NE(layer()->getChildByTag(board::kTagTutorial), nullptr);
    key(eng::Key::P);
    EXPECT_EQ(layer()->getPauseDialog(), nullptr) << "no pause while the tutorial runs";
    // Nor do the arrows and Space play under the tutorial's pictures.
    const int shots = layer()->getLaveBubbleNum();
    key(eng::Key::Space);
    step(30);
    EXPECT_EQ(layer()->getLaveBubbleNum(), shots);
}

TEST_F(KeyboardTest, SpaceShootsStraightUpAndWinsAsTheMouseShotDoes) {
    ASSERT_NE(startLevel(outcometest::kWin), nullptr);
    const int shots = layer()->getLaveBubbleNum();
    key(eng::Key::Space);
    EXPECT_EQ(layer()->getLaveBubbleNum(), shots - 1);
    ASSERT_TRUE(stepUntil([&] { return panel(board::kTagResultPanel) != nullptr; }));
    auto* result = dynamic_cast<GameResult*>(panel(board::kTagResultPanel));
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->isWon());
}

TEST_F(KeyboardTest, ArrowsTurnTheAimInStepsThenSmoothlyWhileHeldAndStopAtTheLimit) {
    ASSERT_NE(startLevel(outcometest::kStuck), nullptr);
    key(eng::Key::Left);
    key(eng::Key::Left);
    EXPECT_FLOAT_EQ(keys_->getAimDegrees(), -2.f * KeyControl::kAimStepDegrees);
    EXPECT_TRUE(keys_->isAiming()) << "the virtual finger is down, the aim line shows";
    key(eng::Key::Right);
    EXPECT_FLOAT_EQ(keys_->getAimDegrees(), -KeyControl::kAimStepDegrees);

    // Held: nothing more until the delay, then an even turn each frame.
    keyboard().keyPressed(eng::Key::Right);
    step(17); // just under the 0.3 s delay
    EXPECT_FLOAT_EQ(keys_->getAimDegrees(), 0.f);
    step(2);
    const float a = keys_->getAimDegrees();
    step(1);
    const float b = keys_->getAimDegrees();
    step(1);
    EXPECT_NEAR(b - a, KeyControl::kRepeatDegreesPerSecond / 60.f, 1e-3f);
    EXPECT_NEAR(keys_->getAimDegrees() - b, KeyControl::kRepeatDegreesPerSecond / 60.f, 1e-3f);
    keyboard().keyPressed(eng::Key::Right, true); // the system's repeat changes nothing
    EXPECT_NEAR(keys_->getAimDegrees() - b, KeyControl::kRepeatDegreesPerSecond / 60.f, 1e-3f);
    step(200);
    EXPECT_FLOAT_EQ(keys_->getAimDegrees(), KeyControl::kMaxAimDegrees);
    keyboard().keyReleased(eng::Key::Right);
    step(10);
    EXPECT_FLOAT_EQ(keys_->getAimDegrees(), KeyControl::kMaxAimDegrees) << "let go, it stays";

    // The widest keyboard aim is still a shot the launcher takes.
    const int shots = layer()->getLaveBubbleNum();
    key(eng::Key::Up);
    EXPECT_EQ(layer()->getLaveBubbleNum(), shots - 1);
    EXPECT_FALSE(keys_->isAiming());
}

TEST_F(KeyboardTest, PauseWhileAimingLiftsTheFingerWithoutAShot) {
    ASSERT_NE(startLevel(outcometest::kStuck), nullptr);
    const int shots = layer()->getLaveBubbleNum();
    key(eng::Key::Left);
    ASSERT_TRUE(keys_->isAiming());
    key(eng::Key::P);
    ASSERT_NE(layer()->getPauseDialog(), nullptr);
    EXPECT_FALSE(keys_->isAiming());
    step(30);
    EXPECT_EQ(layer()->getLaveBubbleNum(), shots);
    key(eng::Key::Space);
    EXPECT_EQ(layer()->getLaveBubbleNum(), shots) << "no shot under the pause dialog";
}

TEST_F(KeyboardTest, TabSwapsTheReadyBubblesAsATapOnTheLauncher) {
    ASSERT_NE(startLevel(outcometest::kWin), nullptr);
    Bubble* ready = board()->getReadyBubble();
    Bubble* next = board()->getNextBubble();
    ASSERT_NE(ready, nullptr);
    ASSERT_NE(next, nullptr);
    const int shots = layer()->getLaveBubbleNum();
    key(eng::Key::Tab);
    ASSERT_TRUE(stepUntil([&] { return !board()->getIsReadyLock(); }, 120));
    EXPECT_EQ(board()->getReadyBubble(), next);
    EXPECT_EQ(board()->getNextBubble(), ready);
    EXPECT_EQ(layer()->getLaveBubbleNum(), shots) << "a swap is no shot";
    step(30);
    // Down swaps back, also while the aim is up.
    key(eng::Key::Left);
    key(eng::Key::Down);
    ASSERT_TRUE(stepUntil([&] { return !board()->getIsReadyLock(); }, 120));
    EXPECT_EQ(board()->getReadyBubble(), ready);
    EXPECT_FALSE(keys_->isAiming());
    EXPECT_EQ(layer()->getLaveBubbleNum(), shots);
}

TEST_F(KeyboardTest, MMutesMusicAndEffectsTogetherAndKeepsTheSwitches) {
    ASSERT_NE(startLevel(outcometest::kStuck), nullptr);
    SoundControl* sound = SoundControl::sharedSoundControl();
    sound->SetIsMusicOn(false); // effects off, music on: the switches as the player left them
    eng::AudioBackend& audio = eng::AudioEngine::getInstance().backend();
    audio.setEffectsVolume(0.5f);
    audio.setBackgroundMusicVolume(0.7f);
    key(eng::Key::M);
    EXPECT_TRUE(sound->isMuted());
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 0.f);
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 0.f);
    EXPECT_FALSE(sound->GetIsMusicOn());
    EXPECT_TRUE(sound->GetIsSoundOn());
    EXPECT_FALSE(UserData::sharedUserData()->GetIsMusicOn()) << "the stored switches are not overwritten";
    EXPECT_TRUE(UserData::sharedUserData()->GetIsSoundOn());
    key(eng::Key::M);
    EXPECT_FALSE(sound->isMuted());
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 0.5f);
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 0.7f);
    EXPECT_FALSE(sound->GetIsMusicOn());
    EXPECT_TRUE(sound->GetIsSoundOn());
}

} // namespace
