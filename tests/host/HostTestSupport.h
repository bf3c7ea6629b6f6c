// Small helpers of the host tests: a temporary folder, JSON-lines files.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "../support/LogCapture.h"
#include "../support/TempDir.h"

namespace hosttest {

/// A fresh scratch folder of this area, removed at the end of the scope.
class TempDir : public testsupport::TempDir {
public:
    TempDir() : testsupport::TempDir("host") {}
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
