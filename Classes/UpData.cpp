#include "UpData.h"

#include "HCSVFile.h"
#include "base/Log.h"

namespace {

UpData* gInstance = nullptr;

} // namespace

UpData::UpData() = default;
UpData::~UpData() = default;

UpData* UpData::SharedUpDate() {
    if (!gInstance) gInstance = new UpData();
    return gInstance;
}

void UpData::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
}

void UpData::initData() {
    if (reader_) return;
    reader_ = std::make_unique<HCSVFile>(nullptr, ",");
    if (!reader_->openFile(kFileName)) {
        eng::logWarning("%s: cannot be read; the upper-zone object table stays empty", kFileName);
        return;
    }
    const int columns = reader_->getColumnCount();
    for (size_t row = 1; row < reader_->getRowCount(); ++row) {
        Up_Ddata data;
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

Up_Ddata UpData::GetUpDateByKey(const std::string& key) {
    for (const Up_Ddata& data : records_) {
        lookup_ = data;
        if (data.key == key) break;
    }
    return lookup_;
}
