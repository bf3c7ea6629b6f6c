// Helpers shared by the render tests: a scratch folder, captured warnings, fixture paths.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Log.h"
#include "base/Ref.h"

namespace render_test {

namespace fs = std::filesystem;

/// Absolute path of a file in tests/fixtures/engine_render.
inline std::string fixture(const std::string& name) {
    return std::string(SHOOTPOP_TEST_FIXTURES) + "/engine_render/" + name;
}

/// A fresh folder under the system temp folder, deleted with its contents at the end of the scope.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "shootpop-render-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
    /// Copies a fixture (or any absolute file) into the folder as `relative`, making folders on the way.
    void add(const std::string& from, const std::string& relative) const {
        fs::create_directories((path_ / relative).parent_path());
        fs::copy_file(from, path_ / relative, fs::copy_options::overwrite_existing);
    }

private:
    fs::path path_;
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
