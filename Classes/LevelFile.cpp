#include "LevelFile.h"

#include <initializer_list>
#include <set>
#include <utility>

#include <rapidjson/document.h>

#include "MoveLayer.h"

namespace {

using rapidjson::Value;

// One member of a list entry. Texts and the cell are required: without them the entry says nothing
// the board can place. The other integers read as 0 when missing, as the format has always allowed.
struct Field {
    const char* name;
    int* number;       // set for an integer member
    std::string* text; // set for a text member
    bool required;
};

class Reader {
public:
    explicit Reader(LevelFile& out) : out_(out) {}

    void note(const std::string& where, const std::string& what, LevelIssueEffect effect) {
        out_.issues.push_back({where, what, effect});
    }

    // A top-level member that must be an array: null when missing (noted, or refusing when `needed`
    // names why the level cannot do without it) or of another type (refusing).
    const Value* array(const Value& root, const char* key, const char* needed = nullptr) {
        auto m = root.FindMember(key);
        if (m == root.MemberEnd()) {
            if (needed)
                note(key, std::string("missing; ") + needed, LevelIssueEffect::FileRefused);
            else
                note(key, "missing", LevelIssueEffect::Noted);
            return nullptr;
        }
        if (!m->value.IsArray()) {
            note(key, "not an array", LevelIssueEffect::FileRefused);
            return nullptr;
        }
        return &m->value;
    }

    // A top-level member that must be an object: null when missing (noted) or not an object (refusing).
    const Value* object(const Value& root, const char* key) {
        auto m = root.FindMember(key);
        if (m == root.MemberEnd()) {
            note(key, "missing", LevelIssueEffect::Noted);
            return nullptr;
        }
        if (!m->value.IsObject()) {
            note(key, "not an object", LevelIssueEffect::FileRefused);
            return nullptr;
        }
        return &m->value;
    }

    // One member of "Star" or "LevelType": a wrong type refuses the file (no part of it can be left
    // out), a missing one reads as 0 or "". True when it was there with its type.
    bool setting(const Value& parent, const std::string& parentName, const Field& field) {
        const std::string where = parentName + "." + field.name;
        auto m = parent.FindMember(field.name);
        if (m == parent.MemberEnd()) {
            note(where, "missing", LevelIssueEffect::Noted);
            return false;
        }
        if (!store(m->value, field)) {
            note(where, field.number ? "not an integer" : "not a string", LevelIssueEffect::FileRefused);
            return false;
        }
        return true;
    }

    // One entry of a list: false when it must be skipped (not an object, a member of the wrong type,
    // a required member missing). Every problem of the entry is noted, not only the first.
    bool entry(const Value& item, const std::string& where, std::initializer_list<Field> fields) {
        if (!item.IsObject()) {
            note(where, "not an object", LevelIssueEffect::EntrySkipped);
            return false;
        }
        bool usable = true;
        for (const Field& field : fields) {
            auto m = item.FindMember(field.name);
            if (m == item.MemberEnd()) {
                note(where + "." + field.name, "missing",
                     field.required ? LevelIssueEffect::EntrySkipped : LevelIssueEffect::Noted);
                usable = usable && !field.required;
            } else if (!store(m->value, field)) {
                note(where + "." + field.name, field.number ? "not an integer" : "not a string",
                     LevelIssueEffect::EntrySkipped);
                usable = false;
            }
        }
        return usable;
    }

private:
    // Integers are signed 32-bit JSON numbers without fraction or exponent; texts are strings.
    static bool store(const Value& v, const Field& field) {
        if (field.number) {
            if (!v.IsInt()) return false;
            *field.number = v.GetInt();
            return true;
        }
        if (!v.IsString()) return false;
        field.text->assign(v.GetString(), v.GetStringLength());
        return true;
    }

    LevelFile& out_;
};

// True when `item` holds `key` as an integer (the cell can be judged even if the entry is skipped).
bool hasInt(const Value& item, const char* key) {
    auto m = item.FindMember(key);
    return m != item.MemberEnd() && m->value.IsInt();
}

std::string cellText(int row, int col) {
    return "cell (" + std::to_string(row) + ", " + std::to_string(col) + ")";
}

void readBubbles(Reader& r, const Value& root, LevelFile& out) {
    const Value* list = r.array(root, "bubble");
    if (!list) return;
    std::set<std::pair<int, int>> taken;
    for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
        const std::string where = "bubble[" + std::to_string(i) + "]";
        const Value& item = (*list)[i];
        LEVELDATA cell;
        bool usable = r.entry(item, where,
                              {{"key", nullptr, &cell.key, true},
                               {"x", &cell.row, nullptr, true},
                               {"y", &cell.col, nullptr, true},
                               {"T", &cell.type, nullptr, false},
                               {"I", &cell.part, nullptr, false},
                               {"C", &cell.color, nullptr, false},
                               {"F", nullptr, &cell.cover, true}});
        if (item.IsObject() && hasInt(item, "x") && hasInt(item, "y")) {
            // The grid has no room outside its cells, and one cell holds one bubble: the first placed.
            if (!IsValidPos(cell.row, cell.col)) {
                r.note(where, cellText(cell.row, cell.col) + " is off the grid",
                       LevelIssueEffect::EntrySkipped);
                usable = false;
            } else if (usable && !taken.insert({cell.row, cell.col}).second) {
                r.note(where, cellText(cell.row, cell.col) + " already holds a bubble",
                       LevelIssueEffect::EntrySkipped);
                usable = false;
            }
        }
        if (usable) out.bubbles.push_back({static_cast<int>(i), std::move(cell)});
    }
}

// "tile" and "sub" entries have the same four members; only "tile" entries are placed on the grid.
template <class Record>
void readZoneList(Reader& r, const Value& root, const char* name, bool onGrid,
                  std::vector<LevelEntry<Record>>& out) {
    const Value* list = r.array(root, name);
    if (!list) return;
    for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
        const std::string where = std::string(name) + "[" + std::to_string(i) + "]";
        const Value& item = (*list)[i];
        Record record;
        bool usable = r.entry(item, where,
                              {{"key", nullptr, &record.key, true},
                               {"x", &record.row, nullptr, true},
                               {"y", &record.col, nullptr, true},
                               {"T", &record.type, nullptr, false}});
        if (onGrid && item.IsObject() && hasInt(item, "x") && hasInt(item, "y") &&
            !IsValidPos(record.row, record.col)) {
            r.note(where, cellText(record.row, record.col) + " is off the grid",
                   LevelIssueEffect::EntrySkipped);
            usable = false;
        }
        if (usable) out.push_back({static_cast<int>(i), std::move(record)});
    }
}

// Every ready bubble draws its kind from this list: a level without a usable entry cannot be played.
void readChances(Reader& r, const Value& root, LevelFile& out) {
    const char* const needed = "ready bubbles need at least one kind";
    const Value* list = r.array(root, "ObjChance", needed);
    if (!list) return;
    if (list->Empty()) {
        r.note("ObjChance", std::string("empty; ") + needed, LevelIssueEffect::FileRefused);
        return;
    }
    for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
        ObjChance chance;
        if (r.entry((*list)[i], "ObjChance[" + std::to_string(i) + "]",
                    {{"Key", nullptr, &chance.Key, true}, {"P", &chance.P, nullptr, false}}))
            out.chances.push_back({static_cast<int>(i), std::move(chance)});
    }
    if (out.chances.empty())
        r.note("ObjChance", std::string("no entry can be used; ") + needed, LevelIssueEffect::FileRefused);
}

void readSettings(Reader& r, const Value& root, LevelFile& out) {
    if (const Value* star = r.object(root, "Star")) {
        const bool s1 = r.setting(*star, "Star", {"star1", &out.star1, nullptr, true});
        const bool s2 = r.setting(*star, "Star", {"star2", &out.star2, nullptr, true});
        const bool s3 = r.setting(*star, "Star", {"star3", &out.star3, nullptr, true});
        out.starsGiven = s1 && s2 && s3;
    }

    // Without shots there is nothing to play, and a count below zero would run the shot counter
    // backwards; both are refused like a count of the wrong type.
    auto shots = root.FindMember("BallNumber");
    if (shots == root.MemberEnd()) {
        r.note("BallNumber", "missing; a level needs at least 1 shot", LevelIssueEffect::FileRefused);
    } else if (!shots->value.IsInt()) {
        r.note("BallNumber", "not an integer", LevelIssueEffect::FileRefused);
    } else {
        out.ballNumber = shots->value.GetInt();
        if (out.ballNumber < 1)
            r.note("BallNumber", std::to_string(out.ballNumber) + " shots; at least 1 needed",
                   LevelIssueEffect::FileRefused);
    }

    if (const Value* goal = r.object(root, "LevelType")) {
        const bool type = r.setting(*goal, "LevelType", {"Type", &out.levelType, nullptr, true});
        const bool number = r.setting(*goal, "LevelType", {"Number", &out.levelNumber, nullptr, true});
        const bool key = r.setting(*goal, "LevelType", {"Key", nullptr, &out.levelKey, true});
        out.goalGiven = type && number && key;
    }
}

} // namespace

LevelFile LevelFile::read(const std::string& text) {
    LevelFile out;
    Reader r(out);
    rapidjson::Document doc;
    // Iterative: a file nested a million brackets deep must not run the stack out.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str());
    if (doc.HasParseError() || !doc.IsObject()) {
        r.note("document", "not a JSON object", LevelIssueEffect::FileRefused);
        return out;
    }
    readBubbles(r, doc, out);
    readZoneList(r, doc, "tile", true, out.tiles);
    readZoneList(r, doc, "sub", false, out.subs);
    readChances(r, doc, out);
    readSettings(r, doc, out);
    return out;
}

bool LevelFile::isRefused() const {
    for (const LevelIssue& issue : issues)
        if (issue.effect == LevelIssueEffect::FileRefused) return true;
    return false;
}

std::string LevelFile::refusal(const std::string& file) const {
    for (const LevelIssue& issue : issues)
        if (issue.effect == LevelIssueEffect::FileRefused) return issue.line(file);
    return std::string();
}
