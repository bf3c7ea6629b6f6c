// One level file "Level/Level_%d.json" read into plain records: board, zone objects, ready kinds, goal.
#pragma once

#include <string>
#include <vector>

/// One bubble of the board as the level file gives it.
struct LEVELDATA {
    std::string key = "N";   // "key": bubble kind
    int row = 0;             // "x": grid row
    int col = 0;             // "y": grid column
    int type = 0;            // "T": kept, read by no rule
    int part = 0;            // "I": part index (0 for a one-cell bubble or an object's main cell)
    int color = 0;           // "C": colour number (animation variant, a gem's colour)
    std::string cover = "N"; // "F": cover object key, "N" for none
};

/// One lower-zone object (a star under a bubble).
struct DOWNDATA {
    std::string key; // "key"
    int row = 0;     // "x"
    int col = 0;     // "y"
    int type = 0;    // "T"
};

/// One upper-zone entry (kept; nothing reads it).
struct UPATA {
    std::string key; // "key"
    int row = 0;     // "x"
    int col = 0;     // "y"
    int type = 0;    // "T"
};

/// One kind that ready bubbles may take.
struct ObjChance {
    std::string Key;    // "Key": a bubble kind's key
    int P = 0;          // "P": kept; the draw does not weigh by it
    bool found = false; // working mark of the ready-kind choice
};

class LevelData {
public:
    /// Pattern of the level files, formatted with the level number.
    static constexpr const char* kFilePattern = "Level/Level_%d.json";

    /// The singleton, made on first call.
    static LevelData* getInstance();
    /// Deletes the singleton (at shutdown, or between tests).
    static void destroyInstance();

    /// Loads the file of `level` by the level-file rules (LevelFile, docs/levels.md). A file that is
    /// missing or refused (not a JSON object, a top-level member of the wrong type, no usable ready
    /// kind, no shots) changes nothing: the previous level stays, the reason is logged and kept for
    /// getLoadError, and the answer is false. Entries with a bad member, on a cell outside the grid or
    /// on a taken cell are skipped with a warning that names the file and the entry.
    bool InitLveleData(int level);
    /// Why the last InitLveleData refused its file, as one line naming it; "" after a load that worked.
    const std::string& getLoadError() const { return loadError_; }

    /// Whether `level` can be played: "" when it can, else the loader's message naming the file
    /// ("Level/Level_4.json: BallNumber: not an integer"). Reads the file by the same rules as
    /// InitLveleData but leaves the loaded level alone and logs nothing. The play scene asks it before
    /// it is entered, and the level map asks it before it starts a level.
    static std::string checkLevel(int level);

    std::vector<LEVELDATA> bubbles; // "bubble", file order
    std::vector<DOWNDATA> tiles;    // "tile", file order
    std::vector<UPATA> subs;        // "sub", file order
    std::vector<ObjChance> chances; // "ObjChance", file order
    int star1 = 0;                  // "Star" "star1"
    int star2 = 0;                  // "Star" "star2"
    int star3 = 0;                  // "Star" "star3"
    int levelType = 0;              // "LevelType" "Type"
    int levelNumber = 0;            // "LevelType" "Number"
    std::string levelKey;           // "LevelType" "Key"
    int ballNumber = 0;             // "BallNumber"

private:
    LevelData() = default;

    std::string loadError_;
};
