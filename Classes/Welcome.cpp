/*
 * Runs the main menu. A released widget goes through welcomeBtCallback, a short scaling action and
 * then normalCallback, and busy_ spans that path so that one press is answered at a time. The
 * message "free_coins_close_msg" clears busy_ as well. The analytics level started in init is
 * finished in onExit.
 */
#include "Welcome.h"

#include "DialogSupport.h"
#include "MobClickCpp.h"
#include "OpJni.h"
#include "SoundControl.h"
#include "UiDelegate.h"
#include "UserData.h"

namespace {

constexpr const char* kBackground = "UI/UI/bg/bg_main.jpg";
// The menu's own analytics level.
constexpr const char* kAnalyticsLevel = "03";
// Press feedback, seconds.
constexpr float kPressTime = 0.1f;
// The host's reward wake-up follows the menu's entry by a second.
constexpr float kRewardWakeDelay = 1.f;
// The promotion icon sits this far above the rate button, design units.
constexpr float kIconGap = 10.f;

} // namespace

Welcome* Welcome::create() {
    return eng::initAutoreleased(new Welcome);
}

bool Welcome::init() {
    if (!eng::Layer::init()) return false;
    umeng::MobClickCpp::startLevel(kAnalyticsLevel);
    if (eng::KeyValueStore::getInstance()->getBoolForKey(StoreKey::kIsAdFree, false)) OpJni::hideBanner();

    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    eng::Sprite* background = dialog::screenBackground(kBackground);
    addChild(background);

    ui_ = dialog::addLayout(this, kLayoutFile, 0, 0);
    if (!ui_) return false;
    auto onTouch = [this](eng::Ref* sender, eng::TouchEventType type) { welcomeBtCallback(sender, type); };
    auto widget = [&](const char* widgetName, int tag) {
        return dialog::bind(ui_, kLayoutFile, widgetName, tag, onTouch);
    };
    play_ = widget("btn_play", kTagPlay);
    like_ = widget("btn_like", kTagLike);
    share_ = widget("btn_share", kTagShare);
    // The cast gives null when the layout lacks the widget or holds another type under that name,
    // so the uses below test for it.
    sound_ = dynamic_cast<eng::CheckBox*>(widget("CheckBox_sound", kTagSound));
    music_ = dynamic_cast<eng::CheckBox*>(widget("CheckBox_music", kTagMusic));
    // A box is ticked (crossed) while its setting is off.
    UserData* user = UserData::sharedUserData();
    // The pairs cross over: sound_ shows the IsMusicOn setting and music_ shows IsSoundOn.
    // normalCallback flips the same pairs, so both places must change together.
    if (sound_) sound_->setSelectedState(!user->GetIsMusicOn());
    if (music_) music_->setSelectedState(!user->GetIsSoundOn());

    // The host's promotion icon stands just above the rate button, as tall as it is.
    if (like_) {
        const float h = like_->getContentSize().height;
        const float k = like_->getScaleY();
        const float y = like_->getPositionY();
        // s is the button's scaled height as a share of the visible height. With h 100, k 1, y 300
        // and a visible height of 1000, s is 0.1 and the last argument is 1 - 410 / 1000 - 0.15 =
        // 0.44. Subtracting from 1 turns a distance from the bottom into one from the top.
        const float s = h * k / visible.height;
        if (OpJni::hasIcon())
            OpJni::showIcon(s, s, 0.75f, 1.f - (y + h * k + kIconGap) / visible.height - 1.5f * s);
    }

    entryDone_ = [this] {
        for (eng::Widget* w : {play_, like_, share_})
            if (w) w->setTouchEnabled(true);
    };
    // These three ignore touches until onEnter runs entryDone_; the two check boxes are not held
    // back here.
    for (eng::Widget* w : {play_, like_, share_})
        if (w) w->setTouchEnabled(false);
    if (user->getIsAdFree()) OpJni::hideBanner();
    user->curLevel = 0;
    return true;
}

void Welcome::onEnter() {
    eng::Layer::onEnter();
    eng::NotificationCenter::getInstance().addObserver(this, "free_coins_close_msg",
                                                       [this](eng::Ref*) { busy_ = false; });
    // Only init sets entryDone_ and onExit empties it, so it runs on the first entry. A menu
    // entered again finds it empty, with its buttons already enabled.
    if (auto done = entryDone_) done();
    scheduleOnce([](float) { OpJni::callStartRewardAwaken(); }, kRewardWakeDelay, "rewardAwaken");
}

void Welcome::onExit() {
    umeng::MobClickCpp::finishLevel(kAnalyticsLevel);
    entryDone_ = nullptr;
    eng::NotificationCenter::getInstance().removeAllObservers(this);
    eng::Layer::onExit();
}

void Welcome::welcomeBtCallback(eng::Ref* sender, eng::TouchEventType type) {
    if (busy_) return;
    eng::Widget* widget = dialog::releasedButton(sender, type, dialog::kPressScale, 1.f, kPressTime);
    if (!widget) return;
    SoundControl::sharedSoundControl()->playEffect("btn", false);
    // Set before the action starts, so a second press during its 0.1 seconds stops at the check
    // above.
    busy_ = true;
    // The tag is copied out so that the delayed call does not need the widget pointer.
    const int tag = widget->getTag();
    widget->runAction(eng::Sequence::create(eng::ScaleTo::create(kPressTime, 1.f),
                                            eng::CallFunc::create([this, tag] { normalCallback(tag); })));
}

void Welcome::normalCallback(int tag) {
    SoundControl* sound = SoundControl::sharedSoundControl();
    switch (tag) {
    case kTagPlay:
        // The menu goes away: it stays busy so a second press does nothing.
        if (delegate_)
            delegate_->removeThisNode(kTagPlay, this);
        else
            removeFromParentAndCleanup(true);
        // Returning here skips the reset of busy_ below. The removal may also have destroyed the
        // layer, so no member may be touched after it.
        return;
    case kTagLike:
        OpJni::callToMarket();
        break;
    case kTagShare:
        OpJni::callShare();
        break;
    case kTagSound:
        sound->SetIsMusicOn(!sound->GetIsMusicOn());
        break;
    case kTagMusic:
        sound->SetIsSoundOn(!sound->GetIsSoundOn());
        break;
    default:
        break;
    }
    // The other cases, an unknown tag included, end here and let the menu take presses again.
    busy_ = false;
}
