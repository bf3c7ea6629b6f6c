#include "BubbleData.h"

#include <algorithm>

#include "HCSVFile.h"
#include "base/Log.h"

namespace {

BubbleData* gBubbleData = nullptr;
// The table's columns the records take (0 to 13).
constexpr int kReadColumns = 14;

} // namespace

BubbleData::BubbleData() = default;
BubbleData::~BubbleData() = default;

BubbleData* BubbleData::SharedBubbleDate() {
    if (!gBubbleData) gBubbleData = new BubbleData();
    return gBubbleData;
}

void BubbleData::destroyInstance() {
    delete gBubbleData;
    gBubbleData = nullptr;
}

void BubbleData::initData() {
    if (reader_) return;
    reader_ = std::make_unique<HCSVFile>(nullptr, ",");
    if (!reader_->openFile(kFileName)) {
        eng::logWarning("%s: cannot be read; the bubble-kind table stays empty", kFileName);
        return;
    }
    // Every row is read up to the widest row's width, so a short row gets empty texts and zeros. Only
    // the first 14 columns mean anything: a stray row thousands of fields wide must not make every
    // other row read that many.
    const int columns = std::min(reader_->getColumnCount(), kReadColumns);
    for (size_t row = 1; row < reader_->getRowCount(); ++row) {
        BUBBLE_DATA data;
        std::string* texts[] = {&data.key,      &data.color,       &data.armature, &data.extra3,
                                &data.extra4,   &data.extra5,      &data.extra6,   &data.extra7,
                                &data.bodyMode, &data.armatureFile};
        for (int column = 0; column < columns; ++column) {
            const std::string field = reader_->getData(row, static_cast<size_t>(column));
            if (column < 10)
                *texts[column] = field;
            else if (column == 10)
                data.variantCount = HCSVFile::parseInt(field);
            else if (column == 11)
                data.kind = HCSVFile::parseInt(field);
            else if (column == 13)
                data.scoreTag = field;
        }
        bubbles_.push_back(data);
    }
}

BUBBLE_DATA BubbleData::GetBubbleDateByKey(const std::string& key) {
    for (const BUBBLE_DATA& data : bubbles_) {
        lookup_ = data;
        if (data.key == key) break;
    }
    return lookup_;
}
