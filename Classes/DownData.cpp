#include "DownData.h"

#include "HCSVFile.h"
#include "base/Log.h"

namespace {

DownData* gInstance = nullptr;

} // namespace

DownData::DownData() = default;
DownData::~DownData() = default;

DownData* DownData::SharedDownDate() {
    if (!gInstance) gInstance = new DownData();
    return gInstance;
}

void DownData::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
}

void DownData::initData() {
    if (reader_) return;
    reader_ = std::make_unique<HCSVFile>(nullptr, ",");
    if (!reader_->openFile(kFileName)) {
        eng::logWarning("%s: cannot be read; the lower-zone object table stays empty", kFileName);
        return;
    }
    const int columns = reader_->getColumnCount();
    for (size_t row = 1; row < reader_->getRowCount(); ++row) {
        Down_Ddata data;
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

Down_Ddata DownData::GetDownDateByKey(const std::string& key) {
    for (const Down_Ddata& data : records_) {
        lookup_ = data;
        if (data.key == key) break;
    }
    return lookup_;
}
