// The root of what is on screen: the director runs one scene at a time.
#pragma once

#include "scene/Node.h"

namespace eng {

/// A node the size of the visible area, anchored at its bottom-left corner at the origin. Layers and
/// sprites are added to it; `Director::runWithScene` / `replaceScene` put it on stage.
class Scene : public Node {
public:
    /// A new, autoreleased empty scene the size of the visible area.
    static Scene* create();
    /// Sets the content size to the director's visible size.
    bool init() override;

protected:
    Scene() = default;
};

} // namespace eng
