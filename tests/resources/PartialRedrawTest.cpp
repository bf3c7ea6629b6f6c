// The shipped game drawn frame after frame by SDL's software renderer, which redraws only the parts
// that changed: every checked frame must equal the same frame drawn whole, pixel for pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "../support/GameWorld.h"

namespace {

using gametest::kFrame;

struct RedrawScreen {
    const char* name;
    int level; // 0: the main menu
    int frames;
};

void PrintTo(const RedrawScreen& screen, std::ostream* out) {
    *out << screen.name;
}

// The frame on screen, pixel by pixel.
std::vector<eng::Color4B> pixelsOf(const eng::Renderer& renderer) {
    std::vector<eng::Color4B> pixels;
    pixels.reserve(720 * 1280);
    for (int y = 0; y < 1280; ++y)
        for (int x = 0; x < 720; ++x) pixels.push_back(renderer.readPixel(x, y));
    return pixels;
}

class PartialRedraw : public ::testing::TestWithParam<RedrawScreen> {};

TEST_P(PartialRedraw, EveryFrameEqualsItDrawnWhole) {
    const RedrawScreen& screen = GetParam();
    eng::setLogLevel(eng::LogLevel::Error);
    const gametest::ScopedGameWorld world(SHOOTPOP_SOURCE_RESOURCES, "partial-redraw");
    ASSERT_TRUE(world.isOpen()) << world.error();
    eng::Director* director = eng::Director::getInstance();
    srand48(3);
    if (screen.level > 0) {
        MapLayer* map = gametest::replaceWithLevel(screen.level);
        ASSERT_NE(map, nullptr);
        for (int i = 0; i < 2000 && !map->getIsBoardReady(); ++i) director->step(kFrame);
        ASSERT_TRUE(map->getIsBoardReady());
    } else {
        director->replaceScene(MainScene::scene(MainScene::kKindMainMenu));
        director->step(kFrame);
    }
    auto renderer = eng::Renderer::createOffscreen(720, 1280);
    ASSERT_NE(renderer, nullptr);
    director->setRenderer(renderer.get());
    eng::TouchDispatcher* touches = director->getTouchDispatcher();
    int inPart = 0;
    int checked = 0;
    for (int frame = 0; frame < screen.frames; ++frame) {
        // A shot now and then: the aim line, a flying bubble, what it pops and what falls.
        if (screen.level > 0 && frame % 90 == 10)
            touches->touchBegan(0, eng::Vec2(300.f + frame % 7 * 20.f, 700.f));
        if (screen.level > 0 && frame % 90 == 20)
            touches->touchEnded(0, eng::Vec2(300.f + frame % 7 * 20.f, 700.f));
        director->step(kFrame);
        const eng::FrameStats stats = renderer->getLastFrameStats();
        if (!stats.drawn || stats.pixelsRedrawn >= 720.0 * 1280.0) continue;
        ++inPart;
        // Every third frame drawn in part is compared; the others are drawn over, as in play.
        if (inPart % 3 != 0) continue;
        const std::vector<eng::Color4B> drawnOver = pixelsOf(*renderer);
        renderer->invalidate();
        director->drawScene();
        ASSERT_EQ(renderer->getLastFrameStats().pixelsRedrawn, 720.0 * 1280.0);
        const std::vector<eng::Color4B> whole = pixelsOf(*renderer);
        int differing = 0;
        int x0 = 720, y0 = 1280, x1 = -1, y1 = -1;
        for (size_t i = 0; i < whole.size(); ++i)
            if (!(whole[i] == drawnOver[i])) {
                ++differing;
                const int x = int(i % 720), y = int(i / 720);
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        EXPECT_EQ(differing, 0) << screen.name << ", frame " << frame << ": pixels (" << x0 << ", " << y0
                                << ") to (" << x1 << ", " << y1 << ")";
        ++checked;
    }
    director->setRenderer(nullptr);
    // The screen's idle animation and play change small parts: most frames are redrawn in part.
    EXPECT_GE(checked, 5) << screen.name;
}

INSTANTIATE_TEST_SUITE_P(Shipped, PartialRedraw,
                         ::testing::Values(RedrawScreen{"level 10 with shots", 10, 400},
                                           RedrawScreen{"level 30", 30, 200},
                                           RedrawScreen{"main menu", 0, 200}),
                         [](const ::testing::TestParamInfo<RedrawScreen>& info) {
                             return info.param.level > 0 ? "Level" + std::to_string(info.param.level)
                                                         : std::string("MainMenu");
                         });

} // namespace
