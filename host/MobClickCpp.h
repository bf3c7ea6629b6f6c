// Our analytics library: the calls the game makes, each kept as one JSON line in "analytics.jsonl".
#pragma once

#include <functional>
#include <string>

#include "base/Ref.h"

namespace umeng {

/// The analytics application key of this build (the SHOOTPOP_ANALYTICS_KEY build setting; empty when
/// unset). Never write it anywhere in clear.
const char* analyticsAppKey();

/// Static calls of the analytics library. Every call but `mainloop` becomes one record; frames are
/// only counted (with their time) and written as one "mainloop" record before the next other record.
class MobClickCpp {
public:
    /// The start call: once per launch, before any level call. Only whether a key was given and its
    /// length are recorded, never the key.
    static void doNotCallItFromYourCode(const char* appKey, const char* channel);
    /// A level (or screen) started.
    static void startLevel(const char* level);
    /// A level finished (won).
    static void finishLevel(const char* level);
    /// A level failed.
    static void failLevel(const char* level);
    /// The player's level.
    static void setUserLevel(int level);
    /// The application went to the background.
    static void applicationDidEnterBackground();
    /// The application came back to the foreground.
    static void applicationWillEnterForeground();
    /// One frame of `dt` seconds passed.
    static void mainloop(float dt);

    // ----- our side: where records go, and what tests look at -----
    /// Appends records to "analytics.jsonl" in `dataDir` (empty: no file). Counted frames not yet
    /// written go to the previous output first.
    static void setOutput(const std::string& dataDir);
    /// Receives every record line as well (tests keep them in memory); null stops it.
    static void setRecordSink(std::function<void(const std::string& line)> sink);
    /// Seconds since start for each record; null restores the steady clock started at first use.
    static void setClock(std::function<double()> clock);
    /// Frames passed to `mainloop` since the last reset.
    static unsigned long long getMainloopFrames();
    /// Seconds passed to `mainloop` since the last reset.
    static double getMainloopSeconds();
    /// Forgets counts, output, sink and clock (tests).
    static void reset();

    /// File name of the records inside the data folder.
    static constexpr const char* kFileName = "analytics.jsonl";
};

/// The per-frame hook: once installed it passes every frame's time to MobClickCpp::mainloop for as
/// long as the process runs.
class MobClickCppDelegate : public eng::Ref {
public:
    /// A new delegate with one reference, owned by the caller.
    MobClickCppDelegate() = default;
    /// A new delegate, handed to the release pool (install keeps it).
    static MobClickCppDelegate* create();
    /// Registers with the director's scheduler to run every frame (priority 0, not paused, never
    /// removed) and holds a reference of its own from then on, so the owner's release cannot leave
    /// the scheduler with a dead target.
    void install();
    /// Passes `dt` seconds to MobClickCpp::mainloop.
    void update(float dt);

private:
    bool keptAlive_ = false;
};

} // namespace umeng
