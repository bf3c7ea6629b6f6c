// Helpers shared by the render tests: a scratch folder, captured warnings, fixture paths.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../support/TempDir.h"
#include "base/Log.h"
#include "base/Ref.h"

namespace render_test {

namespace fs = std::filesystem;

/// Absolute path of a file in tests/fixtures/engine_render.
inline std::string fixture(const std::string& name) {
    return std::string(SHOOTPOP_TEST_FIXTURES) + "/engine_render/" + name;
}

/// A fresh scratch folder of this area, removed at the end of the scope.
class TempDir : public testsupport::TempDir {
public:
    TempDir() : testsupport::TempDir("render") {}
};

/// Collects the warnings logged while it lives.
class WarningCapture {
public:
    WarningCapture() {
        eng::setLogSink([this](eng::LogLevel level, const std::string& line) {
            if (level == eng::LogLevel::Warning) lines.push_back(line);
        });
    }
    ~WarningCapture() { eng::setLogSink(nullptr); }
    /// Number of captured warnings that mention `text`.
    int count(const std::string& text) const {
        int n = 0;
        for (const auto& line : lines) n += line.find(text) != std::string::npos;
        return n;
    }
    std::vector<std::string> lines;
};

/// Drains the release pool after each test, as the director does at the end of a frame.
class PoolTest : public ::testing::Test {
protected:
    void TearDown() override { eng::AutoreleasePool::getInstance().clear(); }
};

} // namespace render_test
