// The level-map point table "CSV/Point.csv": one row per designed level.
#pragma once

#include <memory>
#include <string>
#include <vector>

class HCSVFile;

/// One row of "CSV/Point.csv".
struct UserLevelData {
    int id = 0;     // column 0: level number
    float x = 0.f;  // column 1: horizontal map position
    float y = 0.f;  // column 2: vertical map position
    int extra3 = 0; // column 3: kept, unused
    int page = 0;   // column 4: map page of the point; kept, unused
};

class LevelMapData {
public:
    /// The table's file, relative to the resource folder.
    static constexpr const char* kFileName = "CSV/Point.csv";
    /// Columns a data row needs: 0 to 4.
    static constexpr int kColumnCount = 5;

    /// The singleton, made and loaded (from "CSV/Point.csv") on first call.
    static LevelMapData* ShareLevelMapData();
    /// Deletes the singleton and its reader (at shutdown, or between tests).
    static void destroyInstance();

    /// Loads the point table from `path` once; later calls do nothing. A missing file leaves the
    /// table empty (no designed levels).
    void initData(const std::string& path = kFileName);
    /// Every row, in file order.
    const std::vector<UserLevelData>& GetUserLevelData() const { return records_; }

    ~LevelMapData();

private:
    LevelMapData();
    std::vector<UserLevelData> records_;
    std::unique_ptr<HCSVFile> reader_;
};
