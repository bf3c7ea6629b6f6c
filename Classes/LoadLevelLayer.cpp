/*
 * Shows a loading picture with a turning spinner, then replaces the running scene with the level
 * map or the play scene. onEnter builds the pictures and starts a timer, and tick counts its calls
 * and makes the change on the twentieth. The choice rests on one flag in GlobalData, which must be
 * set by then and is cleared once the next scene has been built.
 */
#include "LoadLevelLayer.h"

#include "DialogSupport.h"
#include "GameScene.h"
#include "GlobalData.h"
#include "MainScene.h"
#include "OpJni.h"

namespace {

constexpr const char* kBackground = "UI/UI/bg/bg_Level.jpg";
constexpr const char* kLoading = "UI/UI/level/loading.png";
constexpr const char* kSpinner = "UI/UI/level/load_imge.png";
constexpr float kTickSeconds = 0.1f;
constexpr float kSpinnerRise = 70.f;
// A touch sink in front of everything below it.
constexpr int kTouchPriority = -128;

} // namespace

LoadLevelLayer* LoadLevelLayer::create() {
    return eng::initAutoreleased(new LoadLevelLayer);
}

eng::Scene* LoadLevelLayer::scene() {
    eng::Scene* s = eng::Scene::create();
    // If the layer fails, the caller still gets a scene, only an empty one.
    if (LoadLevelLayer* layer = create()) s->addChild(layer);
    return s;
}

bool LoadLevelLayer::init() {
    if (!eng::Layer::init()) return false;
    setTouchPriority(kTouchPriority);
    // Works together with onTouchBegan returning true: the claimed touch goes no further down.
    setSwallowsTouches(true);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
}

void LoadLevelLayer::onEnter() {
    eng::Layer::onEnter();
    OpJni::showNativeAdByUp(0, 0);
    eng::logDebug("showNativeAdByUp");
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    eng::Sprite* background = dialog::screenBackground(kBackground);
    addChild(background);
    const float x = background->getContentSize().width / 2.f;
    eng::Sprite* loading = eng::Sprite::create(kLoading);
    loading->setPosition(x, visible.height / 4.f);
    background->addChild(loading);
    eng::Sprite* spinner = eng::Sprite::create(kSpinner);
    spinner->setPosition(x, visible.height / 4.f + kSpinnerRise);
    background->addChild(spinner);
    // Four half-second turns make one revolution in 2 s, as long as the 20 ticks last.
    spinner->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::RotateTo::create(0.5f, 90.f), eng::RotateTo::create(0.5f, 180.f),
                              eng::RotateTo::create(0.5f, 270.f), eng::RotateTo::create(0.5f, 360.f))));
    count_ = 0;
    schedule([this](float dt) { tick(dt); }, "tick", kTickSeconds);
}

void LoadLevelLayer::tick(float) {
    eng::logDebug("callVideo:%d", count_);
    ++count_;
    if (count_ < kTicks) return;
    // Stopped before the change of scene, so no later tick can start a second one.
    unscheduleAllCallbacks();
    GlobalData* global = GlobalData::sharedGlobalData();
    const bool toMap = global->getGiftOrGame();
    eng::Scene* next = toMap ? MainScene::scene(MainScene::kKindLevelMap) : GameScene::scene();
    // A level that cannot be played goes back to the map.
    if (!next) next = MainScene::scene(MainScene::kKindLevelMap);
    global->setGiftOrGame(false);
    OpJni::hiddenNativeAd();
    // The layer may be freed once removed, so only the local `next` is used afterwards.
    removeFromParentAndCleanup(true);
    eng::Director::getInstance()->replaceScene(next);
}

void LoadLevelLayer::keyBackClicked() {
    eng::logDebug("in keyBackClicked 1");
}

bool LoadLevelLayer::onTouchBegan(eng::Touch*) {
    return true;
}
