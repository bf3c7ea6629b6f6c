/*
 * Carries calls between the game and its Java host in both directions. Outgoing calls name a
 * static host method with its JNI signature; the two native ad displays first consult the stored
 * purchase flag. Results that take time, such as a watched video or a purchase, come back through
 * the three extern "C" entry points, which run the handlers installed by setRewardHandlers. With
 * no handlers installed, a video reward falls back to CoinsLayer directly, while purchase results
 * are only logged.
 */
#include "OpJni.h"

#include <utility>
#include <vector>

#include "CoinsLayer.h"
#include "GameLayer.h"
#include "Host.h"
#include "base/Log.h"
#include "store/KeyValueStore.h"

int OpJni::_coinsReward = 0;
bool OpJni::_isVideoReady = false;

namespace {

using host::HostValue;

OpJni::RewardHandlers& rewardHandlers() {
    // Built on the first call, so handlers can be installed whatever the order in which static
    // objects are initialised.
    static OpJni::RewardHandlers handlers;
    return handlers;
}

// The signature must agree with the entries of args in number, type and order: "(II)V" goes with
// two fromInt values and a void return.
void callOpMain(const char* method, const char* signature, const std::vector<HostValue>& args = {}) {
    host::callStatic(host::kOpMainClass, method, signature, args);
}

bool askOpMain(const char* method) {
    return host::callStaticBoolean(host::kOpMainClass, method, "()Z");
}

// Ads bought off: a plain bool the purchase handler writes. No store yet reads as "not bought".
bool isAdFree() {
    eng::KeyValueStore* store = eng::KeyValueStore::getInstance();
    return store && store->getBoolForKey("IS_ADFREE", false);
}

} // namespace

void OpJni::setRewardHandlers(RewardHandlers handlers) {
    rewardHandlers() = std::move(handlers);
}

bool OpJni::callOnBackPressed() {
    return askOpMain("callOnBackPressed");
}

void OpJni::callToMarket() {
    callOpMain("callViewInMarket", "()V");
}

void OpJni::callShare() {
    callOpMain("callShare", "()V");
}

void OpJni::onEvent(const char* eventId, const char* label, int value) {
    host::callStatic(
        host::kUmengEventClass, "onEvent", "(Ljava/lang/String;Ljava/lang/String;I)I",
        {HostValue::fromString(eventId), HostValue::fromString(label), HostValue::fromInt(value)});
}

void OpJni::hideBanner() {
    callOpMain("hideBanner", "()V");
}

void OpJni::callLaunchPurchaseFlow(const char* productId) {
    eng::logDebug("send purchase %s", productId ? productId : "");
    callOpMain("callLaunchPurchaseFlow", "(Ljava/lang/String;)V", {HostValue::fromString(productId)});
}

bool OpJni::callIsVideoReady() {
    // Refreshed by each call; code that reads the member alone sees the answer of the previous
    // query, or false before the first.
    _isVideoReady = askOpMain("callIsVideoReady");
    return _isVideoReady;
}

void OpJni::callVideoPlay() {
    callOpMain("callVideoPlay", "()V");
}

void OpJni::hiddenNativeAd() {
    callOpMain("hiddenNativeAd", "()V");
    if (isAdFree()) hideBanner();
}

bool OpJni::isNativeAdsAvailable() {
    return askOpMain("isNativeAdsAvailable");
}

void OpJni::showNativeAdByUp(int width, int height) {
    // The flag is read again at each call, so a purchase written to the store takes effect from
    // the next request on.
    if (isAdFree()) return;
    callOpMain("showNativeAdByUp", "(II)V", {HostValue::fromInt(width), HostValue::fromInt(height)});
}

void OpJni::showNativeAdByPostion(float heightFraction) {
    if (isAdFree()) return;
    callOpMain("showNativeAdByPostion", "(F)V", {HostValue::fromFloat(heightFraction)});
}

void OpJni::callOfferWall() {
    callOpMain("callOferrwallPlay", "()V");
}

bool OpJni::hasIcon() {
    return askOpMain("hasIcon");
}

void OpJni::showIcon(float x, float y, float w, float h) {
    callOpMain(
        "showIcon", "(FFFF)V",
        {HostValue::fromFloat(x), HostValue::fromFloat(y), HostValue::fromFloat(w), HostValue::fromFloat(h)});
}

void OpJni::hiddenIcon() {
    callOpMain("hiddenIcon", "()V");
}

void OpJni::clickIcon() {
    callOpMain("clickIcon", "()V");
}

bool OpJni::hasOffer() {
    return askOpMain("hasOffer");
}

void OpJni::toaWakenCoin() {
    callOpMain("callOnRewardAwaken", "()V");
}

void OpJni::callStartRewardAwaken() {
    callOpMain("callStartRewardAwaken", "()V");
}

void OpJni::showGiftAd() {
    callOpMain("showGiftAd", "()V");
}

void OpJni::mustbeShowInterstitial() {
    callOpMain("mustbeShowInterstitial", "()V");
}

extern "C" void Java_com_quernlink_OpMain_coinsReward(JNIEnv*, jclass, jint coins) {
    // A copy: a handler may install new handlers while it runs.
    const OpJni::RewardHandlers handlers = rewardHandlers();
    if (handlers.isFreeContinuePending && handlers.isFreeContinuePending()) {
        // The video was watched to buy a continue: the continue is the whole reward.
        if (handlers.resurrect)
            handlers.resurrect();
        else if (GameLayer* layer = GameLayer::getRunning())
            layer->lateGameResurrection();
        else
            eng::logWarning("coinsReward: a free continue is pending but no level is being played");
        // Cleared after the continue was tried, even when no level was running, so that an old
        // flag does not swallow the coins of the next video.
        if (handlers.clearFreeContinue) handlers.clearFreeContinue();
        return;
    }
    // A count of zero or less leaves _coinsReward at its earlier value and opens no popup.
    if (coins <= 0) return;
    // Stored before the popup is opened, because the popup takes its number from this member.
    OpJni::_coinsReward = coins;
    if (handlers.showCoinsPopup)
        handlers.showCoinsPopup();
    else
        CoinsLayer::showOnRunningScene();
}

namespace {

// The text of a string the host passed; false for a null string.
bool readHostString(JNIEnv* env, jstring value, std::string* out) {
    const char* chars = env ? env->GetStringUTFChars(value, nullptr) : nullptr;
    if (!chars) return false;
    *out = chars;
    // The text is copied out before this release, after which chars is no longer valid; each
    // successful GetStringUTFChars needs its matching release.
    env->ReleaseStringUTFChars(value, chars);
    return true;
}

} // namespace

extern "C" void Java_com_quernlink_OpMain_paySucc(JNIEnv* env, jclass, jstring productId) {
    std::string id;
    if (!readHostString(env, productId, &id)) {
        eng::logWarning("paySucc without a product identifier; nothing is credited");
        return;
    }
    const OpJni::RewardHandlers handlers = rewardHandlers();
    if (handlers.purchaseSucceeded)
        handlers.purchaseSucceeded(id);
    else
        eng::logWarning("paySucc %s: no purchase handler is wired; nothing is credited", id.c_str());
}

extern "C" void Java_com_quernlink_OpMain_payFail(JNIEnv* env, jclass, jstring productId, jint reason) {
    std::string id;
    // When the read fails, id stays empty, so the log and the handler get an empty text instead of
    // a null pointer.
    readHostString(env, productId, &id); // the player is told even when the host names no product
    eng::logInfo("purchase of %s did not happen (reason %d); nothing is credited", id.c_str(), int(reason));
    const OpJni::RewardHandlers handlers = rewardHandlers();
    if (handlers.purchaseFailed) handlers.purchaseFailed(id, reason);
}
