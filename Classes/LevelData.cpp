#include "LevelData.h"

#include <cstdio>
#include <set>
#include <utility>

#include <rapidjson/document.h>

#include "Engine.h"
#include "MoveLayer.h"

namespace {

LevelData* gLevelData = nullptr;

using rapidjson::Value;

// A member read as a JSON null when absent: integers read as 0, texts as empty.
int intMember(const Value& object, const char* name) {
    if (!object.IsObject()) return 0;
    auto it = object.FindMember(name);
    if (it == object.MemberEnd() || !it->value.IsInt()) return 0;
    return it->value.GetInt();
}

std::string textMember(const Value& object, const char* name) {
    if (!object.IsObject()) return std::string();
    auto it = object.FindMember(name);
    if (it == object.MemberEnd() || !it->value.IsString()) return std::string();
    return std::string(it->value.GetString(), it->value.GetStringLength());
}

const Value& member(const Value& object, const char* name) {
    static const Value null;
    if (!object.IsObject()) return null;
    auto it = object.FindMember(name);
    return it == object.MemberEnd() ? null : it->value;
}

} // namespace

LevelData* LevelData::getInstance() {
    if (!gLevelData) gLevelData = new LevelData;
    return gLevelData;
}

void LevelData::destroyInstance() {
    delete gLevelData;
    gLevelData = nullptr;
}

bool LevelData::InitLveleData(int level) {
    char path[64] = {0};
    std::snprintf(path, sizeof path, kFilePattern, level);
    bool ok = false;
    const std::string text = eng::FileUtils::getInstance().getStringFromFile(path, &ok);
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str());
    // Not an object (missing, empty, broken): the previous level stays as it was.
    if (!ok || doc.HasParseError() || !doc.IsObject()) return false;

    std::vector<ObjChance> newChances;
    const Value& chanceList = member(doc, "ObjChance");
    if (chanceList.IsArray()) {
        for (const Value& v : chanceList.GetArray()) {
            ObjChance c;
            c.Key = textMember(v, "Key");
            c.P = intMember(v, "P");
            newChances.push_back(std::move(c));
        }
    }
    // Every ready bubble draws from this list: a level without it cannot be played.
    if (newChances.empty()) {
        eng::logError("%s has no ready kinds (\"ObjChance\"): level refused", path);
        return false;
    }
    chances = std::move(newChances);

    bubbles.clear();
    const Value& bubbleList = member(doc, "bubble");
    if (bubbleList.IsArray()) {
        std::set<std::pair<int, int>> taken;
        int index = 0;
        for (const Value& v : bubbleList.GetArray()) {
            LEVELDATA cell;
            cell.key = textMember(v, "key");
            cell.row = intMember(v, "x");
            cell.col = intMember(v, "y");
            cell.type = intMember(v, "T");
            cell.part = intMember(v, "I");
            cell.color = intMember(v, "C");
            cell.cover = textMember(v, "F");
            // The grid has no room outside its cells, and one cell holds one bubble.
            if (!IsValidPos(cell.row, cell.col)) {
                eng::logWarning("%s: bubble entry %d names cell (%d, %d) outside the grid; skipped", path,
                                index, cell.row, cell.col);
            } else if (!taken.insert({cell.row, cell.col}).second) {
                eng::logWarning("%s: bubble entry %d names cell (%d, %d) that is already taken; skipped",
                                path, index, cell.row, cell.col);
            } else {
                bubbles.push_back(std::move(cell));
            }
            ++index;
        }
    }

    subs.clear();
    const Value& subList = member(doc, "sub");
    if (subList.IsArray()) {
        for (const Value& v : subList.GetArray()) {
            UPATA u;
            u.key = textMember(v, "key");
            u.row = intMember(v, "x");
            u.col = intMember(v, "y");
            u.type = intMember(v, "T");
            subs.push_back(std::move(u));
        }
    }

    tiles.clear();
    const Value& tileList = member(doc, "tile");
    if (tileList.IsArray()) {
        int index = 0;
        for (const Value& v : tileList.GetArray()) {
            DOWNDATA d;
            d.key = textMember(v, "key");
            d.row = intMember(v, "x");
            d.col = intMember(v, "y");
            d.type = intMember(v, "T");
            if (!IsValidPos(d.row, d.col)) {
                eng::logWarning("%s: tile entry %d names cell (%d, %d) outside the grid; skipped", path,
                                index, d.row, d.col);
            } else {
                tiles.push_back(std::move(d));
            }
            ++index;
        }
    }

    const Value& star = member(doc, "Star");
    star1 = intMember(star, "star1");
    star2 = intMember(star, "star2");
    star3 = intMember(star, "star3");
    const Value& type = member(doc, "LevelType");
    levelType = intMember(type, "Type");
    levelNumber = intMember(type, "Number");
    levelKey = textMember(type, "Key");
    ballNumber = intMember(doc, "BallNumber");
    return true;
}
