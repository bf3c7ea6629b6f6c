// The program's option parser and the script reader.
#include <gtest/gtest.h>

#include "Options.h"
#include "Script.h"

namespace {

// One row of the table below. The arguments leave out the program name, which the test puts in
// front.
struct OptionCase {
    std::vector<const char*> args;
    bool ok;
    // Not looked at in rows that are accepted, which leave it empty.
    const char* errorPart; // part of the message when refused
};

class OptionParsing : public ::testing::TestWithParam<OptionCase> {};

TEST_P(OptionParsing, AcceptsGoodValuesAndExplainsBadOnes) {
    const OptionCase& c = GetParam();
    // No null pointer ends this array, so the parser has to stop at the count it is given.
    std::vector<const char*> argv{"shootpop"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    app::Options o;
    std::string error;
    EXPECT_EQ(app::parseOptions(int(argv.size()), argv.data(), o, error), c.ok) << error;
    if (!c.ok) {
        // Looks for a part anywhere in the message, so the wording around it may change without
        // breaking the row.
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    }
}

// Limits are tested in pairs, the last good value beside the first bad one: 999 and 1000 boosters,
// 5184000 and 5184001 frames. The --script row has a well-formed value and is refused for what is
// absent: its message must name --headless.
INSTANTIATE_TEST_SUITE_P(
    Table, OptionParsing,
    ::testing::Values(
        OptionCase{{"--headless", "--frames", "30", "--screenshot", "x.png"}, true, ""},
        OptionCase{{"--window", "540x960"}, true, ""}, OptionCase{{"--seed", "-12"}, true, ""},
        OptionCase{{"--frames", "ten"}, false, "--frames"}, OptionCase{{"--frames", "-1"}, false, "--frames"},
        // At most a day of frames: 24 * 60 * 60 * 60.
        OptionCase{{"--frames", "5184000"}, true, ""},
        OptionCase{{"--frames", "5184001"}, false, "5184000 (a day of frames at 60 a second)"},
        OptionCase{{"--frames", "9223372036854775807"}, false, "a day of frames"},
        OptionCase{{"--frames"}, false, "needs a value"},
        OptionCase{{"--window", "540"}, false, "WIDTHxHEIGHT"},
        OptionCase{{"--window", "10x10"}, false, "WIDTHxHEIGHT"},
        OptionCase{{"--seed", "3.5"}, false, "--seed"},
        OptionCase{{"--script", "s.txt"}, false, "--headless"},
        OptionCase{{"--data-dir", ""}, false, "non-empty"}, OptionCase{{"--boosters", "0"}, true, ""},
        OptionCase{{"--boosters", "999"}, true, ""},
        OptionCase{{"--boosters", "1000"}, false, "--boosters wants a number of boosters from 0 to 999"},
        OptionCase{{"--boosters", "-1"}, false, "--boosters wants"},
        OptionCase{{"--fast"}, false, "unknown option '--fast'"}));

// The parameterised tests are registered under Table/OptionParsing, so this plain test can use the
// same suite name. The values differ from one another, so a value stored in the wrong field shows
// up.
TEST(OptionParsing, ReadsEveryValue) {
    const char* argv[] = {"shootpop",  "--headless",   "--frames",    "5",      "--seed",     "42",
                          "--window",  "600x1000",     "--resources", "R",      "--data-dir", "D",
                          "--host",    "H.json",       "--script",    "S",      "--dump",     "d.json",
                          "--verbose", "--fullscreen", "--version",   "--mute", "--boosters", "7"};
    app::Options o;
    std::string error;
    ASSERT_TRUE(app::parseOptions(int(std::size(argv)), argv, o, error)) << error;
    EXPECT_TRUE(o.headless && o.verbose && o.seedGiven && o.fullscreen && o.version && o.mute);
    EXPECT_EQ(o.frames, 5);
    EXPECT_EQ(o.seed, 42);
    EXPECT_EQ(o.windowWidth, 600);
    EXPECT_EQ(o.windowHeight, 1000);
    EXPECT_EQ(o.resources, "R");
    EXPECT_EQ(o.dataDir, "D");
    EXPECT_EQ(o.hostFile, "H.json");
    EXPECT_EQ(o.script, "S");
    EXPECT_EQ(o.dump, "d.json");
    EXPECT_EQ(o.boosters, 7);
    // -1 lies outside the accepted 0 to 999, which keeps "not given" apart from an explicit
    // --boosters 0.
    EXPECT_EQ(app::Options().boosters, -1) << "without --boosters the store keeps its own";
}

// The text has 13 lines; the opening comment and the blank line give no command, which leaves 11.
TEST(ScriptReader, ReadsEveryCommandAndSkipsCommentsAndBlankLines) {
    const char* text = "# opening\n"
                       "wait 10\n"
                       "\n"
                       "wait_idle\n"
                       "wait_idle 300   # at most five seconds\n"
                       "down 360 200\nmove 300.5 900\nup 300 900\n"
                       "tap 10 20\nshoot 360 1100\nback\n"
                       "screenshot out.png\ndump state.json\n";
    std::vector<app::ScriptCommand> cmds;
    std::string error;
    ASSERT_TRUE(app::parseScript(text, cmds, error)) << error;
    // Stops the test here on a wrong count, because the checks below index up to cmds[10].
    ASSERT_EQ(cmds.size(), 11u);
    EXPECT_EQ(cmds[0].kind, app::CommandKind::Wait);
    EXPECT_EQ(cmds[0].count, 10);
    EXPECT_EQ(cmds[0].line, 2);
    // A bare wait_idle reads as 0. A written "wait_idle 0" is refused in the next test, so 0 can
    // only mean that no number was given.
    EXPECT_EQ(cmds[1].count, 0);
    // The comment after the number is cut off and not taken for further arguments.
    EXPECT_EQ(cmds[2].count, 300);
    EXPECT_EQ(cmds[4].kind, app::CommandKind::Move);
    EXPECT_FLOAT_EQ(cmds[4].x, 300.5f);
    EXPECT_FLOAT_EQ(cmds[4].y, 900.f);
    EXPECT_EQ(cmds[7].kind, app::CommandKind::Shoot);
    EXPECT_EQ(cmds[8].kind, app::CommandKind::Back);
    EXPECT_EQ(cmds[9].path, "out.png");
    EXPECT_EQ(cmds[10].kind, app::CommandKind::Dump);
    EXPECT_EQ(cmds[10].line, 13);
}

TEST(ScriptReader, NamesTheLineOfTheFirstBadCommand) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"wait 1\njump 3\n", "2: unknown command 'jump'"},
        {"wait\n", "1: wait wants one whole number"},
        {"wait -3\n", "1: wait wants"},
        {"# c\n\ntap 1\n", "3: tap wants two numbers"},
        {"down 1 nan\n", "1: down wants two numbers"},
        {"back now\n", "1: back takes no arguments"},
        {"wait_idle 0\n", "1: wait_idle wants"},
        // Counts stop at a day of frames (24 * 60 * 60 * 60), not at 2^63 - 1.
        {"wait 5184000\nwait 5184001\n",
         "2: wait wants one whole number of frames from 0 to 5184000 (a day of frames at 60 a second)"},
        {"wait 9223372036854775807\n", "1: wait wants one whole number of frames from 0 to 5184000"},
        {"wait_idle 5184001\n", "1: wait_idle wants at most one whole number of frames from 1 to 5184000"},
        {"screenshot\n", "1: screenshot wants one file name"},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so no message or command carries over from the one before. What a
        // failed parse leaves in cmds is not checked.
        std::vector<app::ScriptCommand> cmds;
        std::string error;
        EXPECT_FALSE(app::parseScript(c.text, cmds, error)) << c.text;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The line number must therefore fit exactly, "12: wait" would not pass for "2:
        // wait", while the end of a long message may be left out of the table.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << "got: " << error;
    }
}

} // namespace
