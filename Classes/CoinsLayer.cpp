/*
 * Shows a coin reward as a short popup that also pays it out. Adding the layer to the running
 * scene starts two timers in onEnter: the first runs reward, which credits the coins, refreshes
 * whichever screen displays the balance and builds the pictures, and the second removes the layer.
 * The amount is not stored here but read from OpJni::_coinsReward when the first timer fires.
 * Until then the layer is empty, yet it already takes touches.
 */
#include "CoinsLayer.h"

#include <cstdio>

#include "BoardConstants.h"
#include "DialogSupport.h"
#include "GameLayer.h"
#include "GlobalData.h"
#include "MainScene.h"
#include "OpJni.h"
#include "ScrollLevelLayer.h"
#include "SoundControl.h"
#include "VideoOfferLayer.h"

namespace {

constexpr const char* kCoinFile = "coin/coin.ExportJson";
constexpr const char* kBottom = "UI/coins_reward/coins_reward_bottom.png";
constexpr const char* kCoins = "UI/coins_reward/coins.png";
constexpr const char* kFont = "UI/coins_reward/coins_font.png";
constexpr int kGlyphW = 34, kGlyphH = 38;
constexpr uint8_t kShade = 50;
constexpr int kTouchPriority = -128;
constexpr int kZCoin = 1000;

} // namespace

CoinsLayer* CoinsLayer::create() {
    return eng::initAutoreleased(new CoinsLayer);
}

void CoinsLayer::showOnRunningScene() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (!scene) {
        eng::logInfo("coinsReward %d: no scene runs, so no coins popup is shown", OpJni::_coinsReward);
        return;
    }
    if (CoinsLayer* popup = create()) scene->addChild(popup, kZOrder);
}

bool CoinsLayer::init() {
    if (!eng::Layer::init()) return false;
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    // Registered before reward runs, since the "coin" animation created there comes from this
    // export file.
    eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(kCoinFile);
    return true;
}

void CoinsLayer::onEnter() {
    eng::Layer::onEnter();
    // Both delays count from entering the scene, so the pictures stay for 4.5 - 0.5 = 4 seconds.
    scheduleOnce([this](float) { reward(); }, kRewardDelay, "reward");
    scheduleOnce([this](float) { removeFromParentAndCleanup(true); }, kRemoveDelay, "remove");
}

bool CoinsLayer::onTouchBegan(eng::Touch*) {
    return true;
}

void CoinsLayer::reward() {
    const int coins = OpJni::_coinsReward;
    GlobalData* global = GlobalData::sharedGlobalData();
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    // Credited only where a screen shows coins: the play scene or the menu scene.
    if (GameLayer* layer = GameLayer::getRunning()) {
        global->SetUserGold(global->GetUserGold() + coins);
        layer->refreshGold();
    } else if (eng::Node* menu = scene ? scene->getChildByTag(MainScene::kLayerTag) : nullptr) {
        // The balance grows even when neither child layer is present; each one found is then
        // refreshed independently, after the new total is set.
        global->SetUserGold(global->GetUserGold() + coins);
        if (auto* map = dynamic_cast<ScrollLevelLayer*>(menu->getChildByTag(ScrollLevelLayer::kTag)))
            map->refreshShow();
        if (auto* offer = dynamic_cast<VideoOfferLayer*>(menu->getChildByTag(VideoOfferLayer::kTag)))
            offer->refreshShow();
    }

    dialog::addShade(this, kShade);
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    eng::Sprite* bottom = eng::Sprite::create(kBottom);
    bottom->setPosition(visible.width / 2.f, visible.height / 2.f);
    addChild(bottom);
    const eng::Size size = bottom->getContentSize();
    eng::Sprite* icon = eng::Sprite::create(kCoins);
    icon->setPosition(size.width / 2.f - 80.f, size.height / 2.f);
    bottom->addChild(icon);
    char text[16];
    // The atlas starts at '0', and ':' follows '9' in ASCII, so the font's eleventh glyph stands
    // in for it: ":250" uses glyphs 10, 2, 5 and 0.
    std::snprintf(text, sizeof text, ":%d", coins);
    if (eng::LabelAtlas* label = eng::LabelAtlas::create(text, kFont, kGlyphW, kGlyphH, '0')) {
        label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        label->setPosition(size.width / 2.f + 25.f, size.height / 2.f);
        bottom->addChild(label);
    }
    if (eng::Armature* coin = eng::Armature::create("coin")) {
        coin->setPosition(visible.width / 2.f, visible.height / 2.f);
        addChild(coin, kZCoin);
        coin->getAnimation()->play("coin_add");
    }
    // Icon and label are children of the panel, so they grow with it from nothing; the coin
    // animation belongs to the layer and keeps its size.
    bottom->setScale(0.f);
    bottom->runAction(
        eng::Sequence::create(eng::ScaleTo::create(0.1f, 1.3f), eng::ScaleTo::create(0.1f, 1.5f, 1.1f),
                              eng::ScaleTo::create(0.1f, 1.1f, 1.5f), eng::ScaleTo::create(0.2f, 1.3f)));
    // At 0.3 s the three 0.1 s stretches are over and the panel starts settling to 1.3.
    scheduleOnce([](float) { SoundControl::sharedSoundControl()->playEffect("buy", false); }, 0.3f, "buy");
}
