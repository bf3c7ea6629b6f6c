/*
 * Turns analytics calls into JSON lines for a file, a callback, or both. The level, user-level,
 * start and background calls go through record, which first flushes the counted frames, then
 * builds one object in a buffer of its own and hands the text to emit. mainloop only adds to
 * counters, so its frames wait in memory for the next record or for setOutput. All of this shares
 * one Library object that no lock guards, so the calls belong on one thread.
 */
#include "MobClickCpp.h"

#include <chrono>
#include <cstring>
#include <utility>
#include <vector>

#include "JsonLines.h"
#include "app/Director.h"
#include "app/Scheduler.h"

#ifndef SHOOTPOP_ANALYTICS_KEY
#define SHOOTPOP_ANALYTICS_KEY ""
#endif

namespace umeng {

namespace {

struct Library {
    std::string outputPath;
    std::function<void(const std::string&)> sink;
    std::function<double()> clock;
    // Taken when a Library is built, so reset, which assigns a fresh one, also restarts the
    // default clock at zero.
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    // Running totals for the getters; writing a record clears only the pending pair below.
    unsigned long long frames = 0;
    double seconds = 0.0;
    // Frames counted since the last record written.
    unsigned long long pendingFrames = 0;
    double pendingSeconds = 0.0;
};

Library& library() {
    static Library lib;
    return lib;
}

double now() {
    Library& lib = library();
    if (lib.clock) return lib.clock();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - lib.start).count();
}

// The two outputs are independent: with neither set the line is dropped, and a failed file write
// does not keep it from the sink.
void emit(const std::string& line) {
    Library& lib = library();
    if (!lib.outputPath.empty()) host::appendJsonLine(lib.outputPath, line);
    if (lib.sink) lib.sink(line);
}

// Leaves the object open, so the caller adds its own members and must call EndObject.
void startRecord(host::JsonWriter& w, const char* call) {
    w.StartObject();
    w.Key("t");
    w.Double(now());
    w.Key("call");
    w.String(call);
}

// RapidJSON's String does not accept a null pointer, so a missing text becomes JSON null.
void writeText(host::JsonWriter& w, const char* text) {
    if (text)
        w.String(text);
    else
        w.Null();
}

// The frames since the last record, as one record, so sixty frames a second never reach the file.
void writePendingFrames() {
    Library& lib = library();
    if (lib.pendingFrames == 0) return;
    rapidjson::StringBuffer buffer;
    host::JsonWriter w(buffer);
    startRecord(w, "mainloop");
    w.Key("frames");
    w.Uint64(lib.pendingFrames);
    w.Key("seconds");
    w.Double(lib.pendingSeconds);
    w.EndObject();
    // Cleared before emit, so a sink that makes an analytics call itself finds nothing pending and
    // cannot write these frames twice.
    lib.pendingFrames = 0;
    lib.pendingSeconds = 0.0;
    emit(buffer.GetString());
}

// One record of a call whose arguments are written by `args` into the open "args" array.
template <class WriteArgs> void record(const char* call, WriteArgs&& args) {
    // Must come first to keep the file in order: three frames of 0.5 s and then startLevel give a
    // mainloop record with frames 3 and seconds 1.5, followed by the startLevel record.
    writePendingFrames();
    rapidjson::StringBuffer buffer;
    host::JsonWriter w(buffer);
    startRecord(w, call);
    w.Key("args");
    w.StartArray();
    args(w);
    w.EndArray();
    w.EndObject();
    emit(buffer.GetString());
}

void recordText(const char* call, const char* text) {
    record(call, [text](host::JsonWriter& w) { writeText(w, text); });
}

// Never destroyed: the installed hooks stay reachable until the very end of the process.
std::vector<MobClickCppDelegate*>& keptDelegates() {
    static auto* kept = new std::vector<MobClickCppDelegate*>();
    return *kept;
}

} // namespace

const char* analyticsAppKey() {
    return SHOOTPOP_ANALYTICS_KEY;
}

void MobClickCpp::doNotCallItFromYourCode(const char* appKey, const char* channel) {
    // A five-character key gives "args":[{"key_set":true,"key_length":5},channel]; a null key
    // counts as length 0.
    record("doNotCallItFromYourCode", [appKey, channel](host::JsonWriter& w) {
        size_t length = appKey ? std::strlen(appKey) : 0;
        w.StartObject();
        w.Key("key_set");
        w.Bool(length > 0);
        w.Key("key_length");
        w.Uint64(length);
        w.EndObject();
        writeText(w, channel);
    });
}

void MobClickCpp::startLevel(const char* level) {
    recordText("startLevel", level);
}

void MobClickCpp::finishLevel(const char* level) {
    recordText("finishLevel", level);
}

void MobClickCpp::failLevel(const char* level) {
    recordText("failLevel", level);
}

void MobClickCpp::setUserLevel(int level) {
    record("setUserLevel", [level](host::JsonWriter& w) { w.Int(level); });
}

void MobClickCpp::applicationDidEnterBackground() {
    record("applicationDidEnterBackground", [](host::JsonWriter&) {});
}

void MobClickCpp::applicationWillEnterForeground() {
    record("applicationWillEnterForeground", [](host::JsonWriter&) {});
}

void MobClickCpp::mainloop(float dt) {
    Library& lib = library();
    ++lib.frames;
    ++lib.pendingFrames;
    lib.seconds += dt;
    lib.pendingSeconds += dt;
}

void MobClickCpp::setOutput(const std::string& dataDir) {
    // Flushes while the old path is still set; afterwards these frames would land in the new file.
    writePendingFrames();
    library().outputPath = dataDir.empty() ? std::string() : host::joinPath(dataDir, kFileName);
}

void MobClickCpp::setRecordSink(std::function<void(const std::string& line)> sink) {
    library().sink = std::move(sink);
}

void MobClickCpp::setClock(std::function<double()> clock) {
    library().clock = std::move(clock);
}

unsigned long long MobClickCpp::getMainloopFrames() {
    return library().frames;
}

double MobClickCpp::getMainloopSeconds() {
    return library().seconds;
}

void MobClickCpp::reset() {
    library() = Library{};
}

MobClickCppDelegate* MobClickCppDelegate::create() {
    auto* delegate = new MobClickCppDelegate();
    delegate->autorelease();
    return delegate;
}

void MobClickCppDelegate::install() {
    // A second install schedules again but takes no further reference.
    if (!keptAlive_) {
        // The hook lives for the whole process; the list keeps it reachable to the end.
        keptAlive_ = true;
        retain();
        keptDelegates().push_back(this);
    }
    eng::Director::getInstance()->getScheduler()->scheduleUpdate(this, 0, false,
                                                                 [this](float dt) { update(dt); });
}

void MobClickCppDelegate::update(float dt) {
    MobClickCpp::mainloop(dt);
}

} // namespace umeng
