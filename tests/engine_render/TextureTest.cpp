// Pictures in memory: decoding to RGBA, copying pixels, the placeholder.
#include <gtest/gtest.h>

#include <vector>

#include "RenderTestSupport.h"
#include "render/Texture.h"

using eng::Color4B;
using eng::Texture;
using render_test::fixture;

namespace {

// Builds textures from image files, from raw bytes and from the built-in placeholder, then checks
// their size and single pixels through getPixel. A failed creation shows as a null pointer, so
// each test asserts the pointer before using it. No test releases the texture it gets. The cases
// need no order among themselves.
class TextureTest : public render_test::PoolTest {};

TEST_F(TextureTest, PngDecodesToRgbaWithTopRowFirst) {
    Texture* t = Texture::createFromFile(fixture("quad.png"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getPixelsWide(), 2);
    EXPECT_EQ(t->getPixelsHigh(), 2);
    EXPECT_EQ(t->getContentSize(), eng::Size(2.f, 2.f));
    EXPECT_FALSE(t->isPlaceholder());
    struct Case {
        int x, y;
        Color4B expected;
    };
    // The picture is 2 by 2, so (2, 0) and (0, -1) lie outside and must read as all zeros. White
    // with alpha 127 keeps 255 in its colours, which shows that they are not multiplied by alpha.
    for (const Case& c :
         {Case{0, 0, {255, 0, 0, 255}}, Case{1, 0, {0, 255, 0, 255}}, Case{0, 1, {0, 0, 255, 255}},
          Case{1, 1, {255, 255, 255, 127}}, Case{2, 0, {0, 0, 0, 0}}, Case{0, -1, {0, 0, 0, 0}}}) {
        SCOPED_TRACE(testing::Message() << "pixel " << c.x << "," << c.y);
        EXPECT_EQ(t->getPixel(c.x, c.y), c.expected);
    }
}

TEST_F(TextureTest, JpegDecodesToOpaqueRgba) {
    Texture* t = Texture::createFromFile(fixture("solid.jpg"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getPixelsWide(), 8);
    EXPECT_EQ(t->getPixelsHigh(), 8);
    Color4B p = t->getPixel(4, 4);
    // JPEG is lossy, so colours may drift by up to 4; it stores no alpha, so that must be exactly
    // 255.
    EXPECT_NEAR(p.r, 200, 4);
    EXPECT_NEAR(p.g, 100, 4);
    EXPECT_NEAR(p.b, 50, 4);
    EXPECT_EQ(p.a, 255);
}

TEST_F(TextureTest, UnreadableFilesGiveNull) {
    EXPECT_EQ(Texture::createFromFile(fixture("broken.png")), nullptr);
    EXPECT_EQ(Texture::createFromFile(fixture("no-such-picture.png")), nullptr);
}

TEST_F(TextureTest, PixelsAreCopiedAndEmptySizesRefused) {
    std::vector<unsigned char> rgba = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    Texture* t = Texture::createFromPixels(3, 1, rgba.data());
    ASSERT_NE(t, nullptr);
    // Overwriting the source shows whether the texture kept its own copy.
    rgba.assign(rgba.size(), 0);
    EXPECT_EQ(t->getPixel(0, 0), Color4B(1, 2, 3, 4));
    EXPECT_EQ(t->getPixel(2, 0), Color4B(9, 10, 11, 12));
    EXPECT_EQ(Texture::createFromPixels(0, 1, rgba.data()), nullptr);
    EXPECT_EQ(Texture::createFromPixels(1, -1, rgba.data()), nullptr);
    EXPECT_EQ(Texture::createFromPixels(1, 1, nullptr), nullptr);
}

TEST_F(TextureTest, PlaceholderIsASharedMagentaAndBlackCheckerboard) {
    Texture* shared = Texture::getPlaceholder();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(Texture::getPlaceholder(), shared);
    EXPECT_TRUE(shared->isPlaceholder());
    EXPECT_EQ(shared->getPixelsWide(), 64);
    EXPECT_EQ(shared->getPixelsHigh(), 64);
    const Color4B magenta(255, 0, 255, 255), black(0, 0, 0, 255);
    EXPECT_EQ(shared->getPixel(0, 0), magenta);
    EXPECT_EQ(shared->getPixel(8, 0), black);
    EXPECT_EQ(shared->getPixel(8, 8), magenta);
    // The samples fit cells of 8 pixels, magenta where column plus row is even: 63/8 + 56/8 = 7 +
    // 7 = 14.
    EXPECT_EQ(shared->getPixel(63, 56), magenta);
    // The shared one survives the end of the frame that made it.
    eng::AutoreleasePool::getInstance().clear();
    EXPECT_GE(shared->getReferenceCount(), 1u);
    EXPECT_EQ(shared->getPixel(0, 0), magenta);
}

} // namespace
