// The scene graph node: transform, children, lifecycle, timers and actions.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"

namespace eng {

class Action;
class Renderer;

/// Every drawable or grouping object. Children are kept sorted by z-order, then by order of arrival.
/// A node owns its children (one reference each); a parent pointer is a plain back reference.
class Node : public Ref {
public:
    /// Sentinel for "no tag".
    static constexpr int kInvalidTag = -1;

    /// A new, autoreleased empty node (null when `init` fails).
    static Node* create();
    ~Node() override;

    /// Set-up after construction; returning false makes `create` give null.
    virtual bool init();

    // ----- children -----
    /// Adds a child with z-order 0 (keeps the child's tag).
    void addChild(Node* child);
    /// Adds a child with a z-order.
    void addChild(Node* child, int localZOrder);
    /// Adds a child with a z-order and a tag.
    virtual void addChild(Node* child, int localZOrder, int tag);
    /// First child with this tag, or null.
    Node* getChildByTag(int tag) const;
    /// First child with this name, or null.
    Node* getChildByName(const std::string& name) const;
    /// Children in drawing order (z-order, then arrival).
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    /// Removes this node from its parent; with `cleanup` its timers and actions stop.
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    /// Removes a child (nothing when it is not a child).
    virtual void removeChild(Node* child, bool cleanup = true);
    /// Removes the first child with this tag.
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren();
    void removeAllChildrenWithCleanup(bool cleanup);
    /// Changes a child's z-order; it moves behind the children already at that z-order.
    void reorderChild(Node* child, int localZOrder);
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    /// Arrival counter used to keep equal z-orders stable.
    uint64_t getOrderOfArrival() const { return orderOfArrival_; }

    // ----- identity -----
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    /// Opaque pointer owned by the caller.
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }
    /// A retained object that lives as long as the node (or until replaced).
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return userObject_; }

    // ----- transform (all in the parent's space, design units) -----
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    /// Anchor in fractions of the content size; (0.5, 0.5) is the centre.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    /// Anchor in content units (anchor point times content size).
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }
    /// Uniform scale (sets x and y).
    void setScale(float s);
    /// Scale on x when both are equal; otherwise the x scale.
    float getScale() const { return scaleX_; }
    void setScaleX(float s);
    void setScaleY(float s);
    void setScale(float sx, float sy);
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    /// Rotation in degrees, clockwise positive.
    void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    // ----- appearance -----
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    /// Opacity 0..255; drawn opacity is the product along the parent chain.
    virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    uint8_t getOpacity() const { return opacity_; }
    /// Tint multiplied into the node's own colours (children keep their own tint).
    virtual void setColor(const Color3B& color) { color_ = color; }
    const Color3B& getColor() const { return color_; }

    // ----- space conversion -----
    /// Transform from this node's space to its parent's space.
    AffineTransform getNodeToParentTransform() const;
    /// Transform from this node's space to world (scene) space.
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    /// Like the above, relative to the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    /// Content rectangle in the parent's space (axis aligned box of the transformed content).
    Rect getBoundingBox() const;

    // ----- lifecycle -----
    /// Called when the node (or an ancestor) joins the running scene; children follow.
    virtual void onEnter();
    /// Called after the scene's entry is complete (straight after `onEnter` here).
    virtual void onEnterTransitionDidFinish();
    /// Called when the node leaves the running scene; children first get theirs.
    virtual void onExit();
    /// Stops every timer and action of this node and its children (on removal with clean-up).
    virtual void cleanup();
    /// True between `onEnter` and `onExit`.
    bool isRunning() const { return running_; }

    // ----- timers (run by the director's scheduler while the node is running) -----
    using TimerCallback = std::function<void(float)>;
    /// Calls `update(dt)` every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    /// Repeating timer. `interval` 0 means every frame; `repeat` counts extra runs (kRepeatForever).
    void schedule(TimerCallback callback, const std::string& key, float interval = 0.f,
                  unsigned repeat = kRepeatForever, float delay = 0.f);
    /// One-shot timer after `delay` seconds.
    void scheduleOnce(TimerCallback callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    /// Stops every timer of this node (the per-frame update included).
    void unscheduleAllCallbacks();
    static constexpr unsigned kRepeatForever = 0xfffffffeu;

    /// Pauses / resumes this node's timers and actions.
    void pause();
    void resume();

    // ----- actions -----
    /// Starts an action on this node; returns it.
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActions();
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // ----- drawing -----
    /// Draws this node then its children, with `parentTransform` mapping the parent to the screen.
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform, float parentOpacity);
    /// Draws the node's own content; `transform` maps node space to the screen.
    virtual void draw(Renderer& renderer, const AffineTransform& transform, float opacity);

protected:
    Node();
    void sortChildrenIfNeeded() const;

    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;
    mutable bool childrenDirty_ = false;
    int localZOrder_ = 0;
    uint64_t orderOfArrival_ = 0;
    int tag_ = kInvalidTag;
    std::string name_;
    void* userData_ = nullptr;
    Ref* userObject_ = nullptr;
    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1.f;
    float scaleY_ = 1.f;
    float rotation_ = 0.f;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_;
    bool running_ = false;
};

} // namespace eng
