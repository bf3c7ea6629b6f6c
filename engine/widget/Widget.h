// The base of every element of a widget layout: size, lookup by name, enabled and touch state, and
// touch events for the widget that claimed a touch.
#pragma once

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "input/Touch.h"
#include "scene/Node.h"

namespace eng {

class Texture;

/// What happened to a touch that a widget claimed. Every BEGAN is followed by exactly one ENDED (released
/// over the widget) or CANCELED (released elsewhere, interrupted, or the widget stopped taking touches).
enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };

/// Receives a widget's touch events; `sender` is the widget.
using TouchEventListener = std::function<void(Ref* sender, TouchEventType type)>;

/// A node of a layout. Its size is its content size, the rectangle that touches hit. Widgets draw their
/// pictures and texts through inner nodes kept below every child widget; `getChildByName` and the
/// touch search only see child widgets. A widget gets touches through the `UILayer` it sits in.
class Widget : public Node {
public:
    /// Drawing order of the inner picture and text nodes (below any child widget).
    static constexpr int kRendererZOrder = std::numeric_limits<int>::min();

    /// A new, autoreleased plain widget (anchor centre, no size, not touch-enabled).
    static Widget* create();
    ~Widget() override;

    /// Sets the size in design units (the content size).
    void setSize(const Size& size) { setContentSize(size); }
    /// The size in design units.
    const Size& getSize() const { return contentSize_; }
    /// Sets the size and lets the widget lay out its pictures again.
    void setContentSize(const Size& size) override;

    /// The first widget with this name anywhere below this one (depth first, in drawing order), or null.
    Widget* getChildByName(const std::string& name) const;
    /// The first widget with this tag anywhere below this one (depth first, in drawing order), or null.
    Widget* getChildByTagDeep(int tag) const;
    /// The child widgets, in drawing order.
    std::vector<Widget*> getChildWidgets() const;

    /// Whether this widget itself claims touches (its children decide for themselves).
    void setTouchEnabled(bool enabled);
    /// True when the widget itself claims touches.
    bool isTouchEnabled() const { return touchEnabled_; }
    /// A disabled widget and everything below it get no touches; kinds with a disabled look show it.
    virtual void setEnabled(bool enabled);
    /// True unless disabled (its parents may still be disabled).
    bool isEnabled() const { return enabled_; }
    /// A widget that is not bright shows its disabled look but still takes touches.
    void setBright(bool bright);
    /// False while the disabled look is forced.
    bool isBright() const { return bright_; }
    /// True while a claimed touch is down over the widget.
    bool isHighlighted() const { return highlighted_; }
    /// Tints the widget's pictures (child widgets keep their own colour).
    void setColor(const Color3B& color) override;

    /// Replaces the touch event listener (null removes it).
    void addTouchEventListener(TouchEventListener listener) { listener_ = std::move(listener); }

    /// True when a world point (design units) lies inside the widget's own rectangle.
    virtual bool hitTest(const Vec2& worldPoint) const;
    /// True when this node and all its ancestors are visible.
    bool isShownOnScreen() const;
    /// True when this widget and every widget above it are enabled.
    bool isEnabledInTree() const;
    /// True when a touch may begin on this widget: shown, enabled in its tree and touch-enabled.
    bool canTakeTouches() const;
    /// The widget that a touch at a world point begins on within this subtree: the topmost (children
    /// before parents, later drawn first) shown, enabled, touch-enabled widget whose rectangle holds the
    /// point; null when there is none.
    Widget* findTouchTarget(const Vec2& worldPoint);

    // Called by the UILayer for the touch this widget claimed.
    /// The touch began on this widget: highlight and BEGAN.
    void handleTouchBegan(Touch* touch);
    /// The touch moved: highlight follows whether it is over the widget; MOVED.
    void handleTouchMoved(Touch* touch);
    /// The touch ended: ENDED when over the widget and still taking touches, else CANCELED.
    void handleTouchEnded(Touch* touch);
    /// The touch was interrupted: CANCELED.
    void handleTouchCancelled(Touch* touch);
    /// Drops a claimed touch without an event (the layer left the stage).
    void abandonTouch();

    /// World location where the last claimed touch began.
    const Vec2& getTouchStartPos() const { return touchStartPos_; }
    /// World location of the last move of the claimed touch.
    const Vec2& getTouchMovePos() const { return touchMovePos_; }
    /// World location where the last claimed touch ended.
    const Vec2& getTouchEndPos() const { return touchEndPos_; }

    /// The layout file this widget is the root of (empty for other widgets).
    const std::string& getLayoutFile() const { return layoutFile_; }
    /// Marks the widget as the root built from `file` (the layout reader does this).
    void setLayoutFile(const std::string& file) { layoutFile_ = file; }

protected:
    Widget();
    /// Adds an inner drawing node below every child widget; it takes the widget's colour.
    void addRenderer(Node* renderer);
    /// Removes an inner drawing node added by addRenderer.
    void removeRenderer(Node* renderer);
    /// The size changed: place the inner nodes again.
    virtual void onSizeChanged() {}
    /// Enabled, bright or highlighted changed: show the matching pictures.
    virtual void onStateChanged() {}
    /// A touch began on the widget (before BEGAN is sent).
    virtual void onPressed(const Vec2& worldPoint);
    /// The claimed touch moved (before MOVED is sent).
    virtual void onDragged(const Vec2& worldPoint);
    /// The claimed touch was released over the widget (before ENDED is sent).
    virtual void onReleasedInside() {}
    /// Calls the listener with the widget kept alive during the call.
    void sendTouchEvent(TouchEventType type);
    /// Loads a picture by relative resource name (null for an empty name; the placeholder when missing).
    static Texture* loadPicture(const std::string& file);

    bool touchEnabled_ = false;
    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;

private:
    void setHighlighted(bool highlighted);

    TouchEventListener listener_;
    std::vector<Node*> renderers_;
    bool tracking_ = false;
    Vec2 touchStartPos_;
    Vec2 touchMovePos_;
    Vec2 touchEndPos_;
    std::string layoutFile_;
};

/// Searches of widget trees.
class Helper {
public:
    /// `root` itself when it has this name, else the first widget below it with the name, or null.
    static Widget* seekWidgetByName(Widget* root, const std::string& name);
    /// `root` itself when it has this tag, else the first widget below it with the tag, or null.
    static Widget* seekWidgetByTag(Widget* root, int tag);
};

} // namespace eng
