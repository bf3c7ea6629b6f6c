// The CSV reader and the bubble-kind table on the fuzzer's slowest shape of input (one row 1800 fields
// wide among 300 short ones, tests/fixtures/data/csv_speed/), at its own size and scaled up: the time
// per byte must stay the same as the file grows (it grew with the square of the size before).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "../tests/support/TempDir.h"
#include "BubbleData.h"
#include "HCSVFile.h"
#include "platform/FileUtils.h"

namespace {

std::string fixture() {
    std::ifstream in(std::string(SHOOTPOP_ROOT) + "/tests/fixtures/data/csv_speed/stray_wide_row.csv",
                     std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The fixture's wide row made `scale` times wider and its short rows `scale` times as many.
std::string scaled(int scale) {
    const std::string text = fixture();
    const size_t firstLineEnd = text.find('\n');
    std::string out = text.substr(0, firstLineEnd) + std::string(size_t(1800) * size_t(scale - 1), ',');
    for (int k = 0; k < scale; ++k) out += text.substr(firstLineEnd);
    return out;
}

void BM_ReadAndLookUpEveryField(benchmark::State& state) {
    const std::string text = scaled(int(state.range(0)));
    for (auto _ : state) {
        HCSVFile reader;
        reader.appendText(text);
        int found = 0;
        for (size_t row = 0; row < reader.getRowCount(); ++row)
            for (size_t column = 0; column < reader.getRows()[row].size(); ++column)
                found += reader.findColsData(column, reader.getRows()[row][column]) >= 0;
        benchmark::DoNotOptimize(found);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ReadAndLookUpEveryField)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

void BM_LoadBubbleTable(benchmark::State& state) {
    static testsupport::TempDir root("csv-bench");
    root.write(BubbleData::kFileName, scaled(int(state.range(0))));
    eng::FileUtils::getInstance().setResourceRoot(root.path().string());
    for (auto _ : state) {
        BubbleData::SharedBubbleDate()->initData();
        benchmark::DoNotOptimize(BubbleData::SharedBubbleDate()->GetBubbleDate().size());
        BubbleData::destroyInstance();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fixture().size()) * state.range(0));
}
BENCHMARK(BM_LoadBubbleTable)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
