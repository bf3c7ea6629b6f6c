// The shipped art in a real scene: animated bubbles, a jar and a hairball drawn by the engine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "../support/LogCapture.h"
#include "../support/TempDir.h"
#include "Engine.h"
#include "armature/Armature.h"
#include "armature/ArmatureAnimation.h"
#include "armature/ArmatureDataManager.h"

namespace {

// One armature to show: the export file to load, the armature's name in it, the movement to play
// and its place in the scene, with y counted upwards.
struct Piece {
    const char* file;
    const char* armature;
    const char* movement;
    float x, y;
};

class ArtScene : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(eng::FileUtils::getInstance().setResourceRoot(SHOOTPOP_SOURCE_RESOURCES));
        // Capture starts here and not with the fixture's construction, so `log_` is empty until
        // the resource root is set; warnings() must not be called before this.
        log_.emplace();
    }
    void TearDown() override {
        // The capture ends first, so messages from the clean-up are not collected. The director,
        // with its running scene, then goes before the armature data and textures that the scene's
        // nodes were made from.
        log_.reset();
        eng::Director::destroyInstance();
        eng::ArmatureDataManager::destroyInstance();
        eng::TextureCache::getInstance().removeAllTextures();
    }
    /// The warnings and errors logged since the set-up, one a line.
    std::string warnings() const { return log_->joinedAtLeast(eng::LogLevel::Warning); }
    std::optional<testsupport::LogCapture> log_;
};

TEST_F(ArtScene, BubblesAJarAndAHairballAnimateAndDrawWithoutWarnings) {
    const Piece pieces[] = {
        {"Bubble/hong/hong.ExportJson", "hong", "hong_Static", 200, 1000},
        {"Bubble/lan/lan.ExportJson", "lan", "lan_Static", 268, 1000},
        {"Bubble/huang/huang.ExportJson", "huang", "huang_Remove", 234, 942},
        {"Bubble/heidong/heidong.ExportJson", "heidong", "heidong_Static", 302, 942},
        {"MaoQiu/maoqiu_lan/maoqiu_lan.ExportJson", "maoqiu_lan", "maoqiu_lan_Static", 360, 600},
        {"Skill/fireball/fireball.ExportJson", "fireball", "fireball_Round", 500, 1000},
    };
    eng::Director* director = eng::Director::getInstance();
    director->setFrameSize(eng::Size(720, 1280));
    // Frame and design size are equal, so one design unit is one pixel; the pixel positions read
    // at the end rely on this.
    director->setDesignResolutionSize(720, 1280, eng::ResolutionPolicy::FixedWidth);
    eng::Scene* scene = eng::Scene::create();
    eng::Sprite* bg = eng::Sprite::create("UI/UI/bg/bg_game.jpg");
    bg->setPosition(360, 640);
    scene->addChild(bg);
    eng::Sprite* jar = eng::Sprite::create("box2d/jar_gold.png");
    jar->setPosition(360, 200);
    scene->addChild(jar);
    for (const Piece& p : pieces) {
        // The file has to be registered before the armature can be created by name.
        ASSERT_TRUE(eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(p.file))
            << p.file << warnings();
        eng::Armature* a = eng::Armature::create(p.armature);
        ASSERT_NE(a, nullptr) << p.armature;
        ASSERT_TRUE(a->getAnimation()->hasMovement(p.movement)) << p.movement;
        a->setPosition(p.x, p.y);
        a->getAnimation()->play(p.movement);
        scene->addChild(a);
    }
    director->runWithScene(scene);
    auto renderer = eng::Renderer::createOffscreen(720, 1280);
    ASSERT_NE(renderer, nullptr);
    director->setRenderer(renderer.get());
    // Twelve frames of 1/60 s run the movements for 0.2 s, so the picture shows animated poses and
    // not just the first one.
    for (int i = 0; i < 12; ++i) director->step(1.f / 60);
    // The director outlives this test body, but the renderer does not, so it is detached here. The
    // renderer itself is still used below for the screenshot and the pixels.
    director->setRenderer(nullptr);

    const char* keep = std::getenv("SHOOTPOP_ART_SCENE"); // a path to look at the frame
    const testsupport::TempDir scratch("art");
    ASSERT_TRUE(renderer->saveScreenshot(keep ? std::string(keep) : scratch.file("art.png")));
    // Covers everything since the set-up: loading, animating, drawing and saving.
    EXPECT_EQ(warnings(), "");

    // Beside their white symbols the red bubble is red and the blue one blue (pixel rows run down).
    const eng::Color4B red = renderer->readPixel(200 - 18, 1280 - 1000);
    // The margin of 60 rules out white or grey, where red and blue are about equal: a red of 200
    // passes only with blue below 140.
    EXPECT_GT(red.r, red.b + 60) << int(red.r) << "," << int(red.g) << "," << int(red.b);
    // The bubble's centre is at 268, 1000; 18 to the left gives column 250, and 1000 up from the
    // bottom is row 280 from the top.
    const eng::Color4B blue = renderer->readPixel(268 - 18, 1280 - 1000);
    EXPECT_GT(blue.b, blue.r + 40) << int(blue.r) << "," << int(blue.g) << "," << int(blue.b);
}

} // namespace
