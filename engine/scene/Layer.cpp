/*
 * Connects nodes to the director's touch and keypad dispatchers, and adds a layer that paints its
 * own rectangle. The setters store the wanted state and pass it on at once only while the layer is
 * running; otherwise onEnter reads the stored values and registers. onExit takes the registrations
 * away but leaves the flags, so a layer that enters again gets its input back. Overrides of
 * onEnter and onExit must call these versions to keep that pairing.
 */
#include "scene/Layer.h"

#include <algorithm>
#include <cmath>

#include "app/Director.h"
#include "render/Renderer.h"

namespace eng {

namespace {

TouchDispatcher& touchDispatcher() {
    return *Director::getInstance()->getTouchDispatcher();
}
KeypadDispatcher& keypadDispatcher() {
    return *Director::getInstance()->getKeypadDispatcher();
}

} // namespace

Layer* Layer::create() {
    Layer* layer = new Layer;
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

Layer::Layer() = default;

Layer::~Layer() {
    // Normally onExit has unregistered already; this covers a layer registered by hand and then dropped.
    if (Director* director = Director::existingInstance()) {
        // The dispatcher is called directly because a virtual call made in a destructor would not
        // reach a subclass's unregister override.
        director->getTouchDispatcher()->removeHandler(this);
        director->getKeypadDispatcher()->removeHandler(this);
    }
}

bool Layer::init() {
    if (!Node::init()) return false;
    // The size is read once, at this moment; the layer does not follow a later change by itself.
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

void Layer::setTouchEnabled(bool enabled) {
    if (touchEnabled_ == enabled) return;
    touchEnabled_ = enabled;
    // Off stage the flag is enough: onEnter registers from it, and registering here as well would
    // do so twice.
    if (!running_) return;
    if (enabled) {
        registerWithTouchDispatcher();
    } else {
        unregisterWithTouchDispatcher();
    }
}

void Layer::setTouchPriority(int priority) {
    if (touchPriority_ == priority) return;
    touchPriority_ = priority;
    // In the other cases the stored value waits for registerWithTouchDispatcher, which passes it
    // along.
    if (running_ && touchEnabled_) touchDispatcher().setPriority(this, priority);
}

void Layer::setSwallowsTouches(bool swallows) {
    if (swallowsTouches_ == swallows) return;
    swallowsTouches_ = swallows;
    if (running_ && touchEnabled_) touchDispatcher().setSwallowsTouches(this, swallows);
}

void Layer::setKeypadEnabled(bool enabled) {
    if (keypadEnabled_ == enabled) return;
    keypadEnabled_ = enabled;
    if (!running_) return;
    if (enabled) {
        keypadDispatcher().addHandler(this);
    } else {
        keypadDispatcher().removeHandler(this);
    }
}

void Layer::registerWithTouchDispatcher() {
    touchDispatcher().addTargetedHandler(this, touchPriority_, swallowsTouches_);
}

void Layer::unregisterWithTouchDispatcher() {
    touchDispatcher().removeHandler(this);
}

bool Layer::onTouchBegan(Touch*) {
    return false;
}
void Layer::onTouchMoved(Touch*) {}
void Layer::onTouchEnded(Touch*) {}
void Layer::onTouchCancelled(Touch*) {}
void Layer::keyBackClicked() {}
void Layer::keyMenuClicked() {}

void Layer::onEnter() {
    // Registering before the children enter puts a parent's keypad registration below its children's:
    // the innermost screen is the topmost one for the Back key.
    if (touchEnabled_) registerWithTouchDispatcher();
    if (keypadEnabled_) keypadDispatcher().addHandler(this);
    // Node::onEnter sets running_ before the children enter, so a setter called on this layer from
    // a child's onEnter reaches the dispatchers directly.
    Node::onEnter();
}

void Layer::onExit() {
    // Off stage means no input, also for a layer that registered itself by hand.
    unregisterWithTouchDispatcher();
    keypadDispatcher().removeHandler(this);
    Node::onExit();
}

// ----- LayerColor -----

LayerColor* LayerColor::create(const Color4B& color) {
    const Size visible = Director::getInstance()->getVisibleSize();
    return create(color, visible.width, visible.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    LayerColor* layer = new LayerColor;
    if (!layer->initWithColor(color, width, height)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    setColor4B(color);
    // Replaces the visible-area size that Layer::init has just set.
    setContentSize(Size(width, height));
    return true;
}

Color4B LayerColor::getColor4B() const {
    // The alpha is this node's own opacity, without the ancestors' share that draw receives.
    return Color4B(color_.r, color_.g, color_.b, opacity_);
}

void LayerColor::setColor4B(const Color4B& color) {
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& transform, float opacity) {
    const float w = contentSize_.width;
    const float h = contentSize_.height;
    const Vec2 corners[4] = {transform.apply(Vec2(0.f, 0.f)), transform.apply(Vec2(w, 0.f)),
                             transform.apply(Vec2(w, h)), transform.apply(Vec2(0.f, h))};
    // The `opacity` passed by visit already includes opacity_, so it is not multiplied in again.
    // 0.5 gives 127.5, which rounds to 128; values below about 0.002 round to 0 and draw nothing.
    const auto alpha = uint8_t(std::lround(std::clamp(opacity, 0.f, 1.f) * 255.f));
    if (alpha == 0) return;
    renderer.drawSolidQuad(corners, Color4B(color_.r, color_.g, color_.b, alpha));
}

} // namespace eng
