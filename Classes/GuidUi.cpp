/*
 * Runs the tutorial overlay of a level as a small state machine over the configured steps. A press
 * on the skip picture moves to the next step, and the finger step turns the overlay into a
 * see-through hint that waits for a shot. It ends in one of two ways: running past the last step
 * plays "Remove" and then calls finish, while the first shot calls finish at once. finished_ is
 * set before either ending, so the second cannot start on top of the first.
 */
#include "GuidUi.h"

#include "DialogSupport.h"
#include "SoundControl.h"
#include "UiConfig.h"
#include "UserData.h"

namespace {

// The overlay only dims the play screen: the player must still see the board.
constexpr uint8_t kShade = 50;
// A step whose picname equals this takes the finger branch of showStep; other names are looked up
// as pictures in the layout.
constexpr const char* kFingerStep = "guid_finger";
constexpr const char* kFingerArmature = "tutorialFinger";
// Press feedback of the skip picture.
constexpr float kPressTime = 0.03f;

} // namespace

GuidUi* GuidUi::create() {
    return eng::initAutoreleased(new GuidUi);
}

bool GuidUi::init() {
    if (!eng::Layer::init()) return false;
    UserData::sharedUserData()->setIsYingdaoEnd(false);
    dialog::addShade(this, kShade);
    ui_ = dialog::addLayout(this, kLayoutFile, 0);
    if (!ui_) return false;
    notice_ = dynamic_cast<eng::TextLabel*>(dialog::find(ui_, kLayoutFile, "guid_notice"));
    skip_ = dialog::find(ui_, kLayoutFile, "guid_skip_pic");
    if (skip_) {
        // The layout's own scale is the resting size: the press effect multiplies it and returns
        // to it, so a picture drawn at 0.8 does not jump to 1.
        skipScale_ = skip_->getScaleX();
        skip_->setTouchEnabled(true);
        skip_->addTouchEventListener(
            [this](eng::Ref* sender, eng::TouchEventType type) { skipCallback(sender, type); });
    }
    level_ = UserData::sharedUserData()->curLevel;
    // Registered before a finger step can come up, since Armature::create finds the armature by
    // name in this data.
    eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(kFingerFile);
    // Comes last because showStep reads level_, ui_ and notice_.
    showStep(0);
    return true;
}

void GuidUi::onEnterTransitionDidFinish() {
    eng::Layer::onEnterTransitionDidFinish();
    eng::NotificationCenter::getInstance().addObserver(this, "shoot_the_first_bubble",
                                                       [this](eng::Ref*) { onFirstShot(); });
    eng::ActionManagerEx::getInstance().playActionByName(kLayoutFile, "Add");
}

// The observer's callback captures this, so it must be gone before the overlay is freed.
void GuidUi::onExit() {
    eng::NotificationCenter::getInstance().removeAllObservers(this);
    eng::Layer::onExit();
}

// Removal can free the overlay, so it is the last statement here, and callers must not touch a
// member after finish returns.
void GuidUi::finish() {
    UserData::sharedUserData()->setIsYingdaoEnd(true);
    removeFromParent();
}

void GuidUi::showStep(int i) {
    step_ = i;
    const UiConfig* config = UiConfig::getInstance();
    const std::vector<GUIDITEM>& steps = config->getGuidPicArray(level_).picarray;
    // With two steps, a press on step 1 asks for step 2 and ends the tutorial; a level without
    // steps ends at step 0. Presses while "Remove" plays return at the finished_ check, so finish
    // is queued once.
    if (i < 0 || size_t(i) >= steps.size()) {
        if (finished_) return;
        finished_ = true;
        eng::ActionManagerEx::getInstance().playActionByName(kLayoutFile, "Remove", [this] { finish(); });
        return;
    }
    const GUIDITEM& item = steps[size_t(i)];
    if (item.picname == kFingerStep) {
        // The last step hands the screen back: the overlay lets touches through and the finger shows
        // where to aim; the first shot ends the tutorial.
        for (const char* name : {"guid_main_pannel_pic", "guid_skip_pic", "guid_finger_flag"})
            if (eng::Widget* w = dialog::find(ui_, kLayoutFile, name)) w->setVisible(false);
        // An invisible picture is not enough: these panels would still take the touches meant for
        // the board.
        for (const char* name : {"guid_main_pannel", "guid_pannal_root"})
            if (eng::Widget* w = dialog::find(ui_, kLayoutFile, name)) w->setTouchEnabled(false);
        if (auto* panel = dynamic_cast<eng::Layout*>(dialog::find(ui_, kLayoutFile, "guid_main_pannel")))
            panel->setBackGroundColorType(eng::LayoutBackGroundColorType::NONE);
        // Showing the step again keeps the finger already there.
        if (!finger_) {
            finger_ = eng::Armature::create(kFingerArmature);
            if (finger_) {
                const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
                finger_->setPosition(visible.width / 2.f, visible.height / 2.f);
                addChild(finger_);
                finger_->getAnimation()->play("add");
            }
        }
        return;
    }
    if (notice_) {
        notice_->setFontSize(float(item.fontsize));
        notice_->setText(item.noticestr);
    }
    // Only this step's picture shows; the finger is not a picture of the layout.
    for (const GUIDPARAM& tutorial : config->guid_param)
        for (const GUIDITEM& other : tutorial.picarray)
            if (other.picname != kFingerStep)
                if (eng::Widget* w = ui_->getWidgetByName(other.picname)) w->setVisible(false);
    // Has to follow the loop above, which hides this step's picture too. That loop goes through
    // the tutorials of all levels because they share one layout.
    if (eng::Widget* shown = dialog::find(ui_, kLayoutFile, item.picname)) shown->setVisible(true);
}

void GuidUi::skipCallback(eng::Ref* sender, eng::TouchEventType type) {
    eng::Widget* picture =
        dialog::releasedButton(sender, type, skipScale_ * dialog::kPressScale, skipScale_, kPressTime);
    if (!picture) return;
    picture->runAction(eng::ScaleTo::create(kPressTime, skipScale_));
    SoundControl::sharedSoundControl()->playEffect("btn", false);
    showStep(step_ + 1);
}

// Skips the "Remove" animation so the overlay is out of the way of play. If that animation is
// already running, finished_ is true and its callback does the removal.
void GuidUi::onFirstShot() {
    eng::ActionManagerEx::getInstance().stopActionByName(kLayoutFile, "Add");
    if (finished_) return;
    if (finger_) {
        finger_->getAnimation()->stop();
        finger_->removeFromParent();
        // Cleared so that getFinger does not hand out a removed node.
        finger_ = nullptr;
    }
    finished_ = true;
    finish();
}
