// The engine's log: one mutex-guarded state, formatted lines to stderr or to the installed sink.
#include "base/Log.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <utility>

namespace eng {

namespace {

// Turns printf-style calls into single lines and hands them to the installed sink, or to stderr
// when there is none. The variadic functions wrap their arguments in a va_list for vlog, which
// filters by level, formats, then emits. One shared LogState holds the level, the sink and the
// warning keys already seen, and its mutex is held only for short reads and writes, never while
// formatting or writing a line.
struct LogState {
    std::mutex mutex;
    LogLevel level = LogLevel::Info;
    std::function<void(LogLevel, const std::string&)> sink;
    std::set<std::string> onceKeys;
};

// Never destroyed: stores and audio back ends log from their destructors during static destruction,
// after a function-local static here would already be gone.
LogState& state() {
    static LogState* s = new LogState;
    return *s;
}

const char* levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}

std::string formatLine(const char* format, va_list args) {
    char small[512];
    va_list copy;
    // The first vsnprintf consumes the list it is given, so it gets the copy and args stays unread
    // for a second pass.
    va_copy(copy, args);
    int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    // On a formatting error the raw format string is logged, so the line is not lost.
    if (n < 0) return format;
    std::string text;
    // n leaves out the terminator: 511 characters still fit in the buffer, 512 take the branch
    // that formats again into a string of the exact size.
    if (static_cast<size_t>(n) < sizeof small) {
        text.assign(small, static_cast<size_t>(n));
    } else {
        text.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(text.data(), text.size(), format, args);
        text.resize(static_cast<size_t>(n));
    }
    // Callers often end their format with a newline out of printf habit; the log adds its own.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

bool passes(LogLevel level) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // With the level at Info (1), Debug (0) is dropped while Warning (2) passes.
    return static_cast<int>(level) >= static_cast<int>(s.level);
}

void emit(LogLevel level, const std::string& text) {
    LogState& s = state();
    std::function<void(LogLevel, const std::string&)> sink;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        // Calling a copy keeps the sink alive even if another thread replaces it meanwhile.
        sink = s.sink;
    }
    // The sink runs outside the lock so it may log itself.
    if (sink) {
        sink(level, text);
        return;
    }
    std::fprintf(stderr, "[%s] %s\n", levelName(level), text.c_str());
}

void vlog(LogLevel level, const char* format, va_list args) {
    // Filtering first spares dropped lines the cost of formatting.
    if (!passes(level)) return;
    emit(level, formatLine(format, args));
}

} // namespace

void setLogLevel(LogLevel level) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.level = level;
}

LogLevel getLogLevel() {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.level;
}

void setLogSink(std::function<void(LogLevel, const std::string&)> sink) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.sink = std::move(sink);
}

void resetLogWarningOnce() {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.onceKeys.clear();
}

void logAt(LogLevel level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    vlog(level, format, args);
    va_end(args);
}

void logDebug(const char* format, ...) {
    va_list args;
    va_start(args, format);
    vlog(LogLevel::Debug, format, args);
    va_end(args);
}

void logInfo(const char* format, ...) {
    va_list args;
    va_start(args, format);
    vlog(LogLevel::Info, format, args);
    va_end(args);
}

void logWarning(const char* format, ...) {
    va_list args;
    va_start(args, format);
    vlog(LogLevel::Warning, format, args);
    va_end(args);
}

void logError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    vlog(LogLevel::Error, format, args);
    va_end(args);
}

void logAssertFailed(const char* message) {
    // The message goes in as an argument, so a percent sign in it is printed as it stands.
    logError("Assert failed: %s", message);
}

void logWarningOnce(const std::string& key, const char* format, ...) {
    {
        // This scope must end before vlog, which locks the same non-recursive mutex.
        LogState& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        // The key is stored before the level filter runs, so a warning dropped by the level still
        // uses up its key.
        if (!s.onceKeys.insert(key).second) return;
    }
    va_list args;
    va_start(args, format);
    vlog(LogLevel::Warning, format, args);
    va_end(args);
}

} // namespace eng
