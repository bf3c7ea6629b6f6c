// Frames of the game drawn into a frame of the window's size (720 x 1280): the tallest shipped level at
// rest and the main menu, each through SDL's software renderer off-screen and, when a display is there
// (xvfb-run), through a window as the program opens it (without a GPU: the window surface) and through
// SDL's GL renderer (SDL_RENDER_DRIVER=opengl; Mesa's rasteriser without a GPU). The renderer redraws
// what changed ("_Whole": every changed frame drawn whole) and lays SDL's upright copies itself
// ("_WholeThroughSdl": drawn whole, every shape handed to SDL's renderer, as before it did that). Each
// iteration is one director step (logic and drawing); the counters give the median and 95th-percentile frame
// and what the renderer counted.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../tests/support/GameWorld.h"

namespace {

using gametest::kFrame;
constexpr int kTallestLevel = 30;
constexpr int kWarmUpFrames = 120;

std::string resourceRoot() {
    return (std::filesystem::path(__FILE__).parent_path().parent_path() / "Resources").string();
}

enum class Screen { TallLevel, MainMenu };
enum class Backend { Offscreen, Window, GlWindow };

std::unique_ptr<eng::Renderer> makeRenderer(Backend backend) {
    if (backend == Backend::Offscreen) return eng::Renderer::createOffscreen(720, 1280);
    // SDL reads its hints from the environment as well.
    if (backend == Backend::GlWindow) setenv("SDL_RENDER_DRIVER", "opengl", 1);
    auto renderer = eng::Renderer::createWindow("render bench", 720, 1280);
    if (backend == Backend::GlWindow) unsetenv("SDL_RENDER_DRIVER");
    return renderer;
}

void runScreen(benchmark::State& state, Screen screen, Backend backend, bool partial = true,
               bool direct = true) {
    eng::setLogLevel(eng::LogLevel::Error);
    const gametest::ScopedGameWorld world(resourceRoot(), "render-bench");
    if (!world.isOpen()) {
        state.SkipWithError(world.error().c_str());
        return;
    }
    std::unique_ptr<eng::Renderer> renderer = makeRenderer(backend);
    if (!renderer) {
        state.SkipWithError("no renderer of this kind here (a window needs a display: run under xvfb-run)");
        return;
    }
    eng::Director* director = eng::Director::getInstance();
    srand48(1);
    if (screen == Screen::TallLevel) {
        MapLayer* map = gametest::replaceWithLevel(kTallestLevel);
        while (!map->getIsBoardReady()) director->step(kFrame);
    } else {
        director->replaceScene(MainScene::scene(MainScene::kKindMainMenu));
    }
    renderer->setPartialRedraw(partial);
    renderer->setDirectCopies(direct);
    director->setRenderer(renderer.get());
    for (int i = 0; i < kWarmUpFrames; ++i) director->step(kFrame);

    std::vector<double> frames;
    frames.reserve(1 << 14);
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        director->step(kFrame);
        const auto t1 = std::chrono::steady_clock::now();
        frames.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    const eng::FrameStats stats = renderer->getLastFrameStats();
    director->setRenderer(nullptr);
    std::sort(frames.begin(), frames.end());
    state.counters["median_ms"] = frames.empty() ? 0.0 : frames[frames.size() / 2];
    state.counters["p95_ms"] = frames.empty() ? 0.0 : frames[frames.size() * 95 / 100];
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["quads"] = stats.quads;
    state.counters["overdraw"] = stats.overdraw;
    state.counters["redrawn_share"] = stats.pixelsRedrawn / (720.0 * 1280.0);
}

// Level 10 as `scripts/compare-cost` plays it in the window, drawn off-screen: from the level's start
// (its opening scroll drawn too), each iteration one frame of the ten seconds the script measures after
// its three-second warm-up, with a shot straight up once a second when `shooting`. The counters give
// the CPU seconds those 600 frames cost in all (logic, scene walk and drawing; the window's own copy
// and sending are not in it) and the share of the frame redrawn in all.
void runPlay(benchmark::State& state, bool shooting) {
    eng::setLogLevel(eng::LogLevel::Error);
    const gametest::ScopedGameWorld world(resourceRoot(), "render-bench-play");
    if (!world.isOpen()) {
        state.SkipWithError(world.error().c_str());
        return;
    }
    std::unique_ptr<eng::Renderer> renderer = makeRenderer(Backend::Offscreen);
    eng::Director* director = eng::Director::getInstance();
    srand48(1);
    director->setRenderer(renderer.get());
    gametest::replaceWithLevel(10);
    constexpr int kWarmUp = 180, kShotEvery = 60;
    for (int i = 1; i < kWarmUp; ++i) director->step(kFrame);
    // Above the launcher, where the script clicks (the window's middle, five sixteenths down).
    const eng::Vec2 aim(360.f, 1280.f - 400.f);
    eng::TouchDispatcher& touches = *director->getTouchDispatcher();
    double redrawn = 0.0;
    int frame = 0;
    const std::clock_t start = std::clock();
    for (auto _ : state) {
        const bool shot = shooting && frame % kShotEvery == 0;
        if (shot) {
            touches.touchBegan(0, aim);
            touches.touchMoved(0, aim);
        }
        director->step(kFrame);
        if (shot) touches.touchEnded(0, aim);
        redrawn += renderer->getLastFrameStats().pixelsRedrawn / (720.0 * 1280.0);
        ++frame;
    }
    const double seconds = double(std::clock() - start) / CLOCKS_PER_SEC;
    director->setRenderer(nullptr);
    state.counters["cpu_s_per_600"] = frame > 0 ? seconds * 600.0 / frame : 0.0;
    state.counters["frames_redrawn"] = redrawn;
}

void BM_Level10Offscreen_Idle(benchmark::State& state) {
    runPlay(state, false);
}
void BM_Level10Offscreen_Shooting(benchmark::State& state) {
    runPlay(state, true);
}

void BM_TallLevelOffscreen(benchmark::State& state) {
    runScreen(state, Screen::TallLevel, Backend::Offscreen);
}
void BM_MainMenuOffscreen(benchmark::State& state) {
    runScreen(state, Screen::MainMenu, Backend::Offscreen);
}
void BM_TallLevelWindow(benchmark::State& state) {
    runScreen(state, Screen::TallLevel, Backend::Window);
}
void BM_MainMenuWindow(benchmark::State& state) {
    runScreen(state, Screen::MainMenu, Backend::Window);
}
void BM_TallLevelOffscreen_Whole(benchmark::State& state) {
    runScreen(state, Screen::TallLevel, Backend::Offscreen, false);
}
void BM_TallLevelOffscreen_WholeThroughSdl(benchmark::State& state) {
    runScreen(state, Screen::TallLevel, Backend::Offscreen, false, false);
}
void BM_TallLevelGlWindow(benchmark::State& state) {
    runScreen(state, Screen::TallLevel, Backend::GlWindow);
}
void BM_MainMenuGlWindow(benchmark::State& state) {
    runScreen(state, Screen::MainMenu, Backend::GlWindow);
}
BENCHMARK(BM_Level10Offscreen_Idle)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_Level10Offscreen_Shooting)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_TallLevelOffscreen)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_TallLevelOffscreen_Whole)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_TallLevelOffscreen_WholeThroughSdl)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_MainMenuOffscreen)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_TallLevelWindow)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_MainMenuWindow)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_TallLevelGlWindow)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_MainMenuGlWindow)->Unit(benchmark::kMillisecond)->Iterations(300);

} // namespace

BENCHMARK_MAIN();
