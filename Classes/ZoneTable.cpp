#include "ZoneTable.h"

#include <algorithm>

#include "HCSVFile.h"
#include "base/Log.h"

namespace {

// The table's columns a record takes (0 to 8).
constexpr int kReadColumns = 9;

} // namespace

ZoneTable::ZoneTable(const char* file, const char* what) : file_(file), what_(what) {}
ZoneTable::~ZoneTable() = default;

void ZoneTable::load() {
    if (reader_) return;
    reader_ = std::make_unique<HCSVFile>(nullptr, ",");
    if (!reader_->openFile(file_)) {
        eng::logWarning("%s: cannot be read; the %s table stays empty", file_, what_);
        return;
    }
    // Columns 0 to 8 make a record; reading a stray row's thousands of fields for every row would make
    // loading quadratic in the file's size.
    const int columns = std::min(reader_->getColumnCount(), kReadColumns);
    for (size_t row = 1; row < reader_->getRowCount(); ++row) {
        ZoneRecord data;
        std::string* texts[] = {&data.key,    &data.extra1, &data.armature,    &data.extra3,
                                &data.extra4, &data.extra5, &data.armatureFile};
        for (int column = 0; column < columns; ++column) {
            const std::string field = reader_->getData(row, static_cast<size_t>(column));
            if (column < 7)
                *texts[column] = field;
            else if (column == 7)
                data.variantCount = HCSVFile::parseInt(field);
            else if (column == 8)
                data.extra8 = HCSVFile::parseInt(field);
        }
        records_.push_back(data);
    }
}

ZoneRecord ZoneTable::lookup(const std::string& key) {
    for (const ZoneRecord& data : records_) {
        lookup_ = data;
        if (data.key == key) break;
    }
    return lookup_;
}
