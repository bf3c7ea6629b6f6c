// Shared helpers for the armature tests: the fixture resources, a fresh director per test, frame stepping,
// an event recorder and a renderer that remembers its quads.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../support/LogCapture.h"
#include "../support/TempDir.h"
#include "app/Director.h"
#include "armature/Armature.h"
#include "armature/ArmatureDataManager.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "platform/FileUtils.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "render/TextureCache.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

namespace armtest {

namespace fs = std::filesystem;

constexpr float kFrame = 1.f / 60.f;
constexpr const char* kWalkerFile = "anim/walker.ExportJson";

/// Folder of this area's committed fixtures (export files and their pictures).
inline std::string fixtureRoot() {
    return std::string(SHOOTPOP_TEST_FIXTURES) + "/engine_armature";
}

/// A fresh scratch folder of this area, removed at the end of the scope.
class TempDir : public testsupport::TempDir {
public:
    TempDir() : testsupport::TempDir("armature") {}
};

/// One textured quad as the renderer received it.
struct Quad {
    eng::Texture* texture = nullptr;
    eng::Vec2 corners[4];
    eng::Color4B tint;
    /// Centre of the quad (mean of its corners).
    eng::Vec2 centre() const { return (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f; }
};

/// A renderer that draws nothing and remembers the textured quads of the current frame.
class QuadRecorder : public eng::Renderer {
public:
    eng::Size getFrameSize() const override { return {720.f, 1280.f}; }
    void setViewTransform(const eng::AffineTransform& t) override { view_ = t; }
    const eng::AffineTransform& getViewTransform() const override { return view_; }
    void beginFrame(const eng::Color4B&) override { quads.clear(); }
    void endFrame() override {}
    void drawTexturedQuad(eng::Texture* texture, const eng::Rect&, const eng::Vec2 corners[4],
                          const eng::Color4B& tint) override {
        Quad q;
        q.texture = texture;
        for (int i = 0; i < 4; ++i) q.corners[i] = corners[i];
        q.tint = tint;
        quads.push_back(q);
    }
    void drawSolidQuad(const eng::Vec2[4], const eng::Color4B&) override {}
    void drawTriangles(eng::Texture*, const eng::Vertex*, int, const int*, int) override {}
    bool saveScreenshot(const std::string&) override { return false; }
    void requestScreenshot(const std::string&) override {}
    eng::Color4B readPixel(int, int) const override { return {}; }
    int getLastFrameDrawCalls() const override { return int(quads.size()); }

    std::vector<Quad> quads;

private:
    eng::AffineTransform view_;
};

/// A fresh director, resource root and animation register for every test.
class ArmatureTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::resetLogWarningOnce();
        ASSERT_TRUE(eng::FileUtils::getInstance().setResourceRoot(fixtureRoot()));
        director()->setFrameSize(eng::Size(720.f, 1280.f));
    }
    void TearDown() override {
        eng::Director::destroyInstance();
        eng::AutoreleasePool::getInstance().clear();
        eng::ArmatureDataManager::destroyInstance();
        eng::TextureCache::getInstance().removeAllTextures();
        eng::resetLogWarningOnce();
    }

    static eng::Director* director() { return eng::Director::getInstance(); }
    static eng::ArmatureDataManager* manager() { return eng::ArmatureDataManager::getInstance(); }

    /// Runs a new empty scene (in place of the running one) and steps one frame of no time so it is on
    /// stage.
    eng::Scene* runScene() {
        eng::Scene* scene = eng::Scene::create();
        if (director()->getRunningScene()) {
            director()->replaceScene(scene);
        } else {
            director()->runWithScene(scene);
        }
        director()->step(0.f);
        return scene;
    }

    /// Registers the walker fixture, makes a "walker" armature and puts it in a running scene.
    eng::Armature* walkerOnStage() {
        EXPECT_TRUE(manager()->addArmatureFileInfo(kWalkerFile));
        eng::Scene* scene = runScene();
        eng::Armature* armature = eng::Armature::create("walker");
        EXPECT_NE(armature, nullptr);
        if (armature) scene->addChild(armature);
        return armature;
    }

    /// Steps `n` frames of `dt` seconds, counting them in `step`.
    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) {
            ++step;
            director()->step(dt);
        }
    }

    /// Records both callbacks of `armature` into `events` as "step:WHAT".
    void record(eng::Armature* armature) {
        armature->getAnimation()->setMovementEventCallFunc(
            [this](eng::Armature*, eng::MovementEventType type, const std::string& movement) {
                events.push_back(std::to_string(step) + ":" + typeName(type) + ":" + movement);
            });
        armature->getAnimation()->setFrameEventCallFunc(
            [this](eng::Bone* bone, const std::string& name, int origin, int current) {
                events.push_back(std::to_string(step) + ":" + name + "@" + bone->getName() + ":" +
                                 std::to_string(origin) + "/" + std::to_string(current));
            });
    }

    static const char* typeName(eng::MovementEventType type) {
        switch (type) {
        case eng::MovementEventType::START:
            return "START";
        case eng::MovementEventType::COMPLETE:
            return "COMPLETE";
        case eng::MovementEventType::LOOP_COMPLETE:
            return "LOOP_COMPLETE";
        }
        return "?";
    }

    /// Frames stepped by `frames` so far.
    int step = 0;
    std::vector<std::string> events;
};

} // namespace armtest
