// The board's frame on a 200-row board (physics step, pictures to bodies, the scroller), without
// drawing: at rest in its playing position, and during the opening scroll that brings it up.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "BubbleData.h"
#include "DownData.h"
#include "Engine.h"
#include "FakeHost.h"
#include "GameLayer.h"
#include "GameScene.h"
#include "Host.h"
#include "MapLayer.h"
#include "MoveLayer.h"
#include "UpData.h"
#include "UserData.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kRows = 200;

void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A resource folder with three bubble kinds and one level of 200 full rows (no art: every bubble keeps
// an empty picture, which costs the logic the same).
std::string makeResources() {
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "shootpop-board-bench";
    writeFile(root / "CSV/Bubble.csv",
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
    writeFile(root / "Level/Level_1.json", level);
    return root.string();
}

// Everything a play scene needs, for one benchmark run.
struct PlayWorld {
    host::FakeHost fakeHost;
    std::string store;

    PlayWorld() {
        eng::setLogLevel(eng::LogLevel::Error);
        const std::string root = makeResources();
        eng::FileUtils::getInstance().setResourceRoot(root);
        store = (std::filesystem::temp_directory_path() / "shootpop-board-bench-store").string();
        std::filesystem::remove_all(store);
        std::string error;
        eng::KeyValueStore::open(store, &error);
        host::setHost(&fakeHost);
        eng::Director* director = eng::Director::getInstance();
        director->setFrameSize(eng::Size(720.f, 1280.f));
        director->setDesignResolutionSize(720.f, 1280.f, eng::ResolutionPolicy::FixedWidth);
        BubbleData::SharedBubbleDate()->initData();
        DownData::SharedDownDate()->initData();
        UpData::SharedUpDate()->initData();
    }
    ~PlayWorld() {
        eng::Director::destroyInstance();
        host::setHost(nullptr);
        eng::KeyValueStore::close();
        std::filesystem::remove_all(store);
    }
    // A fresh play scene of the 200-row level, on stage.
    MapLayer* start() {
        srand48(1);
        UserData::sharedUserData()->curLevel = 1;
        eng::Director::getInstance()->replaceScene(GameScene::scene());
        eng::Director::getInstance()->step(kFrame);
        eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
        auto* play = dynamic_cast<GameScene*>(scene->getChildByTag(41));
        return play->getGameLayer()->getMapLayer();
    }
};

void BM_BoardFrameAtRest(benchmark::State& state) {
    PlayWorld world;
    MapLayer* board = world.start();
    eng::Director* director = eng::Director::getInstance();
    while (!board->getIsBoardReady()) director->step(kFrame);
    for (int i = 0; i < 300; ++i) director->step(kFrame); // settle the springs
    for (auto _ : state) director->step(kFrame);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["bodies"] = board->getBodyCount();
}
BENCHMARK(BM_BoardFrameAtRest)->Unit(benchmark::kMicrosecond);

void BM_BoardFrameOpeningScroll(benchmark::State& state) {
    PlayWorld world;
    MapLayer* board = world.start();
    eng::Director* director = eng::Director::getInstance();
    for (auto _ : state) {
        if (board->getMoveLayer()->getIsOpeningDone()) {
            state.PauseTiming();
            board = world.start();
            state.ResumeTiming();
        }
        director->step(kFrame);
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BoardFrameOpeningScroll)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
