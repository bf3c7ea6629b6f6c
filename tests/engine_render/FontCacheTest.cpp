// Text rendered into textures: sizes, line breaks, wrapping, alignment and the default font.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "platform/FileUtils.h"
#include "render/FontCache.h"
#include "render/Texture.h"

using eng::FontCache;
using eng::TextAlign;
using eng::Texture;

namespace {

// Renders strings through the shared FontCache and judges the textures by their size and by the
// alpha and colour of single pixels, with no stored pictures to compare against. The fixture sets
// up a scratch resource root that offers one system font under two names, the default and another,
// and points FileUtils at it before any text is rendered. Since the cache is a singleton, it is
// cleared after each test so that fonts loaded from one root do not carry over to the next.
constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The leftmost column with a visible pixel in rows [top, bottom), or -1.
int leftmostInk(const Texture* t, int top, int bottom) {
    // Going column by column makes the first hit the leftmost one. The alpha limit passes over
    // faint pixels at the edges of glyphs.
    for (int x = 0; x < t->getPixelsWide(); ++x)
        for (int y = top; y < bottom; ++y)
            if (t->getPixel(x, y).a > 128) return x;
    return -1;
}

class FontCacheTest : public render_test::PoolTest {
protected:
    void SetUp() override {
        root.add(kSystemFont, FontCache::kDefaultFont);
        root.add(kSystemFont, "fonts/Other.ttf");
        ASSERT_TRUE(eng::FileUtils::getInstance().setResourceRoot(root.path().string()));
        // Forgets the keys warned about so far, so the tests that count warnings do not depend on
        // which tests ran before them.
        eng::resetLogWarningOnce();
    }
    void TearDown() override {
        fonts.clear();
        // This override replaces the base version, so it must call it by hand to drain the release
        // pool.
        render_test::PoolTest::TearDown();
    }
    Texture* render(const std::string& text, float maxWidth = 0.f, TextAlign align = TextAlign::Center) {
        // The empty name stands for the default font, and a maxWidth of 0 leaves lines unwrapped.
        Texture* t = fonts.renderText("", 24.f, text, maxWidth, align);
        EXPECT_NE(t, nullptr);
        return t;
    }
    render_test::TempDir root;
    FontCache& fonts = FontCache::getInstance();
};

TEST_F(FontCacheTest, TextIsWhiteAndWidensWithLength) {
    Texture* one = render("Shoot");
    Texture* two = render("Shoot Pop Shoot");
    ASSERT_GT(one->getPixelsWide(), 0);
    ASSERT_GT(one->getPixelsHigh(), 0);
    EXPECT_GT(two->getPixelsWide(), one->getPixelsWide());
    // Both are one line at one size, so the longer text may add width but no height.
    EXPECT_EQ(two->getPixelsHigh(), one->getPixelsHigh());
    bool sawWhiteInk = false;
    for (int y = 0; y < one->getPixelsHigh(); ++y)
        for (int x = 0; x < one->getPixelsWide(); ++x) {
            eng::Color4B p = one->getPixel(x, y);
            if (p.a == 255) sawWhiteInk = sawWhiteInk || (p.r == 255 && p.g == 255 && p.b == 255);
        }
    EXPECT_TRUE(sawWhiteInk);
    EXPECT_GT(fonts.renderText("", 48.f, "Shoot")->getPixelsHigh(), one->getPixelsHigh());
}

TEST_F(FontCacheTest, LineBreaksAndWrappingMakeItTaller) {
    Texture* line = render("Shoot Pop bubbles");
    Texture* broken = render("Shoot Pop\nbubbles");
    Texture* wrapped = render("Shoot Pop bubbles", 80.f);
    EXPECT_GT(broken->getPixelsHigh(), line->getPixelsHigh());
    EXPECT_LT(broken->getPixelsWide(), line->getPixelsWide());
    EXPECT_GT(wrapped->getPixelsHigh(), line->getPixelsHigh());
    EXPECT_LE(wrapped->getPixelsWide(), 80);
}

TEST_F(FontCacheTest, ShortLineFollowsTheAlignment) {
    const std::string text = "i\nwide wide wide";
    Texture* left = render(text, 0.f, TextAlign::Left);
    Texture* centre = render(text, 0.f, TextAlign::Center);
    Texture* right = render(text, 0.f, TextAlign::Right);
    // The text has two lines, so the upper half holds only the "i", whose left edge shows where
    // the alignment put it.
    const int firstLine = left->getPixelsHigh() / 2;
    const int l = leftmostInk(left, 0, firstLine);
    const int c = leftmostInk(centre, 0, firstLine);
    const int r = leftmostInk(right, 0, firstLine);
    // Rules out -1, the answer for no ink, which would otherwise pass the l < c check.
    EXPECT_GE(l, 0);
    EXPECT_LT(l, c);
    EXPECT_LT(c, r);
}

TEST_F(FontCacheTest, NothingToDrawGivesOneTransparentPixel) {
    for (const std::string& text : {std::string(), std::string("\n")}) {
        Texture* t = render(text);
        EXPECT_GE(t->getPixelsWide(), 1);
        EXPECT_GE(t->getPixelsHigh(), 1);
        EXPECT_EQ(t->getPixel(0, 0).a, 0);
    }
}

TEST_F(FontCacheTest, MissingFontFallsBackToTheDefaultWithOneWarning) {
    testsupport::LogCapture log;
    Texture* fallback = fonts.renderText("fonts/Missing.ttf", 24.f, "Shoot");
    fonts.renderText("fonts/Missing.ttf", 24.f, "Shoot again");
    Texture* named = fonts.renderText("fonts/Other.ttf", 24.f, "Shoot");
    EXPECT_EQ(fallback->getPixelsWide(), render("Shoot")->getPixelsWide());
    EXPECT_EQ(named->getPixelsWide(), fallback->getPixelsWide());
    EXPECT_EQ(log.count(eng::LogLevel::Warning, "fonts/Missing.ttf"), 1);
    // One warning in total also shows that fonts/Other.ttf was found and not replaced by the
    // default.
    EXPECT_EQ(log.warnings().size(), 1u);
}

TEST_F(FontCacheTest, NoFontAtAllStillGivesATexture) {
    render_test::TempDir empty;
    // Moves the root to an empty folder, so even the default font is missing. Nothing has been
    // rendered since the cache was last cleared, so no loaded font can hide that.
    ASSERT_TRUE(eng::FileUtils::getInstance().setResourceRoot(empty.path().string()));
    testsupport::LogCapture log;
    Texture* t = render("Shoot");
    EXPECT_EQ(t->getPixelsWide(), 1);
    EXPECT_EQ(t->getPixelsHigh(), 1);
    EXPECT_EQ(log.count(eng::LogLevel::Warning, FontCache::kDefaultFont), 1);
}

} // namespace
