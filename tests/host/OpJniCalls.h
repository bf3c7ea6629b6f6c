// Every host operation of OpJni with the call it must make, shared by the fake and desktop host tests.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "FakeHost.h"
#include "OpJni.h"

namespace hosttest {

using host::HostCall;
using host::HostValue;

// The name labels failures and is that of the OpJni function, which can differ from the method the
// host is asked for: callToMarket goes out as callViewInMarket, and toaWakenCoin as
// callOnRewardAwaken. Compare calls with expected.methodName, not with name.
struct OpJniCall {
    const char* name;
    std::function<void()> run;
    HostCall expected;
};

// Built on the first call and shared from then on, so callers get a reference to constant data.
// Building it calls nothing on the host; that happens when a test invokes run, by which time a
// host should be registered. The desktop test also compares its log with the order of these rows.
inline const std::vector<OpJniCall>& opJniCalls() {
    const std::string op = "com/quernlink/OpMain";
    // Signatures are JNI descriptors, argument types in brackets and then the return type: (II)V
    // takes two ints and returns nothing, ()Z returns a boolean. The arguments in a row's lambda
    // are repeated in its expected call, so the two must be changed together.
    static const std::vector<OpJniCall> calls = {
        {"callOnBackPressed", [] { OpJni::callOnBackPressed(); }, {op, "callOnBackPressed", "()Z", {}}},
        {"callToMarket", [] { OpJni::callToMarket(); }, {op, "callViewInMarket", "()V", {}}},
        {"callShare", [] { OpJni::callShare(); }, {op, "callShare", "()V", {}}},
        {"onEvent",
         [] { OpJni::onEvent("into_level", "level_id", 7); },
         {"com/common/utils/UmengEvent",
          "onEvent",
          "(Ljava/lang/String;Ljava/lang/String;I)I",
          {HostValue::fromString("into_level"), HostValue::fromString("level_id"), HostValue::fromInt(7)}}},
        {"hideBanner", [] { OpJni::hideBanner(); }, {op, "hideBanner", "()V", {}}},
        {"callLaunchPurchaseFlow",
         [] { OpJni::callLaunchPurchaseFlow("marblequay.shoot.pop.coins2"); },
         {op,
          "callLaunchPurchaseFlow",
          "(Ljava/lang/String;)V",
          {HostValue::fromString("marblequay.shoot.pop.coins2")}}},
        {"callIsVideoReady", [] { OpJni::callIsVideoReady(); }, {op, "callIsVideoReady", "()Z", {}}},
        {"callVideoPlay", [] { OpJni::callVideoPlay(); }, {op, "callVideoPlay", "()V", {}}},
        {"hiddenNativeAd", [] { OpJni::hiddenNativeAd(); }, {op, "hiddenNativeAd", "()V", {}}},
        {"isNativeAdsAvailable",
         [] { OpJni::isNativeAdsAvailable(); },
         {op, "isNativeAdsAvailable", "()Z", {}}},
        {"showNativeAdByUp",
         [] { OpJni::showNativeAdByUp(720, 1100); },
         {op, "showNativeAdByUp", "(II)V", {HostValue::fromInt(720), HostValue::fromInt(1100)}}},
        {"showNativeAdByPostion",
         [] { OpJni::showNativeAdByPostion(0.25f); },
         {op, "showNativeAdByPostion", "(F)V", {HostValue::fromFloat(0.25f)}}},
        {"callOfferWall", [] { OpJni::callOfferWall(); }, {op, "callOferrwallPlay", "()V", {}}},
        {"hasIcon", [] { OpJni::hasIcon(); }, {op, "hasIcon", "()Z", {}}},
        {"showIcon",
         [] { OpJni::showIcon(0.125f, 0.25f, 0.75f, 0.5f); },
         {op,
          "showIcon",
          "(FFFF)V",
          {HostValue::fromFloat(0.125f), HostValue::fromFloat(0.25f), HostValue::fromFloat(0.75f),
           HostValue::fromFloat(0.5f)}}},
        {"hiddenIcon", [] { OpJni::hiddenIcon(); }, {op, "hiddenIcon", "()V", {}}},
        {"clickIcon", [] { OpJni::clickIcon(); }, {op, "clickIcon", "()V", {}}},
        {"hasOffer", [] { OpJni::hasOffer(); }, {op, "hasOffer", "()Z", {}}},
        {"toaWakenCoin", [] { OpJni::toaWakenCoin(); }, {op, "callOnRewardAwaken", "()V", {}}},
        {"callStartRewardAwaken",
         [] { OpJni::callStartRewardAwaken(); },
         {op, "callStartRewardAwaken", "()V", {}}},
        {"showGiftAd", [] { OpJni::showGiftAd(); }, {op, "showGiftAd", "()V", {}}},
        {"mustbeShowInterstitial",
         [] { OpJni::mustbeShowInterstitial(); },
         {op, "mustbeShowInterstitial", "()V", {}}},
    };
    return calls;
}

} // namespace hosttest

namespace host {
// Readable failures for host values and calls.
inline void PrintTo(const HostValue& v, std::ostream* os) {
    // GoogleTest finds PrintTo through the namespace of the argument's type, so these overloads
    // have to stand in host, not in hosttest. There is no default case: a new value type prints
    // nothing until it gets a case of its own.
    switch (v.type) {
    case HostValue::Type::Void:
        *os << "void";
        break;
    case HostValue::Type::Bool:
        *os << (v.boolValue ? "true" : "false");
        break;
    case HostValue::Type::Int:
        *os << v.intValue;
        break;
    case HostValue::Type::Float:
        *os << v.floatValue << "f";
        break;
    case HostValue::Type::String:
        *os << '"' << v.stringValue << '"';
        break;
    }
}
// Prints the signature between the name and the values, for example
// com/quernlink/OpMain.showNativeAdByUp(II)V(720, 1100). A call without arguments ends in an empty
// pair of brackets.
inline void PrintTo(const HostCall& c, std::ostream* os) {
    *os << c.className << "." << c.methodName << c.signature << "(";
    for (size_t i = 0; i < c.args.size(); ++i) {
        if (i) *os << ", ";
        PrintTo(c.args[i], os);
    }
    *os << ")";
}
} // namespace host
