// A scripted session on shipped level 1, played by the program itself: thirty aimed shots clear groups
// and drop bubbles into the jars, the last one leaves both slots empty, the end-of-shots wait ends in
// game over, and the same seed plays the same game.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <rapidjson/document.h>

#include "../support/TempDir.h"

namespace {

std::string runSession(const std::filesystem::path& dir, std::string& output) {
    std::filesystem::create_directories(dir);
    const std::string dump = (dir / "end.json").string();
    const std::string resources =
        std::filesystem::path(SHOOTPOP_TEST_FIXTURES).parent_path().parent_path() / "Resources";
    const std::string cmd = std::string(SHOOTPOP_PROGRAM) + " --headless --verbose --seed 5 --level 1" +
                            " --resources " + resources + " --data-dir " + (dir / "data").string() +
                            " --script " + SHOOTPOP_TEST_FIXTURES + "/loop/session.txt --dump " + dump +
                            " 2>&1";
    output.clear();
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buffer[4096];
        while (size_t n = fread(buffer, 1, sizeof buffer, p)) output.append(buffer, n);
        pclose(p);
    }
    std::ifstream in(dump);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

size_t countOf(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(Session, ThirtyShotsOnLevelOneEndInTheEndOfShotsWaitTheSameWayEveryTime) {
    const testsupport::TempDir scratch("loop-session");
    ASSERT_FALSE(scratch.path().empty());
    const std::filesystem::path& root = scratch.path();
    std::string firstLog, secondLog;
    const std::string first = runSession(root / "a", firstLog);
    const std::string second = runSession(root / "b", secondLog);
    ASSERT_FALSE(first.empty()) << firstLog;
    EXPECT_EQ(first, second) << "the same seed plays the same game";
    EXPECT_EQ(countOf(firstLog, "GameOverUpdate11 ..."), 1u);
    EXPECT_EQ(countOf(firstLog, "mousePt.y"), 30u) << "every release was aimed within limits";

    rapidjson::Document dump;
    dump.Parse(first.c_str());
    ASSERT_TRUE(dump.IsObject());
    const auto& board = dump["board"];
    EXPECT_EQ(board["ball_number"].GetInt(), 0);
    EXPECT_STREQ(board["ready_kind"].GetString(), "");
    EXPECT_STREQ(board["next_kind"].GetString(), "");
    EXPECT_EQ(board["falling"].Size(), 0u);
    EXPECT_EQ(board["flying"].Size(), 0u);
    // Pops score 5 times the combo; only jars (200 and more per bubble) bring the score this high.
    EXPECT_GT(board["score"].GetInt(), 1000);
}

} // namespace
