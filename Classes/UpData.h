// The upper-zone object table "CSV/BubbleUp.csv": covers laid over a bubble (the cloud).
#pragma once

#include "ZoneTable.h"

/// One row of the upper-zone table.
using Up_Ddata = ZoneRecord;

class UpData : public ZoneTable {
public:
    /// The table's file, relative to the resource folder.
    static constexpr const char* kFileName = "CSV/BubbleUp.csv";

    /// The singleton, made on first call, not yet loaded.
    static UpData* SharedUpDate();
    /// Deletes the singleton and its reader (at shutdown, or between tests).
    static void destroyInstance();

    /// Loads "CSV/BubbleUp.csv" once; later calls do nothing. A missing file leaves the table empty.
    void initData() { load(); }
    /// Every row, in file order.
    const std::vector<Up_Ddata>& GetUpDate() const { return rows(); }
    /// A copy of the first row whose key equals `key`; an unknown key gives the last row, and an
    /// empty table gives what the previous lookup gave (empty texts and zeros at first).
    Up_Ddata GetUpDateByKey(const std::string& key) { return lookup(key); }

private:
    UpData() : ZoneTable(kFileName, "upper-zone object") {}
};
