// Edge cases of the off-screen frame: transparent screenshots keep straight colours; runaway shapes are
// skipped.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>

#include "render/Renderer.h"

namespace {

// Draws solid quads into tiny off-screen frames and looks at single pixels afterwards, in one test
// through a PNG written to disk and in the other by reading the frame back. Each test has its own
// renderer and finishes the frame before it looks at the result.
TEST(ScreenshotAlpha, APartCoveredPixelIsWrittenWithItsOwnColourNotADarkenedOne) {
    auto renderer = eng::Renderer::createOffscreen(4, 4);
    ASSERT_NE(renderer, nullptr);
    renderer->beginFrame(eng::Color4B(0, 0, 0, 0));
    const eng::Vec2 quad[4] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    renderer->drawSolidQuad(quad, eng::Color4B(240, 100, 20, 128));
    renderer->endFrame();
    const std::string path = (std::filesystem::temp_directory_path() / "shootpop-alpha.png").string();
    ASSERT_TRUE(renderer->saveScreenshot(path));
    SDL_Surface* raw = IMG_Load(path.c_str());
    ASSERT_NE(raw, nullptr);
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    // Pixel (1, 1): one row down by the pitch, then one pixel of 4 bytes across.
    const auto* px = static_cast<const uint8_t*>(s->pixels) + s->pitch + 4;
    // Blended over the clear frame, red comes to about 240 * 128 / 255 = 120; the file must give
    // 240 again, with the alpha kept apart.
    EXPECT_NEAR(px[0], 240, 3);
    EXPECT_NEAR(px[1], 100, 3);
    EXPECT_NEAR(px[2], 20, 3);
    EXPECT_NEAR(px[3], 128, 2);
    SDL_FreeSurface(s);
    SDL_FreeSurface(raw);
    std::filesystem::remove(path);
}

TEST(ShapeRange, AShapeScaledOutOfAllReasonIsSkippedInsteadOfRasterised) {
    auto renderer = eng::Renderer::createOffscreen(8, 8);
    ASSERT_NE(renderer, nullptr);
    renderer->beginFrame(eng::Color4B(0, 0, 0, 255));
    const eng::Vec2 huge[4] = {{-4e8f, -4e8f}, {4e8f, -4e8f}, {4e8f, 4e8f}, {-4e8f, 4e8f}};
    renderer->drawSolidQuad(huge, eng::Color4B(255, 255, 255, 255));
    const eng::Vec2 fine[4] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    renderer->drawSolidQuad(fine, eng::Color4B(0, 255, 0, 255));
    renderer->endFrame();
    // Rows count from the top while design y goes up, so the 4 x 4 quad fills rows 4 to 7: (1, 6)
    // lies in it, (6, 1) only in the huge one.
    EXPECT_EQ(renderer->readPixel(6, 1).r, 0) << "the huge shape drew nothing";
    EXPECT_EQ(renderer->readPixel(1, 6).g, 255) << "the ordinary one still draws";
}

} // namespace
