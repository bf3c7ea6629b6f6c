/*
 * Builds the play scene for the current level and then passes frames, touches and Back on to the
 * play layer. The scene object owns the physics world while the play layer gets only a raw pointer
 * to it, so the world has to be made first and cut off from the board before it is freed. Set-up
 * can fail at the level check, in the base class or in the play layer; each failure comes back to
 * the caller as null.
 */
#include "GameScene.h"

#include <cstdio>

#include <box2d/box2d.h>

#include "BoardConstants.h"
#include "DialogSupport.h"
#include "GameLayer.h"
#include "GlobalData.h"
#include "LevelData.h"
#include "MapLayer.h"
#include "MobClickCpp.h"
#include "OpJni.h"
#include "SoundControl.h"
#include "UserData.h"

namespace {

const char* const kBackgroundFile = "UI/UI/bg/bg_game.jpg";
constexpr uint8_t kMarginOpacity = 60;

} // namespace

eng::Scene* GameScene::scene() {
    const int current = UserData::sharedUserData()->curLevel;
    // A level the loader refuses would give a board with nothing to shoot and no way out: the play
    // scene is not entered, and whoever asked stays where it is.
    const std::string problem = LevelData::checkLevel(current);
    if (!problem.empty()) {
        eng::logError("level %d cannot be played: %s", current, problem.c_str());
        return nullptr;
    }
    char level[64] = {0};
    std::snprintf(level, sizeof level, "%d", current);
    umeng::MobClickCpp::startLevel(level);
    GameScene* layer = GameScene::create();
    if (!layer) return nullptr;
    // Made only once the layer stands, so a failed set-up leaves no empty scene behind.
    eng::Scene* s = eng::Scene::create();
    s->addChild(layer);
    return s;
}

GameScene::GameScene() {
    // Cleared before init builds the play layer, so a true left by the tutorial of an earlier
    // level does not carry over; GuidUi::finish sets it again.
    UserData::sharedUserData()->setIsYingdaoEnd(false);
}

// Members are destroyed before the base class, so world_ is freed while the base may still hold
// the children. gameLayer_ is null when init failed early.
GameScene::~GameScene() {
    // The board and its bubbles may outlive this layer by a frame; they must not reach the world then.
    if (gameLayer_ && gameLayer_->getMapLayer()) gameLayer_->getMapLayer()->detachWorld();
}

GameScene* GameScene::create() {
    auto* layer = new GameScene;
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    // From here the autorelease pool holds the layer: it must get a parent or be retained soon, as
    // scene() does with addChild.
    layer->autorelease();
    return layer;
}

bool GameScene::init() {
    if (!eng::Layer::init()) return false;
    UserData* user = UserData::sharedUserData();
    OpJni::onEvent("into_level", "level_id", user->curLevel);
    adsShown_ = !user->getIsAdFree();

    initWord();

    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    eng::Sprite* background = dialog::screenBackground(kBackgroundFile);

    GlobalData* global = GlobalData::sharedGlobalData();
    // The bars cover what lies outside the playing field. With a visible width of 960 and a field
    // of 720 the margin is 480 - 360 = 120: the left bar spans 0 to 120, the right one 840 to 960.
    if (global->getFixedHeightMode()) {
        const float margin = visible.width / 2.f - global->getVisibleWidth() / 2.f;
        eng::LayerColor* left =
            eng::LayerColor::create(eng::Color4B(0, 0, 0, kMarginOpacity), margin, visible.height);
        eng::LayerColor* right =
            eng::LayerColor::create(eng::Color4B(0, 0, 0, kMarginOpacity), margin, visible.height);
        left->setPosition(0.f, 0.f);
        right->setPosition(visible.width - margin, 0.f);
        addChild(left, 1);
        addChild(right, 1);
    }
    // Order matters: siblings of equal z-order draw in the order they are added, which puts
    // effects_ above the background and below the play layer.
    addChild(background, 0);
    effects_ = eng::Node::create();
    effects_->setPosition(0.f, 0.f);
    addChild(effects_);

    // Without its play layer (the level file was refused after all) the scene would be a dead end.
    gameLayer_ = GameLayer::create(user->curLevel, this, world_.get());
    if (!gameLayer_) return false;
    addChild(gameLayer_);

    scheduleUpdate();
    setTouchEnabled(true);
    setKeypadEnabled(true);
    setTouchPriority(0);
    setTag(board::kTagPlayScene);
    return true;
}

// Must run before GameLayer::create, which takes the raw pointer. A second call would free the
// world that the play layer still points to.
void GameScene::initWord() {
    world_ = std::make_unique<b2World>(b2Vec2(0.f, board::kGravityY));
    world_->SetAllowSleeping(true);
    world_->SetContinuousPhysics(true);
}

// The play layer's frame is driven from here, so scheduling that layer's own update as well would
// run it twice a frame.
void GameScene::update(float dt) {
    if (gameLayer_) gameLayer_->update(dt);
    SoundControl::sharedSoundControl()->upPlayEffect();
}

bool GameScene::onTouchBegan(eng::Touch* touch) {
    return gameLayer_ ? gameLayer_->onTouchBegan(touch) : false;
}

void GameScene::onTouchMoved(eng::Touch* touch) {
    if (gameLayer_) gameLayer_->onTouchMoved(touch);
}

void GameScene::onTouchEnded(eng::Touch* touch) {
    if (gameLayer_) gameLayer_->onTouchEnded(touch);
}

void GameScene::keyBackClicked() {
    SoundControl::sharedSoundControl()->playEffect("btn", false);
    if (gameLayer_) gameLayer_->keyBackClicked();
}
