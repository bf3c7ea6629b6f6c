// The shared form of the two zone-object tables: lower-zone objects and upper-zone covers.
#pragma once

#include <memory>
#include <string>
#include <vector>

class HCSVFile;

/// One row of a zone-object table (both tables have the same columns).
struct ZoneRecord {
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

/// A zone-object table read from one CSV file, once, with its last-lookup rule.
class ZoneTable {
public:
    /// Columns a data row needs: 0 to 8.
    static constexpr int kColumnCount = 9;

    /// Loads the file once; later calls do nothing. A missing file leaves the table empty.
    void load();
    /// True once `load` has run.
    bool isLoaded() const { return reader_ != nullptr; }
    /// Every row, in file order.
    const std::vector<ZoneRecord>& rows() const { return records_; }
    /// A copy of the first row whose key equals `key`; an unknown key gives the last row, and an
    /// empty table gives what the previous lookup gave (empty texts and zeros at first).
    ZoneRecord lookup(const std::string& key);

    ~ZoneTable();

protected:
    /// `file` is the table's resource path; `what` names the table in the warning of a failed read.
    ZoneTable(const char* file, const char* what);

private:
    const char* file_;
    const char* what_;
    std::vector<ZoneRecord> records_;
    ZoneRecord lookup_;
    std::unique_ptr<HCSVFile> reader_;
};
