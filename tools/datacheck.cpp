// datacheck: checks the game's data files before they ship.
//
//   datacheck [--resources DIR] [--files] [--play | --play-seeds K] [-j J]
//
// Checks that the JSON files parse with every key of the right type, that the sound file names every
// effect the game plays, that every CSV row has the columns the game reads, that every level file
// from "Level/Level_1.json" on describes a board the game can fill and a goal it can reach, and
// that there are "levelCount" of them, and (with --files) that
// every picture, animation export file, sound and level file they name exists. With --play every level
// is also played by the autoplayer with the seeds 1 to K (3 with --play) and must be won often enough
// (see docs/levels.md). Prints one line per problem and exits 1, or exits 0 when everything is in order.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <rapidjson/document.h>

#include "AutoPlay.h"
#include "BubbleData.h"
#include "DownData.h"
#include "GlobalData.h"
#include "HCSVFile.h"
#include "LevelData.h"
#include "LevelFile.h"
#include "LevelMapData.h"
#include "SoundControl.h"
#include "UiConfig.h"
#include "UpData.h"
#include "base/Log.h"
#include "platform/FileUtils.h"

namespace {

struct Checker {
    std::vector<std::string> problems;
    bool checkFiles = false;
    // Files named by the data, with where they were named (checked only with --files).
    std::vector<std::pair<std::string, std::string>> referenced;

    void problem(const std::string& text) { problems.push_back(text); }
    void refer(const std::string& path, const std::string& where) {
        if (!path.empty()) referenced.emplace_back(path, where);
    }
};

// Goal types of a level file's "LevelType" "Type".
constexpr int kGoalTypeZone = 0; // collect the lower-zone objects
constexpr int kGoalTypeKind = 1; // pop bubbles of one kind
constexpr int kGoalTypeGem = 2;  // break gems

// True when `text` is an optional sign followed by digits only.
bool isInteger(const std::string& text) {
    size_t i = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    if (i >= text.size()) return false;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    return true;
}

bool isReal(const std::string& text) {
    if (text.empty()) return false;
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    return end && *end == '\0';
}

// Number of "%d" placeholders, and whether any other conversion appears.
int countIntPlaceholders(const std::string& pattern, bool* other) {
    int count = 0;
    *other = false;
    for (size_t i = 0; i + 1 < pattern.size(); ++i) {
        if (pattern[i] != '%') continue;
        if (pattern[i + 1] == 'd')
            ++count;
        else if (pattern[i + 1] != '%')
            *other = true;
        ++i;
    }
    return count;
}

// The animation export files a table row registers at start-up (the same rule as the preload).
void referAnimationFiles(Checker& c, const std::string& file, int variantCount, const std::string& where) {
    if (variantCount < 1) {
        c.refer(file, where);
        return;
    }
    bool other = false;
    if (countIntPlaceholders(file, &other) != 2 || other) {
        c.problem(where + ": \"" + file + "\" must hold exactly two %d placeholders (variant count " +
                  std::to_string(variantCount) + ")");
        return;
    }
    for (int n = 1; n <= variantCount; ++n) {
        char path[64] = {0};
        const int length = std::snprintf(path, sizeof(path), file.c_str(), n, n);
        if (length >= static_cast<int>(sizeof(path))) {
            c.problem(where + ": \"" + file + "\" formatted is longer than 63 characters");
            return;
        }
        c.refer(path, where);
    }
}

// Opens a table and checks its rows: a header plus data rows, each with at least `columns` fields,
// integers where the game converts to numbers, and unique non-empty keys in column 0.
bool openTable(Checker& c, HCSVFile& reader, const char* file, int columns,
               const std::vector<int>& intColumns) {
    if (!reader.openFile(file)) {
        c.problem(std::string(file) + ": cannot be read");
        return false;
    }
    if (reader.getRowCount() < 2) c.problem(std::string(file) + ": no data rows below the header");
    std::set<std::string> keys;
    for (size_t row = 1; row < reader.getRowCount(); ++row) {
        const std::string where = std::string(file) + ": row " + std::to_string(row + 1);
        const size_t fields = reader.getRows()[row].size();
        if (fields < static_cast<size_t>(columns))
            c.problem(where + ": " + std::to_string(fields) + " columns, " + std::to_string(columns) +
                      " needed");
        for (int column : intColumns) {
            std::string field = reader.getData(row, static_cast<size_t>(column));
            if (!field.empty() && field.back() == '\r') field.pop_back();
            if (!isInteger(field))
                c.problem(where + ": column " + std::to_string(column) + " \"" + field +
                          "\" is not an integer");
        }
        const std::string key = reader.getData(row, 0);
        if (key.empty()) c.problem(where + ": empty key");
        if (!keys.insert(key).second) c.problem(where + ": key \"" + key + "\" repeats an earlier row");
    }
    return true;
}

void checkBubbleTable(Checker& c) {
    HCSVFile reader;
    if (!openTable(c, reader, BubbleData::kFileName, BubbleData::kColumnCount, {1, 10, 11})) return;
    BubbleData* table = BubbleData::SharedBubbleDate();
    table->initData();
    size_t row = 1;
    for (const BUBBLE_DATA& data : table->GetBubbleDate()) {
        const std::string where = std::string(BubbleData::kFileName) + ": row " + std::to_string(++row);
        if (data.armature.empty()) c.problem(where + ": empty armature");
        if (data.bodyMode != "0" && data.bodyMode != "1")
            c.problem(where + ": bodyMode \"" + data.bodyMode + "\" is neither 0 nor 1");
        if (data.kind < 0 || data.kind > 6)
            c.problem(where + ": kind " + std::to_string(data.kind) + " unknown");
        bool other = false;
        const int placeholders = countIntPlaceholders(data.armature, &other);
        if (other || placeholders != (data.bodyMode == "1" ? 1 : 0))
            c.problem(where + ": armature \"" + data.armature + "\" needs " +
                      (data.bodyMode == "1" ? "one %d placeholder" : "no placeholder"));
        referAnimationFiles(c, data.armatureFile, data.variantCount, where);
        // Ordinary kinds can be ready bubbles, whose aim line uses the kind's dot picture.
        if (data.kind == kBubbleKindOrdinary) c.refer("Dots/" + data.armature + ".png", where);
    }
}

template <class Table> void checkZoneTable(Checker& c, Table* table, const char* file, int columns) {
    HCSVFile reader;
    if (!openTable(c, reader, file, columns, {7, 8})) return;
    table->initData();
    size_t row = 1;
    for (const auto& data : table->GetDate()) {
        const std::string where = std::string(file) + ": row " + std::to_string(++row);
        if (data.armature.empty()) c.problem(where + ": empty armature");
        referAnimationFiles(c, data.armatureFile, data.variantCount, where);
    }
}

struct DownTable {
    DownData* t = DownData::SharedDownDate();
    void initData() { t->initData(); }
    const std::vector<Down_Ddata>& GetDate() const { return t->GetDownDate(); }
};
struct UpTable {
    UpData* t = UpData::SharedUpDate();
    void initData() { t->initData(); }
    const std::vector<Up_Ddata>& GetDate() const { return t->GetUpDate(); }
};

void checkPointTable(Checker& c, int levelCount) {
    HCSVFile reader;
    if (!openTable(c, reader, LevelMapData::kFileName, LevelMapData::kColumnCount, {0, 3, 4})) return;
    for (size_t row = 1; row < reader.getRowCount(); ++row) {
        for (size_t column : {1u, 2u}) {
            std::string field = reader.getData(row, column);
            if (!field.empty() && field.back() == '\r') field.pop_back();
            if (!isReal(field))
                c.problem(std::string(LevelMapData::kFileName) + ": row " + std::to_string(row + 1) +
                          ": column " + std::to_string(column) + " \"" + field + "\" is not a number");
        }
    }
    const int designed = static_cast<int>(reader.getRowCount()) - 1;
    if (levelCount > designed)
        c.problem(std::string(LevelMapData::kFileName) + ": " + std::to_string(designed) +
                  " levels, fewer than \"levelCount\" " + std::to_string(levelCount));
}

void checkUiConfig(Checker& c, const std::set<std::string>& bubbleKeys,
                   const std::set<std::string>& downKeys) {
    UiConfig* cfg = UiConfig::getInstance();
    cfg->InitUiConfig(UiConfig::kFileName, &c.problems);
    const std::string file = UiConfig::kFileName;
    auto need = [&](bool ok, const std::string& text) {
        if (!ok) c.problem(file + ": " + text);
    };
    need(!cfg->scoreparam.empty(), "\"scoreparam\" is empty; score labels need a style");
    need(!cfg->bigscoreparam.empty(), "\"bigscoreparam\" is empty; bonus labels need a style");
    need(cfg->levelCount > 0, "\"levelCount\" gives a level map without levels");
    need(cfg->shop.size() >= 5,
         "\"shop\" has " + std::to_string(cfg->shop.size()) + " packs; 5 products are sold");
    need(!cfg->scrollviewbg.empty(), "\"scrollviewbg\" is empty; the level map has no page");
    need(!cfg->goalmaps.empty(), "\"goalmaps\" is empty");

    const int kinds = static_cast<int>(cfg->skillitems.size());
    auto needKind = [&](int kind, const std::string& where) {
        need(kind >= 0 && kind < kinds, where + " names booster kind " + std::to_string(kind) +
                                            ", but \"skillitems\" has " + std::to_string(kinds));
    };
    const SKILLSLOTS* slots[] = {&cfg->selectedskill, &cfg->mainskill};
    const char* slotNames[] = {"selectedskill", "mainskill"};
    for (int s = 0; s < 2; ++s) {
        needKind(slots[s]->first, std::string(slotNames[s]) + ".first");
        needKind(slots[s]->second, std::string(slotNames[s]) + ".second");
        needKind(slots[s]->three, std::string(slotNames[s]) + ".three");
    }
    for (size_t i = 0; i < cfg->initskill.size(); ++i)
        needKind(cfg->initskill[i].skillth, "initskill[" + std::to_string(i) + "]");
    for (size_t k = 0; k < cfg->skillitems.size(); ++k) {
        for (int p = 0; p < 3; ++p) {
            const SKILLIT& pack = cfg->skillitems[k].param[p];
            const std::string where =
                "skillitems[" + std::to_string(k) + "].param[" + std::to_string(p) + "]";
            // The dialog enables a pack by its price text and charges its price number.
            need(HCSVFile::parseInt(pack.goldstr) == pack.goldnumber,
                 where + ": \"goldstr\" \"" + pack.goldstr + "\" differs from \"goldnumber\" " +
                     std::to_string(pack.goldnumber));
            need(pack.beishunumber > 0, where + ": \"beishunumber\" gives no boosters");
            c.refer(pack.picpath, file + ": " + where + ".picpath");
        }
    }
    for (size_t i = 0; i < cfg->goalmaps.size(); ++i) {
        const GOALMAP& g = cfg->goalmaps[i];
        const std::string where = "goalmaps[" + std::to_string(i) + "]";
        need(bubbleKeys.count(g.key) || downKeys.count(g.key),
             where + ": key \"" + g.key + "\" is neither a bubble kind nor a lower-zone object");
        c.refer(g.picpath, file + ": " + where + ".picpath");
        c.refer(g.armpath, file + ": " + where + ".armpath");
    }
    std::set<int> fonts;
    for (const COMBOFONT& f : cfg->ComboFont) {
        fonts.insert(f.th);
        c.refer(f.picpath, file + ": ComboFont.picpath");
    }
    for (size_t i = 0; i < cfg->ComboFontParam.size(); ++i)
        need(fonts.count(cfg->ComboFontParam[i].th) > 0, "ComboFontParam[" + std::to_string(i) +
                                                             "]: no ComboFont with th " +
                                                             std::to_string(cfg->ComboFontParam[i].th));
    for (const COMBOARM& a : cfg->ComboArm) c.refer(a.armpath, file + ": ComboArm.armpath");
    for (const SCOREPARAM& s : cfg->scoreparam) c.refer(s.atlaspng, file + ": scoreparam.atlaspng");
    for (const BIGSCOREPARAM& s : cfg->bigscoreparam) c.refer(s.atlaspng, file + ": bigscoreparam.atlaspng");
    for (const SCROLLVIEWBG& b : cfg->scrollviewbg) c.refer(b.bgpath, file + ": scrollviewbg.bgpath");
    for (const SCROLLMENUPIC& p : cfg->scrollmenupic) c.refer(p.picpath, file + ": scrollmenupic.picpath");
    for (const ENCOURAGE& e : cfg->encourage) c.refer(e.fonttype, file + ": encourage.fonttype");
    c.refer(cfg->lavebubbleparam.atlaspng, file + ": lavebubbleparam.atlaspng");
    c.refer(cfg->mainlvparam.fonttype, file + ": mainlvparam.fonttype");
    for (int level = 1; level <= cfg->levelCount; ++level) {
        char path[64] = {0};
        std::snprintf(path, sizeof(path), GlobalData::kLevelFileFormat, level);
        c.refer(path, file + ": levelCount");
    }
}

void checkSoundFile(Checker& c) {
    const std::string file = SoundControl::kFileName;
    bool ok = false;
    const std::string text = eng::FileUtils::getInstance().getStringFromFile(file, &ok);
    if (!ok) {
        c.problem(file + ": cannot be read");
        return;
    }
    rapidjson::Document doc;
    doc.Parse(text.c_str());
    if (doc.HasParseError() || !doc.IsObject()) {
        c.problem(file + ": not a JSON object");
        return;
    }
    const rapidjson::Value& root = doc;
    auto list = root.FindMember("soundUrl");
    if (list == root.MemberEnd() || !list->value.IsArray()) {
        c.problem(file + ": \"soundUrl\" is not an array");
        return;
    }
    // Unknown names play the second record, so there must be one.
    if (list->value.Size() < 2)
        c.problem(file + ": " + std::to_string(list->value.Size()) + " sound records; at least 2 needed");
    std::set<std::string> open;
    rapidjson::SizeType i = 0;
    for (const rapidjson::Value& item : list->value.GetArray()) {
        const std::string where = file + ": soundUrl[" + std::to_string(i++) + "]";
        if (!item.IsObject()) {
            c.problem(where + ": not an object");
            continue;
        }
        auto has = [&](const char* key, bool (rapidjson::Value::*test)() const, const char* what) {
            auto m = item.FindMember(key);
            const bool good = m != item.MemberEnd() && (m->value.*test)();
            if (!good) c.problem(where + "." + key + ": missing or not " + what);
            return good;
        };
        const bool hasOpen = has("open", &rapidjson::Value::IsBool, "true or false");
        const bool hasName = has("name", &rapidjson::Value::IsString, "a string");
        const bool hasPath = has("path", &rapidjson::Value::IsString, "a string");
        has("timepiece", &rapidjson::Value::IsNumber, "a number");
        if (hasOpen && hasName && item["open"].GetBool()) open.insert(item["name"].GetString());
        if (hasPath) {
            const std::string path = item["path"].GetString();
            if (path.empty()) c.problem(where + ".path: empty");
            c.refer(path, where + ".path");
        }
    }
    std::vector<std::string> names = SoundControl::effectNames();
    names.push_back(SoundControl::kMusicName);
    for (const std::string& name : names) {
        if (!open.count(name)) c.problem(file + ": no open record named \"" + name + "\"");
    }
}

// The kinds a level file may name, from the tables the game loads.
struct LevelKeys {
    std::map<std::string, int> bubbleKinds; // bubble key -> behaviour kind
    std::set<std::string> downKeys;         // lower-zone objects ("tile")
    std::set<std::string> upKeys;           // covers ("F")
};

// Checks one level file; `text` is its content. Problems are lines `file: where: what`. The file is
// read by the game's own rules (LevelFile), so every entry the game skips and every file it refuses is
// reported; then come the checks of what the game would load: known kinds, rising thresholds and a
// goal the board can complete.
void checkLevelFile(Checker& c, const std::string& file, const std::string& text, const LevelKeys& keys) {
    const LevelFile level = LevelFile::read(text);
    for (const LevelIssue& issue : level.issues) c.problem(issue.line(file));
    auto say = [&](const std::string& where, const std::string& what) {
        c.problem(file + ": " + where + ": " + what);
    };
    auto entry = [](const char* list, int index) {
        return std::string(list) + "[" + std::to_string(index) + "]";
    };

    // Bubbles: known kinds and covers from the upper-zone table.
    std::map<std::string, int> onBoard; // key -> cells that hold it (main cells only)
    int gems = 0;
    for (const LevelEntry<LEVELDATA>& b : level.bubbles) {
        const LEVELDATA& cell = b.record;
        const std::string where = entry("bubble", b.index);
        if (!keys.bubbleKinds.count(cell.key))
            say(where + ".key", "\"" + cell.key + "\" is not a kind of " + BubbleData::kFileName);
        if (cell.cover != "N" && !keys.upKeys.count(cell.cover))
            say(where + ".F", "\"" + cell.cover + "\" is neither \"N\" nor a cover of " + UpData::kFileName);
        if (cell.part == 0) {
            ++onBoard[cell.key];
            auto kind = keys.bubbleKinds.find(cell.key);
            if (kind != keys.bubbleKinds.end() && kind->second == kBubbleKindGem) ++gems;
        }
    }

    // Lower-zone objects known to the lower-zone table.
    std::set<std::string> tileKeys;
    for (const LevelEntry<DOWNDATA>& t : level.tiles) {
        if (!keys.downKeys.count(t.record.key))
            say(entry("tile", t.index) + ".key",
                "\"" + t.record.key + "\" is not an object of " + DownData::kFileName);
        tileKeys.insert(t.record.key);
    }
    const int tiles = static_cast<int>(level.tiles.size());

    // Every ready bubble draws its kind from this list, so it must hold known kinds.
    for (const LevelEntry<ObjChance>& o : level.chances) {
        if (!keys.bubbleKinds.count(o.record.Key))
            say(entry("ObjChance", o.index) + ".Key",
                "\"" + o.record.Key + "\" is not a kind of " + BubbleData::kFileName);
    }

    if (level.starsGiven && !(level.star1 < level.star2 && level.star2 < level.star3))
        say("Star", "thresholds " + std::to_string(level.star1) + ", " + std::to_string(level.star2) + ", " +
                        std::to_string(level.star3) + " do not rise");

    // The goal must be one the board can complete.
    if (!level.goalGiven) return;
    const int type = level.levelType;
    const int number = level.levelNumber;
    const std::string& key = level.levelKey;
    const std::string n = std::to_string(number);
    if (number < 1) {
        say("LevelType.Number", n + "; a goal needs at least 1 piece");
    } else if (type == kGoalTypeZone) {
        if (tiles == 0)
            say("LevelType", "goal type 0 collects lower-zone objects, but \"tile\" is empty");
        else if (number > tiles)
            say("LevelType.Number", n + " pieces, but only " + std::to_string(tiles) + " tiles");
        if (tiles > 0 && !tileKeys.count(key))
            say("LevelType.Key", "\"" + key + "\" is not an object in \"tile\"");
    } else if (type == kGoalTypeKind) {
        const int present = onBoard.count(key) ? onBoard[key] : 0;
        if (!keys.bubbleKinds.count(key))
            say("LevelType.Key", "\"" + key + "\" is not a kind of " + BubbleData::kFileName);
        else if (present < number)
            say("LevelType.Number",
                n + " \"" + key + "\" bubbles to pop, but the board holds " + std::to_string(present));
    } else if (type == kGoalTypeGem) {
        if (gems == 0)
            say("LevelType", "goal type 2 breaks gems, but the board holds none");
        else if (gems < number)
            say("LevelType.Number", n + " gems to break, but the board holds " + std::to_string(gems));
    } else {
        say("LevelType.Type", std::to_string(type) + " is not a goal type (0, 1 or 2)");
    }
}

// Checks "Level/Level_1.json" and on up to the first missing file; their number must be "levelCount".
void checkLevelFiles(Checker& c, const LevelKeys& keys, int levelCount) {
    const eng::FileUtils& files = eng::FileUtils::getInstance();
    int found = 0;
    for (int level = 1;; ++level) {
        char path[64] = {0};
        std::snprintf(path, sizeof(path), GlobalData::kLevelFileFormat, level);
        bool ok = false;
        const std::string text = files.getStringFromFile(path, &ok);
        if (!ok) break;
        found = level;
        checkLevelFile(c, path, text, keys);
    }
    if (found != levelCount)
        c.problem(std::string(UiConfig::kFileName) + ": levelCount: " + std::to_string(levelCount) +
                  ", but " + std::to_string(found) + " level files from Level/Level_1.json on");
}

int usage() {
    std::fprintf(stderr, "usage: datacheck [--resources DIR] [--files] [--play | --play-seeds K] [-j J]\n");
    return 2;
}

// Seeds of the fast mode: enough to catch a level the autoplayer cannot win, few enough for a second
// a level.
constexpr int kFastSeeds = 3;

// The win-rate band: every level the loader takes is played `seeds` times; a level outside the band is
// a problem. Runs before anything is loaded, so the plays start as the program does.
void checkWinRates(Checker& c, const std::string& programPath, int seeds, int jobs) {
    autoplay::PlanOptions plan;
    plan.resources = eng::FileUtils::getInstance().getResourceRoot();
    plan.programPath = programPath;
    plan.seeds = seeds;
    plan.jobs = jobs;
    int last = 0;
    while (LevelData::checkLevel(last + 1).empty()) ++last;
    if (last == 0) return;
    plan.firstLevel = 1;
    plan.lastLevel = last;
    std::string error;
    for (const autoplay::LevelFigures& f : autoplay::proveLevels(plan, error)) {
        char path[64] = {0};
        std::snprintf(path, sizeof(path), GlobalData::kLevelFileFormat, f.level);
        for (const std::string& p : autoplay::bandProblems(f)) c.problem(std::string(path) + ": " + p);
    }
    if (!error.empty()) c.problem("autoplay: " + error);
}

} // namespace

int main(int argc, char** argv) {
    std::string resources;
    Checker c;
    int playSeeds = 0;
    int jobs = int(std::max(1u, std::thread::hardware_concurrency()));
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--resources") == 0 && i + 1 < argc)
            resources = argv[++i];
        else if (std::strcmp(argv[i], "--files") == 0)
            c.checkFiles = true;
        else if (std::strcmp(argv[i], "--play") == 0)
            playSeeds = kFastSeeds;
        else if (std::strcmp(argv[i], "--play-seeds") == 0 && i + 1 < argc && std::atoi(argv[i + 1]) > 0)
            playSeeds = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "-j") == 0 && i + 1 < argc && std::atoi(argv[i + 1]) > 0)
            jobs = std::atoi(argv[++i]);
        else
            return usage();
    }
    // Problems are printed as lines of their own; the loaders' warnings would only repeat them.
    eng::setLogLevel(eng::LogLevel::Error);
    eng::FileUtils& files = eng::FileUtils::getInstance();
    const bool found =
        resources.empty() ? files.findDefaultResourceRoot(argv[0]) : files.setResourceRoot(resources);
    if (!found) {
        std::printf("%s: not a resource folder\n", resources.empty() ? "Resources" : resources.c_str());
        return 1;
    }

    if (playSeeds > 0) checkWinRates(c, argv[0], playSeeds, jobs);
    checkBubbleTable(c);
    DownTable down;
    checkZoneTable(c, &down, DownData::kFileName, DownData::kColumnCount);
    UpTable up;
    checkZoneTable(c, &up, UpData::kFileName, UpData::kColumnCount);
    std::set<std::string> bubbleKeys, downKeys;
    for (const BUBBLE_DATA& b : BubbleData::SharedBubbleDate()->GetBubbleDate()) bubbleKeys.insert(b.key);
    for (const Down_Ddata& d : DownData::SharedDownDate()->GetDownDate()) downKeys.insert(d.key);
    checkUiConfig(c, bubbleKeys, downKeys);
    checkPointTable(c, UiConfig::getInstance()->levelCount);
    checkSoundFile(c);
    LevelKeys levelKeys;
    for (const BUBBLE_DATA& b : BubbleData::SharedBubbleDate()->GetBubbleDate())
        levelKeys.bubbleKinds.emplace(b.key, b.kind);
    levelKeys.downKeys = downKeys;
    for (const Up_Ddata& u : UpData::SharedUpDate()->GetUpDate()) levelKeys.upKeys.insert(u.key);
    checkLevelFiles(c, levelKeys, UiConfig::getInstance()->levelCount);

    if (c.checkFiles) {
        std::set<std::string> seen;
        for (const auto& [path, where] : c.referenced) {
            if (!seen.insert(path).second) continue;
            const eng::ResourceLookup found = files.lookUp(path);
            if (found == eng::ResourceLookup::Unsafe)
                c.problem(where + ": file \"" + path +
                          "\" refused as unsafe (absolute, \"..\" or a link out of the resource folder)");
            else if (found == eng::ResourceLookup::Missing)
                c.problem(where + ": file \"" + path + "\" does not exist");
        }
    }

    BubbleData::destroyInstance();
    DownData::destroyInstance();
    UpData::destroyInstance();
    UiConfig::destroyInstance();

    for (const std::string& p : c.problems) std::printf("%s\n", p.c_str());
    if (!c.problems.empty()) return 1;
    std::printf("datacheck: %s: all good\n", files.getResourceRoot().c_str());
    return 0;
}
