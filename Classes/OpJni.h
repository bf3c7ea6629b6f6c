// The game's calls into the host application, and the two calls the host makes back.
#pragma once

#include <functional>
#include <string>

#include "JniShim.h"

/// Static operations on the host's class "com/quernlink/OpMain" (events: "com/common/utils/UmengEvent").
/// A method the host lacks makes a call do nothing and a query answer false.
class OpJni {
public:
    /// What the host's two calls back do in the game. The data and menu code installs them at launch;
    /// until then every member is empty and the entry points only log.
    struct RewardHandlers {
        /// True while a rewarded video was started to buy a continue (the shared state's free-continue
        /// flag); empty reads as false.
        std::function<bool()> isFreeContinuePending;
        /// Clears the free-continue flag.
        std::function<void()> clearFreeContinue;
        /// Grants the continue on the play layer.
        std::function<void()> resurrect;
        /// Adds the coins popup to the running scene; the popup reads `OpJni::_coinsReward`.
        std::function<void()> showCoinsPopup;
        /// Credits the purchase of a product identifier.
        std::function<void(const std::string& productId)> purchaseSucceeded;
        /// Tells the player a purchase did not happen (`reason` one of host::kPayFail*).
        std::function<void(const std::string& productId, int reason)> purchaseFailed;
    };

    /// Installs the handlers of the entry points (replacing all of them).
    static void setRewardHandlers(RewardHandlers handlers);

    /// Passes the Back key to the host ("callOnBackPressed"); returns its answer.
    static bool callOnBackPressed();
    /// Opens the game's store page ("callViewInMarket").
    static void callToMarket();
    /// Opens the host's share action ("callShare").
    static void callShare();
    /// Sends a named analytics event through the host ("onEvent" of the event class).
    static void onEvent(const char* eventId, const char* label, int value);
    /// Hides the banner advertisement ("hideBanner").
    static void hideBanner();
    /// Starts the purchase of a product identifier ("callLaunchPurchaseFlow"); success arrives later
    /// through paySucc.
    static void callLaunchPurchaseFlow(const char* productId);
    /// Asks whether a rewarded video is ready ("callIsVideoReady"); the answer is kept in _isVideoReady.
    static bool callIsVideoReady();
    /// Plays a rewarded video ("callVideoPlay"); the reward arrives later through coinsReward.
    static void callVideoPlay();
    /// Hides the native advertisement ("hiddenNativeAd"), then the banner too when ads were bought off.
    static void hiddenNativeAd();
    /// Asks whether a native advertisement can be shown ("isNativeAdsAvailable").
    static bool isNativeAdsAvailable();
    /// Shows the native advertisement at the top, `width` x `height` design units ("showNativeAdByUp");
    /// nothing when ads were bought off.
    static void showNativeAdByUp(int width, int height);
    /// Shows the native advertisement at a fraction of the visible height ("showNativeAdByPostion");
    /// nothing when ads were bought off.
    static void showNativeAdByPostion(float heightFraction);
    /// Opens the offer wall ("callOferrwallPlay").
    static void callOfferWall();
    /// Asks whether the host has a promotion icon ("hasIcon").
    static bool hasIcon();
    /// Shows the promotion icon; all four values are fractions of the screen ("showIcon").
    static void showIcon(float x, float y, float w, float h);
    /// Hides the promotion icon ("hiddenIcon").
    static void hiddenIcon();
    /// Presses the promotion icon ("clickIcon").
    static void clickIcon();
    /// Asks whether an offer wall is available ("hasOffer").
    static bool hasOffer();
    /// Tells the host the application woke ("callOnRewardAwaken").
    static void toaWakenCoin();
    /// Starts the host's reward wake-up ("callStartRewardAwaken").
    static void callStartRewardAwaken();
    /// Shows the gift advertisement ("showGiftAd").
    static void showGiftAd();
    /// Shows an interstitial advertisement ("mustbeShowInterstitial").
    static void mustbeShowInterstitial();

    /// Coins of the last rewarded video, shown by the coins popup.
    static int _coinsReward;
    /// The host's last answer to callIsVideoReady.
    static bool _isVideoReady;
};

// The game's own statement of its entry points (JniShim.h declares the same for the host's side).
// NOLINTBEGIN(readability-redundant-declaration)
extern "C" {
/// The host reports a watched rewarded video: grants a pending free continue (the coins are then
/// ignored), else shows the coins popup for `coins` > 0.
void Java_com_quernlink_OpMain_coinsReward(JNIEnv* env, jclass cls, jint coins);
/// The host reports a completed purchase of `productId`: the game credits it.
void Java_com_quernlink_OpMain_paySucc(JNIEnv* env, jclass cls, jstring productId);
/// The host reports a purchase that did not happen: the player is told, nothing is credited.
void Java_com_quernlink_OpMain_payFail(JNIEnv* env, jclass cls, jstring productId, jint reason);
}
// NOLINTEND(readability-redundant-declaration)
