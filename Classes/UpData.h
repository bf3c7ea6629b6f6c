// The upper-zone object table "CSV/BubbleUp.csv": covers laid over a bubble (the cloud).
#pragma once

#include <memory>
#include <string>
#include <vector>

class HCSVFile;

/// One row of the upper-zone table.
struct Up_Ddata {
    std::string key;      // column 0: identifier used by level items and cells
    std::string extra1;   // column 1: kept, unused
    std::string armature; // column 2: the object's animation name
    std::string extra3;   // columns 3 to 5: kept, unused
    std::string extra4;
    std::string extra5;
    std::string armatureFile; // column 6: export file to register (a "%d %d" pattern with variants)
    int variantCount = 0;     // column 7: numbered variants of the export file; below 1 means one
    int extra8 = 0;           // column 8: kept, unused
};

class UpData {
public:
    /// The table's file, relative to the resource folder.
    static constexpr const char* kFileName = "CSV/BubbleUp.csv";
    /// Columns a data row needs: 0 to 8.
    static constexpr int kColumnCount = 9;

    /// The singleton, made on first call, not yet loaded.
    static UpData* SharedUpDate();
    /// Deletes the singleton and its reader (at shutdown, or between tests).
    static void destroyInstance();

    /// Loads "CSV/BubbleUp.csv" once; later calls do nothing. A missing file leaves the table empty.
    void initData();
    /// True once `initData` has run.
    bool isLoaded() const { return reader_ != nullptr; }
    /// Every row, in file order.
    const std::vector<Up_Ddata>& GetUpDate() const { return records_; }
    /// A copy of the first row whose key equals `key`; an unknown key gives the last row, and an
    /// empty table gives what the previous lookup gave (empty texts and zeros at first).
    Up_Ddata GetUpDateByKey(const std::string& key);

    ~UpData();

private:
    UpData();
    std::vector<Up_Ddata> records_;
    Up_Ddata lookup_;
    std::unique_ptr<HCSVFile> reader_;
};
