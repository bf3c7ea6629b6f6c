// A running scene stepped in 1/60 s frames, and a node whose destruction can be observed.
#pragma once

#include <gtest/gtest.h>

#include "action/ActionManager.h"
#include "app/Director.h"
#include "base/Ref.h"
#include "scene/Node.h"
#include "scene/Scene.h"

namespace eng::test {

inline constexpr float kFrame = 1.f / 60.f;

/// A node that clears a flag when it is deleted, so a test can tell when the last reference went.
class ProbeNode : public Node {
public:
    static ProbeNode* create(bool* alive) {
        auto* node = new ProbeNode();
        node->init();
        node->alive_ = alive;
        *alive = true;
        node->autorelease();
        return node;
    }
    ~ProbeNode() override { *alive_ = false; }

private:
    bool* alive_ = nullptr;
};

/// Puts a scene on stage with one child node at a known state: position (10, 20), scale 2, rotation 30,
/// opacity 200, tint (10, 20, 30).
class ActionTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene_ = Scene::create();
        Director::getInstance()->runWithScene(scene_);
        Director::getInstance()->step(0.f); // the scene enters at the frame boundary
        node_ = addNode();
    }

    void TearDown() override {
        Director::destroyInstance();
        AutoreleasePool::getInstance().clear();
    }

    /// A new child of the scene in the known start state.
    Node* addNode() {
        Node* node = Node::create();
        node->setPosition(10.f, 20.f);
        node->setScale(2.f);
        node->setRotation(30.f);
        node->setOpacity(200);
        node->setColor(Color3B(10, 20, 30));
        scene_->addChild(node);
        return node;
    }

    /// Steps the director `n` frames of `dt` seconds.
    static void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) Director::getInstance()->step(dt);
    }

    static ActionManager* manager() { return Director::getInstance()->getActionManager(); }

    Scene* scene_ = nullptr;
    Node* node_ = nullptr;
};

} // namespace eng::test
