/*
 * Reads the point table through HCSVFile into one record per data row and serves it from a
 * singleton. The first ShareLevelMapData call creates and loads it; after destroyInstance the next
 * call loads the file afresh.
 */
#include "LevelMapData.h"

#include <cstdlib>

#include "HCSVFile.h"
#include "base/Log.h"

namespace {

LevelMapData* gInstance = nullptr;

} // namespace

LevelMapData::LevelMapData() = default;
LevelMapData::~LevelMapData() = default;

LevelMapData* LevelMapData::ShareLevelMapData() {
    if (!gInstance) {
        gInstance = new LevelMapData();
        gInstance->initData();
    }
    return gInstance;
}

void LevelMapData::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
}

void LevelMapData::initData(const std::string& path) {
    // The reader is set before the file is opened, so a failed load counts as done too and is not
    // tried again.
    if (reader_) return;
    reader_ = std::make_unique<HCSVFile>(nullptr, ",");
    if (!reader_->openFile(path)) {
        eng::logWarning("%s: cannot be read; the level map has no designed levels", path.c_str());
        return;
    }
    // Row 0 is left out; records start at row 1.
    for (size_t row = 1; row < reader_->getRowCount(); ++row) {
        UserLevelData data;
        data.id = HCSVFile::parseInt(reader_->getData(row, 0));
        data.x = std::strtof(reader_->getData(row, 1).c_str(), nullptr);
        data.y = std::strtof(reader_->getData(row, 2).c_str(), nullptr);
        data.extra3 = HCSVFile::parseInt(reader_->getData(row, 3));
        data.page = HCSVFile::parseInt(reader_->getData(row, 4));
        records_.push_back(data);
    }
}
