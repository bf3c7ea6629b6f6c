// The host application of the desktop program: answers the game's host calls from a settings file
// and writes every call and every reply to "host-log.jsonl" in the data folder.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Host.h"
#include "JniShim.h"

namespace host {

/// What the desktop host does with a purchase request.
enum class PurchaseAnswer {
    Approve,     ///< the purchase succeeds: paySucc arrives a second later
    Decline,     ///< the player cancels: payFail (cancelled) arrives a second later
    Unavailable, ///< no store on this machine: payFail (unavailable) arrives a second later
};

/// The desktop host's answers. Defaults are what a fresh desktop has: no video, no store, no ads.
struct DesktopHostSettings {
    bool videoReady = false;
    int videoCoins = 40;
    PurchaseAnswer purchase = PurchaseAnswer::Unavailable;
    bool offerWall = false;
    bool promotionIcon = false;
    bool nativeAds = false;
    bool operator==(const DesktopHostSettings& other) const = default;
};

/// Reads settings from JSON text. On any fault `out` is left at the defaults, `reason` says what was
/// wrong, and false is returned.
bool parseDesktopHostSettings(const std::string& text, DesktopHostSettings* out, std::string* reason);

class DesktopHost : public Host {
public:
    /// Seconds since the host started (the "t" of each log line).
    using Clock = std::function<double()>;

    /// Seconds between a request and the host's reply (a watched video, a finished purchase).
    static constexpr float kReplyDelay = 1.0f;
    /// File name of the call log inside the data folder.
    static constexpr const char* kLogFileName = "host-log.jsonl";

    /// A host logging into `dataDir` (empty: no log file) with the settings of `settingsFile` (empty:
    /// the defaults; see loadSettings); `clock` defaults to a steady clock that starts now.
    explicit DesktopHost(const std::string& dataDir, const std::string& settingsFile = {}, Clock clock = {});
    ~DesktopHost() override;
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    /// Loads settings from a JSON file. An absent file gives the defaults (true); an unreadable or
    /// malformed one logs one warning naming it, gives the defaults and returns false.
    bool loadSettings(const std::string& file);
    /// Replaces the settings.
    void setSettings(const DesktopHostSettings& settings) { settings_ = settings; }
    /// The settings in use.
    const DesktopHostSettings& getSettings() const { return settings_; }
    /// What "callOnBackPressed" runs after flushing the store (the program quits).
    void setQuitHandler(std::function<void()> handler) { quitHandler_ = std::move(handler); }
    /// Full path of the call log (empty when there is no data folder).
    const std::string& getLogPath() const { return logPath_; }

    /// True for exactly the methods of the game's host table (class, name and signature).
    bool hasMethod(const std::string& className, const std::string& methodName,
                   const std::string& signature) const override;
    /// Logs the call, then answers it from the settings (replies come 1 s later on the main loop).
    HostValue callStatic(const std::string& className, const std::string& methodName,
                         const std::string& signature, const std::vector<HostValue>& args) override;

private:
    void logCall(const std::string& methodName, const std::vector<HostValue>& args);
    void replyLater(std::function<void()> reply);
    void deliverCoinsReward(int coins);
    void deliverPaySucc(const std::string& productId);
    void deliverPayFail(const std::string& productId, jint reason);

    std::string logPath_;
    Clock clock_;
    DesktopHostSettings settings_;
    std::function<void()> quitHandler_;
    JNIEnv env_;
    jclass opMainClass_ = nullptr;
    // Replies wait in the director's scheduler; they check this token so a host destroyed before its
    // reply is due never gets called.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace host
