// The whole logic frame (physics step, picture sync, scroller, rules, aim line, ready bubbles) on the
// tallest shipped level while 40 bubbles at a time fall into the jars, with the aim line held on. Each
// iteration is one frame of 1/60 s; besides the mean, the counters give the median and the worst frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "../tests/support/GameWorld.h"
#include "DownLayer.h"
#include "MoveLayer.h"
#include "RemoveLogic.h"

namespace {

using gametest::kFrame;
constexpr int kTallestLevel = 30;
constexpr size_t kFallSize = 40;

// The shipped resources, found from this file's place in the tree.
std::string resourceRoot() {
    return (std::filesystem::path(__FILE__).parent_path().parent_path() / "Resources").string();
}

// A fresh play scene of the tallest level, on stage.
MapLayer* startLevel() {
    srand48(1);
    return gametest::replaceWithLevel(kTallestLevel);
}

int fallingCount(MapLayer* map) {
    int n = 0;
    for (b2Body* body = map->getWorld()->GetBodyList(); body; body = body->GetNext())
        if (Bubble* b = Bubble::fromPicture(reinterpret_cast<eng::Node*>(body->GetUserData().pointer));
            b && b->getIsfall())
            ++n;
    return n;
}

// The lowest `kFallSize` ordinary bubbles that have bodies let go of the board.
bool dropLowest(MapLayer* map) {
    std::vector<RowCol> cells;
    for (int row = board::kRows - 1; row >= 0 && cells.size() < kFallSize; --row)
        for (int col = 0; col < board::kCols - (row & 1) && cells.size() < kFallSize; ++col)
            if (Bubble* b = map->getBubble(row, col);
                b && b->GetBody() && b->getBubbleData().kind == kBubbleKindOrdinary)
                cells.push_back({row, col});
    if (cells.size() < kFallSize) return false;
    map->getRemoveLogic()->FallBubble(cells);
    return true;
}

void BM_LogicFrameDuring40BubbleFall(benchmark::State& state) {
    eng::setLogLevel(eng::LogLevel::Error);
    // The shipped resources with every animation the preload registers, so the frame animates what a
    // player sees.
    const gametest::ScopedGameWorld world(resourceRoot(), "loop-bench");
    if (!world.isOpen()) {
        state.SkipWithError(world.error().c_str());
        return;
    }
    MapLayer* map = startLevel();
    eng::Director* director = eng::Director::getInstance();
    while (!map->getIsBoardReady()) director->step(kFrame);
    for (int i = 0; i < 120; ++i) director->step(kFrame);
    // Six hairballs for the falling bubbles to bounce on; a finger holding the aim line up.
    for (int i = 0; i < 6; ++i) map->getDownLayer()->addMaoQiu();
    director->getTouchDispatcher()->touchBegan(0, eng::Vec2(300.f, 1000.f));

    std::vector<double> frames;
    frames.reserve(1 << 16);
    int falls = 0;
    for (auto _ : state) {
        if (fallingCount(map) == 0) {
            state.PauseTiming();
            if (!dropLowest(map)) {
                director->getTouchDispatcher()->touchEnded(0, eng::Vec2(300.f, 430.f));
                map = startLevel();
                while (!map->getIsBoardReady()) director->step(kFrame);
                for (int i = 0; i < 6; ++i) map->getDownLayer()->addMaoQiu();
                director->getTouchDispatcher()->touchBegan(0, eng::Vec2(300.f, 1000.f));
                dropLowest(map);
            }
            ++falls;
            state.ResumeTiming();
        }
        const auto t0 = std::chrono::steady_clock::now();
        director->step(kFrame);
        const auto t1 = std::chrono::steady_clock::now();
        frames.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    std::sort(frames.begin(), frames.end());
    const double median = frames.empty() ? 0.0 : frames[frames.size() / 2];
    state.counters["median_ms"] = median;
    state.counters["worst_ms"] = frames.empty() ? 0.0 : frames.back();
    state.counters["median_fps"] = median > 0.0 ? 1000.0 / median : 0.0;
    state.counters["falls"] = falls;
}
BENCHMARK(BM_LogicFrameDuring40BubbleFall)->Unit(benchmark::kMicrosecond)->Iterations(3000);

} // namespace

BENCHMARK_MAIN();
