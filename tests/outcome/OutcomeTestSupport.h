// Shared set-up of the end-of-level tests: the shipped resources with the outcome fixture levels, one
// three-step tutorial on level 4 and none elsewhere, and a player's hands for the panels' buttons.
#pragma once

#include <string>

#include "../support/GameTestSupport.h"
#include "../support/ResourceCopy.h"
#include "GameResult.h"
#include "GuidUi.h"
#include "MainScene.h"
#include "PauseGame.h"
#include "RateLayer.h"
#include "RebornBubbles.h"
#include "RemoveLogic.h"
#include "UiConfig.h"

namespace outcometest {

// Fixture levels (tests/fixtures/outcome/Level), eight files.
constexpr int kWin = 1;       // won with the first shot up the middle (three kittens fall free)
constexpr int kStuck = 2;     // one shot that clears nothing; the goal cannot be reached
constexpr int kPoorWin = 3;   // the goal is reached far below the first star
constexpr int kTutorial = 4;  // as kStuck, with a three-step tutorial
constexpr int kRateLevel = 6; // as kStuck
constexpr int kWinSeven = 7;  // as kWin
constexpr int kLastLevel = 8; // as kWin, the last level file

/// The scratch resource folder, made on first use.
inline const std::string& resourceCopy() {
    static testsupport::TempDir dir("outcome-res");
    static const std::string root =
        testsupport::makeResourceCopy(dir, "outcome/Level", [](rapidjson::Document& doc) {
            rapidjson::Document::AllocatorType& a = doc.GetAllocator();
            rapidjson::Value steps(rapidjson::kArrayType);
            for (const char* picture : {"guid_pic_aim", "guid_pic_shoot", "guid_pic_drop"}) {
                rapidjson::Value step(rapidjson::kObjectType);
                step.AddMember("picname", rapidjson::Value(picture, a), a);
                step.AddMember("fontsize", 30, a);
                step.AddMember("noticestr", rapidjson::Value("A step of the tutorial.", a), a);
                steps.PushBack(step, a);
            }
            rapidjson::Value tutorial(rapidjson::kObjectType);
            tutorial.AddMember("picarray", steps, a);
            tutorial.AddMember("level", kTutorial, a);
            doc["guid_param"].SetArray();
            doc["guid_param"].PushBack(tutorial, a);
        });
    return root;
}

class OutcomeTest : public gametest::GameTest {
protected:
    OutcomeTest() : GameTest("outcome", 9) {}

    std::string resourceRoot() const override { return resourceCopy(); }

    void SetUp() override {
        GameTest::SetUp();
        GlobalData::sharedGlobalData();
    }

    /// Runs the play scene of `level` until its ready bubbles are in place and it has settled.
    MapLayer* startLevel(int level) { return startSettledLevel(level, 600); }

    /// The widget `name` of the topmost open UI layer that has it below `node`, or null.
    static eng::Widget* widgetIn(eng::Node* node, const std::string& name) {
        eng::Widget* found = nullptr;
        if (auto* ui = dynamic_cast<eng::UILayer*>(node))
            if (eng::Widget* w = ui->getWidgetByName(name)) found = w;
        for (eng::Node* child : node->getChildren())
            if (eng::Widget* w = widgetIn(child, name)) found = w;
        return found;
    }
    eng::Widget* widget(const std::string& name) const {
        eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
        return scene ? widgetIn(scene, name) : nullptr;
    }

    /// Presses a widget of the topmost screen that has it: down, one frame, up at its centre.
    void press(const std::string& name) {
        eng::Widget* w = widget(name);
        ASSERT_NE(w, nullptr) << name;
        const eng::Size size = w->getContentSize();
        tap(w->convertToWorldSpace(eng::Vec2(size.width / 2.f, size.height / 2.f)));
    }

    /// Steps until `done` holds (at most `limit` frames); answers whether it did.
    template <class Done> bool stepUntil(Done done, int limit = 1500) {
        for (int n = 0; n < limit; ++n) {
            if (done()) return true;
            step();
        }
        return done();
    }

    /// The play layer's child with `tag`, or null.
    eng::Node* panel(int tag) const { return layer() ? layer()->getChildByTag(tag) : nullptr; }

    /// Shoots straight up the open middle and plays until the level asks for an outcome or settles.
    void shootUp() { shoot(eng::Vec2(360.f, 1000.f)); }
};

} // namespace outcometest
