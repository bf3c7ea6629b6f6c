/*
 * Plays the Java side for the game on the desktop. A call from the game is checked against a fixed
 * table, appended to the log and answered at once from the settings. A ready video or a purchase
 * is answered twice: Void straight away, then a reply queued on the director's scheduler, which
 * logs an event and calls the game's native entry point. Settings read from JSON are taken whole
 * or not at all, so a fault leaves the defaults. Queued replies hold a raw pointer to the host and
 * run only while its alive_ token exists.
 */
#include "DesktopHost.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <utility>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "JsonLines.h"
#include "app/Director.h"
#include "app/Scheduler.h"
#include "base/Log.h"
#include "store/KeyValueStore.h"

namespace host {

namespace {

// One row of the table. A call matches only when all three strings are equal, so a known name with
// another signature counts as lacking.
struct MethodId {
    const char* className;
    const char* methodName;
    const char* signature;
};

// Everything the game may call. A call outside this list is one the desktop lacks.
constexpr MethodId kMethods[] = {
    {kOpMainClass, "callOnBackPressed", "()Z"},
    {kOpMainClass, "callViewInMarket", "()V"},
    {kOpMainClass, "callShare", "()V"},
    {kUmengEventClass, "onEvent", "(Ljava/lang/String;Ljava/lang/String;I)I"},
    {kOpMainClass, "hideBanner", "()V"},
    {kOpMainClass, "callLaunchPurchaseFlow", "(Ljava/lang/String;)V"},
    {kOpMainClass, "callIsVideoReady", "()Z"},
    {kOpMainClass, "callVideoPlay", "()V"},
    {kOpMainClass, "hiddenNativeAd", "()V"},
    {kOpMainClass, "isNativeAdsAvailable", "()Z"},
    {kOpMainClass, "showNativeAdByUp", "(II)V"},
    {kOpMainClass, "showNativeAdByPostion", "(F)V"},
    {kOpMainClass, "callOferrwallPlay", "()V"},
    {kOpMainClass, "hasIcon", "()Z"},
    {kOpMainClass, "showIcon", "(FFFF)V"},
    {kOpMainClass, "hiddenIcon", "()V"},
    {kOpMainClass, "clickIcon", "()V"},
    {kOpMainClass, "hasOffer", "()Z"},
    {kOpMainClass, "callOnRewardAwaken", "()V"},
    {kOpMainClass, "callStartRewardAwaken", "()V"},
    {kOpMainClass, "showGiftAd", "()V"},
    {kOpMainClass, "mustbeShowInterstitial", "()V"},
};

// The start time is copied into the returned function, so each clock counts from its own creation.
// A steady clock keeps log times from jumping when the system time is changed.
DesktopHost::Clock steadyClockFromNow() {
    auto start = std::chrono::steady_clock::now();
    return
        [start] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
}

// A missing argument, or one of another type, gives an empty string instead of reading past the
// end of args.
std::string stringArg(const std::vector<HostValue>& args, size_t index) {
    if (index < args.size() && args[index].type == HostValue::Type::String) return args[index].stringValue;
    return {};
}

// An absent key is no fault: *out keeps the value it came with. Only a real JSON boolean is
// accepted, so 1 or "true" fails. HasMember comes first because RapidJSON's operator[] asserts on
// a key that is not there.
bool readBool(const rapidjson::Value& root, const char* key, bool* out, std::string* reason) {
    if (!root.HasMember(key)) return true;
    const rapidjson::Value& value = root[key];
    if (!value.IsBool()) {
        *reason = std::string("\"") + key + "\" is not true or false";
        return false;
    }
    *out = value.GetBool();
    return true;
}

const char* purchaseName(PurchaseAnswer answer) {
    switch (answer) {
    case PurchaseAnswer::Approve:
        return "approve";
    case PurchaseAnswer::Decline:
        return "decline";
    case PurchaseAnswer::Unavailable:
        break;
    }
    return "unavailable";
}

// Appends one line to the call log: the time, `kind` ("call" or "event") naming `name`, then whatever
// `fields` writes.
void appendLogLine(const std::string& path, double t, const char* kind, const std::string& name,
                   const std::function<void(JsonWriter&)>& fields) {
    // The writer escapes quotes and control characters, so a newline inside a string cannot split
    // the record over two lines.
    rapidjson::StringBuffer buffer;
    JsonWriter w(buffer);
    w.StartObject();
    w.Key("t");
    w.Double(t);
    w.Key(kind);
    w.String(name.c_str(), static_cast<rapidjson::SizeType>(name.size()));
    fields(w);
    w.EndObject();
    appendJsonLine(path, buffer.GetString());
}

} // namespace

// Values gather in a local and reach *out only at the end, so a fault halfway leaves no mix:
// {"video_ready": true, "video_coins": "5"} returns false with videoReady still false. Unknown
// keys are ignored. Both pointers are used without a null check, so callers must pass real ones.
bool parseDesktopHostSettings(const std::string& text, DesktopHostSettings* out, std::string* reason) {
    *out = DesktopHostSettings{};
    rapidjson::Document doc;
    // Iterative: a file of deeply nested brackets must not run the stack out.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (doc.HasParseError()) {
        *reason = std::string("not valid JSON (") + rapidjson::GetParseError_En(doc.GetParseError()) +
                  " at offset " + std::to_string(doc.GetErrorOffset()) + ")";
        return false;
    }
    if (!doc.IsObject()) {
        *reason = "not a JSON object";
        return false;
    }
    DesktopHostSettings s;
    if (!readBool(doc, "video_ready", &s.videoReady, reason) ||
        !readBool(doc, "offer_wall", &s.offerWall, reason) ||
        !readBool(doc, "promotion_icon", &s.promotionIcon, reason) ||
        !readBool(doc, "native_ads", &s.nativeAds, reason))
        return false;
    if (doc.HasMember("video_coins")) {
        const rapidjson::Value& coins = doc["video_coins"];
        // IsInt refuses 40.0 and numbers outside 32 bits, such as 3000000000.
        if (!coins.IsInt()) {
            *reason = "\"video_coins\" is not a whole number";
            return false;
        }
        s.videoCoins = coins.GetInt();
    }
    if (doc.HasMember("purchase")) {
        const rapidjson::Value& purchase = doc["purchase"];
        // A value that is not a string ends in the same error as an unknown word. Matching is
        // case-sensitive.
        std::string answer = purchase.IsString() ? purchase.GetString() : "";
        if (answer == "approve") {
            s.purchase = PurchaseAnswer::Approve;
        } else if (answer == "decline") {
            s.purchase = PurchaseAnswer::Decline;
        } else if (answer == "unavailable") {
            s.purchase = PurchaseAnswer::Unavailable;
        } else {
            *reason = "\"purchase\" is not \"approve\", \"decline\" or \"unavailable\"";
            return false;
        }
    }
    *out = s;
    return true;
}

// The class handle is made once and reused for the replies; env_ owns it, so it lasts as long as
// the host. A settings file that fails to load does not stop construction, as the defaults are
// then in use.
DesktopHost::DesktopHost(const std::string& dataDir, const std::string& settingsFile, Clock clock)
    : logPath_(dataDir.empty() ? std::string() : joinPath(dataDir, kLogFileName)),
      clock_(clock ? std::move(clock) : steadyClockFromNow()) {
    opMainClass_ = env_.FindClass(kOpMainClass);
    if (!settingsFile.empty()) loadSettings(settingsFile);
}

// Queued replies are not removed from the scheduler here. Destroying alive_ expires their weak
// pointers, and they then do nothing when they fire.
DesktopHost::~DesktopHost() = default;

bool DesktopHost::loadSettings(const std::string& file) {
    settings_ = DesktopHostSettings{};
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        eng::logInfo("host settings %s not found; using the defaults", file.c_str());
        return true;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    if (in.is_open()) text << in.rdbuf();
    std::string reason;
    // An empty file passes this test and is refused by the parser, so it ends in the same warning
    // as malformed JSON.
    if (!in.is_open() || in.bad()) {
        reason = "cannot be read";
    } else if (parseDesktopHostSettings(text.str(), &settings_, &reason)) {
        return true;
    }
    eng::logWarning("host settings %s: %s; using the defaults", file.c_str(), reason.c_str());
    settings_ = DesktopHostSettings{};
    return false;
}

bool DesktopHost::hasMethod(const std::string& className, const std::string& methodName,
                            const std::string& signature) const {
    for (const MethodId& m : kMethods)
        if (className == m.className && methodName == m.methodName && signature == m.signature) return true;
    return false;
}

// Methods outside the table return Void and leave no log line. Logging comes before the answer, so
// the Back call is written before the quit handler runs. Names in kMethods are unique, so
// comparing methodName alone is enough below.
HostValue DesktopHost::callStatic(const std::string& className, const std::string& methodName,
                                  const std::string& signature, const std::vector<HostValue>& args) {
    if (!hasMethod(className, methodName, signature)) return {};
    logCall(methodName, args);

    if (methodName == "callOnBackPressed") {
        // Back on the main menu leaves the game: keep everything the player did, then quit.
        if (auto* store = eng::KeyValueStore::getInstance()) store->flush();
        if (quitHandler_)
            quitHandler_();
        else
            eng::logInfo("desktop host: Back pressed but no quit handler is set");
        return HostValue::fromBool(true);
    }
    if (methodName == "onEvent") return HostValue::fromInt(0);
    if (methodName == "callIsVideoReady") return HostValue::fromBool(settings_.videoReady);
    if (methodName == "isNativeAdsAvailable") return HostValue::fromBool(settings_.nativeAds);
    if (methodName == "hasIcon") return HostValue::fromBool(settings_.promotionIcon);
    if (methodName == "hasOffer") return HostValue::fromBool(settings_.offerWall);
    if (methodName == "callVideoPlay") {
        if (settings_.videoReady) {
            // Copied now, so a settings change during the delay does not alter the reward of a
            // video already requested.
            int coins = settings_.videoCoins;
            replyLater([this, coins] { deliverCoinsReward(coins); });
        } else {
            eng::logInfo("desktop host: no video is ready; nothing is played");
        }
        return {};
    }
    // The outcome is fixed at the time of the call; only its delivery waits. The product id is
    // copied into the closure because args belongs to the caller and may be gone when the timer
    // fires.
    if (methodName == "callLaunchPurchaseFlow") {
        std::string productId = stringArg(args, 0);
        if (settings_.purchase == PurchaseAnswer::Approve) {
            replyLater([this, productId] { deliverPaySucc(productId); });
        } else {
            eng::logInfo("desktop host: purchase of %s: %s", productId.c_str(),
                         purchaseName(settings_.purchase));
            const jint reason =
                settings_.purchase == PurchaseAnswer::Decline ? kPayFailCancelled : kPayFailUnavailable;
            replyLater([this, productId, reason] { deliverPayFail(productId, reason); });
        }
        return {};
    }
    // Everything else shows or hides something the desktop does not have.
    return {};
}

void DesktopHost::logCall(const std::string& methodName, const std::vector<HostValue>& args) {
    if (logPath_.empty()) return;
    appendLogLine(logPath_, clock_(), "call", methodName, [&](JsonWriter& w) {
        w.Key("args");
        writeHostValues(w, args);
    });
}

// The callback carries the weak token beside the reply, since the reply holds a raw this that
// cannot tell whether the host still exists.
void DesktopHost::replyLater(std::function<void()> reply) {
    // A timer of the main loop, never a thread: the game's entry points run on the main thread.
    std::weak_ptr<int> alive = alive_;
    // Keys are unique for the whole process, so a reply still queued for a host that has gone can
    // never be mistaken for one of a new host built at the same address.
    static unsigned nextReplyId = 0;
    // Gives desktop_host_reply_0, desktop_host_reply_1 and so on, so two replies waiting together
    // have different keys.
    std::string key = "desktop_host_reply_" + std::to_string(nextReplyId++);
    eng::Director::getInstance()->getScheduler()->schedule(
        [alive, reply = std::move(reply)](float) {
            if (!alive.expired()) reply();
        },
        this, key, 0.f, 0, kReplyDelay, false);
}

// The event is logged before the entry point runs, so calls the game makes in response appear
// after it in the log.
void DesktopHost::deliverCoinsReward(int coins) {
    if (!logPath_.empty()) {
        appendLogLine(logPath_, clock_(), "event", "coinsReward", [&](JsonWriter& w) {
            w.Key("coins");
            w.Int(coins);
        });
    }
    Java_com_quernlink_OpMain_coinsReward(&env_, opMainClass_, coins);
}

// The string made for the game lives in env_ until it is deleted. Without DeleteLocalRef at the
// end, each purchase would leave one behind until the host is destroyed.
void DesktopHost::deliverPaySucc(const std::string& productId) {
    if (!logPath_.empty()) {
        appendLogLine(logPath_, clock_(), "event", "paySucc", [&](JsonWriter& w) {
            w.Key("product");
            w.String(productId.c_str(), static_cast<rapidjson::SizeType>(productId.size()));
        });
    }
    jstring id = env_.NewStringUTF(productId.c_str());
    Java_com_quernlink_OpMain_paySucc(&env_, opMainClass_, id);
    env_.DeleteLocalRef(id);
}

// Log and game get the same reason number: 1 when the player cancelled, 2 when there is no store.
void DesktopHost::deliverPayFail(const std::string& productId, jint reason) {
    if (!logPath_.empty()) {
        appendLogLine(logPath_, clock_(), "event", "payFail", [&](JsonWriter& w) {
            w.Key("product");
            w.String(productId.c_str(), static_cast<rapidjson::SizeType>(productId.size()));
            w.Key("reason");
            w.Int(reason);
        });
    }
    jstring id = env_.NewStringUTF(productId.c_str());
    Java_com_quernlink_OpMain_payFail(&env_, opMainClass_, id, reason);
    env_.DeleteLocalRef(id);
}

} // namespace host
