// Pictures by relative name: loaded once, the placeholder for missing ones, dropped when unused.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "platform/FileUtils.h"
#include "render/Texture.h"
#include "render/TextureCache.h"

using eng::Texture;
using eng::TextureCache;
using render_test::fixture;

namespace {

// The cache is one shared instance, so whatever a test loads would still be there for the next
// one. The exact counts expected below rely on each test leaving it empty.
class TextureCacheTest : public render_test::PoolTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(eng::FileUtils::getInstance().setResourceRoot(root.path().string()));
        root.add(fixture("quad.png"), "pics/quad.png");
        root.add(fixture("solid.jpg"), "pics/solid.jpg");
        root.add(fixture("broken.png"), "pics/broken.png");
        // Warnings given once per name are remembered across tests; without this reset, a name
        // already reported would log nothing and the count of one would fail.
        eng::resetLogWarningOnce();
    }
    void TearDown() override {
        cache.removeAllTextures();
        render_test::PoolTest::TearDown();
    }
    render_test::TempDir root;
    TextureCache& cache = TextureCache::getInstance();
};

TEST_F(TextureCacheTest, SameNameGivesTheSameTexture) {
    Texture* first = cache.addImage("pics/quad.png");
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->isPlaceholder());
    EXPECT_EQ(first->getKey(), "pics/quad.png");
    eng::AutoreleasePool::getInstance().clear(); // the cache's own reference keeps it
    EXPECT_EQ(cache.addImage("pics/quad.png"), first);
    EXPECT_EQ(cache.getTextureForKey("pics/quad.png"), first);
    // A lookup by key never loads: the file is on disk, but nobody has requested it yet.
    EXPECT_EQ(cache.getTextureForKey("pics/solid.jpg"), nullptr);
    EXPECT_NE(cache.addImage("pics/solid.jpg"), first);
    EXPECT_EQ(cache.getCachedCount(), 2u);
}

TEST_F(TextureCacheTest, MissingOrUnreadablePictureGivesPlaceholderWithOneWarning) {
    // The first name has no file at all, the second has one that can't be decoded; both must end
    // the same way.
    for (const char* name : {"pics/missing.png", "pics/broken.png"}) {
        SCOPED_TRACE(name);
        // A fresh capture per name, so three requests for one name must add up to a single
        // warning.
        testsupport::LogCapture log;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(cache.addImage(name), Texture::getPlaceholder());
        EXPECT_EQ(log.warnings().size(), 1u);
        EXPECT_EQ(log.count(eng::LogLevel::Warning, name), 1);
        // The placeholder is not stored under the requested name, which leaves a later request
        // free to try the disk again.
        EXPECT_EQ(cache.getTextureForKey(name), nullptr);
    }
    EXPECT_EQ(cache.getCachedCount(), 0u);
}

TEST_F(TextureCacheTest, PictureAddedAfterAMissFoundOnTheNextRequest) {
    testsupport::LogCapture quiet;
    EXPECT_TRUE(cache.addImage("late/quad.png")->isPlaceholder());
    root.add(fixture("quad.png"), "late/quad.png");
    Texture* found = cache.addImage("late/quad.png");
    EXPECT_FALSE(found->isPlaceholder());
    EXPECT_EQ(found->getPixelsWide(), 2);
}

TEST_F(TextureCacheTest, RemoveUnusedKeepsTexturesHeldElsewhere) {
    Texture* held = cache.addImage("pics/quad.png");
    Texture* loose = cache.addImage("pics/solid.jpg");
    // Must come before the pool is cleared. After that, this texture has two references (cache and
    // test), the other only the cache's.
    held->retain();
    // Loaded this frame: still in the release pool, so nothing goes yet.
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.getCachedCount(), 2u);

    eng::AutoreleasePool::getInstance().clear();
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.getTextureForKey("pics/quad.png"), held);
    EXPECT_EQ(cache.getTextureForKey("pics/solid.jpg"), nullptr);
    // Compared with null only: the old pointer is dangling by now, and a new texture could reuse
    // its address.
    EXPECT_NE(cache.addImage("pics/solid.jpg"), nullptr); // reloads
    (void)loose;
    held->release();
}

TEST_F(TextureCacheTest, RemovingLeavesUsersTheirTexture) {
    Texture* a = cache.addImage("pics/quad.png");
    Texture* b = cache.addImage("pics/solid.jpg");
    a->retain();
    b->retain();
    eng::AutoreleasePool::getInstance().clear();

    cache.removeTexture(a);
    // A second release here would take the count from 1 to 0 and free a texture the test still
    // uses.
    cache.removeTexture(a); // no longer cached: ignored
    cache.removeTexture(nullptr);
    EXPECT_EQ(cache.getTextureForKey("pics/quad.png"), nullptr);
    EXPECT_EQ(a->getReferenceCount(), 1u);
    EXPECT_EQ(a->getPixelsWide(), 2);

    // Only the second texture is still cached; its count drops from 2 to the test's own 1.
    cache.removeAllTextures();
    EXPECT_EQ(cache.getCachedCount(), 0u);
    EXPECT_EQ(b->getReferenceCount(), 1u);
    EXPECT_EQ(b->getPixelsWide(), 8);
    a->release();
    b->release();
}

} // namespace
