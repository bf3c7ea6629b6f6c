// Shared helpers for the engine core tests: a fresh director per test, frame stepping, probes that
// record what happens to them, and a renderer that records draw calls.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../support/LogCapture.h"
#include "Engine.h"

namespace coretest {

constexpr float kFrame = 1.f / 60.f;

/// Everything a probe or handler reports, in order.
using EventLog = std::vector<std::string>;

/// A node that logs its lifecycle ("enter:A", "finish:A", "exit:A", "cleanup:A", "dtor:A").
class Probe : public eng::Node {
public:
    static Probe* create(const std::string& name, EventLog* log) {
        auto* p = new Probe(name, log);
        p->init();
        p->autorelease();
        return p;
    }
    ~Probe() override { record("dtor"); }
    void onEnter() override {
        record("enter");
        Node::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        record("finish");
        Node::onEnterTransitionDidFinish();
    }
    void onExit() override {
        record("exit");
        Node::onExit();
    }
    void cleanup() override {
        record("cleanup");
        Node::cleanup();
    }
    const std::string name;

private:
    Probe(std::string n, EventLog* log) : name(std::move(n)), log_(log) {}
    void record(const char* what) {
        if (log_) log_->push_back(std::string(what) + ":" + name);
    }
    EventLog* log_;
};

/// One recorded draw call.
struct DrawCall {
    bool textured = false;
    eng::Texture* texture = nullptr;
    eng::Rect texRect;
    eng::Vec2 corners[4];
    eng::Color4B color;
};

/// A renderer that draws nothing and remembers every call of the current frame.
class RecordingRenderer : public eng::Renderer {
public:
    eng::Size getFrameSize() const override { return {720.f, 1280.f}; }
    void setViewTransform(const eng::AffineTransform& t) override {
        view = t;
        log.push_back("view");
    }
    const eng::AffineTransform& getViewTransform() const override { return view; }
    void beginFrame(const eng::Color4B& clear) override {
        clearColor = clear;
        calls.clear();
        log.push_back("begin");
    }
    void endFrame() override { log.push_back("end"); }
    void drawTexturedQuad(eng::Texture* texture, const eng::Rect& texRect, const eng::Vec2 corners[4],
                          const eng::Color4B& tint) override {
        DrawCall c;
        c.textured = true;
        c.texture = texture;
        c.texRect = texRect;
        for (int i = 0; i < 4; ++i) c.corners[i] = corners[i];
        c.color = tint;
        calls.push_back(c);
    }
    void drawSolidQuad(const eng::Vec2 corners[4], const eng::Color4B& color) override {
        DrawCall c;
        for (int i = 0; i < 4; ++i) c.corners[i] = corners[i];
        c.color = color;
        calls.push_back(c);
    }
    void drawTriangles(eng::Texture*, const eng::Vertex*, int, const int*, int) override {}
    bool saveScreenshot(const std::string&) override { return false; }
    void requestScreenshot(const std::string&) override {}
    eng::Color4B readPixel(int, int) const override { return {}; }
    int getLastFrameDrawCalls() const override { return int(calls.size()); }

    eng::AffineTransform view;
    eng::Color4B clearColor;
    std::vector<DrawCall> calls;
    EventLog log;
};

/// A fresh director for every test, torn down afterwards so nothing leaks into the next one.
class CoreTest : public ::testing::Test {
protected:
    void SetUp() override { director()->setFrameSize(eng::Size(720.f, 1280.f)); }
    void TearDown() override {
        eng::Director::destroyInstance();
        eng::AutoreleasePool::getInstance().clear();
    }

    /// Lifecycle and handler events; outlives every probe (they die in TearDown at the latest).
    EventLog events;

    static eng::Director* director() { return eng::Director::getInstance(); }
    static eng::TouchDispatcher& touches() { return *director()->getTouchDispatcher(); }

    /// Runs a new empty scene and steps one frame so it is on stage.
    eng::Scene* runScene() {
        eng::Scene* scene = eng::Scene::create();
        director()->runWithScene(scene);
        director()->step(0.f);
        return scene;
    }

    /// Steps `n` frames of `dt` seconds.
    static void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) director()->step(dt);
    }

    /// A texture of plain white pixels.
    static eng::Texture* whiteTexture(int w, int h) {
        std::vector<unsigned char> pixels(size_t(w) * size_t(h) * 4, 255);
        return eng::Texture::createFromPixels(w, h, pixels.data());
    }
};

} // namespace coretest
