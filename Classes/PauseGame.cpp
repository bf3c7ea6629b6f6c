/*
 * Runs the pause dialog from its entry animation to its removal. init builds the layout and leaves
 * the buttons without touches; they wake when the "Add" animation ends, which also schedules an
 * interstitial ad. The first accepted release sets closing_, and the choice then goes to the play
 * screen as a notification: resume sends it after the "Remove" animation, menu and restart at
 * once. The sliders stand apart from this and write straight to SoundControl.
 */
#include "PauseGame.h"

#include "DialogSupport.h"
#include "GameLayer.h"
#include "OpJni.h"
#include "SoundControl.h"

namespace {

// Drawing order of the layout inside the dialog.
constexpr int kZLayout = 21;
// The sliders are switches: at or below half they read off, above it on.
constexpr int kSliderOff = 20;
constexpr int kSliderOn = 80;
constexpr int kSliderHalf = 50;
// Press feedback, seconds.
constexpr float kPressTime = 0.03f;

// Both arrays are read with the same index in init, so their order must match. Index 0 must stay
// the menu button, since buttons_[0] is what placeForNativeAd is given.
constexpr const char* kButtonNames[3] = {"btn_menu", "btn_restart", "btn_resume"};
constexpr int kButtonTags[3] = {PauseGame::kTagMenu, PauseGame::kTagRestart, PauseGame::kTagResume};

} // namespace

PauseGame* PauseGame::create() {
    return eng::initAutoreleased(new PauseGame);
}

bool PauseGame::init() {
    if (!eng::Layer::init()) return false;
    dialog::addShade(this);
    SoundControl::sharedSoundControl()->playEffect("target", false);
    ui_ = dialog::addLayout(this, kLayoutFile, kZLayout);
    if (!ui_) return false;
    for (int i = 0; i < 3; ++i) {
        // The cast leaves null for a widget that is not a Button, which is why enableButtons tests
        // each entry.
        buttons_[i] = dynamic_cast<eng::Button*>(dialog::bind(
            ui_, kLayoutFile, kButtonNames[i], kButtonTags[i],
            [this](eng::Ref* sender, eng::TouchEventType type) { mainBtCallback(sender, type); }));
    }

    // The dialog makes room for a native ad under its menu button, or sits a little lower without one.
    dialog::placeForNativeAd(ui_, dialog::find(ui_, kLayoutFile, "paused_panel"),
                             dialog::find(ui_, kLayoutFile, "Panel_btn_menu"), buttons_[0], nullptr);
    OpJni::onEvent("into_pause", "into_pause", 1);

    SoundControl* sound = SoundControl::sharedSoundControl();
    auto onSlider = [this](eng::Ref* sender, eng::SliderEventType type) { sliderCallback(sender, type); };
    musicSlider_ = dynamic_cast<eng::Slider*>(dialog::find(ui_, kLayoutFile, "music_slider"));
    soundSlider_ = dynamic_cast<eng::Slider*>(dialog::find(ui_, kLayoutFile, "sound_slider"));
    if (musicSlider_) {
        musicSlider_->setTag(kTagMusicSlider);
        musicSlider_->addEventListenerSlider(onSlider);
        // The names run crosswise: GetIsSoundOn sets the music slider and GetIsMusicOn the sound
        // slider. sliderCallback uses the same pairing, so swapping one place alone would make a
        // slider show the other's setting.
        musicSlider_->setPercent(sound->GetIsSoundOn() ? kSliderOn : kSliderOff);
    }
    if (soundSlider_) {
        soundSlider_->setTag(kTagSoundSlider);
        soundSlider_->addEventListenerSlider(onSlider);
        soundSlider_->setPercent(sound->GetIsMusicOn() ? kSliderOn : kSliderOff);
    }
    enableButtons(false);
    return true;
}

void PauseGame::enableButtons(bool on) {
    for (eng::Button* button : buttons_)
        if (button) button->setTouchEnabled(on);
}

void PauseGame::onEnterTransitionDidFinish() {
    eng::Layer::onEnterTransitionDidFinish();
    entryDone_ = [this] {
        enableButtons(true);
        scheduleOnce([](float) { OpJni::mustbeShowInterstitial(); }, dialog::kInterstitialDelay,
                     "interstitial");
    };
    eng::ActionManagerEx::getInstance().playActionByName(kLayoutFile, "Add", [this] {
        // A copy: the callback may remove the dialog, which drops the member.
        if (auto done = entryDone_) done();
    });
}

void PauseGame::onExit() {
    eng::NotificationCenter::getInstance().removeAllObservers(this);
    // The stored lambdas hold a plain pointer to the dialog, so they are dropped as it leaves the
    // stage.
    entryDone_ = nullptr;
    exitDone_ = nullptr;
    eng::Layer::onExit();
}

void PauseGame::mainBtCallback(eng::Ref* sender, eng::TouchEventType type) {
    if (closing_) return;
    eng::Widget* button = dialog::releasedButton(sender, type, dialog::kPressScale, 1.f, kPressTime);
    if (!button) return;
    SoundControl::sharedSoundControl()->playEffect("btn", false);
    // Stays set from here on; a second release during the "Remove" animation would otherwise be
    // answered as a new choice.
    closing_ = true;
    button->runAction(eng::ScaleTo::create(kPressTime, 1.f));
    eng::NotificationCenter& centre = eng::NotificationCenter::getInstance();
    switch (button->getTag()) {
    case kTagResume:
        OpJni::hiddenNativeAd();
        pressedTag_ = kTagResume;
        // Runs once "Remove" has ended. Removal comes last, as it may destroy the dialog that the
        // lines before it still use.
        exitDone_ = [this] {
            eng::NotificationCenter::getInstance().postNotification("pause_continue_msg");
            if (gameLayer_) gameLayer_->forgetPauseDialog(this);
            removeFromParent();
        };
        eng::ActionManagerEx::getInstance().playActionByName(kLayoutFile, "Remove", [this] {
            // A copy: the callback may remove the dialog, which drops the member.
            if (auto done = exitDone_) done();
        });
        break;
    case kTagMenu:
        OpJni::hiddenNativeAd();
        // Comes before the notification, because the play layer leaves the scene in answer to it.
        if (gameLayer_) gameLayer_->forgetPauseDialog(this);
        // The play layer leaves the scene on this notification; the dialog goes at once.
        centre.postNotification("pause_menu_msg");
        removeFromParent();
        break;
    case kTagRestart:
        OpJni::hiddenNativeAd();
        if (gameLayer_) gameLayer_->forgetPauseDialog(this);
        centre.postNotification("pause_replay_msg");
        removeFromParent();
        break;
    default:
        break;
    }
}

void PauseGame::sliderCallback(eng::Ref* sender, eng::SliderEventType) {
    auto* slider = dynamic_cast<eng::Slider*>(sender);
    if (!slider) return;
    // Exactly half counts as off: 50 snaps to 20, while 51 snaps to 80.
    const bool on = slider->getPercent() > kSliderHalf;
    slider->setPercent(on ? kSliderOn : kSliderOff);
    SoundControl* sound = SoundControl::sharedSoundControl();
    bool changed = false;
    // The music slider is the background music ("SOUND_ON"), the sound slider the effects ("MUSIC_ON").
    if (slider->getTag() == kTagMusicSlider && on != sound->GetIsSoundOn()) {
        sound->SetIsSoundOn(on);
        changed = true;
    } else if (slider->getTag() == kTagSoundSlider && on != sound->GetIsMusicOn()) {
        sound->SetIsMusicOn(on);
        changed = true;
    }
    // An event that leaves the setting as it was, such as a drag within the same half, plays no
    // click.
    if (changed) sound->playEffect("btn", false);
}
