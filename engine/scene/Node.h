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
/// A node owns its children (one reference each); a parent pointer is a plain back reference. A removed
/// child is autoreleased, so it stays alive until the end of the frame even when it removed itself.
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
    /// Adds a child with its own z-order (0 unless set) and tag.
    void addChild(Node* child);
    /// Adds a child with a z-order (keeps the child's tag).
    void addChild(Node* child, int localZOrder);
    /// Adds a child with a z-order and a tag. A null child, the node itself or a child that already has
    /// a parent is a programming error: logged and ignored. A child added to a running node enters at once.
    virtual void addChild(Node* child, int localZOrder, int tag);
    /// First child with this tag, or null.
    Node* getChildByTag(int tag) const;
    /// First child with this name, or null.
    Node* getChildByName(const std::string& name) const;
    /// Children in drawing order (z-order, then arrival).
    const std::vector<Node*>& getChildren() const { return children_; }
    /// Number of children.
    size_t getChildrenCount() const { return children_.size(); }
    /// The parent, or null.
    Node* getParent() const { return parent_; }
    /// Removes this node from its parent with clean-up.
    void removeFromParent();
    /// Removes this node from its parent; with `cleanup` its timers and actions stop.
    void removeFromParentAndCleanup(bool cleanup);
    /// Removes a child (nothing when it is not a child).
    virtual void removeChild(Node* child, bool cleanup = true);
    /// Removes the first child with this tag (nothing when there is none).
    void removeChildByTag(int tag, bool cleanup = true);
    /// Removes every child with clean-up.
    void removeAllChildren();
    /// Removes every child; with `cleanup` their timers and actions stop.
    void removeAllChildrenWithCleanup(bool cleanup);
    /// Changes a child's z-order; it moves behind the children already at that z-order.
    void reorderChild(Node* child, int localZOrder);
    /// Sets the z-order (through the parent's `reorderChild` when there is a parent).
    void setLocalZOrder(int z);
    /// The z-order among siblings (lower is drawn first).
    int getLocalZOrder() const { return localZOrder_; }
    /// Arrival counter used to keep equal z-orders stable.
    uint64_t getOrderOfArrival() const { return orderOfArrival_; }

    // ----- identity -----
    /// Sets the integer tag used by `getChildByTag`.
    void setTag(int tag) { tag_ = tag; }
    /// The tag (kInvalidTag unless set).
    int getTag() const { return tag_; }
    /// Sets the name used by `getChildByName`.
    void setName(const std::string& name) { name_ = name; }
    /// The name (empty unless set).
    const std::string& getName() const { return name_; }
    /// Opaque pointer owned by the caller.
    void setUserData(void* data) { userData_ = data; }
    /// The pointer set by `setUserData`.
    void* getUserData() const { return userData_; }
    /// A retained object that lives as long as the node (or until replaced).
    void setUserObject(Ref* object);
    /// The object set by `setUserObject`, or null.
    Ref* getUserObject() const { return userObject_; }

    // ----- transform (all in the parent's space, design units) -----
    /// Where the anchor point sits in the parent's space.
    virtual void setPosition(const Vec2& p);
    /// Sets the position from two coordinates.
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    /// The position in the parent's space.
    const Vec2& getPosition() const { return position_; }
    /// The x of the position.
    float getPositionX() const { return position_.x; }
    /// The y of the position.
    float getPositionY() const { return position_.y; }
    /// Changes only the x of the position.
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    /// Changes only the y of the position.
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    /// Anchor in fractions of the content size; (0.5, 0.5) is the centre.
    virtual void setAnchorPoint(const Vec2& anchor);
    /// The anchor in fractions of the content size.
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    /// Anchor in content units (anchor point times content size).
    Vec2 getAnchorPointInPoints() const;
    /// Sets the size of the node's own content, in its own units.
    virtual void setContentSize(const Size& size);
    /// The size of the node's own content.
    const Size& getContentSize() const { return contentSize_; }
    /// Uniform scale (sets x and y).
    void setScale(float s);
    /// Scale on x when both are equal; otherwise the x scale.
    float getScale() const { return scaleX_; }
    /// Sets the x scale.
    void setScaleX(float s);
    /// Sets the y scale.
    void setScaleY(float s);
    /// Sets the x and y scales.
    void setScale(float sx, float sy);
    /// The x scale.
    float getScaleX() const { return scaleX_; }
    /// The y scale.
    float getScaleY() const { return scaleY_; }
    /// Rotation in degrees, clockwise positive.
    void setRotation(float degrees);
    /// The rotation in degrees, clockwise positive.
    float getRotation() const { return rotation_; }

    // ----- appearance -----
    virtual void setVisible(bool visible) { visible_ = visible; }
    /// False when the node and its children are not drawn.
    bool isVisible() const { return visible_; }
    /// Opacity 0..255; drawn opacity is the product along the parent chain.
    virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    /// The node's own opacity, 0..255.
    uint8_t getOpacity() const { return opacity_; }
    /// Tint multiplied into the node's own colours (children keep their own tint).
    virtual void setColor(const Color3B& color) { color_ = color; }
    /// The tint.
    const Color3B& getColor() const { return color_; }

    // ----- space conversion -----
    /// Transform from this node's space to its parent's space.
    AffineTransform getNodeToParentTransform() const;
    /// Transform from this node's space to world (scene) space.
    AffineTransform getNodeToWorldTransform() const;
    /// Transform from world space to this node's space.
    AffineTransform getWorldToNodeTransform() const;
    /// A world point in this node's space.
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    /// A point of this node's space in world space.
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    /// A world point in this node's space, relative to the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    /// A point relative to the anchor point, in world space.
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    /// Content rectangle in the parent's space (axis aligned box of the transformed content).
    Rect getBoundingBox() const;

    /// True while paused by `pause` (independent of running).
    bool isPaused() const { return paused_; }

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
    /// Calls `update(dt)` every frame (priority 0).
    void scheduleUpdate();
    /// Calls `update(dt)` every frame; lower priorities run first.
    void scheduleUpdateWithPriority(int priority);
    /// Stops the per-frame `update`.
    void unscheduleUpdate();
    /// The per-frame update, `dt` in seconds (does nothing unless overridden).
    virtual void update(float dt);
    /// Repeating timer. `interval` 0 means every frame; `repeat` counts extra runs (kRepeatForever).
    void schedule(TimerCallback callback, const std::string& key, float interval = 0.f,
                  unsigned repeat = kRepeatForever, float delay = 0.f);
    /// One-shot timer after `delay` seconds.
    void scheduleOnce(TimerCallback callback, float delay, const std::string& key);
    /// Stops the timer with this key (nothing when there is none).
    void unschedule(const std::string& key);
    /// True while a timer with this key is scheduled.
    bool isScheduled(const std::string& key) const;
    /// Stops every timer of this node (the per-frame update included).
    void unscheduleAllCallbacks();
    static constexpr unsigned kRepeatForever = 0xfffffffeu;

    /// Pauses this node's timers and actions.
    void pause();
    /// Resumes them (they run again once the node is also running).
    void resume();

    // ----- actions -----
    /// Starts an action on this node; returns it.
    Action* runAction(Action* action);
    /// Stops one action of this node.
    void stopAction(Action* action);
    /// Stops the first action of this node with `tag`.
    void stopActionByTag(int tag);
    /// Stops every action of this node.
    void stopAllActions();
    /// The first action of this node with `tag`, or null.
    Action* getActionByTag(int tag) const;
    /// Number of actions of this node that have not finished.
    size_t getNumberOfRunningActions() const;

    // ----- drawing -----
    /// Draws this node then its children, with `parentTransform` mapping the parent to the screen.
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform, float parentOpacity);
    /// Draws the node's own content; `transform` maps node space to the screen.
    virtual void draw(Renderer& renderer, const AffineTransform& transform, float opacity);

protected:
    Node();
    /// Re-sorts the children by z-order and arrival if marked dirty (they are normally kept sorted).
    void sortChildrenIfNeeded() const;
    /// True when this node's timers and actions must not run (not running, or paused).
    bool timersPaused() const { return !running_ || paused_; }

    // What every visit reads comes first, in the node's first two cache lines: the walk reads them for
    // every node of the scene every frame, mostly from memory the renderer has pushed out of the cache.
    int localZOrder_ = 0;
    mutable std::vector<Node*> children_;
    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1.f;
    float scaleY_ = 1.f;
    float rotation_ = 0.f;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    mutable bool childrenDirty_ = false;
    Color3B color_;
    bool running_ = false;
    bool paused_ = false;
    Node* parent_ = nullptr;
    uint64_t orderOfArrival_ = 0;
    int tag_ = kInvalidTag;
    std::string name_;
    void* userData_ = nullptr;
    Ref* userObject_ = nullptr;

private:
    void insertChildSorted(Node* child);
    void detachChild(Node* child, bool cleanup);
};

/// Sets up a new node with its own `init()` and hands it to the autorelease pool: the usual body of a
/// `create()`. Answers null, with the node deleted, when `init()` fails.
template <class T> T* initAutoreleased(T* node) {
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

} // namespace eng
