#include "RebornBubbles.h"

#include <algorithm>
#include <cstdio>

#include "BoardConstants.h"
#include "DialogSupport.h"
#include "GameLayer.h"
#include "GameResult.h"
#include "GlobalData.h"
#include "OpJni.h"
#include "ShopGame.h"
#include "SoundControl.h"
#include "VideoOfferLayer.h"

namespace {

// Drawing order of the layout inside the panel.
constexpr int kZLayout = 38;
// Press feedback: most buttons shrink to 0.8; the large free button to 0.55 and back to 0.75.
constexpr float kFreePressScale = 0.55f;
constexpr float kFreeScale = 0.75f;
constexpr float kPressTime = 0.1f;

// The coin shop or the video offer over the play layer.
constexpr int kZShop = 23;
constexpr const char* kShopMessages[] = {"shop_close_msg", "shop_999_msg", "shop_499_msg",
                                         "shop_1999_msg",  "shop_099_msg", "shop_4999_msg"};

} // namespace

RebornBubbles* RebornBubbles::create() {
    return eng::initAutoreleased(new RebornBubbles);
}

RebornBubbles::~RebornBubbles() {
    eng::NotificationCenter::getInstance().removeAllObservers(this);
}

bool RebornBubbles::init() {
    if (!eng::Layer::init()) return false;
    dialog::addShade(this);
    eng::logDebug("free get bubble init...");
    ui_ = dialog::addLayout(this, kLayoutFile, kZLayout);
    if (!ui_) return false;
    eng::logDebug("free get bubble init load json...");
    auto onButton = [this](eng::Ref* sender, eng::TouchEventType type) {
        FreeGetBubblesBtCallback(sender, type);
    };
    auto button = [&](const char* name, int tag) {
        return dynamic_cast<eng::Button*>(dialog::bind(ui_, kLayoutFile, name, tag, onButton));
    };
    free_ = button("btn_free", kTagFree);
    close_ = button("btn_close", kTagClose);
    buy_ = button("reborn_btn_buy", kTagBuy);
    coins_ = button("btn_coins", kTagCoins);
    add_ = dialog::find(ui_, kLayoutFile, "btn_add");
    coinsLabel_ = dynamic_cast<eng::AtlasLabel*>(dialog::find(ui_, kLayoutFile, "AtlasLabel_coins"));
    if (free_ && OpJni::callIsVideoReady()) {
        free_->setVisible(true);
        free_->setEnabled(true);
    }
    refreshShow();
    return true;
}

void RebornBubbles::onEnter() {
    eng::Layer::onEnter();
    // The first report after the shop or the offer opened brings the panel back; every report also
    // refreshes it, since a bought pack's coins arrive after the shop has already closed.
    for (const char* message : kShopMessages)
        eng::NotificationCenter::getInstance().addObserver(this, message, [this](eng::Ref*) {
            if (waitingForShop_) {
                waitingForShop_ = false;
                setVisible(true);
            }
            refreshShow();
        });
}

void RebornBubbles::onExit() {
    eng::NotificationCenter::getInstance().removeAllObservers(this);
    eng::Layer::onExit();
}

GameLayer* RebornBubbles::gameLayer() const {
    return dynamic_cast<GameLayer*>(getParent());
}

void RebornBubbles::refreshShow() {
    const int coins = std::max(0, GlobalData::sharedGlobalData()->GetUserGold());
    if (coinsLabel_) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", coins);
        coinsLabel_->setStringValue(text);
    }
    const bool video = OpJni::callIsVideoReady();
    // Short of coins the buy button looks disabled but still takes a press: it opens the coin shop.
    if (buy_) buy_->setBright(coins >= kContinuePrice);
    if (free_) free_->setEnabled(video);
    const bool earn = video || OpJni::hasOffer();
    if (coins_) coins_->setEnabled(earn);
    if (add_) add_->setVisible(earn);
}

void RebornBubbles::FreeGetBubblesBtCallback(eng::Ref* sender, eng::TouchEventType type) {
    eng::logDebug("FreeGetBubblesBtCallback....");
    if (closing_) return;
    auto* widget = dynamic_cast<eng::Widget*>(sender);
    if (!widget) return;
    const bool isFree = widget->getTag() == kTagFree;
    eng::Widget* button = dialog::releasedButton(sender, type, isFree ? kFreePressScale : dialog::kPressScale,
                                                 isFree ? kFreeScale : 1.f, kPressTime);
    if (!button) return;
    SoundControl* sound = SoundControl::sharedSoundControl();
    sound->playEffect("btn", false);
    button->runAction(eng::ScaleTo::create(kPressTime, isFree ? kFreeScale : 1.f));
    switch (button->getTag()) {
    case kTagFree:
        // The host reports the watched video; the play layer then grants the continue.
        GlobalData::sharedGlobalData()->setfreeFuhuo(true);
        OpJni::callVideoPlay();
        break;
    case kTagBuy:
        if (GlobalData::sharedGlobalData()->GetUserGold() >= kContinuePrice) {
            GameLayer* layer = gameLayer();
            if (layer) layer->add3Bubble(false);
            sound->playEffect("buy", false);
            removeFromParent();
        } else {
            waitForShop(false);
        }
        break;
    case kTagCoins:
        waitForShop(true);
        break;
    case kTagClose: {
        closing_ = true;
        eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
        if (GameResult* result = GameResult::create(); result && scene)
            scene->addChild(result, board::kZEndPanel, board::kTagResultPanel);
        removeFromParent();
        break;
    }
    default:
        break;
    }
}

void RebornBubbles::waitForShop(bool videoOffer) {
    GameLayer* layer = gameLayer();
    if (!layer || layer->getChildByTag(GameLayer::kTagShopOnPlay)) return;
    eng::Node* shop = videoOffer ? static_cast<eng::Node*>(VideoOfferLayer::create())
                                 : static_cast<eng::Node*>(ShopGame::create());
    if (!shop) return;
    SoundControl::sharedSoundControl()->playEffect("btn", false);
    // The panel waits hidden and comes back on whatever the shop or the offer reports.
    setVisible(false);
    waitingForShop_ = true;
    layer->addChild(shop, kZShop, GameLayer::kTagShopOnPlay);
}
