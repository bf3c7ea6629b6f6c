/*
 * Runs the purchase of a booster pack from opening to leaving. init collects the widgets once and
 * leaves the close and pack buttons dead; show fills them through refreshShow and plays "Add", and
 * the end of that action lets touches in. buyBtCallback then opens the video offer, closes, or
 * charges the coins and closes. While the shop is up the dialog is only hidden and stays in the
 * tree, because its observers, set in onEnter and dropped in onExit, must hear the message that
 * brings it back.
 */
#include "ItemLayer.h"

#include <cstdio>
#include <cstdlib>

#include "DialogSupport.h"
#include "GlobalData.h"
#include "OpJni.h"
#include "SoundControl.h"
#include "UiConfig.h"
#include "VideoOfferLayer.h"

namespace {

constexpr int kZLayout = 20;
constexpr int kZVideoOffer = 10000;
constexpr float kPressTime = 0.03f;
// The three name arrays and the tags from kTagFirstPack on share one index p, the pack's place in
// `SKILLITEMS::param`; reordering one of them alone would show one pack and sell another.
constexpr const char* kBuyNames[3] = {"btn_buy_1", "btn_buy_3", "btn_buy_9"};
constexpr const char* kPictureNames[3] = {"item_a", "item_b", "item_c"};
constexpr const char* kPriceNames[3] = {"AtlasLabel_1", "AtlasLabel_3", "AtlasLabel_9"};
constexpr const char* kShopMessages[] = {"shop_close_msg", "shop_099_msg",  "shop_499_msg",
                                         "shop_999_msg",   "shop_1999_msg", "shop_4999_msg"};

} // namespace

ItemLayer* ItemLayer::create() {
    return eng::initAutoreleased(new ItemLayer);
}

bool ItemLayer::init() {
    if (!eng::Layer::init()) return false;
    shade_ = dialog::addShade(this);
    if (shade_) shade_->setTag(kTagShade);
    SoundControl::sharedSoundControl()->playEffect("target", false);
    ui_ = dialog::addLayout(this, kLayoutFile, kZLayout);
    if (!ui_) return false;
    auto onButton = [this](eng::Ref* sender, eng::TouchEventType type) { buyBtCallback(sender, type); };
    auto tagged = [&](const char* widgetName, int tag) {
        return dialog::bind(ui_, kLayoutFile, widgetName, tag, onButton);
    };
    close_ = tagged("item_btn_close", kTagClose);
    for (int p = 0; p < kPacks; ++p) {
        // Gives the packs the tags 20012, 20013 and 20014, which buyBtCallback turns back into p.
        buyButtons_[size_t(p)] = tagged(kBuyNames[p], kTagFirstPack + p);
        pictures_[size_t(p)] =
            dynamic_cast<eng::ImageView*>(dialog::find(ui_, kLayoutFile, kPictureNames[p]));
        prices_[size_t(p)] = dialog::find(ui_, kLayoutFile, kPriceNames[p]);
    }
    coins_ = tagged("btn_coins", kTagCoins);
    add_ = dialog::find(ui_, kLayoutFile, "btn_add");
    coinsLabel_ = dialog::find(ui_, kLayoutFile, "AtlasLabel_coins");
    text_ = dynamic_cast<eng::TextLabel*>(dialog::find(ui_, kLayoutFile, "item_text"));
    refreshShow();
    enableTouches(false);
    return true;
}

// Covers the close button, the buy buttons and the pictures; whether `coins_` can be used is
// decided in refreshShow.
void ItemLayer::enableTouches(bool on) {
    if (close_) close_->setTouchEnabled(on);
    for (eng::Widget* w : buyButtons_)
        if (w) w->setTouchEnabled(on);
    for (eng::Widget* w : pictures_)
        if (w) w->setTouchEnabled(on);
}

void ItemLayer::refreshShow() {
    GlobalData* global = GlobalData::sharedGlobalData();
    UiConfig* config = UiConfig::getInstance();
    kind_ = global->getBuySkillType();
    const int coins = global->GetUserGold();
    // An unknown kind leaves pictures, prices and buy buttons as they were, while the coins below
    // are still brought up to date.
    if (kind_ >= 0 && kind_ < int(config->skillitems.size())) {
        const SKILLITEMS& item = config->skillitems[size_t(kind_)];
        // Each pack is judged on its own: with 50 coins, a `goldstr` of "60" disables its button
        // and one of "50" leaves it enabled.
        for (int p = 0; p < kPacks; ++p) {
            const SKILLIT& pack = item.param[p];
            if (pictures_[size_t(p)]) {
                pictures_[size_t(p)]->loadTexture(pack.picpath);
                pictures_[size_t(p)]->setScale(pack.scal);
            }
            dialog::setLabel(prices_[size_t(p)], pack.goldstr);
            // The shown price is what the coins are checked against.
            if (buyButtons_[size_t(p)])
                buyButtons_[size_t(p)]->setEnabled(coins >= std::atoi(pack.goldstr.c_str()));
        }
    }
    const bool earn = OpJni::callIsVideoReady() || OpJni::hasOffer();
    if (coins_) coins_->setEnabled(earn);
    if (add_) add_->setVisible(earn);
    char text[16];
    std::snprintf(text, sizeof text, "%d", coins);
    dialog::setLabel(coinsLabel_, text);
    // No break here: when several notices carry the same kind, the last one stays on screen.
    for (const BUYNOTICE& notice : config->buy_notice)
        if (notice.skillth == kind_ && text_) {
            text_->setText(notice.noticestr);
            text_->setFontSize(float(notice.fontsize));
        }
}

void ItemLayer::onEnter() {
    eng::Layer::onEnter();
    eng::NotificationCenter& centre = eng::NotificationCenter::getInstance();
    centre.addObserver(this, "create_shop_layer", [this](eng::Ref*) { hide(); });
    for (const char* message : kShopMessages)
        centre.addObserver(this, message, [this](eng::Ref*) { show(); });
}

void ItemLayer::onEnterTransitionDidFinish() {
    eng::Layer::onEnterTransitionDidFinish();
    show();
}

void ItemLayer::onExit() {
    eng::NotificationCenter::getInstance().removeAllObservers(this);
    exitDone_ = hideDone_ = entryDone_ = nullptr;
    eng::Layer::onExit();
}

void ItemLayer::show() {
    if (ui_) ui_->setVisible(true);
    if (shade_) shade_->setVisible(true);
    // Also runs when the dialog returns from the shop, so the coins are read afresh before the
    // action starts.
    refreshShow();
    entryDone_ = [this] { enableTouches(true); };
    eng::ActionManagerEx::getInstance().playActionByName(kLayoutFile, "Add", [this] {
        // A copy: the callback may remove the dialog, which drops the member.
        if (auto done = entryDone_) done();
    });
}

void ItemLayer::hide() {
    // The nodes stay visible until "Remove" has ended, or the action would play unseen.
    hideDone_ = [this] {
        if (ui_) ui_->setVisible(false);
        if (shade_) shade_->setVisible(false);
        refreshShow();
    };
    eng::ActionManagerEx::getInstance().playActionByName(kLayoutFile, "Remove", [this] {
        if (auto done = hideDone_) done();
    });
}

void ItemLayer::closeWithMessage() {
    enableTouches(false);
    exitDone_ = [this] {
        // Posted before the removal, which may destroy this object; nothing may touch its members
        // afterwards.
        eng::NotificationCenter::getInstance().postNotification("buy_xn_nnn_msg");
        removeFromParentAndCleanup(true);
    };
    eng::ActionManagerEx::getInstance().playActionByName(kLayoutFile, "Remove", [this] {
        if (auto done = exitDone_) done();
    });
}

void ItemLayer::buyBtCallback(eng::Ref* sender, eng::TouchEventType type) {
    if (bought_) return;
    eng::Widget* button = dialog::releasedButton(sender, type, dialog::kPressScale, 1.f, kPressTime);
    if (!button) return;
    pressedTag_ = button->getTag();
    SoundControl* sound = SoundControl::sharedSoundControl();
    GlobalData* global = GlobalData::sharedGlobalData();
    if (pressedTag_ == kTagCoins) {
        global->setOpa(true);
        // The dialog's own observer answers this message with hide().
        eng::NotificationCenter::getInstance().postNotification("create_shop_layer");
        // It closes with "shop_close_msg", and this dialog shows itself again.
        if (VideoOfferLayer* offer = VideoOfferLayer::create()) addChild(offer, kZVideoOffer);
        return;
    }
    if (pressedTag_ == kTagClose) {
        sound->playEffect("btn", false);
        closeWithMessage();
        return;
    }
    // Tag 20013 gives p = 1, the second pack; a foreign tag falls outside 0 to 2 and is dropped
    // below.
    const int p = pressedTag_ - kTagFirstPack;
    UiConfig* config = UiConfig::getInstance();
    if (p < 0 || p >= kPacks || kind_ < 0 || kind_ >= int(config->skillitems.size())) return;
    const SKILLIT& pack = config->skillitems[size_t(kind_)].param[p];
    const int coins = global->GetUserGold();
    // The charge goes by `goldnumber`, and this test keeps the balance from going below zero: 100
    // coins less 30 leave 70.
    if (coins < pack.goldnumber) return;
    // Set before the coins change: from here on every touch event returns at the top, so a pack is
    // charged once per dialog.
    bought_ = true;
    sound->playEffect("buy", false);
    global->SetXXSkillNum(kind_, pack.beishunumber);
    global->SetUserGold(coins - pack.goldnumber);
    closeWithMessage();
}
