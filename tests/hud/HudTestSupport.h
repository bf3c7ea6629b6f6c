// Shared set-up of the head-up display tests: the shipped resources (layout, pictures, configuration)
// with the HUD fixture levels in place of the shipped ones, in a scratch copy made once per program.
#pragma once

#include <string>

#include "../support/GameTestSupport.h"
#include "../support/ResourceCopy.h"
#include "RemoveLogic.h"
#include "UiConfig.h"

namespace hudtest {

// Fixture levels (tests/fixtures/hud/Level).
constexpr int kKittens = 1;   // three kittens hang from two reds beside the open middle; goal 3 kittens
constexpr int kStarTiles = 2; // a star under the open middle cell and one under a blue; goal 2 stars
constexpr int kManyShots = 3; // 25 shots

// Score styles the tests read back by their x scale: bounds 50, 200 and 1000.
constexpr float kStyleScales[3] = {1.0f, 2.0f, 3.0f};

/// The scratch resource folder: the shipped resources, the fixture levels, score styles with bounds
/// 50, 200 and 1000, no tutorials. Made on first use and kept for the program's life.
inline const std::string& resourceCopy() {
    static testsupport::TempDir dir("hud-res");
    static const std::string root =
        testsupport::makeResourceCopy(dir, "hud/Level", [](rapidjson::Document& doc) {
            testsupport::dropTutorials(doc);
            rapidjson::Value& styles = doc["scoreparam"];
            rapidjson::Value first(styles[0], doc.GetAllocator());
            styles.Clear();
            const int bounds[3] = {50, 200, 1000};
            for (int i = 0; i < 3; ++i) {
                rapidjson::Value style(first, doc.GetAllocator());
                style["socre"].SetInt(bounds[i]);
                style["scalx"].SetDouble(kStyleScales[i]);
                styles.PushBack(style, doc.GetAllocator());
            }
        });
    return root;
}

class HudTest : public gametest::GameTest {
protected:
    HudTest() : GameTest("hud", 5) {}

    std::string resourceRoot() const override { return resourceCopy(); }

    void SetUp() override {
        GameTest::SetUp();
        // The first-run seeding of the shared state (coins, two of each in-play booster).
        GlobalData::sharedGlobalData();
    }

    /// Runs the play scene of `level` until its ready bubbles are in place and it has settled.
    MapLayer* startLevel(int level) { return startSettledLevel(level, 600); }

    /// A widget of the running HUD by name (null when it is not there).
    eng::Widget* hudWidget(const std::string& name) const {
        return layer() && layer()->getUiLayer() ? layer()->getUiLayer()->getWidgetByName(name) : nullptr;
    }

    /// The centre of a widget in world coordinates.
    static eng::Vec2 centreOf(eng::Widget* widget) {
        const eng::Size size = widget->getContentSize();
        return widget->convertToWorldSpace(eng::Vec2(size.width / 2.f, size.height / 2.f));
    }

    /// Presses a HUD widget with a finger: down, one frame, up at its centre.
    void press(const std::string& name) {
        eng::Widget* widget = hudWidget(name);
        ASSERT_NE(widget, nullptr) << name;
        tap(centreOf(widget));
    }

    /// Plays frames until nothing flies or falls any more (at most `limit`).
    void stepUntilSettled(int limit = 1200) { stepUntilQuiet(limit); }
};

} // namespace hudtest
