#include "SaveNotice.h"

#include "Engine.h"

namespace {

// The timers of the notice belong to this object on the director's scheduler.
const char gTimerOwner = 0;
constexpr const char* kShowTimer = "save_notice_show";
constexpr const char* kRetryTimer = "save_notice_retry";

constexpr const char* kFont = "fonts/Comfortaa-Bold.ttf";
constexpr float kFontSize = 30.f;
constexpr float kStripHeight = 64.f;   // design units, at the top of the visible area
constexpr uint8_t kStripOpacity = 170; // a dark strip keeps the text readable over a bright sky
constexpr int kNoticeZOrder = 100000;  // above every screen and dialog

// Puts the save notice at the top of the running scene; false while no scene runs yet (a failure
// during the launch comes before the first scene).
bool showNotice() {
    return SaveNotice::showStrip(SaveNotice::kNodeName, SaveNotice::kText);
}

} // namespace

bool SaveNotice::showStrip(const std::string& name, const std::string& message) {
    eng::Director* director = eng::Director::getInstance();
    eng::Scene* scene = director->getRunningScene();
    if (!scene) return false;
    if (eng::Node* old = scene->getChildByName(name)) old->removeFromParent();
    const eng::Size visible = director->getVisibleSize();
    const eng::Vec2 origin = director->getVisibleOrigin();

    eng::Node* notice = eng::Node::create();
    notice->setName(name);
    notice->setPosition(eng::Vec2(origin.x, origin.y + visible.height - kStripHeight));
    notice->addChild(
        eng::LayerColor::create(eng::Color4B(0, 0, 0, kStripOpacity), visible.width, kStripHeight));
    eng::Label* text = eng::Label::create(message, kFont, kFontSize);
    if (text) {
        text->setPosition(eng::Vec2(visible.width / 2.f, kStripHeight / 2.f));
        notice->addChild(text);
    }
    notice->runAction(eng::Sequence::create(eng::DelayTime::create(SaveNotice::kShowSeconds),
                                            eng::FadeOut::create(SaveNotice::kFadeSeconds),
                                            eng::RemoveSelf::create()));
    scene->addChild(notice, kNoticeZOrder);
    return true;
}

namespace {

void onSaveState(bool failing) {
    eng::Scheduler* scheduler = eng::Director::getInstance()->getScheduler();
    if (!failing) {
        scheduler->unschedule(kRetryTimer, &gTimerOwner);
        return;
    }
    eng::logInfo("player store: saving fails; the player is told and saving is tried again every %g s",
                 double(SaveNotice::kRetrySeconds));
    // Shown from the next frame on, never from inside the store call that failed.
    scheduler->schedule(
        [](float) {
            if (showNotice())
                eng::Director::getInstance()->getScheduler()->unschedule(kShowTimer, &gTimerOwner);
        },
        &gTimerOwner, kShowTimer, 0.f, eng::Scheduler::kRepeatForever, 0.f, false);
    scheduler->schedule(
        [](float) {
            if (eng::KeyValueStore* store = eng::KeyValueStore::getInstance()) store->flush();
        },
        &gTimerOwner, kRetryTimer, SaveNotice::kRetrySeconds, eng::Scheduler::kRepeatForever,
        SaveNotice::kRetrySeconds, false);
}

} // namespace

void SaveNotice::install() {
    if (eng::KeyValueStore* store = eng::KeyValueStore::getInstance())
        store->setSaveStateHandler(onSaveState);
}

void SaveNotice::uninstall() {
    if (eng::KeyValueStore* store = eng::KeyValueStore::getInstance()) store->setSaveStateHandler(nullptr);
    // A director already gone took its timers with it; do not make a new one just to stop them.
    if (eng::Director* director = eng::Director::existingInstance())
        director->getScheduler()->unscheduleAllForTarget(&gTimerOwner);
}
