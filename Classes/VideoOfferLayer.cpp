/*
 * Shows the free-coins dialog, whose three buttons share one touch handler and are told apart by
 * their tags. Closing runs in stages: the handler plays "Remove", the end of that animation runs
 * exitDone_, and this posts "free_coins_close_msg", which the layer itself observes, before it
 * reports to the delegate. onExit drops the observers and both stored callbacks.
 */
#include "VideoOfferLayer.h"

#include "DialogSupport.h"
#include "OpJni.h"
#include "ShopGame.h"
#include "SoundControl.h"
#include "UiDelegate.h"
#include "UserData.h"

namespace {

constexpr int kZLayout = 35;
constexpr float kPressTime = 0.1f;

} // namespace

VideoOfferLayer* VideoOfferLayer::create() {
    return eng::initAutoreleased(new VideoOfferLayer);
}

bool VideoOfferLayer::init() {
    if (!eng::Layer::init()) return false;
    setTag(kTag);
    dialog::addShade(this);
    SoundControl::sharedSoundControl()->playEffect("target", false);
    ui_ = dialog::addLayout(this, kLayoutFile, kZLayout);
    if (!ui_) return false;
    const eng::TouchEventListener onButton = [this](eng::Ref* sender, eng::TouchEventType type) {
        freeCoinsLayerBtCallback(sender, type);
    };
    // tagged borrows the locals of init by reference and is used only inside init; the handler it
    // passes on captures just this.
    auto tagged = [&](const char* name, int tag) {
        return dialog::bind(ui_, kLayoutFile, name, tag, onButton);
    };
    free_ = tagged("btn_free", kTagFree);
    offer_ = tagged("btn_offer", kTagOffer);
    close_ = tagged("btn_close", kTagClose);
    // These two wait for entryDone_, which runs when the "Add" animation has ended.
    if (free_) free_->setTouchEnabled(false);
    if (close_) close_->setTouchEnabled(false);
    refreshShow();
    if (UserData::sharedUserData()->getIsAdFree()) OpJni::hideBanner();
    return true;
}

void VideoOfferLayer::onEnter() {
    eng::Layer::onEnter();
    // Its own closing message: the shop-closed message for whoever waits on the shop, then it goes.
    eng::NotificationCenter::getInstance().addObserver(this, "free_coins_close_msg", [this](eng::Ref*) {
        eng::NotificationCenter::getInstance().postNotification("shop_close_msg", ShopMessageValue::get());
        removeFromParent();
    });
}

void VideoOfferLayer::onEnterTransitionDidFinish() {
    eng::Layer::onEnterTransitionDidFinish();
    entryDone_ = [this] {
        if (free_) free_->setTouchEnabled(true);
        if (close_) close_->setTouchEnabled(true);
    };
    eng::ActionManagerEx::getInstance().playActionByName(kLayoutFile, "Add", [this] {
        // A copy: the callback may remove the dialog, which drops the member.
        if (auto done = entryDone_) done();
    });
}

void VideoOfferLayer::onExit() {
    eng::NotificationCenter::getInstance().removeAllObservers(this);
    exitDone_ = entryDone_ = nullptr;
    eng::Layer::onExit();
}

void VideoOfferLayer::refreshShow() {
    // The host is asked at the moment of the call. init asks once, so a video that becomes ready
    // later enables the button only after another call.
    if (free_) free_->setEnabled(OpJni::callIsVideoReady());
    if (offer_) offer_->setEnabled(OpJni::hasOffer());
}

void VideoOfferLayer::freeCoinsLayerBtCallback(eng::Ref* sender, eng::TouchEventType type) {
    if (busy_) return;
    eng::Widget* button = dialog::releasedButton(sender, type, dialog::kPressScale, 1.f, kPressTime);
    if (!button) return;
    SoundControl::sharedSoundControl()->playEffect("btn", false);
    button->runAction(eng::ScaleTo::create(kPressTime, 1.f));
    switch (button->getTag()) {
    case kTagFree:
        OpJni::callVideoPlay();
        break;
    case kTagOffer:
        OpJni::callOfferWall();
        break;
    case kTagClose:
        // Further presses are dropped while "Remove" plays. The other two cases leave the flag
        // alone, so their buttons can be pressed again.
        busy_ = true;
        exitDone_ = [this] {
            // The message posted below reaches this layer's own observer, which calls
            // removeFromParent; the extra reference keeps the object alive for the lines after it.
            eng::RefPtr<eng::Node> keep(this);
            UiDelegate* delegate = delegate_;
            eng::NotificationCenter::getInstance().postNotification("free_coins_close_msg");
            busy_ = false;
            // The observer may already have detached the layer, so the branch without a delegate
            // looks for a parent before removing it.
            if (delegate)
                delegate->removeThisNode(kTagClose, this);
            else if (getParent())
                removeFromParent();
        };
        eng::ActionManagerEx::getInstance().playActionByName(kLayoutFile, "Remove", [this] {
            if (auto done = exitDone_) done();
        });
        break;
    default:
        break;
    }
}
