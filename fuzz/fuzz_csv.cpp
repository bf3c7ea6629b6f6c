// CSV tables: the reader's rows and fields, every field read back as the tables read numbers.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "HCSVFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLogs();
    fuzz::writeResource("CSV/fuzz.csv", data, size);
    HCSVFile csv;
    if (!csv.openFile("CSV/fuzz.csv")) return 0;
    for (size_t row = 0; row < csv.getRowCount(); ++row) {
        for (int column = 0; column <= csv.getColumnCount(); ++column) {
            const std::string field = csv.getData(row, static_cast<size_t>(column));
            (void)HCSVFile::parseInt(field);
            (void)csv.findColsData(static_cast<size_t>(column), field);
        }
    }
    return 0;
}
