// What nodes hand to the renderer: drawing order, cascaded opacity, tint, sprite quads, labels.
#include <gmock/gmock.h>

#include "CoreFixture.h"

using namespace eng;
using coretest::CoreTest;
using coretest::DrawCall;
using coretest::RecordingRenderer;

namespace {

// Puts an empty scene on stage before attaching the renderer, so the recorder sees only the frames
// a test draws itself.
class Drawing : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        scene = runScene();
        director()->setRenderer(&renderer);
    }
    void TearDown() override {
        // Detached first, while the director still exists. The renderer is a member of the fixture
        // and is destroyed after TearDown.
        director()->setRenderer(nullptr);
        CoreTest::TearDown();
    }
    /// Draws one frame and returns its calls.
    const std::vector<DrawCall>& draw() {
        frames(1);
        // The reference is to the recorder's live list, which the next frame clears and fills
        // again. A test that draws several times should copy the result or read it before the next
        // draw.
        return renderer.calls;
    }
    static Sprite* tagged(Texture* texture, int tag) {
        Sprite* s = Sprite::createWithTexture(texture);
        s->setTag(tag);
        return s;
    }
    // Compares exactly, so it suits positions and sizes that floats hold without rounding. The
    // order is that of the corners in DrawCall.
    static void expectCorners(const DrawCall& c, Vec2 bl, Vec2 br, Vec2 tr, Vec2 tl) {
        EXPECT_EQ(c.corners[0], bl);
        EXPECT_EQ(c.corners[1], br);
        EXPECT_EQ(c.corners[2], tr);
        EXPECT_EQ(c.corners[3], tl);
    }
    RecordingRenderer renderer;
    Scene* scene = nullptr;
};

} // namespace

TEST_F(Drawing, ChildrenBelowZeroDrawBeforeTheirParentTheRestAfter) {
    // Every sprite gets a texture of its own, so the texture pointer in a draw call identifies the
    // sprite that made it.
    Texture* parentTex = whiteTexture(2, 2);
    Texture* a = whiteTexture(1, 1);
    Texture* b = whiteTexture(1, 1);
    Texture* c = whiteTexture(1, 1);
    Texture* hidden = whiteTexture(1, 1);
    Sprite* parent = Sprite::createWithTexture(parentTex);
    // The children are added from the highest order to the lowest, so the expected result can't
    // come from insertion order.
    parent->addChild(Sprite::createWithTexture(c), 1);
    parent->addChild(Sprite::createWithTexture(b), 0);
    parent->addChild(Sprite::createWithTexture(a), -1);
    Sprite* invisible = Sprite::createWithTexture(whiteTexture(1, 1));
    invisible->setVisible(false);
    invisible->addChild(Sprite::createWithTexture(hidden)); // hidden with its parent
    parent->addChild(invisible, 2);
    scene->addChild(parent);

    std::vector<Texture*> order;
    for (const DrawCall& call : draw()) order.push_back(call.texture);
    EXPECT_THAT(order, ::testing::ElementsAre(a, parentTex, b, c));
}

TEST_F(Drawing, OpacityCascadesDownWhileTintStaysWithTheNode) {
    Texture* tex = whiteTexture(1, 1);
    Sprite* parent = Sprite::createWithTexture(tex);
    parent->setOpacity(128);
    parent->setColor(Color3B(255, 0, 0));
    Sprite* child = Sprite::createWithTexture(tex);
    child->setOpacity(128);
    parent->addChild(child);
    Node* group = Node::create(); // a plain node passes its opacity on too
    group->setOpacity(0);
    group->addChild(Sprite::createWithTexture(tex));
    parent->addChild(group);
    scene->addChild(parent);

    const auto& calls = draw();
    // The parent and its child are the two calls. The sprite under the group ends up with opacity
    // 0 and makes no call.
    ASSERT_EQ(calls.size(), 2u); // fully transparent drawing is skipped
    EXPECT_EQ(calls[0].color, Color4B(255, 0, 0, 128));
    // Opacities multiply: 128 * 128 / 255 = 64.25, stored as 64. The child stays white because the
    // red of its parent is not passed on.
    EXPECT_EQ(calls[1].color, Color4B(255, 255, 255, 64));
}

TEST_F(Drawing, SpriteDrawsItsTextureRectOverItsContentInWorldUnits) {
    Texture* tex = whiteTexture(4, 2);
    Node* holder = Node::create();
    holder->setPosition(100.f, 200.f);
    scene->addChild(holder);
    Sprite* sprite = Sprite::createWithTexture(tex, Rect(2.f, 0.f, 2.f, 2.f));
    EXPECT_EQ(sprite->getContentSize(), Size(2.f, 2.f));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    sprite->setPosition(10.f, 10.f);
    holder->addChild(sprite);

    auto calls = draw();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].texRect, Rect(2.f, 0.f, 2.f, 2.f));
    // The centre is (100 + 10, 200 + 10) = (110, 210). With the anchor in the middle, the 2 x 2
    // content reaches one unit to each side.
    expectCorners(calls[0], {109, 209}, {111, 209}, {111, 211}, {109, 211});

    sprite->setFlippedX(true);
    calls = draw();
    // A flip swaps the corners and not the texture rect: the covered area is the same, but the
    // picture's left edge now lies at x = 111.
    expectCorners(calls[0], {111, 209}, {109, 209}, {109, 211}, {111, 211});
    sprite->setFlippedX(false);
    sprite->setFlippedY(true);
    calls = draw();
    expectCorners(calls[0], {109, 211}, {111, 211}, {111, 209}, {109, 209});

    // The sprite showed a 2 x 2 part of its old texture. Setting a new one resets both the rect
    // and the content size to the whole picture.
    sprite->setTexture(whiteTexture(6, 4)); // a new picture brings its own size
    EXPECT_EQ(sprite->getContentSize(), Size(6.f, 4.f));
    EXPECT_EQ(sprite->getTextureRect(), Rect(0.f, 0.f, 6.f, 4.f));
    Sprite* empty = Sprite::create();
    holder->addChild(empty);
    EXPECT_EQ(draw().size(), 1u); // an empty sprite draws nothing
}

TEST_F(Drawing, SpritesLoadPicturesByRelativeNameAndMissingOnesShowThePlaceholder) {
    ASSERT_TRUE(FileUtils::getInstance().setResourceRoot(SHOOTPOP_TEST_FIXTURES "/engine_core"));
    // Held in an optional so that the capture can be ended by reset() while both sprites, declared
    // after it, stay in scope for the checks.
    std::optional<testsupport::LogCapture> quiet(std::in_place);
    Sprite* red = Sprite::create("red3x2.png");
    Sprite* missing = Sprite::create("no/such/picture.png");
    quiet.reset();
    ASSERT_NE(red, nullptr);
    // A missing file still gives a usable sprite, sized by the placeholder picture, so a caller
    // does not get null for it.
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(red->getContentSize(), Size(3.f, 2.f));
    EXPECT_EQ(red->getTexture()->getPixel(0, 0), Color4B(255, 0, 0, 255));
    EXPECT_TRUE(missing->getTexture()->isPlaceholder());
    EXPECT_EQ(missing->getContentSize(), missing->getTexture()->getContentSize());
}

TEST_F(Drawing, LabelAtlasDrawsOneCellPerCharacterAndSkipsUnknownOnes) {
    ASSERT_TRUE(FileUtils::getInstance().setResourceRoot(SHOOTPOP_TEST_FIXTURES "/engine_core"));
    LabelAtlas* label = LabelAtlas::create("0329:", "red3x2.png", 8, 10, '0');
    ASSERT_NE(label, nullptr);
    // The size counts every character, drawn or not: 5 * 8 = 40 wide and one cell high.
    EXPECT_EQ(label->getContentSize(), Size(40.f, 10.f));
    EXPECT_EQ(label->getCellCount(), 0); // the 3 x 2 picture holds no whole 8 x 10 cell
    scene->addChild(label);
    EXPECT_TRUE(draw().empty());
    label->removeFromParent();

    // A 2 x 2 atlas of 8 x 10 glyphs: '0' '1' on the top row, '2' '3' below.
    LabelAtlas* digits = LabelAtlas::create("0329:", "digits16x20.png", 8, 10, '0');
    ASSERT_NE(digits, nullptr);
    ASSERT_EQ(digits->getCellCount(), 4);
    digits->setPosition(100.f, 50.f);
    scene->addChild(digits);
    const auto& calls = draw();
    ASSERT_EQ(calls.size(), 3u); // '9' and ':' are outside the atlas
    EXPECT_EQ(calls[0].texRect, Rect(0.f, 0.f, 8.f, 10.f));
    // The cell index is the character minus the start character: '3' - '0' = 3. With two columns
    // that is column 1, row 1, so the rect starts at (8, 10).
    EXPECT_EQ(calls[1].texRect, Rect(8.f, 10.f, 8.f, 10.f));
    EXPECT_EQ(calls[2].texRect, Rect(0.f, 10.f, 8.f, 10.f));
    EXPECT_EQ(calls[0].corners[0], Vec2(100.f, 50.f));
    EXPECT_EQ(calls[1].corners[0], Vec2(108.f, 50.f));
    // The third character starts at 100 + 2 * 8 = 116, so its top right corner is (124, 60).
    EXPECT_EQ(calls[2].corners[2], Vec2(124.f, 60.f));

    digits->setString("1");
    EXPECT_EQ(digits->getContentSize(), Size(8.f, 10.f));
    // A cell without width can't divide the picture into glyphs, so create refuses it and returns
    // null.
    EXPECT_EQ(LabelAtlas::create("0", "digits16x20.png", 0, 10, '0'), nullptr);
}

TEST_F(Drawing, LabelSizeFollowsItsRenderedTextAndRendersOnlyOnChange) {
    ASSERT_TRUE(FileUtils::getInstance().setResourceRoot(SHOOTPOP_SOURCE_RESOURCES));
    Label* label = Label::create("Score", "", 30.f);
    ASSERT_NE(label, nullptr);
    const Size small = label->getContentSize();
    // The bounds are loose on purpose, since the exact size depends on the metrics of the font.
    EXPECT_GT(small.width, 30.f);
    EXPECT_GT(small.height, 20.f);
    Texture* rendered = label->getTexture();
    label->setString("Score");
    // The same texture pointer shows that setting an equal string kept the rendered picture.
    EXPECT_EQ(label->getTexture(), rendered); // unchanged text: nothing rendered
    label->setString("Score 12345");
    EXPECT_GT(label->getContentSize().width, small.width);
    label->setFontSize(60.f);
    // Doubling the font size should about double the height; the factor 1.5 leaves room for
    // rounding and font metrics.
    EXPECT_GT(label->getContentSize().height, small.height * 1.5f);

    label->setColor(Color3B(10, 20, 30));
    label->setPosition(360.f, 640.f);
    scene->addChild(label);
    auto calls = draw();
    ASSERT_EQ(calls.size(), 1u);
    // The colour reaches the renderer as the tint of the quad, with the node's opacity as alpha.
    EXPECT_EQ(calls[0].color, Color4B(10, 20, 30, 255));
    EXPECT_EQ(calls[0].texture, label->getTexture());
    // Centred on its position.
    EXPECT_NEAR((calls[0].corners[0].x + calls[0].corners[2].x) / 2, 360.f, 0.51f);

    label->setString("");
    // An empty string leaves no size behind from the earlier text, and the label makes no draw
    // call although it is still in the scene.
    EXPECT_EQ(label->getContentSize(), Size());
    EXPECT_TRUE(draw().empty());
}

TEST_F(Drawing, ColorLayerFillsItsSizeWithItsColourAndOpacity) {
    // Without an explicit size the layer takes the visible size, and the alpha of its colour
    // becomes its opacity.
    LayerColor* full = LayerColor::create(Color4B(0, 0, 0, 200));
    EXPECT_EQ(full->getContentSize(), director()->getVisibleSize());
    EXPECT_EQ(full->getOpacity(), 200);
    LayerColor* margin = LayerColor::create(Color4B(0, 0, 255, 255), 40.f, 1280.f);
    margin->setPosition(680.f, 0.f);
    margin->setOpacity(60);
    Node* faded = Node::create();
    faded->setOpacity(51); // 20%
    faded->addChild(margin);
    scene->addChild(full);
    scene->addChild(faded);

    const auto& calls = draw();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_FALSE(calls[0].textured);
    EXPECT_EQ(calls[0].color, Color4B(0, 0, 0, 200));
    // The margin's own opacity of 60 replaced the alpha of 255 it was created with, and its parent
    // scales it down: 60 * 51 / 255 = 12.
    EXPECT_EQ(calls[1].color, Color4B(0, 0, 255, 12));
    expectCorners(calls[1], {680, 0}, {720, 0}, {720, 1280}, {680, 1280});
    // getColor4B reports the layer's own opacity, 60, and not the 12 it was drawn with.
    EXPECT_EQ(margin->getColor4B(), Color4B(0, 0, 255, 60));
}
