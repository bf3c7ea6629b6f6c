// The program's end: however a run stops after the store is open, the store is saved and closed, and
// the director, the game and the host are gone, so the same process can open the data folder again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "../support/TempDir.h"
#include "Engine.h"
#include "Host.h"
#include "Runner.h"

namespace {

struct ShutdownCase {
    const char* what;
    std::vector<std::string> args;
    const char* videoDriver; // SDL_VIDEODRIVER for the run (null: as the test runs)
    int status;
};

void PrintTo(const ShutdownCase& c, std::ostream* os) {
    *os << c.what;
}

class ProgramShutdown : public ::testing::TestWithParam<ShutdownCase> {};

TEST_P(ProgramShutdown, ClosesTheStoreAndEndsTheGameOnEveryPath) {
    const ShutdownCase& c = GetParam();
    testsupport::TempDir dir("shutdown");
    ASSERT_FALSE(dir.path().empty());
    const std::string data = (dir.path() / "data").string();
    std::vector<std::string> args = {"shootpop",   "--headless", "--resources", SHOOTPOP_SOURCE_RESOURCES,
                                     "--data-dir", data};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());

    const char* old = std::getenv("SDL_VIDEODRIVER");
    const std::optional<std::string> oldDriver = old ? std::optional<std::string>(old) : std::nullopt;
    if (c.videoDriver) setenv("SDL_VIDEODRIVER", c.videoDriver, 1);
    const int status = app::runProgram(int(argv.size()), argv.data());
    if (oldDriver)
        setenv("SDL_VIDEODRIVER", oldDriver->c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
    eng::clearQuitRequest();

    EXPECT_EQ(status, c.status) << c.what;
    EXPECT_EQ(eng::KeyValueStore::getInstance(), nullptr) << c.what;
    EXPECT_EQ(eng::Director::existingInstance(), nullptr) << c.what;
    EXPECT_EQ(host::getHost(), nullptr) << c.what;
    // The folder's lock went with the store: this process may take it again.
    std::string error;
    EXPECT_TRUE(eng::KeyValueStore::open(data, &error)) << c.what << ": " << error;
    eng::KeyValueStore::close();
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ProgramShutdown,
    ::testing::Values(ShutdownCase{"video cannot start", {"--frames", "1"}, "no-such-video-driver", 1},
                      ShutdownCase{"a level that cannot be played", {"--level", "999"}, nullptr, 2},
                      ShutdownCase{"a short run of the menu", {"--frames", "3"}, nullptr, 0}));

} // namespace
