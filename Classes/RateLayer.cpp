#include "RateLayer.h"

#include "BoardConstants.h"
#include "DialogSupport.h"
#include "GameLayer.h"
#include "GlobalData.h"
#include "OpJni.h"
#include "UserData.h"

namespace {

// The prompt's own default for the threshold (the play layer reads it with 5).
constexpr int kRateLevelDefault = 6;
// Closing moves the threshold on by this many levels; rating doubles it.
constexpr int kRateLevelStep = 5;
// Delays, seconds: the outcome after rating, and the end of the busy time after a press.
constexpr float kOutcomeDelay = 1.f;
constexpr float kBusyTime = 0.5f;
// Press feedback.
constexpr float kPressTime = 0.1f;

// The running play layer (the play scene layer's child 39), or null.
GameLayer* runningPlayLayer() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    eng::Node* play = scene ? scene->getChildByTag(board::kTagPlayScene) : nullptr;
    return play ? dynamic_cast<GameLayer*>(play->getChildByTag(board::kTagPlayLayer)) : nullptr;
}

} // namespace

RateLayer* RateLayer::create() {
    return eng::initAutoreleased(new RateLayer);
}

void RateLayer::onEnter() {
    eng::Layer::onEnter();
    if (built_) return;
    built_ = true;
    dialog::addShade(this);
    ui_ = dialog::addLayout(this, kLayoutFile, 0);
    if (!ui_) return;
    auto onButton = [this](eng::Ref* sender, eng::TouchEventType type) { mainBtCallback(sender, type); };
    dialog::bind(ui_, kLayoutFile, "btn_rate", kTagRate, onButton);
    dialog::bind(ui_, kLayoutFile, "btn_close", kTagClose, onButton);
    // The layout carries a rating text for won levels and a rate-for-a-continue text for lost ones.
    const char* hidden = GlobalData::sharedGlobalData()->getGameWin() ? "reborn" : "rate";
    if (eng::Widget* text = dialog::find(ui_, kLayoutFile, hidden)) text->setVisible(false);
}

void RateLayer::onExit() {
    eng::NotificationCenter::getInstance().removeAllObservers(this);
    eng::Layer::onExit();
}

void RateLayer::mainBtCallback(eng::Ref* sender, eng::TouchEventType type) {
    if (busy_) return;
    eng::Widget* button = dialog::releasedButton(sender, type, dialog::kPressScale, 1.f, kPressTime);
    if (!button) return;
    busy_ = true;
    const int tag = button->getTag();
    button->runAction(eng::Sequence::create(eng::ScaleTo::create(kPressTime, 1.f),
                                            eng::CallFunc::create([this, tag] { normalCallback(tag); })));
}

void RateLayer::normalCallback(int tag) {
    eng::KeyValueStore* store = eng::KeyValueStore::getInstance();
    scheduleOnce([this](float) { busy_ = false; }, kBusyTime, "busy");
    if (tag == kTagRate) {
        OpJni::callToMarket();
        store->setBoolForKey(StoreKey::kHaveRate, true);
        store->setIntegerForKey(StoreKey::kHaveRateLevel,
                                store->getIntegerForKey(StoreKey::kHaveRateLevel, kRateLevelDefault) * 2);
        store->flush();
        scheduleOnce([this](float) { closeWithOutcome(); }, kOutcomeDelay, "outcome");
    } else if (tag == kTagClose) {
        store->setIntegerForKey(StoreKey::kHaveRateLevel,
                                store->getIntegerForKey(StoreKey::kHaveRateLevel, kRateLevelDefault) +
                                    kRateLevelStep);
        store->flush();
        if (GameLayer* layer = runningPlayLayer()) layer->toWinlayer();
        removeFromParent();
    }
}

void RateLayer::closeWithOutcome() {
    if (GameLayer* layer = runningPlayLayer()) {
        if (GlobalData::sharedGlobalData()->getGameWin())
            layer->toWinlayer();
        else
            layer->GameResurrection(this);
    }
    removeFromParent();
}
