// Layout files: building trees of every widget kind, lookups by name and tag, bad files, the cache, and
// what the built widgets draw.
#include "../support/TempDir.h"
#include "WidgetTestSupport.h"

using namespace eng;
using widgettest::WidgetTest;

namespace {

// Builds widget trees from layout files and checks them from three sides: the settings each widget
// ends up with, how the reader treats bad and changed files, and the quads the widgets draw. The
// reader is a single shared object with a cache, which the fixture purges around each test, so a
// file parsed in one test cannot serve another. Drawing is checked without a window, by letting
// widgets visit a renderer that only records what it is told to draw.
constexpr const char* kDialog = "UI/Dialog_UI.ExportJson";

// Gives null both when no widget has the name and when the one found is of another type, so a null
// check on the result covers the kind as well as the name.
template <class T> T* find(Widget* root, const std::string& name) {
    return dynamic_cast<T*>(Helper::seekWidgetByName(root, name));
}

} // namespace

TEST_F(WidgetTest, LayoutBuildsEveryKindWithItsSettingsAndFindsNamesDeepInTheTree) {
    Widget* root = LayoutReader::getInstance().widgetFromJsonFile(kDialog);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "dialog_root");
    EXPECT_EQ(root->getLayoutFile(), kDialog);

    // Three levels down, by name from the root and through the helper; the helper also matches the root.
    auto* menu = dynamic_cast<Button*>(root->getChildByName("btn_menu"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getTag(), 2021);
    EXPECT_EQ(Helper::seekWidgetByTag(root, 2023), root->getChildByName("btn_resume"));
    EXPECT_EQ(Helper::seekWidgetByName(root, "dialog_root"), root);
    // Unlike the helper, getChildByName looks only below the widget it is called on, so the root
    // does not find itself.
    EXPECT_EQ(root->getChildByName("dialog_root"), nullptr);
    EXPECT_EQ(root->getChildByName("no_such_widget"), nullptr);

    // Common settings: a picture sets a button's size; panels anchor at their corner, others at the centre.
    EXPECT_EQ(menu->getSize(), Size(100.f, 40.f));
    EXPECT_EQ(menu->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(menu->getTitleText(), "Menu");
    EXPECT_EQ(menu->getTitleColor(), Color3B(255, 255, 0));
    // With a size of 100 x 40, the local point (50, 20) is the button's middle, so this checks the
    // positions of all its parents added together.
    EXPECT_EQ(menu->convertToWorldSpace(Vec2(50.f, 20.f)), Vec2(360.f, 440.f));
    EXPECT_FALSE(find<Button>(root, "btn_restart")->isEnabled());
    EXPECT_FALSE(find<Button>(root, "btn_resume")->isPressedActionEnabled());
    EXPECT_EQ(find<Button>(root, "btn_resume")->getLocalZOrder(), 2);
    EXPECT_TRUE(menu->isTouchEnabled());

    auto* panel = find<Layout>(root, "paused_panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getAnchorPoint(), Vec2(0.f, 0.f));
    EXPECT_EQ(panel->getPosition(), Vec2(110.f, 340.f));
    EXPECT_EQ(panel->getBackGroundColorType(), LayoutBackGroundColorType::SOLID);
    EXPECT_EQ(panel->getBackGroundColorOpacity(), 128);
    EXPECT_EQ(panel->getBackGroundImageFile(), "UI/panel.png");
    EXPECT_FALSE(panel->isTouchEnabled());

    EXPECT_EQ(find<Slider>(root, "music_slider")->getPercent(), 80);
    EXPECT_EQ(find<Slider>(root, "music_slider")->getSize(), Size(200.f, 20.f));
    EXPECT_EQ(find<ProgressBar>(root, "main_progress_bar")->getPercent(), 40);
    EXPECT_FALSE(find<CheckBox>(root, "CheckBox_sound")->getSelectedState());
    auto* coins = find<AtlasLabel>(root, "AtlasLabel_coins");
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->getStringValue(), "120");
    // Three characters make 24 units, or 8 for each glyph: the size follows from the text.
    EXPECT_EQ(coins->getSize(), Size(24.f, 10.f));
    auto* text = find<TextLabel>(root, "clear_label");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getStringValue(), "Clear the bubbles");
    EXPECT_EQ(text->getSize(), Size(300.f, 60.f));
    EXPECT_EQ(text->getTextHorizontalAlignment(), TextAlign::Left);
    EXPECT_EQ(text->getColor(), Color3B(255, 200, 0));

    // A missing picture keeps the designer's size and draws the placeholder; an unknown kind is left out.
    auto* missing = find<ImageView>(root, "missing_pic");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getSize(), Size(50.f, 50.f));
    EXPECT_TRUE(missing->getPictureNode()->getTexture()->isPlaceholder());
    EXPECT_EQ(root->getChildByName("video_ad"), nullptr);
    // All fragments must occur in the same warning. The exact count of 1 also rules out a problem
    // being reported twice for one load.
    EXPECT_EQ(warningsWith({kDialog, "UI/none.png"}), 1);
    EXPECT_EQ(warningsWith({kDialog, "video_ad", "\"video\""}), 1);
    EXPECT_EQ(warningsWith({kDialog, "gone_widget"}), 1);
}

TEST_F(WidgetTest, BadLayoutFilesGiveNullAndOneWarningNamingTheFileAndReason) {
    struct Case {
        const char* path;
        const char* reason;
    };
    const Case cases[] = {
        {"UI/bad/absent.json", "not found"},
        {"UI/bad/truncated.json", "not JSON"},
        {"UI/bad/array_top.json", "not an object"},
        {"UI/bad/no_root.json", "\"root\""},
        {"UI/bad/future_version.json", "version 2"},
        {"UI/bad/bad_position.json", "\"position\""},
        {"UI/bad/unknown_root_kind.json", "kind"},
        {"UI/bad/duplicate_animation.json", "\"Add\""},
        {"UI/bad/too_deep.json", "deeper"},
        {"UI/bad/huge_glyph.json", "\"glyph\""},
        {"../outside.json", "safe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Each case starts from an empty list, so the count of one below belongs to this file
        // alone.
        clearWarnings();
        EXPECT_EQ(LayoutReader::getInstance().widgetFromJsonFile(c.path), nullptr);
        // This check can fail with no warning at all, so the message tests for an empty list
        // before it calls front(). It must be an ASSERT because the next lines read front() too; a
        // failure here ends the whole test, later cases included.
        ASSERT_EQ(warnings().size(), 1u) << (warnings().empty() ? "" : warnings().front());
        EXPECT_THAT(warnings().front(), ::testing::HasSubstr(c.path));
        EXPECT_THAT(warnings().front(), ::testing::HasSubstr(c.reason));
        // A refused file must leave no entry behind in the cache.
        EXPECT_FALSE(LayoutReader::getInstance().isCached(c.path));
    }
}

TEST_F(WidgetTest, LayoutFileIsParsedOnceAndEachCallBuildsAFreshTreeUntilPurged) {
    testsupport::TempDir dir("layouts");
    ASSERT_FALSE(dir.path().empty());
    // Overwrites the same file each time, with the name spliced into the JSON unescaped, so it
    // must hold no quotes or backslashes.
    auto write = [&dir](const std::string& rootName) {
        dir.write("one.json", R"({"root": {"kind": "panel", "name": ")" + rootName + R"("}})");
    };
    write("first");
    // Replaces the fixture folder as resource root for the rest of this test; the next SetUp puts
    // it back.
    ASSERT_TRUE(FileUtils::getInstance().setResourceRoot(dir.str()));
    LayoutReader& reader = LayoutReader::getInstance();

    Widget* a = reader.widgetFromJsonFile("one.json");
    // The file must change between the two calls: with the same content, a second parse would look
    // just like a cache hit.
    write("second");
    Widget* b = reader.widgetFromJsonFile("one.json");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(b->getName(), "first"); // the changed file was not read again
    EXPECT_TRUE(reader.isCached("one.json"));

    reader.purge();
    EXPECT_EQ(reader.getCachedCount(), 0u);
    Widget* c = reader.widgetFromJsonFile("one.json");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getName(), "second");
    EXPECT_EQ(a->getName(), "first"); // trees built before the purge are untouched
}

namespace {

/// Remembers the quads of one visit.
class QuadRecorder : public Renderer {
public:
    struct Quad {
        bool textured;
        Rect texRect;
        Rect area; // bounding box of the corners
        Color4B color;
    };
    Size getFrameSize() const override { return {720.f, 1280.f}; }
    void setViewTransform(const AffineTransform& t) override { view_ = t; }
    const AffineTransform& getViewTransform() const override { return view_; }
    void beginFrame(const Color4B&) override {}
    void endFrame() override {}
    // The corners are recorded as they arrive, without applying the view transform, so areas are
    // in whatever space the visit's transform leads to.
    void drawTexturedQuad(Texture*, const Rect& texRect, const Vec2 corners[4],
                          const Color4B& tint) override {
        quads.push_back({true, texRect, box(corners), tint});
    }
    void drawSolidQuad(const Vec2 corners[4], const Color4B& color) override {
        quads.push_back({false, Rect(), box(corners), color});
    }
    // Triangles are dropped, so a widget drawn that way would leave no trace in quads.
    void drawTriangles(Texture*, const Vertex*, int, const int*, int) override {}
    bool saveScreenshot(const std::string&) override { return false; }
    void requestScreenshot(const std::string&) override {}
    Color4B readPixel(int, int) const override { return {}; }
    int getLastFrameDrawCalls() const override { return int(quads.size()); }

    // In drawing order, so a lower index lies beneath a higher one.
    std::vector<Quad> quads;

private:
    // Takes the corners in any order, but a rotated quad is reduced to the upright rectangle
    // around it.
    static Rect box(const Vec2 c[4]) {
        float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
        for (int i = 1; i < 4; ++i) {
            x0 = std::min(x0, c[i].x);
            x1 = std::max(x1, c[i].x);
            y0 = std::min(y0, c[i].y);
            y1 = std::max(y1, c[i].y);
        }
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }
    AffineTransform view_;
};

} // namespace

TEST_F(WidgetTest, PanelDrawsItsFillUnderANineSlicedPictureAndBarsDrawUpToTheirPercent) {
    Layout* panel = Layout::create();
    panel->setSize(Size(500.f, 600.f));
    panel->setBackGroundColorType(LayoutBackGroundColorType::SOLID);
    panel->setBackGroundColor(Color3B(0, 0, 0));
    panel->setBackGroundColorOpacity(128);
    panel->setBackGroundImageScale9Enabled(true, Rect(10.f, 10.f, 10.f, 10.f));
    panel->setBackGroundImage("UI/panel.png"); // 30 x 30
    panel->setColor(Color3B(255, 0, 0));       // tints the picture, not the fill
    QuadRecorder rec;
    // The identity transform keeps the recorded areas in the panel's own units.
    panel->visit(rec, AffineTransform::identity(), 1.f);
    // One quad for the fill and nine for the sliced picture.
    ASSERT_EQ(rec.quads.size(), 10u);
    EXPECT_FALSE(rec.quads[0].textured);
    EXPECT_EQ(rec.quads[0].area, Rect(0.f, 0.f, 500.f, 600.f));
    EXPECT_EQ(rec.quads[0].color, Color4B(0, 0, 0, 128));
    // Nine pieces, bottom row first: corners keep 10 x 10, the centre stretches, the picture rows are
    // read top down.
    EXPECT_EQ(rec.quads[1].area, Rect(0.f, 0.f, 10.f, 10.f));
    EXPECT_EQ(rec.quads[1].texRect, Rect(0.f, 20.f, 10.f, 10.f));
    // The fifth piece is the centre. Taking the 10 unit borders off both sides leaves 500 - 20 =
    // 480 by 600 - 20 = 580, filled from the middle 10 x 10 of the picture.
    EXPECT_EQ(rec.quads[5].area, Rect(10.f, 10.f, 480.f, 580.f));
    EXPECT_EQ(rec.quads[5].texRect, Rect(10.f, 10.f, 10.f, 10.f));
    EXPECT_EQ(rec.quads[9].area, Rect(490.f, 590.f, 10.f, 10.f));
    EXPECT_EQ(rec.quads[9].texRect, Rect(20.f, 0.f, 10.f, 10.f));
    // Full alpha here shows that the opacity of 128 applies to the fill alone.
    EXPECT_EQ(rec.quads[9].color, Color4B(255, 0, 0, 255));

    ProgressBar* bar = ProgressBar::create();
    bar->loadTexture("UI/bar_fill.png"); // 200 x 20
    // Puts the bar's corner at the origin, so its area starts at (0, 0); anchored at its centre, a
    // 200 x 20 bar would start at (-100, -10).
    bar->setAnchorPoint(Vec2(0.f, 0.f));
    // 40 percent of 200 is 80, and 150 is held to 100 percent, giving the full 200. The first
    // entry names the pair type that the other two are converted to.
    for (auto [percent, width] : {std::pair{40, 80.f}, {0, 0.f}, {150, 200.f}}) {
        SCOPED_TRACE(percent);
        bar->setPercent(percent);
        // A new recorder for each percent, since quads is not emptied between visits.
        QuadRecorder barRec;
        bar->visit(barRec, AffineTransform::identity(), 1.f);
        // At 0 percent no quad is drawn, not even one of zero width, so there is no first quad to
        // compare.
        if (width == 0.f) {
            EXPECT_TRUE(barRec.quads.empty());
            continue;
        }
        ASSERT_EQ(barRec.quads.size(), 1u);
        EXPECT_EQ(barRec.quads[0].area, Rect(0.f, 0.f, width, 20.f));
        // The part read from the picture shrinks along with the area, so the fill is cut off at
        // its percent and not squeezed.
        EXPECT_EQ(barRec.quads[0].texRect, Rect(0.f, 0.f, width, 20.f));
    }
}
