// One level file's text checked and read by the rules the game's loader and the data checker share.
#pragma once

#include <string>
#include <vector>

#include "LevelData.h"

/// What one problem of a level file does to it.
enum class LevelIssueEffect {
    Noted,        // the game reads a default (a missing member); only the data checker reports it
    EntrySkipped, // the entry of a list is left out; the rest of the file loads
    FileRefused,  // the level cannot be played; the loader keeps the previous level
};

/// One problem: where in the file ("bubble[2].x", "BallNumber", "document") and what is wrong.
struct LevelIssue {
    std::string where;
    std::string what;
    LevelIssueEffect effect = LevelIssueEffect::Noted;

    /// The problem as one line naming the file: "Level/Level_4.json: bubble[2].x: not an integer".
    std::string line(const std::string& file) const { return file + ": " + where + ": " + what; }
};

/// A record of one of the file's lists with its position in the list, so reports can name the entry.
template <class Record> struct LevelEntry {
    int index = 0;
    Record record;
};

class LevelFile {
public:
    /// Reads `text` as a level file. Every problem is noted in `issues` in file order; entries with a
    /// problem that skips them are left out of the lists. Never throws; any nesting depth is safe.
    static LevelFile read(const std::string& text);

    /// True when some issue refuses the file: the level cannot be played.
    bool isRefused() const;
    /// The first issue that refuses the file, as one line naming `file`; "" when none does.
    std::string refusal(const std::string& file) const;

    std::vector<LevelEntry<LEVELDATA>> bubbles; // "bubble": on valid cells, one per cell
    std::vector<LevelEntry<DOWNDATA>> tiles;    // "tile": on valid cells
    std::vector<LevelEntry<UPATA>> subs;        // "sub"
    std::vector<LevelEntry<ObjChance>> chances; // "ObjChance"
    int star1 = 0, star2 = 0, star3 = 0;        // "Star"
    bool starsGiven = false;                    // all three thresholds are in the file
    int levelType = 0, levelNumber = 0;         // "LevelType" "Type", "Number"
    std::string levelKey;                       // "LevelType" "Key"
    bool goalGiven = false;                     // all three members of "LevelType" are in the file
    int ballNumber = 0;                         // "BallNumber"
    std::vector<LevelIssue> issues;
};
