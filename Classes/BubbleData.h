// The bubble-kind table "CSV/Bubble.csv": one record per kind of bubble.
#pragma once

#include <memory>
#include <string>
#include <vector>

class HCSVFile;

/// One bubble kind (one data row of "CSV/Bubble.csv"). Every bubble carries its own copy.
struct BUBBLE_DATA {
    std::string key;      // column 0: identifier used by level cells and matching
    std::string color;    // column 1: colour number as decimal text
    std::string armature; // column 2: animation name (a "%d" pattern when bodyMode is "1")
    std::string extra3;   // columns 3 to 7: kept as read, unused
    std::string extra4;
    std::string extra5;
    std::string extra6;
    std::string extra7;
    std::string bodyMode;     // column 8: "0" circle body, "1" gem shape / numbered animation
    std::string armatureFile; // column 9: export file to register (a "%d %d" pattern with variants)
    int variantCount = 0;     // column 10: numbered variants of the export file; below 1 means one
    int kind = 0;             // column 11: behaviour (0 ordinary, 1 air, 2 lightning, 3 rock, ...)
    int partIndex = 0;        // not in the table: copied from the level cell
    int variant = 0;          // not in the table: copied from the level cell (a gem's colour)
    std::string scoreTag;     // column 13: handed along with every score of this bubble
};

/// Behaviour kinds of `BUBBLE_DATA::kind`.
enum BubbleKind {
    kBubbleKindOrdinary = 0,
    kBubbleKindAir = 1,
    kBubbleKindLightning = 2,
    kBubbleKindRock = 3,
    kBubbleKindBlackHole = 4,
    kBubbleKindStill = 5,
    kBubbleKindGem = 6,
};

class BubbleData {
public:
    /// The table's file, relative to the resource folder.
    static constexpr const char* kFileName = "CSV/Bubble.csv";
    /// Columns a data row needs: 0 to 13 (column 12 is not loaded).
    static constexpr int kColumnCount = 14;

    /// The singleton, made on first call, not yet loaded.
    static BubbleData* SharedBubbleDate();
    /// Deletes the singleton and its reader (at shutdown, or between tests).
    static void destroyInstance();

    /// Loads "CSV/Bubble.csv" once; later calls do nothing. A missing file leaves the table empty.
    void initData();
    /// True once `initData` has run.
    bool isLoaded() const { return reader_ != nullptr; }
    /// Every kind, in file order.
    const std::vector<BUBBLE_DATA>& GetBubbleDate() const { return bubbles_; }
    /// A copy of the first kind whose key equals `key`; an unknown key gives the last kind, and an
    /// empty table gives what the previous lookup gave (empty texts and zeros at first).
    BUBBLE_DATA GetBubbleDateByKey(const std::string& key);

    ~BubbleData();

private:
    BubbleData();
    std::vector<BUBBLE_DATA> bubbles_;
    BUBBLE_DATA lookup_;
    std::unique_ptr<HCSVFile> reader_;
};
