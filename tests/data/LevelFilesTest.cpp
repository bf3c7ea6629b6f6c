// The data checker's level-file checks: each kind of broken level is reported on its own line, and the
// shipped levels pass and use every kind of the game.
#include "DataCheckRun.h"
#include "DataTestSupport.h"
#include "LevelData.h"
#include "MoveLayer.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <map>
#include <optional>
#include <regex>
#include <set>

namespace {

namespace fs = std::filesystem;
using datatest::CheckRun;
using datatest::joined;
using datatest::runDatacheck;

// A file that cannot be opened gives an empty string and no error, so a mistyped fixture name
// turns up later as an unexpected checker line. Binary mode keeps the bytes as they are.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// One broken fixture and every line the checker must print for it (without the file name).
struct BadLevel {
    // File name inside the levels_bad fixture folder.
    const char* fixture;
    // Being a set, it ignores the order and repeats of lines. It is compared as a whole, so an
    // extra line fails the test just as a missing one does.
    std::set<std::string> lines;
};

// The position in this list decides the level number: the first case becomes Level_1, the second
// Level_2, and so on without a gap. The clean case expects no line at all.
const std::vector<BadLevel>& badLevels() {
    static const std::vector<BadLevel> cases = {
        {"clean.json", {}},
        {"not_json.json", {"document: not a JSON object"}},
        {"top_array.json", {"document: not a JSON object"}},
        {"missing_members.json",
         {"bubble: missing", "tile: missing", "sub: missing",
          "ObjChance: missing; ready bubbles need at least one kind", "Star: missing",
          "BallNumber: missing; a level needs at least 1 shot", "LevelType: missing"}},
        {"wrong_types.json",
         {"bubble: not an array", "ObjChance: empty; ready bubbles need at least one kind",
          "Star.star2: not an integer", "Star.star3: not an integer", "LevelType.Number: not an integer",
          "LevelType.Key: not a string", "BallNumber: 0 shots; at least 1 needed"}},
        {"bad_cells.json",
         {"bubble[1]: cell (1, 10) is off the grid", "bubble[3]: cell (2, 5) already holds a bubble",
          "bubble[4]: cell (200, 0) is off the grid", "bubble[5]: cell (0, -1) is off the grid",
          "tile[1]: cell (3, 10) is off the grid"}},
        {"unknown_keys.json",
         {"bubble[0].key: \"pink\" is not a kind of CSV/Bubble.csv",
          "bubble[1].F: \"fog\" is neither \"N\" nor a cover of CSV/BubbleUp.csv",
          "tile[0].key: \"moon\" is not an object of CSV/BubbleDown.csv",
          "ObjChance[1].Key: \"teal\" is not a kind of CSV/Bubble.csv"}},
        {"entry_fields.json",
         {"bubble[0].F: missing", "bubble[1].key: not a string", "bubble[1].C: not an integer",
          "bubble[2]: not an object", "tile[0].T: missing", "sub[0].x: not an integer",
          "ObjChance[0].P: missing"}},
        {"stars_not_rising.json", {"Star: thresholds 100, 100, 300 do not rise"}},
        {"goal_zone_no_tiles.json",
         {"LevelType: goal type 0 collects lower-zone objects, but \"tile\" is empty"}},
        {"goal_zone_too_many.json", {"LevelType.Number: 3 pieces, but only 1 tiles"}},
        {"goal_kind_short.json", {"LevelType.Number: 3 \"cat\" bubbles to pop, but the board holds 2"}},
        {"goal_kind_unknown.json", {"LevelType.Key: \"kitten\" is not a kind of CSV/Bubble.csv"}},
        {"goal_gem_none.json", {"LevelType: goal type 2 breaks gems, but the board holds none"}},
        // The two covered cells of the gem are not gems of their own.
        {"goal_gem_short.json", {"LevelType.Number: 2 gems to break, but the board holds 1"}},
        {"goal_type_unknown.json", {"LevelType.Type: 3 is not a goal type (0, 1 or 2)"}},
        {"goal_number_zero.json", {"LevelType.Number: 0; a goal needs at least 1 piece"}},
    };
    return cases;
}

// The "levelCount" of the shipped configuration, read from the file itself.
int shippedLevelCount() {
    // Taken from the text with a pattern, apart from the readers under test, so the expected
    // number does not depend on the code being checked.
    const std::string text = readFile(fs::path(SHOOTPOP_SOURCE_RESOURCES) / "UI" / "ui_cfg.json");
    std::smatch m;
    // Without a match the -1 ends up in the expected line, which the checker then does not print,
    // so the test fails instead of passing unnoticed.
    if (!std::regex_search(text, m, std::regex(R"re("levelCount"\s*:\s*(\d+))re"))) return -1;
    return std::stoi(m[1].str());
}

// The shipped tables and configuration with the given level files as Level_1, Level_2, ...
class LevelFolder {
public:
    // The real tables are copied so that names such as "red" or "cloud" are known to the checker.
    // The shipped Level folder is left out: the levels in this folder are just the ones a test
    // adds.
    LevelFolder() {
        for (const char* folder : {"CSV", "UI", "sound"})
            fs::copy(fs::path(SHOOTPOP_SOURCE_RESOURCES) / folder, fs::path(dir_.path()) / folder,
                     fs::copy_options::recursive);
    }
    // Number the levels from 1 without gaps, since counting ends at the first missing file. Using
    // a number again replaces the earlier content.
    void level(int number, const std::string& content) {
        datatest::writeFile(dir_.str(), "Level/Level_" + std::to_string(number) + ".json", content);
    }
    std::string path() const { return dir_.str(); }

private:
    // Deletes the folder with this object, so a LevelFolder has to outlive every run that uses its
    // path().
    datatest::TempDir dir_;
};

// All broken levels go into one folder and one run of the checker. Its output is then sorted by
// file, which also shows that a bad level does not keep the later ones from being checked.
TEST(LevelFiles, EachBrokenLevelIsReportedLineByLine) {
    LevelFolder folder;
    const std::vector<BadLevel>& cases = badLevels();
    const fs::path fixtures = fs::path(SHOOTPOP_TEST_FIXTURES) / "levels_bad";
    for (size_t i = 0; i < cases.size(); ++i)
        folder.level(static_cast<int>(i + 1), readFile(fixtures / cases[i].fixture));
    // Counting stops at the first missing number: a file after the gap is neither checked nor counted.
    const int afterGap = static_cast<int>(cases.size()) + 2;
    // With the 17 cases above, files 1 to 17 exist, 18 is missing and this one is 19. It is not
    // even JSON, so a checker that went past the gap would have to report it.
    folder.level(afterGap, "not even JSON");

    const CheckRun run = runDatacheck("--resources " + folder.path());
    EXPECT_EQ(run.status, 1);
    std::map<std::string, std::set<std::string>> byFile;
    for (const std::string& line : run.lines) {
        // Lines about other files, such as the levelCount line looked for below, do not belong to
        // a level and are left out of the map.
        if (line.rfind("Level/", 0) != 0) continue;
        // The first ": " ends the file name. The message can hold another one, as in
        // "Level/Level_2.json: document: not a JSON object", so searching from the end would cut
        // in the wrong place.
        const size_t colon = line.find(": ");
        byFile[line.substr(0, colon)].insert(line.substr(colon + 2));
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        const std::string file = "Level/Level_" + std::to_string(i + 1) + ".json";
        // Indexing the map gives an empty set for a file without any line, which is just what the
        // clean fixture expects.
        EXPECT_EQ(byFile[file], cases[i].lines) << cases[i].fixture << "\n--- got:\n" << joined(run.lines);
    }
    EXPECT_EQ(byFile.count("Level/Level_" + std::to_string(afterGap) + ".json"), 0u) << joined(run.lines);
    // The second number is the count of files before the gap, 17 here, although 18 level files lie
    // in the folder.
    const std::string countLine = "UI/ui_cfg.json: levelCount: " + std::to_string(shippedLevelCount()) +
                                  ", but " + std::to_string(cases.size()) +
                                  " level files from Level/Level_1.json on";
    EXPECT_NE(std::find(run.lines.begin(), run.lines.end(), countLine), run.lines.end()) << joined(run.lines);
}

// A small level that loads cleanly, with one top-level member replaced by `json` (none when empty).
std::string levelWith(const std::string& member, const std::string& json, int shots = 10) {
    // The base level has three bubbles, one tile and two chances. BadType's default sizes repeat
    // these numbers, so a change here needs the same change there.
    std::map<std::string, std::string> members = {
        {"bubble", R"([{"key": "red", "x": 0, "y": 0, "T": 0, "I": 0, "C": 0, "F": "N"},
                       {"key": "cat", "x": 0, "y": 1, "T": 0, "I": 0, "C": 0, "F": "N"},
                       {"key": "red", "x": 0, "y": 2, "T": 0, "I": 0, "C": 0, "F": "N"}])"},
        {"tile", R"([{"key": "star", "x": 0, "y": 1, "T": 0}])"},
        {"sub", R"([{"key": "cloud", "x": 0, "y": 1, "T": 0}])"},
        {"ObjChance", R"([{"Key": "red", "P": 50}, {"Key": "blue", "P": 50}])"},
        {"Star", R"({"star1": 100, "star2": 200, "star3": 300})"},
        {"LevelType", R"({"Type": 0, "Number": 1, "Key": "star"})"},
        {"BallNumber", std::to_string(shots)},
    };
    // An empty member name adds an entry with no value, which the loop below skips. That is how
    // levelWith("", "", 7) gives the unchanged level with 7 shots.
    members[member] = json;
    std::string text = "{";
    for (const auto& [name, value] : members) {
        if (value.empty()) continue;
        // The text starts as a single "{", so a length above 1 means that a member is already
        // written and a comma is due. This stays right when the first member is left out.
        if (text.size() > 1) text += ",\n";
        text += "\"" + name + "\": " + value;
    }
    return text + "}";
}

// One member of the wrong type (or value) and what both readers make of it: the line they report and
// whether the file is refused or only the entry skipped (then the lists that remain).
struct BadType {
    // Top-level member of the base level that is replaced; the other members stay good, so only
    // this one can cause the report.
    const char* member;
    const char* json;
    // The message without the file name in front. The loader's refusal, its warning for a skipped
    // entry and the checker's output are all compared with it.
    const char* line;
    // True when the whole file is turned down, false when only the bad entry is dropped and the
    // level still loads.
    bool refused;
    // List sizes after loading, looked at only for files that are not refused. The defaults are
    // those of the base level, so a case names a size only where its own list changes it.
    size_t bubbles = 3, tiles = 1, chances = 2;
};

const std::vector<BadType>& badTypes() {
    // The first case replaces the bubbles with two, one of which has a text as "x", so one bubble
    // remains while tiles and chances keep 1 and 2. Numbers are taken strictly: 1.0 and 12.0 are
    // not integers, and neither is 4294967296, which is 2 to the 32nd and would wrap to 0 in 32
    // bits. Chances are dropped one by one, but a list with none left refuses the file.
    static const std::vector<BadType> cases = {
        // Entries: skipped, the rest of the level loads.
        {"bubble", R"([{"key": "red", "x": 0, "y": 0, "T": 0, "I": 0, "C": 0, "F": "N"},
                       {"key": "blue", "x": "zero", "y": 1, "T": 0, "I": 0, "C": 0, "F": "N"}])",
         "bubble[1].x: not an integer", false, 1},
        {"bubble", R"([{"key": "red", "x": 0, "y": 0, "T": 0, "I": 0, "C": 0, "F": "N"},
                       {"key": "blue", "x": "1", "y": 1, "T": 0, "I": 0, "C": 0, "F": "N"}])",
         "bubble[1].x: not an integer", false, 1},
        {"bubble", R"([{"key": 7, "x": 1, "y": 1, "T": 0, "I": 0, "C": 0, "F": "N"},
                       {"key": "red", "x": 0, "y": 0, "T": 0, "I": 0, "C": 0, "F": "N"}])",
         "bubble[0].key: not a string", false, 1},
        {"bubble", R"([{"key": "red", "x": 0, "y": 1, "T": 0, "I": 0, "C": 0, "F": "N"}, "red", 3, [0, 0]])",
         "bubble[1]: not an object", false, 1},
        {"bubble", R"([{"key": "red", "x": 0, "y": 1, "T": 0, "I": 0, "C": 2.5, "F": "N"}])",
         "bubble[0].C: not an integer", false, 0},
        {"bubble", R"([{"key": "red", "x": 0, "y": 1, "T": 0, "I": 0, "C": 0, "F": null}])",
         "bubble[0].F: not a string", false, 0},
        {"bubble", R"([{"key": "red", "x": 0, "y": 1, "T": 0, "I": 0, "C": 0}])", "bubble[0].F: missing",
         false, 0},
        {"tile", R"([{"key": "star", "x": 0, "y": 1.0, "T": 0}])", "tile[0].y: not an integer", false, 3, 0},
        {"tile", R"([{"key": ["star"], "x": 0, "y": 1, "T": 0}])", "tile[0].key: not a string", false, 3, 0},
        {"ObjChance", R"([{"Key": "red", "P": 50}, {"Key": 2, "P": 50}])", "ObjChance[1].Key: not a string",
         false, 3, 1, 1},
        {"ObjChance", R"([{"Key": "red", "P": "half"}, {"Key": "blue", "P": 50}])",
         "ObjChance[0].P: not an integer", false, 3, 1, 1},
        // The file: refused, the previous level stays.
        {"BallNumber", R"("thirty")", "BallNumber: not an integer", true},
        {"BallNumber", "-4", "BallNumber: -4 shots; at least 1 needed", true},
        {"BallNumber", "12.0", "BallNumber: not an integer", true},
        {"BallNumber", "4294967296", "BallNumber: not an integer", true},
        {"Star", "[100, 200, 300]", "Star: not an object", true},
        {"Star", R"({"star1": 100, "star2": "200", "star3": 300})", "Star.star2: not an integer", true},
        {"LevelType", R"({"Type": "0", "Number": 1, "Key": "star"})", "LevelType.Type: not an integer", true},
        {"LevelType", R"({"Type": 0, "Number": 1, "Key": false})", "LevelType.Key: not a string", true},
        {"LevelType", "0", "LevelType: not an object", true},
        {"bubble", R"({"key": "red", "x": 0, "y": 0})", "bubble: not an array", true},
        {"tile", R"("star")", "tile: not an array", true},
        {"sub", "{}", "sub: not an array", true},
        {"ObjChance", R"({"Key": "red", "P": 50})", "ObjChance: not an array", true},
        {"ObjChance", R"([{"Key": 1, "P": 50}, "blue"])",
         "ObjChance: no entry can be used; ready bubbles need at least one kind", true},
    };
    return cases;
}

// The game's loader and the data checker read a level by one set of rules: what one skips or refuses,
// the other reports in the same words.
TEST(LevelFiles, AMemberOfTheWrongTypeIsSkippedOrRefusedAlikeByTheGameAndTheChecker) {
    // Both readers work on this one folder: first the game's loader in this process, level by
    // level, then the checker in a single run over all of them.
    LevelFolder folder;
    const std::vector<BadType>& cases = badTypes();
    // Level 1 is the good level loaded before each bad one; the bad ones follow.
    folder.level(1, levelWith("", "", 7));
    for (size_t i = 0; i < cases.size(); ++i)
        folder.level(static_cast<int>(i + 2), levelWith(cases[i].member, cases[i].json));
    // The loader looks up "Level/Level_n.json" below this root, so it has to be set before the
    // first load.
    ASSERT_TRUE(eng::FileUtils::getInstance().setResourceRoot(folder.path()));
    // Held in an optional so that the capture can be ended before the checker runs.
    std::optional<testsupport::LogCapture> log(std::in_place);

    LevelData* data = LevelData::getInstance();
    for (size_t i = 0; i < cases.size(); ++i) {
        const BadType& c = cases[i];
        const int level = static_cast<int>(i + 2);
        const std::string file = "Level/Level_" + std::to_string(level) + ".json";
        const std::string line = file + ": " + c.line;
        // Loaded again before each bad level, so whatever an earlier case left behind cannot pass
        // for the result of this one.
        ASSERT_TRUE(data->InitLveleData(1));
        // Drops what loading level 1 logged; the warnings read below then belong to the bad level
        // alone.
        log->clear();
        EXPECT_EQ(data->InitLveleData(level), !c.refused) << line;
        if (c.refused) {
            EXPECT_EQ(data->getLoadError(), line);
            // The static check gives the same text as the failed load. For a level that merely
            // skips entries it gives an empty string, as the other branch expects.
            EXPECT_EQ(LevelData::checkLevel(level), line);
            // A refused file must leave nothing half replaced. The level's own count would be 10
            // or a bad value, so 7 can only be the earlier level.
            EXPECT_EQ(data->ballNumber, 7) << line; // still level 1
            EXPECT_EQ(data->bubbles.size(), 3u) << line;
        } else {
            EXPECT_EQ(data->getLoadError(), "");
            EXPECT_EQ(LevelData::checkLevel(level), "") << line;
            // The new level did replace level 1, despite the entry it had to skip.
            EXPECT_EQ(data->ballNumber, 10) << line;
            const std::vector<std::string> warnings = log->warnings();
            // The loader adds "; entry skipped" to the message; the checker prints the same
            // message without it.
            EXPECT_NE(std::find(warnings.begin(), warnings.end(), line + "; entry skipped"), warnings.end())
                << line << "\n--- got:\n"
                << joined(warnings);
            EXPECT_EQ(data->bubbles.size(), c.bubbles) << line;
            EXPECT_EQ(data->tiles.size(), c.tiles) << line;
            EXPECT_EQ(data->chances.size(), c.chances) << line;
            // No bad entry turns into a bubble in cell (0, 0) or row 0 by reading as zero.
            for (const LEVELDATA& b : data->bubbles) EXPECT_FALSE(b.key == "blue" && b.col == 1) << line;
        }
    }
    log.reset();
    // The loaded level is global state and its folder is about to be deleted, so the object is
    // dropped here.
    LevelData::destroyInstance();

    const CheckRun run = runDatacheck("--resources " + folder.path());
    for (size_t i = 0; i < cases.size(); ++i) {
        // Case i was written as level i + 2, so the full line is built with the same offset as in
        // the loader's half.
        const std::string line = "Level/Level_" + std::to_string(i + 2) + ".json: " + cases[i].line;
        EXPECT_TRUE(run.has(line)) << line << "\n--- got:\n" << joined(run.lines);
    }
    // The good level must get no line from the checker. The dot after the 1 keeps Level_10 and
    // higher numbers from matching this prefix.
    for (const std::string& line : run.lines)
        EXPECT_EQ(line.rfind("Level/Level_1.json", 0), std::string::npos) << line;
}

// Only lines about level files or the level count fail this test; what the checker says about
// other files is not judged here.
TEST(LevelFiles, ShippedLevelsPassTheChecker) {
    const CheckRun run = runDatacheck(std::string("--resources ") + SHOOTPOP_SOURCE_RESOURCES);
    for (const std::string& line : run.lines) {
        EXPECT_EQ(line.find("Level/"), std::string::npos) << line;
        EXPECT_EQ(line.find("levelCount"), std::string::npos) << line;
    }
}

// What the level set promises the player: every kind of the bubble table, covers, stars, all three
// goals, boards tall enough to scroll, and gems drawn over all their neighbour cells.
TEST(LevelFiles, ShippedLevelsUseEveryKindAndGoal) {
    // Reads the shipped files directly, without the loader or the checker, so a rule that both of
    // them share cannot hide a gap in the level set.
    const fs::path root(SHOOTPOP_SOURCE_RESOURCES);
    std::set<std::string> tableKinds;
    {
        std::ifstream csv(root / "CSV/Bubble.csv");
        std::string line;
        // The first row holds the column names, so it is read and dropped; otherwise its first
        // column title would be taken for a bubble kind.
        std::getline(csv, line);
        while (std::getline(csv, line))
            if (!line.empty()) tableKinds.insert(line.substr(0, line.find(',')));
    }
    std::set<std::string> kinds, covers, tiles;
    std::set<int> goals;
    int tallest = 0;
    // Starts at 1 and ends at the first missing number, the same way the checker counts.
    for (int level = 1; fs::exists(root / ("Level/Level_" + std::to_string(level) + ".json")); ++level) {
        const std::string name = "Level_" + std::to_string(level);
        rapidjson::Document doc;
        doc.Parse(readFile(root / ("Level/" + name + ".json")).c_str());
        // A fatal check, because the member reads that follow need an object.
        ASSERT_TRUE(doc.IsObject()) << name;
        // Maps (row, column) to the bubble there. The pointers lead into doc, so both are made
        // anew for each level and must not be kept beyond it.
        std::map<std::pair<int, int>, const rapidjson::Value*> cells;
        for (const rapidjson::Value& b : doc["bubble"].GetArray()) {
            kinds.insert(b["key"].GetString());
            // "N" marks a bubble without a cover, so it is not collected as one.
            if (std::string(b["F"].GetString()) != "N") covers.insert(b["F"].GetString());
            cells[{b["x"].GetInt(), b["y"].GetInt()}] = &b;
            // Rows count from 0, hence the 1 added: a bubble in row 39 makes a board 40 rows tall.
            tallest = std::max(tallest, b["x"].GetInt() + 1);
        }
        for (const rapidjson::Value& t : doc["tile"].GetArray()) tiles.insert(t["key"].GetString());
        goals.insert(doc["LevelType"]["Type"].GetInt());
        for (const auto& [cell, b] : cells) {
            // A gem is stored as one cell with "I" of 0 and covered cells around it with another
            // "I". Only the first sort is followed, so each gem is checked once from its middle.
            if (std::string((*b)["key"].GetString()) != "gem" || (*b)["I"].GetInt() != 0) continue;
            std::vector<RowCol> around;
            // The neighbours come from the game's own GetAround, so the test uses the same idea of
            // adjacent cells as the game does.
            GetAround(cell.first, cell.second, around);
            for (const RowCol& n : around) {
                auto part = cells.find({n.row, n.col});
                // Every neighbour must be filled, so a gem whose surroundings are incomplete fails
                // here. The check is fatal because the next lines follow the iterator.
                ASSERT_NE(part, cells.end()) << name << ": gem at " << cell.first << "," << cell.second;
                EXPECT_EQ(std::string((*part->second)["key"].GetString()), "gem") << name;
                EXPECT_NE((*part->second)["I"].GetInt(), 0) << name;
                // The covered cells must carry the same "C" as the middle of their gem.
                EXPECT_EQ((*part->second)["C"].GetInt(), (*b)["C"].GetInt()) << name;
            }
        }
    }
    // Equality works both ways: a table kind that no level uses fails, and so does a level kind
    // that the table lacks.
    EXPECT_EQ(kinds, tableKinds);
    EXPECT_EQ(covers, std::set<std::string>{"cloud"});
    EXPECT_EQ(tiles, std::set<std::string>{"star"});
    EXPECT_EQ(goals, (std::set<int>{0, 1, 2}));
    // One board of this height is enough; the other levels may be shorter.
    EXPECT_GE(tallest, 40);
}

} // namespace
