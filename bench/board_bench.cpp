// The board's frame on a 200-row board (physics step, pictures to bodies, the scroller), without
// drawing: at rest in its playing position, and during the opening scroll that brings it up.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "../tests/support/GameWorld.h"
#include "../tests/support/TempDir.h"
#include "MoveLayer.h"

namespace {

using gametest::kFrame;
constexpr int kRows = 200;

// A resource folder with three bubble kinds and one level of 200 full rows (no art: every bubble keeps
// an empty picture, which costs the logic the same).
std::string makeResources() {
    // A fresh scratch folder for this run, kept until the program ends.
    static testsupport::TempDir root("board-bench");
    root.write("CSV/Bubble.csv",
               "key,color,armature,name,e4,e5,e6,e7,bodyMode,armatureFile,variantCount,kind,unused,scoreTag\n"
               "red,1,hong,Red,,,,,0,Bubble/hong/hong.ExportJson,0,0,,normal\n"
               "blue,3,lan,Blue,,,,,0,Bubble/lan/lan.ExportJson,0,0,,normal\n"
               "green,4,lv,Green,,,,,0,Bubble/lv/lv.ExportJson,0,0,,normal\n");
    std::string level = "{\"ObjChance\":[{\"Key\":\"red\",\"P\":1},{\"Key\":\"blue\",\"P\":1}],\"bubble\":[";
    const char* keys[] = {"red", "blue", "green"};
    bool first = true;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < 11 - (r & 1); ++c) {
            level += first ? "" : ",";
            first = false;
            level += "{\"key\":\"" + std::string(keys[(r / 2 + c) % 3]) + "\",\"x\":" + std::to_string(r) +
                     ",\"y\":" + std::to_string(c) + ",\"T\":0,\"I\":0,\"C\":0,\"F\":\"N\"}";
        }
    }
    level += "],\"tile\":[],\"sub\":[],\"Star\":{\"star1\":1,\"star2\":2,\"star3\":3},"
             "\"LevelType\":{\"Type\":1,\"Number\":10,\"Key\":\"red\"},\"BallNumber\":30}\n";
    root.write("Level/Level_1.json", level);
    return root.str();
}

// The tests' world on the generated resources, with the log quiet below errors.
gametest::ScopedGameWorld openWorld() {
    eng::setLogLevel(eng::LogLevel::Error);
    return gametest::ScopedGameWorld(makeResources(), "board-bench");
}

// True when `world` is open; otherwise the run is marked skipped with the reason.
bool usable(const gametest::ScopedGameWorld& world, benchmark::State& state) {
    if (!world.isOpen()) state.SkipWithError(world.error().c_str());
    return world.isOpen();
}

// A fresh play scene of the 200-row level, on stage.
MapLayer* startLevel() {
    srand48(1);
    return gametest::replaceWithLevel(1);
}

void BM_BoardFrameAtRest(benchmark::State& state) {
    const gametest::ScopedGameWorld world = openWorld();
    if (!usable(world, state)) return;
    MapLayer* board = startLevel();
    eng::Director* director = eng::Director::getInstance();
    while (!board->getIsBoardReady()) director->step(kFrame);
    for (int i = 0; i < 300; ++i) director->step(kFrame); // settle the springs
    for (auto _ : state) director->step(kFrame);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["bodies"] = board->getBodyCount();
}
BENCHMARK(BM_BoardFrameAtRest)->Unit(benchmark::kMicrosecond);

void BM_BoardFrameOpeningScroll(benchmark::State& state) {
    const gametest::ScopedGameWorld world = openWorld();
    if (!usable(world, state)) return;
    MapLayer* board = startLevel();
    eng::Director* director = eng::Director::getInstance();
    for (auto _ : state) {
        if (board->getMoveLayer()->getIsOpeningDone()) {
            state.PauseTiming();
            board = startLevel();
            state.ResumeTiming();
        }
        director->step(kFrame);
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BoardFrameOpeningScroll)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
