// A stage for the fuzz targets that build nodes: a running scene drawn into a small off-screen frame,
// so the transforms and draw calls see whatever the loaded file made of the nodes.
#pragma once

#include <cstdlib>
#include <memory>

#include "app/Director.h"
#include "base/Ref.h"
#include "render/Renderer.h"
#include "scene/Node.h"
#include "scene/Scene.h"

namespace fuzz {

/// Puts `node` on a new running scene and steps `frames` frames of 1/60 s, drawing each.
inline void playOnStage(eng::Node* node, int frames) {
    static std::unique_ptr<eng::Renderer> renderer = [] {
        auto r = eng::Renderer::createOffscreen(90, 160);
        if (!r) std::abort();
        return r;
    }();
    eng::Director* director = eng::Director::getInstance();
    director->setFrameSize(eng::Size(90.f, 160.f));
    director->setRenderer(renderer.get());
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
