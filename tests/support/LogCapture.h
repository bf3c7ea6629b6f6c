// The engine's log lines captured for a test while the object lives, in place of standard error.
// Captures nest: an inner one takes the lines while it lives and hands them back to the outer one when
// it goes, so a fixture may capture for the whole test and a test body for one step.
#pragma once

#include <string>
#include <vector>

#include "base/Log.h"

namespace testsupport {

class LogCapture {
public:
    struct Line {
        eng::LogLevel level;
        std::string text;
    };

    /// Captures every line that passes the level filter as it stands.
    LogCapture() : previous_(current()), oldFilter_(eng::getLogLevel()) { install(this); }
    /// Sets the filter to `filter` while alive (Debug to see every line) and puts the old one back after.
    explicit LogCapture(eng::LogLevel filter) : LogCapture() {
        eng::setLogLevel(filter);
        restoreFilter_ = true;
    }
    ~LogCapture() {
        if (restoreFilter_) eng::setLogLevel(oldFilter_);
        install(previous_);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Every captured line, oldest first.
    const std::vector<Line>& lines() const { return lines_; }
    /// The texts of the lines at exactly `level`.
    std::vector<std::string> at(eng::LogLevel level) const {
        std::vector<std::string> out;
        for (const Line& line : lines_)
            if (line.level == level) out.push_back(line.text);
        return out;
    }
    /// The texts of the lines at `level` or above (atLeast(Warning): warnings and errors).
    std::vector<std::string> atLeast(eng::LogLevel level) const {
        std::vector<std::string> out;
        for (const Line& line : lines_)
            if (line.level >= level) out.push_back(line.text);
        return out;
    }
    /// The texts of the lines at `level` or above, each ended by a newline (for failure messages).
    std::string joinedAtLeast(eng::LogLevel level) const {
        std::string out;
        for (const Line& line : lines_)
            if (line.level >= level) out += line.text + "\n";
        return out;
    }
    /// The texts of every line.
    std::vector<std::string> texts() const { return atLeast(eng::LogLevel::Debug); }
    /// The warnings (exactly Warning level).
    std::vector<std::string> warnings() const { return at(eng::LogLevel::Warning); }
    /// Number of lines of any level that mention `text`.
    int count(const std::string& text) const {
        int n = 0;
        for (const Line& line : lines_) n += line.text.find(text) != std::string::npos;
        return n;
    }
    /// Number of lines at exactly `level` that mention `text`.
    int count(eng::LogLevel level, const std::string& text) const {
        int n = 0;
        for (const Line& line : lines_) n += line.level == level && line.text.find(text) != std::string::npos;
        return n;
    }
    /// True when some warning mentions `text`.
    bool warned(const std::string& text) const { return count(eng::LogLevel::Warning, text) > 0; }
    /// Forgets the lines captured so far.
    void clear() { lines_.clear(); }

private:
    static LogCapture*& current() {
        static LogCapture* capture = nullptr;
        return capture;
    }
    static void install(LogCapture* capture) {
        current() = capture;
        if (capture) {
            eng::setLogSink([capture](eng::LogLevel level, const std::string& text) {
                capture->lines_.push_back({level, text});
            });
        } else {
            eng::setLogSink(nullptr);
        }
    }

    LogCapture* previous_;
    eng::LogLevel oldFilter_;
    bool restoreFilter_ = false;
    std::vector<Line> lines_;
};

} // namespace testsupport
