/*
 * Turns a rectangle of a texture into one tinted quad per draw. The create functions run an init
 * variant on a new sprite and autorelease it. The setters store the texture and its rectangle, and
 * the content size follows the rectangle; draw then transforms the content corners, reorders them
 * for flips and passes them to the renderer. A sprite holds one reference to its texture until it
 * is replaced or the sprite is destroyed.
 */
#include "scene/Sprite.h"

#include <algorithm>
#include <cmath>

#include "render/Renderer.h"
#include "render/Texture.h"
#include "render/TextureCache.h"

namespace eng {

namespace {

template <class Init> Sprite* makeSprite(Sprite* sprite, Init init) {
    if (!init(sprite)) {
        // The sprite is not in the autorelease pool yet, so a failed one is deleted directly.
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

} // namespace

Color4B tintWithOpacity(const Color3B& color, float opacity) {
    // Clamping keeps the product within 0..255, as a larger value would wrap in uint8_t; 0.5 gives
    // 127.5, which lround takes to 128.
    const auto alpha = uint8_t(std::lround(std::clamp(opacity, 0.f, 1.f) * 255.f));
    return Color4B(color.r, color.g, color.b, alpha);
}

Sprite::Sprite() {
    anchorPoint_ = Vec2(0.5f, 0.5f);
}

Sprite::~Sprite() {
    if (texture_) texture_->release();
}

Sprite* Sprite::create() {
    return makeSprite(new Sprite, [](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& file) {
    return makeSprite(new Sprite, [&file](Sprite* s) { return s->initWithFile(file); });
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    const Rect whole =
        texture ? Rect(0.f, 0.f, texture->getContentSize().width, texture->getContentSize().height) : Rect();
    return createWithTexture(texture, whole);
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect) {
    return makeSprite(new Sprite, [texture, &rect](Sprite* s) { return s->initWithTexture(texture, rect); });
}

bool Sprite::init() {
    return initWithTexture(nullptr, Rect());
}

bool Sprite::initWithFile(const std::string& file) {
    if (!Node::init()) return false;
    setTexture(file);
    return true;
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect) {
    if (!Node::init()) return false;
    // setTexture would reset the rectangle to the whole picture, so the texture is swapped alone
    // and the caller's rectangle applied.
    replaceTexture(texture);
    setTextureRect(rect);
    return true;
}

void Sprite::replaceTexture(Texture* texture) {
    if (texture == texture_) return;
    // Retain comes before release, in case the old texture holds the last other reference to the
    // new one.
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
}

void Sprite::setTexture(Texture* texture) {
    replaceTexture(texture);
    if (texture) {
        setTextureRect(Rect(0.f, 0.f, texture->getContentSize().width, texture->getContentSize().height));
    } else {
        setTextureRect(Rect());
    }
}

void Sprite::setTexture(const std::string& file) {
    setTexture(TextureCache::getInstance().addImage(file));
}

void Sprite::setTextureRect(const Rect& rect) {
    textureRect_ = rect;
    setContentSize(rect.size);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& transform, float opacity) {
    if (!texture_ || opacity <= 0.f) return;
    const float w = contentSize_.width;
    const float h = contentSize_.height;
    Vec2 bl = transform.apply(Vec2(0.f, 0.f));
    Vec2 br = transform.apply(Vec2(w, 0.f));
    Vec2 tr = transform.apply(Vec2(w, h));
    Vec2 tl = transform.apply(Vec2(0.f, h));
    // The renderer maps the texture rectangle's corners onto the quad's corners in order, so a flip is a
    // swap of the corners it is given.
    if (flippedX_) {
        std::swap(bl, br);
        std::swap(tl, tr);
    }
    // With both flips the corners end up as tr, tl, bl, br, which is a half turn.
    if (flippedY_) {
        std::swap(bl, tl);
        std::swap(br, tr);
    }
    const Vec2 corners[4] = {bl, br, tr, tl};
    renderer.drawTexturedQuad(texture_, textureRect_, corners, tintWithOpacity(color_, opacity));
}

} // namespace eng
