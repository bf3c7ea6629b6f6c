// Helpers shared by the render tests: a scratch folder, fixture paths.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../support/LogCapture.h"
#include "../support/TempDir.h"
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

/// Drains the release pool after each test, as the director does at the end of a frame.
class PoolTest : public ::testing::Test {
protected:
    void TearDown() override { eng::AutoreleasePool::getInstance().clear(); }
};

} // namespace render_test
