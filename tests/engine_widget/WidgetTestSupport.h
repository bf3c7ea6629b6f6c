// Shared set-up for the widget tests: a fresh director per test with the widget fixtures as resource
// root, captured warnings, frame stepping and finger helpers.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../support/LogCapture.h"
#include "Engine.h"
#include "widget/Widgets.h"

namespace widgettest {

constexpr float kFrame = 1.f / 60.f;

/// The folder the fixture layouts and pictures live in (the resource root of these tests).
inline std::string fixtureRoot() {
    return std::string(SHOOTPOP_TEST_FIXTURES) + "/engine_widget";
}

/// A layer that records the touches it is offered and claims them all.
class Catcher : public eng::Layer {
public:
    static Catcher* create(int priority) {
        auto* c = new Catcher;
        c->init();
        c->autorelease();
        c->setTouchPriority(priority);
        c->setTouchEnabled(true);
        return c;
    }
    bool onTouchBegan(eng::Touch*) override {
        ++began;
        return true;
    }
    void onTouchEnded(eng::Touch*) override { ++ended; }
    int began = 0;
    int ended = 0;
};

class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::resetLogWarningOnce();
        log_.emplace();
        ASSERT_TRUE(eng::FileUtils::getInstance().setResourceRoot(fixtureRoot()));
        eng::LayoutReader::getInstance().purge();
        director()->setFrameSize(eng::Size(720.f, 1280.f));
    }

    void TearDown() override {
        eng::AutoreleasePool::getInstance().clear();
        eng::Director::destroyInstance();
        eng::AutoreleasePool::getInstance().clear();
        eng::ActionManagerEx::destroyInstance();
        eng::LayoutReader::getInstance().purge();
        log_.reset();
    }

    static eng::Director* director() { return eng::Director::getInstance(); }
    static eng::TouchDispatcher& touches() { return *director()->getTouchDispatcher(); }

    /// Runs a new empty scene and steps one frame so it is on stage.
    eng::Scene* runScene() {
        eng::Scene* scene = eng::Scene::create();
        director()->runWithScene(scene);
        director()->step(0.f);
        return scene;
    }

    /// Steps `n` frames of 1/60 s.
    static void frames(int n) {
        for (int i = 0; i < n; ++i) director()->step(kFrame);
    }

    /// Loads the dialog fixture into a UI layer on a running scene.
    eng::UILayer* showDialog(int priority = 0) {
        eng::Scene* scene = runScene();
        eng::UILayer* layer = eng::UILayer::create();
        layer->setTouchPriority(priority);
        eng::Widget* root = eng::LayoutReader::getInstance().widgetFromJsonFile("UI/Dialog_UI.ExportJson");
        EXPECT_NE(root, nullptr);
        layer->addWidget(root);
        scene->addChild(layer);
        return layer;
    }

    /// Finger 0 down and up at the same point.
    static void tap(const eng::Vec2& p) {
        touches().touchBegan(0, p);
        touches().touchEnded(0, p);
    }

    /// Warnings that contain every one of the given fragments.
    int warningsWith(std::initializer_list<std::string> fragments) const {
        int n = 0;
        for (const std::string& w : warnings()) {
            bool all = true;
            for (const std::string& f : fragments) all = all && w.find(f) != std::string::npos;
            n += all;
        }
        return n;
    }

    /// The warnings logged since the test began or since clearWarnings.
    std::vector<std::string> warnings() const { return log_->warnings(); }
    /// Forgets the warnings logged so far.
    void clearWarnings() { log_->clear(); }

private:
    std::optional<testsupport::LogCapture> log_;
};

/// Records a widget's touch events as text ("BEGAN", "MOVED", "ENDED", "CANCELED").
inline eng::TouchEventListener recordTo(std::vector<std::string>* log) {
    return [log](eng::Ref*, eng::TouchEventType type) {
        static const char* names[] = {"BEGAN", "MOVED", "ENDED", "CANCELED"};
        log->push_back(names[int(type)]);
    };
}

} // namespace widgettest
