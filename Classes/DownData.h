// The lower-zone object table "CSV/BubbleDown.csv": objects that lie under bubbles (the stars).
#pragma once

#include "ZoneTable.h"

/// One row of the lower-zone table.
using Down_Ddata = ZoneRecord;

class DownData : public ZoneTable {
public:
    /// The table's file, relative to the resource folder.
    static constexpr const char* kFileName = "CSV/BubbleDown.csv";

    /// The singleton, made on first call, not yet loaded.
    static DownData* SharedDownDate();
    /// Deletes the singleton and its reader (at shutdown, or between tests).
    static void destroyInstance();

    /// Loads "CSV/BubbleDown.csv" once; later calls do nothing. A missing file leaves the table empty.
    void initData() { load(); }
    /// Every row, in file order.
    const std::vector<Down_Ddata>& GetDownDate() const { return rows(); }
    /// A copy of the first row whose key equals `key`; an unknown key gives the last row, and an
    /// empty table gives what the previous lookup gave (empty texts and zeros at first).
    Down_Ddata GetDownDateByKey(const std::string& key) { return lookup(key); }

private:
    DownData() : ZoneTable(kFileName, "lower-zone object") {}
};
