/*
 * Builds the root node of a stage, taking its content size from the director once, when init runs.
 */
#include "scene/Scene.h"

#include "app/Director.h"

namespace eng {

Scene* Scene::create() {
    Scene* scene = new Scene;
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool Scene::init() {
    if (!Node::init()) return false;
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

} // namespace eng
