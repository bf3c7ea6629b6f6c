/*
 * Runs the coin shop dialog from its opening animation to its closing message. The buttons stay
 * locked until the "Add" animation ends, then the first release is taken and later ones are
 * ignored. That release starts the purchase or marks the close, and plays "Remove"; when this
 * ends, the button's message is posted and the dialog removes itself. The message therefore says
 * which button closed the shop, not how the purchase went.
 */
#include "ShopGame.h"

#include "DialogSupport.h"
#include "GlobalData.h"
#include "OpJni.h"
#include "SaveNotice.h"
#include "SoundControl.h"

namespace {

constexpr int kZLayout = 23;
constexpr float kPressTime = 0.03f;

struct Pack {
    const char* button;
    const char* product; // null for the close button
    const char* message;
};
// The index links a button's tag (kTagClose plus index) to its product and message. Entry 0 must
// stay the close button, since shopBtCallback sends products only from index 1 up.
constexpr Pack kButtons[ShopGame::kPacks + 1] = {
    {"buy_btn_close", nullptr, "shop_close_msg"},
    {"btn_buy_0.99", "marblequay.shoot.pop.coins1", "shop_099_msg"},
    {"btn_buy_4.99", "marblequay.shoot.pop.coins2", "shop_499_msg"},
    {"btn_buy_9.99", "marblequay.shoot.pop.coins3", "shop_999_msg"},
    {"btn_buy_19.99", "marblequay.shoot.pop.coins4", "shop_1999_msg"},
    {"btn_buy_49.99", "marblequay.shoot.pop.coins5", "shop_4999_msg"},
};

} // namespace

// Gives the shop's messages a non-null sender, which ScrollLevelLayer::refreshShow answers without
// the coin animation.
ShopMessageValue* ShopMessageValue::get() {
    static ShopMessageValue* instance = new ShopMessageValue(); // never released: its first reference stays
    return instance;
}

bool ShopGame::showPurchaseFailed(int reason) {
    // Any reason other than a cancelled payment gets the unavailable text.
    return SaveNotice::showStrip(kPurchaseNoticeName,
                                 reason == host::kPayFailCancelled ? kCancelledText : kUnavailableText);
}

ShopGame* ShopGame::create() {
    return eng::initAutoreleased(new ShopGame);
}

bool ShopGame::init() {
    if (!eng::Layer::init()) return false;
    SoundControl::sharedSoundControl()->playEffect("target", false);
    dialog::addShade(this);
    ui_ = dialog::addLayout(this, kLayoutFile, kZLayout);
    if (!ui_) return false;
    for (int i = 0; i <= kPacks; ++i) {
        auto* button = dynamic_cast<eng::Button*>(dialog::find(ui_, kLayoutFile, kButtons[i].button));
        if (!button) continue;
        button->setTag(kTagClose + i);
        // The widget's own press effect is off because shopBtCallback hands the press and rest
        // scales to releasedButton.
        button->setPressedActionEnabled(false);
        button->addTouchEventListener(
            [this](eng::Ref* sender, eng::TouchEventType type) { shopBtCallback(sender, type); });
        buttons_[i] = button;
    }
    // Opened over another dialog the shop shows no panel of its own.
    if (GlobalData::sharedGlobalData()->getOpa())
        if (auto* panel = dynamic_cast<eng::Layout*>(dialog::find(ui_, kLayoutFile, "Panel_buy")))
            panel->setBackGroundColorType(eng::LayoutBackGroundColorType::NONE);
    // A press during the opening animation would start "Remove" over "Add"; enterOkCallBack
    // unlocks the buttons.
    enableButtons(false);
    return true;
}

void ShopGame::enableButtons(bool on) {
    for (eng::Widget* button : buttons_)
        if (button) button->setTouchEnabled(on);
}

void ShopGame::onEnterTransitionDidFinish() {
    eng::Layer::onEnterTransitionDidFinish();
    enterDone_ = [this] { enterOkCallBack(); };
    eng::ActionManagerEx::getInstance().playActionByName(kLayoutFile, "Add", [this] {
        // A copy: the callback may remove the dialog, which drops the member.
        if (auto done = enterDone_) done();
    });
}

void ShopGame::enterOkCallBack() {
    enableButtons(true);
    eng::ActionManagerEx::getInstance().playActionByName(kLayoutFile, "on");
}

void ShopGame::onExit() {
    eng::NotificationCenter::getInstance().removeAllObservers(this);
    // With both callbacks empty, an animation that ends after the layer has left the stage finds
    // nothing to call.
    overDone_ = enterDone_ = nullptr;
    eng::Layer::onExit();
}

void ShopGame::shopBtCallback(eng::Ref* sender, eng::TouchEventType type) {
    eng::Widget* button = dialog::releasedButton(sender, type, dialog::kPressScale, 1.f, kPressTime);
    if (!button || handled_) return;
    // Set once and not cleared here, so a second tap during "Remove" cannot launch another
    // purchase.
    handled_ = true;
    pressedTag_ = button->getTag();
    SoundControl::sharedSoundControl()->playEffect("btn", false);
    // The third entry, for example, has the tag kTagClose + 2, which gives i = 2 and its own
    // product.
    const int i = pressedTag_ - kTagClose;
    if (i == 0)
        GlobalData::sharedGlobalData()->setOpa(false);
    else if (i > 0 && i <= kPacks)
        OpJni::callLaunchPurchaseFlow(kButtons[i].product);
    overDone_ = [this] { shopOverCallBack(); };
    eng::ActionManagerEx::getInstance().playActionByName(kLayoutFile, "Remove", [this] {
        if (auto done = overDone_) done();
    });
}

void ShopGame::shopOverCallBack() {
    const int i = pressedTag_ - kTagClose;
    if (i >= 0 && i <= kPacks)
        eng::NotificationCenter::getInstance().postNotification(kButtons[i].message, ShopMessageValue::get());
    // Comes last because it may release the dialog, and the lines above still read its members.
    removeFromParentAndCleanup(true);
}
