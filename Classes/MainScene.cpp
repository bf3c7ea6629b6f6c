/*
 * Runs the menu scene from loading screen to menus. init shows a loading background, a delayed
 * one-shot call does the preload, and a repeating poll sees loaded_ turn true and puts up the
 * screen uiKind_ asks for. From then on the screens report to removeThisNode by code, and that
 * method and keyBackClicked switch between main menu and level map. welcome_, levelMap_ and
 * videoOffer_ are plain pointers to children that record what is showing, so each has to be
 * cleared when its node goes.
 */
#include "MainScene.h"

#include "BubbleData.h"
#include "DownData.h"
#include "NameFormat.h"
#include "OpJni.h"
#include "ScrollLevelLayer.h"
#include "SoundControl.h"
#include "UpData.h"
#include "VideoOfferLayer.h"
#include "Welcome.h"
#include "armature/ArmatureDataManager.h"
#include "giftLayer.h"

eng::Scene* MainScene::scene(int kind) {
    eng::Scene* s = eng::Scene::create();
    if (MainScene* layer = MainScene::create(kind)) s->addChild(layer);
    return s;
}

MainScene* MainScene::create(int kind) {
    auto* layer = new MainScene(kind);
    // A layer that passes init is handed to the autorelease pool, so the caller must add it to a
    // parent to keep it; one that fails is deleted directly.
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
    // The check avoids dividing by zero for a picture without size. A 640 wide picture in a 1280
    // wide window gets an x scale of 2.
    if (tex.width > 0 && tex.height > 0) bg->setScale(win.width / tex.width, win.height / tex.height);
    addChild(bg, 0, kBackgroundTag);

    eng::Sprite* loading = eng::Sprite::create("UI/UI/level/loading.png");
    // Children share the background's stretch, so x is half its unscaled width, which lands on the
    // window's middle at any scale.
    loading->setPosition(bg->getContentSize().width / 2, win.height / 4);
    bg->addChild(loading);

    // The poll starts before the preload: its look at about 0.1 s finds the flag false, and the
    // first look after the preload goes on.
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

namespace {

// The animation files every screen may need, registered after the tables' own.
const char* const kFixedAnimationFiles[] = {
    "MaoQiu/maoqiu_hong/maoqiu_hong.ExportJson",
    "MaoQiu/maoqiu_huang/maoqiu_huang.ExportJson",
    "MaoQiu/maoqiu_lan/maoqiu_lan.ExportJson",
    "Skill/fireball/fireball.ExportJson",
    "Skill/zhadan/zhadan.ExportJson",
    "Skill/caiqiu/caiqiu.ExportJson",
    "Skill/tube/tube.ExportJson",
    "Skill/shandianEnd/shandianEnd.ExportJson",
    "Skill/glowEnd/glowEnd.ExportJson",
    "lightball/lightball.ExportJson",
    "coin/coin.ExportJson",
};

// Registers one table row's animation file: as written when it has no numbered variants, else
// once per variant n = 1..count with the path formatted by (n, n).
void registerRowAnimations(const std::string& file, int variantCount) {
    eng::ArmatureDataManager* manager = eng::ArmatureDataManager::getInstance();
    // A count of 0 or less means the name is a plain path and must not go through the formatter.
    if (variantCount < 1) {
        manager->addArmatureFileInfo(file);
        return;
    }
    // A count of 3 formats the path with (1, 1), (2, 2) and (3, 3).
    for (int n = 1; n <= variantCount; ++n) {
        std::string path;
        if (formatIntPattern(file, {n, n}, path)) {
            manager->addArmatureFileInfo(path);
        } else {
            // The warning is keyed by the pattern, so rows sharing it warn once. The row ends here
            // because the same pattern would fail for the other numbers too.
            eng::logWarningOnce("pattern:" + file,
                                "animation file pattern '%s' is not a pattern of two numbers", file.c_str());
            return;
        }
    }
}

} // namespace

void MainScene::registerAnimationFiles() {
    BubbleData* bubbles = BubbleData::SharedBubbleDate();
    DownData* down = DownData::SharedDownDate();
    UpData* up = UpData::SharedUpDate();
    // The tables are filled first, since the loops below walk their rows.
    bubbles->initData();
    down->initData();
    up->initData();
    for (const BUBBLE_DATA& row : bubbles->GetBubbleDate())
        registerRowAnimations(row.armatureFile, row.variantCount);
    for (const auto& row : down->GetDownDate()) registerRowAnimations(row.armatureFile, row.variantCount);
    for (const auto& row : up->GetUpDate()) registerRowAnimations(row.armatureFile, row.variantCount);
    for (const char* file : kFixedAnimationFiles)
        eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(file);
}

// Runs entirely inside one timer callback, so the spinner stands still meanwhile. The flag is set
// last, so the poll cannot build a screen on half-filled tables.
void MainScene::doLoadJson() {
    registerAnimationFiles();
    SoundControl::sharedSoundControl()->playBackgroundMusic("bgm", true);
    loaded_ = true;
}

void MainScene::loadFinishedCall(float) {
    if (!loaded_) return;
    // Stops the poll itself; otherwise it would run this again every 0.1 s.
    unscheduleAllCallbacks();
    // The loading picture and spinner are children of the background and go with it.
    removeChildByTag(kBackgroundTag, true);
    initCurrentUi(uiKind_);
}

void MainScene::initCurrentUi(int kind) {
    eng::logDebug("initCurrentUi %d", kind);
    switch (kind) {
    case kKindMainMenu:
        showMainMenu();
        break;
    case kKindLevelMap:
    case kKindLevelStart:
        showLevelMap();
        // The map may have failed to build, hence the check before the dialog is asked for. A kind
        // outside 0 to 2 shows nothing.
        if (kind == kKindLevelStart && levelMap_) levelMap_->addSelectedLayer();
        break;
    default:
        break;
    }
}

void MainScene::showMainMenu() {
    // The pointer doubles as the "already showing" mark. It stays null when creation fails, so a
    // later call tries again.
    if (welcome_) return;
    welcome_ = Welcome::create();
    if (!welcome_) return;
    welcome_->setDelegate(this);
    addChild(welcome_);
}

void MainScene::showLevelMap() {
    if (levelMap_) return;
    levelMap_ = ScrollLevelLayer::create();
    if (!levelMap_) return;
    levelMap_->setMainScene(this);
    levelMap_->setDelegate(this);
    addChild(levelMap_);
}

// `node` is the reporting screen and may be null; the recorded pointer is cleared either way, so
// the scene's state stays in step with the report.
void MainScene::removeThisNode(int code, eng::Node* node) {
    eng::logDebug("removeThisNode %d %p", code, (void*)node);
    switch (code) {
    case Welcome::kTagPlay:
        OpJni::hiddenIcon();
        // Left set, this would make keyBackClicked treat the map as the main menu and showMainMenu
        // return without building one.
        welcome_ = nullptr;
        if (node) node->removeFromParentAndCleanup(true);
        showLevelMap();
        break;
    case ScrollLevelLayer::kTagCoins:
        // A second press of a coin button while the offer is open adds no second dialog.
        if (videoOffer_) break;
        if (VideoOfferLayer* offer = VideoOfferLayer::create()) {
            offer->setDelegate(this);
            addChild(offer, kZVideoOffer);
            videoOffer_ = offer;
        }
        break;
    case ScrollLevelLayer::kTagBack:
        if (node) node->removeFromParentAndCleanup(true);
        // Cleared before the menu shows, so that the next press of play can build a fresh map.
        levelMap_ = nullptr;
        showMainMenu();
        break;
    case kCodeVideoOfferClosed:
        // Lets the coin buttons open a new offer and makes Back act again.
        videoOffer_ = nullptr;
        if (node) node->removeFromParentAndCleanup(true);
        break;
    default:
        break;
    }
}

void MainScene::keyBackClicked() {
    SoundControl::sharedSoundControl()->playEffect("btn", false);
    if (welcome_) {
        // With the offer open, Back gives its sound and nothing more.
        if (!videoOffer_) OpJni::callOnBackPressed();
        return;
    }
    if (levelMap_ && !videoOffer_) {
        eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
        // The gift box hangs on the running scene, not on this layer, so it is looked up by tag
        // there; the cast gives null for a node of another type.
        if (auto* gift = scene ? dynamic_cast<giftLayer*>(scene->getChildByTag(kTagGiftBox)) : nullptr) {
            gift->closeGiftBox(this);
            return;
        }
        // True means the map used the press to close something of its own, so the map stays.
        if (levelMap_->closelayer(this)) return;
        levelMap_->removeFromParentAndCleanup(true);
        levelMap_ = nullptr;
        if (!welcome_) {
            // Clears whatever else is still on the layer. No recorded pointer is left dangling, as
            // all three are null at this point.
            removeAllChildren();
            showMainMenu();
        }
    }
}

void MainScene::onExit() {
    eng::LayoutReader::getInstance().purge();
    eng::TextureCache::getInstance().removeAllTextures();
    eng::TextureCache::getInstance().removeUnusedTextures();
    eng::Layer::onExit();
}
