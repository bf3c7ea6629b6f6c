// CSV tables: the reader's rows and fields, every field read back as the tables read numbers and looked
// up by text, and one field past the end of each row (which reads empty); then the same bytes as the
// bubble-kind table, loaded and looked up the way play does.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "BubbleData.h"
#include "FuzzSupport.h"
#include "HCSVFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLogs();
    fuzz::writeResource("CSV/fuzz.csv", data, size);
    HCSVFile csv;
    if (!csv.openFile("CSV/fuzz.csv")) return 0;
    for (size_t row = 0; row < csv.getRowCount(); ++row) {
        const size_t width = csv.getRows()[row].size();
        for (size_t column = 0; column <= width; ++column) {
            const std::string field = csv.getData(row, column);
            (void)HCSVFile::parseInt(field);
            const int first = csv.findColsData(column, field);
            // Every field is found, at its own row or an earlier one holding the same text.
            if (column < width && (first < 0 || static_cast<size_t>(first) > row)) std::abort();
        }
    }
    (void)csv.findColsData(static_cast<size_t>(csv.getColumnCount()), "");

    fuzz::writeResource(BubbleData::kFileName, data, size);
    BubbleData* table = BubbleData::SharedBubbleDate();
    table->initData();
    (void)table->GetBubbleDateByKey(csv.getData(csv.getRowCount() - 1, 0));
    BubbleData::destroyInstance();
    return 0;
}
