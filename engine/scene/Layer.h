// Layers: full-screen nodes that take touches and the Back key; colour layers fill themselves.
#pragma once

#include "input/KeypadDispatcher.h"
#include "input/TouchDispatcher.h"
#include "scene/Node.h"

namespace eng {

/// A node the size of the visible area, anchor (0,0), that can receive touches and the Back / Menu
/// keys. It is registered with the dispatchers only while it is running and the input is enabled, so
/// a layer that leaves the scene stops receiving input by itself.
class Layer : public Node, public TouchHandler, public KeypadHandler {
public:
    /// A new, autoreleased layer the size of the visible area.
    static Layer* create();
    ~Layer() override;
    /// Sets the content size to the director's visible size.
    bool init() override;

    /// Enables touch input (registers now when running, else on enter).
    void setTouchEnabled(bool enabled);
    /// True when touch input is enabled.
    bool isTouchEnabled() const { return touchEnabled_; }
    /// Touch priority: lower values are asked first (default 0).
    void setTouchPriority(int priority);
    /// The touch priority.
    int getTouchPriority() const { return touchPriority_; }
    /// When true (the default), a touch whose began this layer claims goes to nobody after it.
    void setSwallowsTouches(bool swallows);
    /// True when claimed touches are swallowed.
    bool isSwallowsTouches() const { return swallowsTouches_; }
    /// Enables the Back / Menu keys (the most recently registered layer receives them).
    void setKeypadEnabled(bool enabled);
    /// True when the Back / Menu keys are enabled.
    bool isKeypadEnabled() const { return keypadEnabled_; }

    /// Touch began at `touch->getLocation()`; return true to claim the touch (default: false).
    bool onTouchBegan(Touch* touch) override;
    /// A claimed touch moved.
    void onTouchMoved(Touch* touch) override;
    /// A claimed touch ended.
    void onTouchEnded(Touch* touch) override;
    /// A claimed touch was cancelled.
    void onTouchCancelled(Touch* touch) override;
    /// The Back key (Escape on the desktop) while this is the topmost keypad layer.
    void keyBackClicked() override;
    /// The Menu key while this is the topmost keypad layer.
    void keyMenuClicked() override;

    /// Registers the enabled inputs, then enters like any node.
    void onEnter() override;
    /// Unregisters the inputs, then exits like any node.
    void onExit() override;

protected:
    Layer();
    /// Registers this layer as a targeted touch handler with its priority and swallowing; override to
    /// register differently.
    virtual void registerWithTouchDispatcher();
    /// Removes this layer from the touch dispatcher.
    virtual void unregisterWithTouchDispatcher();

private:
    bool touchEnabled_ = false;
    int touchPriority_ = 0;
    bool swallowsTouches_ = true;
    bool keypadEnabled_ = false;
};

/// A layer filled with one colour. Its opacity is the colour's alpha.
class LayerColor : public Layer {
public:
    /// A new, autoreleased colour layer the size of the visible area.
    static LayerColor* create(const Color4B& color);
    /// A new, autoreleased colour layer of `width` x `height` design units.
    static LayerColor* create(const Color4B& color, float width, float height);
    /// Sets the fill colour and its size.
    bool initWithColor(const Color4B& color, float width, float height);

    /// The fill colour with the current opacity as alpha.
    Color4B getColor4B() const;
    /// Sets the fill colour; its alpha becomes the opacity.
    void setColor4B(const Color4B& color);

    /// Fills the content rectangle with the colour, times the cascaded opacity.
    void draw(Renderer& renderer, const AffineTransform& transform, float opacity) override;

protected:
    LayerColor() = default;
};

} // namespace eng
