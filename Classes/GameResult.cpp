/*
 * Shows the outcome of a level as a won or a lost dialog and tells the rest of the game, by
 * notification, which button the player chose. The outcome is read once while the dialog is built,
 * and that flag then picks the layout, the buttons, the reported event and the animation chain.
 * Music is switched off during set-up, and the earlier setting is put back by a failed set-up, a
 * button touch or leaving the stage. Entrance and exit steps are kept as stored callbacks started
 * by the end of an animation, so the chosen message goes out only after the closing animation.
 */
#include "GameResult.h"

#include <cstdio>

#include "DialogSupport.h"
#include "GlobalData.h"
#include "MobClickCpp.h"
#include "OpJni.h"
#include "SoundControl.h"
#include "UserData.h"

namespace {

// Press feedback, seconds.
constexpr float kPressTime = 0.03f;
// Each star lights k x 0.5 - 0.3 s after the panel has entered; the interstitial waits 0.5 s.
constexpr float kStarStep = 0.5f;
// With k counted from 1, the stars light at 0.2, 0.7 and 1.2 s.
constexpr float kStarLead = 0.3f;
// Drawing order of the star flashes over the panel.
constexpr int kZStarFlash = 200;

constexpr const char* kStarNames[3] = {"win_1star", "win_2star", "win_3star"};
// Widgets whose positions place the flashes; the list above holds the ones shown or hidden by the
// star count.
constexpr const char* kStarSecondNames[3] = {"win_1star_2", "win_2star_2", "win_3star_2"};
constexpr const char* kStarEffects[3] = {"star1", "star2", "star3"};

} // namespace

GameResult* GameResult::create() {
    return eng::initAutoreleased(new GameResult);
}

GameResult::~GameResult() {
    eng::NotificationCenter::getInstance().removeAllObservers(this);
}

bool GameResult::init() {
    if (!eng::Layer::init()) return false;
    GlobalData* global = GlobalData::sharedGlobalData();
    SoundControl* sound = SoundControl::sharedSoundControl();
    // Must be read before the music is switched off below, or the setting restored later would be
    // "off".
    savedMusicOn_ = sound->GetIsSoundOn();
    dialog::addShade(this);
    sound->SetIsSoundOn(false);
    sound->playEffect("target", false);

    won_ = global->getGameWin();
    // Loaded ahead of lightStar, which creates its flash from an animation by name; a lost panel
    // lights no stars.
    if (won_) eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(kStarFile);
    ui_ = dialog::addLayout(this, layoutFile(), 0);
    // Without a layout the dialog is given up, so the music setting is put back here instead of
    // waiting for onExit.
    if (!ui_) {
        sound->SetIsSoundOn(savedMusicOn_);
        return false;
    }
    auto onButton = [this](eng::Ref* sender, eng::TouchEventType type) { mainBtCallback(sender, type); };
    const struct {
        const char* name;
        int tag;
        bool wonOnly;
    } buttons[] = {
        {"btn_menu", kTagMenu, false}, {"btn_restart", kTagRestart, false}, {"btn_continue", kTagNext, true}};
    for (const auto& b : buttons) {
        if (b.wonOnly && !won_) continue;
        dialog::bind(ui_, layoutFile(), b.name, b.tag, onButton);
    }

    // The panel makes room for a native ad under its lowest button, or sits a little lower without one.
    float shift = 0.f;
    panelY_ = dialog::placeForNativeAd(
        ui_, dialog::find(ui_, layoutFile(), won_ ? "win_panel" : "lose_panel"),
        dialog::find(ui_, layoutFile(), won_ ? "Panel_btn_continue" : "Panel_btn_restart"),
        dialog::find(ui_, layoutFile(), won_ ? "btn_continue" : "btn_restart"), &shift);
    // Kept for lightStar, which subtracts it when it works out the height of a flash.
    if (won_) panelShift_ = shift;

    if (won_) {
        int score = 0;
        global->getCurrentGainScoreandStar(&score, &stars_);
        // Room enough for a 32-bit score: at most 11 characters with the sign, plus the
        // terminator.
        char text[16];
        std::snprintf(text, sizeof text, "%d", score);
        if (auto* label = dynamic_cast<eng::AtlasLabel*>(dialog::find(ui_, layoutFile(), "win_score")))
            label->setStringValue(text);
        // With two stars, k = 0 and 1 are shown and k = 2 is hidden.
        for (int k = 0; k < 3; ++k)
            if (eng::Widget* star = dialog::find(ui_, layoutFile(), kStarNames[k]))
                star->setVisible(k < stars_);
    }
    return true;
}

void GameResult::onEnter() {
    eng::Layer::onEnter();
    char level[16];
    const int current = UserData::sharedUserData()->curLevel;
    std::snprintf(level, sizeof level, "%d", current);
    if (won_) {
        umeng::MobClickCpp::finishLevel(level);
        OpJni::onEvent("win_level", "level_id", current);
    } else {
        umeng::MobClickCpp::failLevel(level);
        OpJni::onEvent("fail_level", "level_id", current);
    }
}

void GameResult::onEnterTransitionDidFinish() {
    eng::Layer::onEnterTransitionDidFinish();
    eng::ActionManagerEx& animations = eng::ActionManagerEx::getInstance();
    SoundControl* sound = SoundControl::sharedSoundControl();
    // Does nothing on a won panel, where the interstitial waits for the "on" animation instead.
    entryDone_ = [this] {
        if (!won_ && !UserData::sharedUserData()->getIsAdFree())
            scheduleOnce([](float) { OpJni::mustbeShowInterstitial(); }, dialog::kInterstitialDelay,
                         "interstitial");
    };
    if (!won_) {
        animations.playActionByName(kLoseLayout, "Add", [this] {
            // A copy: the callback may remove the dialog, which drops the member.
            if (auto done = entryDone_) done();
        });
        sound->playEffect("lose", false);
        return;
    }
    onDone_ = [this] {
        scheduleOnce([](float) { OpJni::mustbeShowInterstitial(); }, dialog::kInterstitialDelay,
                     "interstitial");
    };
    // Middle link of the won chain: the end of "star" starts "on", and the end of "on" runs
    // onDone_. The callbacks are stored before the animations start, so each is in place when its
    // animation ends.
    starsDone_ = [this] {
        eng::ActionManagerEx::getInstance().playActionByName(kWinLayout, "on", [this] {
            // A copy: the callback may remove the dialog, which drops the member.
            if (auto done = onDone_) done();
        });
    };
    animations.playActionByName(kWinLayout, "Add", [this] {
        // A copy: the callback may remove the dialog, which drops the member.
        if (auto done = entryDone_) done();
    });
    animations.playActionByName(kWinLayout, "star", [this] {
        // A copy: the callback may remove the dialog, which drops the member.
        if (auto done = starsDone_) done();
    });
    sound->playEffect("win", false);
    // Two stars give flashes at 0.2 and 0.7 s. The bound of 3 keeps lightStar inside its name
    // tables, and each timer gets its own key ("star1", "star2") so that they stay separate.
    for (int k = 1; k <= stars_ && k <= 3; ++k)
        scheduleOnce([this, k](float) { lightStar(k); }, float(k) * kStarStep - kStarLead,
                     std::string("star") + char('0' + k));
}

// Takes k from 1 to 3 and uses k - 1 as table index. The sound plays even when the flash animation
// cannot be created.
void GameResult::lightStar(int k) {
    SoundControl::sharedSoundControl()->playEffect(kStarEffects[k - 1], false);
    eng::Armature* flash = eng::Armature::create("win_star");
    if (!flash) return;
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    eng::Widget* panel = dialog::find(ui_, kWinLayout, "win_panel");
    eng::Widget* star = dialog::find(ui_, kWinLayout, kStarSecondNames[k - 1]);
    eng::Widget* row = dialog::find(ui_, kWinLayout, "Panel_star");
    const float scale = panel ? panel->getScaleX() : 1.f;
    // The flash is a child of this layer, not of the panel, so its place is rebuilt from the
    // widgets' offsets. For example, a visible width of 640, a star at x = -100 and a scale of 0.5
    // give 320 - 50 = 270. A missing widget adds no offset.
    const float x = visible.width / 2.f + (star ? star->getPositionX() : 0.f) * scale;
    const float y =
        panelY_ + (star ? star->getPositionY() : 0.f) + (row ? row->getPositionY() : 0.f) - panelShift_;
    flash->setPosition(x, y);
    addChild(flash, kZStarFlash);
    flash->getAnimation()->play("star_Light");
}

void GameResult::onExit() {
    // A panel that goes without a press (the scene changes, the game quits) must not leave the music off.
    SoundControl::sharedSoundControl()->SetIsSoundOn(savedMusicOn_);
    eng::NotificationCenter::getInstance().removeAllObservers(this);
    // The animation callbacks test these before calling, so once emptied they do nothing.
    entryDone_ = starsDone_ = onDone_ = exitDone_ = nullptr;
    eng::Layer::onExit();
}

void GameResult::mainBtCallback(eng::Ref* sender, eng::TouchEventType type) {
    // Set once a release is accepted, so further touches during the closing animation cannot
    // choose a second button or start the exit again.
    if (closing_) return;
    SoundControl* sound = SoundControl::sharedSoundControl();
    // Runs for every touch event that gets here, so the setting is already back when a button is
    // pressed, before its release.
    sound->SetIsSoundOn(savedMusicOn_);
    eng::Widget* button = dialog::releasedButton(sender, type, dialog::kPressScale, 1.f, kPressTime);
    if (!button) return;
    sound->playEffect("btn", false);
    closing_ = true;
    pressedTag_ = button->getTag();
    // Runs when "Remove" ends. The message is posted while the panel still exists, and removal
    // comes last because it may destroy this object. A tag that matches none of the three closes
    // the panel without a message.
    exitDone_ = [this] {
        OpJni::hiddenNativeAd();
        const char* message = pressedTag_ == kTagMenu      ? "result_menu_msg"
                              : pressedTag_ == kTagRestart ? "result_replay_msg"
                              : pressedTag_ == kTagNext    ? "result_next_msg"
                                                           : nullptr;
        if (message) eng::NotificationCenter::getInstance().postNotification(message);
        removeFromParent();
    };
    eng::ActionManagerEx::getInstance().playActionByName(layoutFile(), "Remove", [this] {
        // A copy: the callback may remove the dialog, which drops the member.
        if (auto done = exitDone_) done();
    });
}
