// The shipped play-screen HUD: the layout the play layer builds its display from, and the flying star
// that lands on the progress bar's slots. These are the promises the game code relies on by name.
#include <gtest/gtest.h>

#include "MaoQiu.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Engine.h"
#include "LayoutArtSupport.h"
#include "armature/Armature.h"
#include "armature/ArmatureAnimation.h"
#include "armature/ArmatureDataManager.h"
#include "render/Renderer.h"
#include "widget/Widgets.h"

namespace {

constexpr const char* kHud = "UI/Game_UI.ExportJson";
constexpr const char* kGoalStar = "UI/GoalPic/GoalStar/GoalStar.ExportJson";

class HudArt : public layoutart::LayoutArtTest {
protected:
    eng::Widget* loadHud() { return load(kHud); }
};

// A widget's box on screen, through every parent's position, anchor and scale.
eng::Rect screenBox(const eng::Widget* w) {
    const eng::AffineTransform t = w->getNodeToWorldTransform();
    const eng::Vec2 a = t.apply(eng::Vec2(0.f, 0.f));
    const eng::Vec2 b = t.apply(eng::Vec2(w->getSize().width, w->getSize().height));
    return eng::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

eng::Vec2 centre(const eng::Rect& r) {
    return eng::Vec2(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
}

// The box of the pixels at least half opaque, in pixels (origin top left); empty when there are none.
eng::Rect opaqueBox(const std::function<eng::Color4B(int, int)>& pixel, int w, int h) {
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (pixel(x, y).a >= 128) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 < 0) return eng::Rect();
    return eng::Rect(float(x0), float(y0), float(x1 - x0 + 1), float(y1 - y0 + 1));
}

} // namespace

TEST_F(HudArt, TheLayoutLoadsCleanlyWithEveryWidgetThePlayLayerLooksUpByName) {
    ASSERT_NE(loadHud(), nullptr) << warnings();
    using Check = std::function<bool(eng::Widget*)>;
    const Check atlas = [](eng::Widget* w) { return dynamic_cast<eng::AtlasLabel*>(w) != nullptr; };
    const Check picture = [](eng::Widget* w) { return dynamic_cast<eng::ImageView*>(w) != nullptr; };
    const Check button = [](eng::Widget* w) { return dynamic_cast<eng::Button*>(w) != nullptr; };
    const Check any = [](eng::Widget*) { return true; };
    std::vector<std::pair<std::string, Check>> wanted = {
        {"main_goal", any},
        {"main_score", atlas},
        {"main_progress_bar", [](eng::Widget* w) { return dynamic_cast<eng::ProgressBar*>(w) != nullptr; }},
        {"main_goal_pic", picture},
        {"AtlasLabel_num", atlas},
        {"main_level_l", [](eng::Widget* w) { return dynamic_cast<eng::TextLabel*>(w) != nullptr; }},
        {"main_pause_bt", button},
    };
    for (const char* k : {"1", "2", "3"}) {
        const std::string n(k);
        wanted.push_back({"main_star" + n + "_1", any});
        wanted.push_back({"main_star" + n + "_2", any});
        wanted.push_back({"main_skill" + n + "_pic", picture});
        wanted.push_back({"main_skill" + n + "num_pic", picture});
        wanted.push_back({"main_skill" + n + "_num", atlas});
        wanted.push_back({"main_skill" + n + "_bt", button});
    }
    for (const auto& [name, isKind] : wanted) {
        eng::Widget* w = find(name);
        ASSERT_NE(w, nullptr) << name;
        EXPECT_TRUE(isKind(w)) << name << " is not of the kind the game casts it to";
    }
    // The board scrolls and aims below the top panel by its size.
    eng::Widget* top = find("main_goal");
    EXPECT_EQ(top->getSize(), eng::Size(720.f, 150.f));
    EXPECT_EQ(screenBox(top).origin, eng::Vec2(0.f, 1130.f));
    EXPECT_EQ(find("main_pause_bt")->getTag(), 2061);
    EXPECT_EQ(warnings(), "");
}

TEST_F(HudArt, BoostersStandClearOfTheLauncherJarsAndHairballsWithTheirBadgesOnTop) {
    ASSERT_NE(loadHud(), nullptr) << warnings();
    // The launcher stands at x 285 to 440; the jar lids reach up to y 295; a hairball is about 70 units
    // across round each of its six places (MaoQiu::placePosition).
    const float launcherLeft = 285.f, launcherRight = 440.f;
    for (const char* k : {"1", "2", "3"}) {
        const std::string n(k);
        eng::Widget* icon = find("main_skill" + n + "_pic");
        const eng::Rect box = screenBox(icon);
        EXPECT_GE(box.size.width, 76.f) << n;
        EXPECT_GE(box.size.height, 76.f) << n;
        EXPECT_GE(box.origin.y, 295.f) << n;
        EXPECT_TRUE(box.origin.x + box.size.width <= launcherLeft || box.origin.x >= launcherRight) << n;
        EXPECT_GE(box.origin.x, 0.f) << n;
        EXPECT_LE(box.origin.x + box.size.width, 720.f) << n;
        for (int place = 0; place < MaoQiu::kPlaceCount; ++place) {
            const eng::Vec2 p = MaoQiu::placePosition(place);
            const eng::Rect hairball(p.x - 35.f, p.y - 35.f, 70.f, 70.f);
            EXPECT_FALSE(box.intersectsRect(hairball))
                << "booster " << n << " hides hairball place " << place;
        }
        for (const std::string& corner : {"main_skill" + n + "num_pic", "main_skill" + n + "_bt"}) {
            eng::Widget* w = find(corner);
            const eng::Vec2 c = centre(screenBox(w));
            // At the icon's top right, and drawn after it (a child, or a sibling with a higher z).
            EXPECT_GT(c.x, centre(box).x) << corner;
            EXPECT_GT(c.y, centre(box).y) << corner;
            EXPECT_TRUE(w->getParent() == icon || w->getLocalZOrder() > icon->getLocalZOrder()) << corner;
        }
    }
}

TEST_F(HudArt, StarSlotsSitOnTheProgressBarAtTheScoreShareOfEachStar) {
    ASSERT_NE(loadHud(), nullptr) << warnings();
    // The bar shows 33 at the first star, 66 at the second and 100 at the third.
    const eng::Rect bar = screenBox(find("main_progress_bar"));
    const float share[] = {0.33f, 0.66f, 1.f};
    for (int k = 0; k < 3; ++k) {
        const std::string n = std::to_string(k + 1);
        const eng::Vec2 slot = centre(screenBox(find("main_star" + n + "_1")));
        EXPECT_NEAR(slot.x, bar.origin.x + bar.size.width * share[k], 1.5f) << n;
        EXPECT_NEAR(slot.y, centre(bar).y, 1.5f) << n;
        EXPECT_EQ(centre(screenBox(find("main_star" + n + "_2"))), slot) << n;
    }
}

TEST_F(HudArt, TheFlyingStarPopsInFliesOnALoopAndSettlesOverItsSlotStar) {
    ASSERT_TRUE(eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(kGoalStar)) << warnings();
    eng::Director* director = eng::Director::getInstance();
    eng::Scene* scene = eng::Scene::create();
    director->runWithScene(scene);
    eng::Armature* star = eng::Armature::create("GoalStar");
    ASSERT_NE(star, nullptr);
    scene->addChild(star);
    std::vector<std::string> heard;
    star->getAnimation()->setFrameEventCallFunc(
        [&](eng::Bone*, const std::string& name, int, int) { heard.push_back("event " + name); });
    star->getAnimation()->setMovementEventCallFunc(
        [&](eng::Armature*, eng::MovementEventType type, const std::string& movement) {
            if (type == eng::MovementEventType::COMPLETE) heard.push_back("complete " + movement);
            if (type == eng::MovementEventType::LOOP_COMPLETE) heard.push_back("lap " + movement);
        });
    const auto run = [&](const char* movement, int frames) {
        heard.clear();
        star->getAnimation()->play(movement);
        for (int i = 0; i < frames; ++i) director->step(1.f / 60.f);
        return heard;
    };
    using V = std::vector<std::string>;
    // The pop-in hands over to the flight by its frame event, once, at its end.
    EXPECT_EQ(run("goalStar_add", 120), (V{"complete goalStar_add", "event to_fly"}));
    const V flight = run("goalStar_fly", 120);
    EXPECT_GE(std::count(flight.begin(), flight.end(), "lap goalStar_fly"), 2);
    EXPECT_EQ(run("goalStar_get", 120), (V{"complete goalStar_get"}));

    // After the arrival the star stays on screen, exactly as large as the unlit slot star it covers.
    std::unique_ptr<eng::Renderer> frame = eng::Renderer::createOffscreen(120, 120);
    ASSERT_NE(frame, nullptr);
    frame->beginFrame(eng::Color4B(0, 0, 0, 0));
    star->setPosition(60.f, 60.f);
    star->visit(*frame, eng::AffineTransform::identity(), 1.f);
    frame->endFrame();
    const eng::Rect lit = opaqueBox([&](int x, int y) { return frame->readPixel(x, y); }, 120, 120);
    eng::Texture* slot = eng::TextureCache::getInstance().addImage("UI/UI/main/main_star_off.png");
    const eng::Rect unlit = opaqueBox([&](int x, int y) { return slot->getPixel(x, y); },
                                      slot->getPixelsWide(), slot->getPixelsHigh());
    ASSERT_GT(unlit.size.width, 0.f);
    EXPECT_NEAR(lit.size.width, unlit.size.width, 2.f);
    EXPECT_NEAR(lit.size.height, unlit.size.height, 2.f);
    // Drawn round the origin: the star's box is centred where the node is, like the slot picture's.
    EXPECT_NEAR(centre(lit).x - 60.f, centre(unlit).x - slot->getPixelsWide() / 2.f, 1.5f);
    EXPECT_NEAR(centre(lit).y - 60.f, centre(unlit).y - slot->getPixelsHigh() / 2.f, 1.5f);
    EXPECT_EQ(warnings(), "");
}
