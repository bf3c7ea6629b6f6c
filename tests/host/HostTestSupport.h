// Small helpers of the host tests: a temporary folder, captured log lines, JSON-lines files.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "base/Log.h"

namespace hosttest {

/// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "shootpop-host-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    /// Full path of a file in the folder.
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    /// Writes a file in the folder and returns its path.
    std::string write(const std::string& name, const std::string& text) const {
        std::ofstream(file(name), std::ios::binary) << text;
        return file(name);
    }

private:
    std::string path_;
};

/// Collects every log line (debug included) while alive.
class LogCapture {
public:
    LogCapture() : oldLevel_(eng::getLogLevel()) {
        eng::setLogLevel(eng::LogLevel::Debug);
        eng::setLogSink([this](eng::LogLevel level, const std::string& line) {
            lines_.push_back({level, line});
        });
    }
    ~LogCapture() {
        eng::setLogSink(nullptr);
        eng::setLogLevel(oldLevel_);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    /// Lines at exactly `level`.
    std::vector<std::string> at(eng::LogLevel level) const {
        std::vector<std::string> out;
        for (const auto& [l, text] : lines_)
            if (l == level) out.push_back(text);
        return out;
    }

private:
    eng::LogLevel oldLevel_;
    std::vector<std::pair<eng::LogLevel, std::string>> lines_;
};

/// The lines of a text file (none when it is missing).
inline std::vector<std::string> readLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

/// Parses one JSON line, failing the test when it is not a JSON object.
inline rapidjson::Document parseObject(const std::string& line) {
    rapidjson::Document doc;
    doc.Parse(line.c_str());
    EXPECT_FALSE(doc.HasParseError()) << line;
    EXPECT_TRUE(!doc.HasParseError() && doc.IsObject()) << line;
    return doc;
}

} // namespace hosttest
