#include "MainScene.h"

#include "SoundControl.h"

eng::Scene* MainScene::scene(int kind) {
    eng::Scene* s = eng::Scene::create();
    if (MainScene* layer = MainScene::create(kind)) s->addChild(layer);
    return s;
}

MainScene* MainScene::create(int kind) {
    auto* layer = new MainScene(kind);
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

MainScene::MainScene(int kind) : uiKind_(kind) {}

bool MainScene::init() {
    if (!eng::Layer::init()) return false;
    const eng::Size win = eng::Director::getInstance()->getWinSize();

    // Background filling the window, stretched on each axis.
    eng::Sprite* bg = eng::Sprite::create("UI/UI/bg/bg_Level.jpg");
    const eng::Size tex = bg->getContentSize();
    bg->setPosition(win.width / 2, win.height / 2);
    if (tex.width > 0 && tex.height > 0) bg->setScale(win.width / tex.width, win.height / tex.height);
    addChild(bg, 0, kBackgroundTag);

    eng::Sprite* loading = eng::Sprite::create("UI/UI/level/loading.png");
    loading->setPosition(bg->getContentSize().width / 2, win.height / 4);
    bg->addChild(loading);

    schedule([this](float dt) { loadFinishedCall(dt); }, "loadFinishedCall", kLoadPollInterval);

    eng::Sprite* spinner = eng::Sprite::create("UI/UI/level/load_imge.png");
    spinner->setPosition(bg->getContentSize().width / 2, win.height / 4 + 70);
    bg->addChild(spinner);
    spinner->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::RotateTo::create(kSpinnerQuarterTurn, 90.f), eng::RotateTo::create(kSpinnerQuarterTurn, 180.f),
        eng::RotateTo::create(kSpinnerQuarterTurn, 270.f),
        eng::RotateTo::create(kSpinnerQuarterTurn, 360.f))));

    setKeypadEnabled(true);
    setTag(kLayerTag);
    scheduleOnce([this](float dt) { loadJson(dt); }, kPreloadDelay, "loadJson");
    return true;
}

void MainScene::loadJson(float) {
    doLoadJson();
}

void MainScene::doLoadJson() {
    SoundControl::sharedSoundControl()->playBackgroundMusic("bgm", true);
    loaded_ = true;
}

void MainScene::loadFinishedCall(float) {
    if (!loaded_) return;
    unscheduleAllCallbacks();
    removeChildByTag(kBackgroundTag, true);
    initCurrentUi(uiKind_);
}

void MainScene::initCurrentUi(int kind) {
    eng::logDebug("initCurrentUi %d", kind);
}

void MainScene::removeThisNode(int code, eng::Node* node) {
    eng::logDebug("removeThisNode %d %p", code, (void*)node);
}

void MainScene::keyBackClicked() {
    SoundControl::sharedSoundControl()->playEffect("btn", false);
}

void MainScene::onExit() {
    eng::TextureCache::getInstance().removeAllTextures();
    eng::TextureCache::getInstance().removeUnusedTextures();
    eng::Layer::onExit();
}

void MainScene::writeScreens(rapidjson::PrettyWriter<rapidjson::StringBuffer>& w) const {
    if (getChildByTag(kBackgroundTag)) w.String("loading");
}
