// The data checker over the shipped resources and over a broken set of files.
#include "DataCheckRun.h"
#include "DataTestSupport.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using datatest::CheckRun;
using datatest::joined;
using datatest::runDatacheck;

// Success is exit status 0 and exactly one output line. Standard errors land in the same log, so a
// stray warning also fails the test. The shipped data is the input, so an edit to it can break
// this test without a change to the code.
TEST(DataCheck, ShippedResourcesAreCleanAndEveryNamedFileExists) {
    const CheckRun run = runDatacheck(std::string("--resources ") + SHOOTPOP_SOURCE_RESOURCES + " --files");
    EXPECT_EQ(run.status, 0) << joined(run.lines);
    // This must stop the test on failure, because the next check reads the first line.
    ASSERT_EQ(run.lines.size(), 1u) << joined(run.lines);
    EXPECT_NE(run.lines[0].find("all good"), std::string::npos);
}

// The fixture folder holds one mistake or more for each message below. Lines are compared whole
// but in any order, and further output lines do not fail the test, so a new message of the checker
// needs its own entry here.
TEST(DataCheck, BrokenFilesGiveOneLinePerProblem) {
    const std::string dir = std::string(SHOOTPOP_TEST_FIXTURES) + "/data/broken";
    const CheckRun run = runDatacheck("--resources " + dir + " --files");
    EXPECT_EQ(run.status, 1);
    const std::vector<std::string> expected = {
        "UI/ui_cfg.json: levelCount: not an integer; ignored",
        "UI/ui_cfg.json: \"scoreparam\" is empty; score labels need a style",
        "UI/ui_cfg.json: \"shop\" has 1 packs; 5 products are sold",
        "UI/ui_cfg.json: selectedskill.three names booster kind 4, but \"skillitems\" has 1",
        "UI/ui_cfg.json: skillitems[0].param[0]: \"goldstr\" \"30\" differs from \"goldnumber\" 25",
        "UI/ui_cfg.json: goalmaps[0]: key \"moon\" is neither a bubble kind nor a lower-zone object",
        "UI/ui_cfg.json: ComboFontParam[0]: no ComboFont with th 1",
        "UI/ui_cfg.json: \"levelCount\" gives a level map without levels",
        "sound/sound.json: 1 sound records; at least 2 needed",
        "sound/sound.json: no open record named \"btn\"",
        "CSV/Bubble.csv: row 2: column 11 \"x\" is not an integer",
        "CSV/Bubble.csv: row 3: 5 columns, 14 needed",
        "CSV/Bubble.csv: row 4: armature \"baoshi\" needs one %d placeholder",
        // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one message split over two lines
        "CSV/Bubble.csv: row 4: \"Bubble/baoshi_%d.ExportJson\" must hold exactly two %d placeholders "
        "(variant count 6)",
        "CSV/BubbleUp.csv: cannot be read",
        "CSV/Point.csv: row 3: column 1 \"abc\" is not a number",
        "CSV/Bubble.csv: row 2: file \"Dots/hong.png\" does not exist",
        "UI/ui_cfg.json: scrollviewbg.bgpath: file \"UI/page1.jpg\" does not exist",
    };
    // Expectations rather than assertions, so one run shows each message that is absent.
    for (const std::string& line : expected)
        EXPECT_TRUE(run.has(line)) << line << "\n--- got:\n" << joined(run.lines);
    // Files that do exist are not reported.
    EXPECT_FALSE(joined(run.lines).find("sound/bgm.ogg") != std::string::npos) << joined(run.lines);
}

// A name the game would refuse to open is not "missing": the checker says it was refused, and why.
TEST(DataCheck, FilesTheGameRefusesAreReportedAsUnsafeNotAsMissing) {
    namespace fs = std::filesystem;
    // The test works on a copy, because it replaces one sound file and rewrites the sound list.
    datatest::TempDir dir;
    const fs::path res = fs::path(dir.path()) / "res";
    // Without the recursive option the subfolders would not be copied with their files.
    fs::copy(SHOOTPOP_SOURCE_RESOURCES, res, fs::copy_options::recursive);
    // The music is a link to the shipped file, outside this folder; the button sound climbs out by "..".
    fs::remove(res / "sound/bgm.ogg");
    // The shipped file has to be removed first, since a link cannot be created over an existing
    // name. The link's target exists, so a check that merely follows it would find a file.
    fs::create_symlink(fs::path(SHOOTPOP_SOURCE_RESOURCES) / "sound/bgm.ogg", res / "sound/bgm.ogg");
    std::string sound;
    {
        // The inner block closes the input before the same file is opened for writing below.
        std::ifstream in(res / "sound/sound.json");
        sound.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The quotes belong to the search text, so only a complete JSON string is replaced.
    const std::string button = "\"sound/btn.wav\"";
    ASSERT_NE(sound.find(button), std::string::npos);
    // From res/sound the two steps up reach the temporary folder, and res/sound/btn.wav leads back
    // to the copied file. The name therefore points at a real file and is refused for its ".."
    // alone.
    sound.replace(sound.find(button), button.size(), "\"sound/../../res/sound/btn.wav\"");
    // The unnamed stream is closed at the end of this statement, so the new text is on disk before
    // the checker starts.
    std::ofstream(res / "sound/sound.json", std::ios::trunc) << sound;

    const CheckRun run = runDatacheck("--resources " + res.string() + " --files");
    EXPECT_EQ(run.status, 1);
    const std::string why = "refused as unsafe (absolute, \"..\" or a link out of the resource folder)";
    // The indexes follow the order of the shipped sound list, music first and button second;
    // reordering that list means changing these lines.
    EXPECT_TRUE(run.has("sound/sound.json: soundUrl[0].path: file \"sound/bgm.ogg\" " + why))
        << joined(run.lines);
    EXPECT_TRUE(run.has("sound/sound.json: soundUrl[1].path: file \"sound/../../res/sound/btn.wav\" " + why))
        << joined(run.lines);
    EXPECT_EQ(joined(run.lines).find("does not exist"), std::string::npos) << joined(run.lines);
}

// The same broken folder without the flag still gives status 1, because the faults in the contents
// are reported either way.
TEST(DataCheck, FileChecksOnlyWithTheFilesFlag) {
    const std::string dir = std::string(SHOOTPOP_TEST_FIXTURES) + "/data/broken";
    const CheckRun run = runDatacheck("--resources " + dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(joined(run.lines).find("does not exist"), std::string::npos) << joined(run.lines);
}

} // namespace
