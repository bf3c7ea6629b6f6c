// The log: level filter, line format on stderr, the sink, once-only warnings.
#include "base/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using eng::LogLevel;

// Drives the process-wide log functions and checks what comes out, either as raw stderr text or
// through a sink that stores each line with its level in the fixture. The level, the sink and the
// keys already warned about are global, so the fixture clears the keys before a test and puts the
// sink and level back after it.
struct Captured {
    LogLevel level;
    std::string text;
};

class LogTest : public ::testing::Test {
protected:
    void SetUp() override { eng::resetLogWarningOnce(); }
    void TearDown() override {
        // The sink's lambda holds this fixture's address, so it has to go before the fixture does,
        // or a later log line would write into a dead vector.
        eng::setLogSink(nullptr);
        eng::setLogLevel(LogLevel::Info);
    }
    void capture() {
        eng::setLogSink([this](LogLevel level, const std::string& text) { lines.push_back({level, text}); });
    }
    std::vector<Captured> lines;
};

TEST_F(LogTest, StderrLinesCarryTheLevelAndDebugShowsOnlyWhenVerbose) {
    testing::internal::CaptureStderr();
    eng::logDebug("hidden %d", 1);
    eng::logInfo("score %d", 120);
    eng::logWarning("missing %s", "UI/x.png");
    // The message brings its own newline, yet the expected output has just one here.
    eng::logError("broken\n");
    eng::setLogLevel(LogLevel::Debug);
    eng::logDebug("GameOverUpdate ....");
    std::string out = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "[info] score 120\n"
                   "[warning] missing UI/x.png\n"
                   "[error] broken\n"
                   "[debug] GameOverUpdate ....\n");
}

TEST_F(LogTest, SinkReceivesOnlyLinesAtOrAboveTheLevel) {
    capture();
    eng::setLogLevel(LogLevel::Warning);
    eng::logAt(LogLevel::Info, "dropped");
    eng::logAt(LogLevel::Warning, "kept %s", "w");
    eng::logAt(LogLevel::Error, "kept %s", "e");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].level, LogLevel::Warning);
    EXPECT_EQ(lines[0].text, "kept w");
    EXPECT_EQ(lines[1].level, LogLevel::Error);

    // Back to stderr once the sink is removed.
    eng::setLogSink(nullptr);
    testing::internal::CaptureStderr();
    eng::logError("after");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[error] after\n");
    // Still 2, so "after" did not reach the removed sink.
    EXPECT_EQ(lines.size(), 2u);
}

TEST_F(LogTest, LongLinesAreNotCut) {
    capture();
    std::string big(5000, 'x');
    eng::logInfo("<%s>", big.c_str());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "<" + big + ">");
}

TEST_F(LogTest, WarningOnceWarnsOncePerKey) {
    capture();
    for (int i = 0; i < 3; ++i) {
        // The key decides, not the text: i makes each round's text differ, yet only round 0 gets
        // through, hence the (0) below.
        eng::logWarningOnce("a.png", "missing %s (%d)", "a.png", i);
        eng::logWarningOnce("b.png", "missing %s (%d)", "b.png", i);
    }
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "missing a.png (0)");
    EXPECT_EQ(lines[0].level, LogLevel::Warning);
    EXPECT_EQ(lines[1].text, "missing b.png (0)");
}

} // namespace
