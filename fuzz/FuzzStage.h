// A stage for the fuzz targets that build nodes: a running scene drawn every frame, so the transforms
// and draw calls see whatever the loaded file made of the nodes.
//
// The renderer draws nothing: SDL's own software rasteriser is not what is under test, and a quad
// scaled to billions of pixels (a legal but absurd key frame) makes it ask for hundreds of gigabytes.
#pragma once

#include <string>

#include "app/Director.h"
#include "base/Ref.h"
#include "render/Renderer.h"
#include "scene/Node.h"
#include "scene/Scene.h"

namespace fuzz {

/// A renderer that reads every corner and vertex it is given and draws nothing.
class ReadingRenderer : public eng::Renderer {
public:
    eng::Size getFrameSize() const override { return {90.f, 160.f}; }
    void setViewTransform(const eng::AffineTransform& t) override { view_ = t; }
    const eng::AffineTransform& getViewTransform() const override { return view_; }
    void beginFrame(const eng::Color4B&) override { calls_ = 0; }
    void endFrame() override {}
    void drawTexturedQuad(eng::Texture*, const eng::Rect& texRect, const eng::Vec2 corners[4],
                          const eng::Color4B&) override {
        read(texRect.size.width + texRect.size.height);
        drawSolidQuad(corners, {});
    }
    void drawSolidQuad(const eng::Vec2 corners[4], const eng::Color4B&) override {
        for (int i = 0; i < 4; ++i) read(corners[i].x + corners[i].y);
        ++calls_;
    }
    void drawTriangles(eng::Texture*, const eng::Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount) override {
        for (int i = 0; i < indexCount; ++i)
            if (indices[i] >= 0 && indices[i] < vertexCount) read(vertices[indices[i]].position.x);
        ++calls_;
    }
    bool saveScreenshot(const std::string&) override { return false; }
    void requestScreenshot(const std::string&) override {}
    eng::Color4B readPixel(int, int) const override { return {}; }
    int getLastFrameDrawCalls() const override { return calls_; }

private:
    // Every value handed over is read (so a poisoned or uninitialised one shows up) into a sum the
    // compiler cannot drop.
    void read(float value) { sum_ = sum_ + value; }

    eng::AffineTransform view_;
    volatile float sum_ = 0.f;
    int calls_ = 0;
};

/// Puts `node` on a new running scene and steps `frames` frames of 1/60 s, drawing each.
inline void playOnStage(eng::Node* node, int frames) {
    static ReadingRenderer renderer;
    eng::Director* director = eng::Director::getInstance();
    director->setFrameSize(eng::Size(90.f, 160.f));
    director->setRenderer(&renderer);
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(node);
    director->runWithScene(scene);
    for (int i = 0; i < frames; ++i) director->step(1.f / 60.f);
    director->setRenderer(nullptr);
}

/// Ends the stage: the director and everything it held go.
inline void clearStage() {
    eng::AutoreleasePool::getInstance().clear();
    eng::Director::destroyInstance();
    eng::AutoreleasePool::getInstance().clear();
}

} // namespace fuzz
