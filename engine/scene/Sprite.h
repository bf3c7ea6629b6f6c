// A picture on screen: a textured quad with tint, opacity and flipping.
#pragma once

#include <string>

#include "scene/Node.h"

namespace eng {

class Texture;

/// Draws a rectangle of a texture as a quad. The texture rectangle is in texture pixels with its
/// origin at the top left (as pictures are stored); the content size is the rectangle's size. The
/// default anchor is the centre.
class Sprite : public Node {
public:
    /// A new, autoreleased sprite without a picture (draws nothing until a texture is set).
    static Sprite* create();
    /// A new, autoreleased sprite showing a picture by relative resource name. A missing picture shows
    /// the placeholder texture, so this still succeeds.
    static Sprite* create(const std::string& file);
    /// A new, autoreleased sprite showing all of `texture` (null: no picture).
    static Sprite* createWithTexture(Texture* texture);
    /// A new, autoreleased sprite showing the part `rect` (texture pixels, origin top left) of `texture`.
    static Sprite* createWithTexture(Texture* texture, const Rect& rect);
    ~Sprite() override;

    /// Empty sprite set-up.
    bool init() override;
    /// Shows `file` through the texture cache.
    bool initWithFile(const std::string& file);
    /// Shows the part `rect` of `texture` (retained).
    bool initWithTexture(Texture* texture, const Rect& rect);

    /// Shows all of `texture` (retained; null shows nothing): rectangle and content size follow it.
    void setTexture(Texture* texture);
    /// Shows all of a picture by relative resource name (placeholder when missing).
    void setTexture(const std::string& file);
    /// The texture shown, or null.
    Texture* getTexture() const { return texture_; }
    /// Shows the part `rect` (texture pixels, origin top left); the content size becomes its size.
    void setTextureRect(const Rect& rect);
    /// The part of the texture shown.
    const Rect& getTextureRect() const { return textureRect_; }
    /// Mirrors the picture left to right (the node's geometry is unchanged).
    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    /// True when mirrored left to right.
    bool isFlippedX() const { return flippedX_; }
    /// Mirrors the picture top to bottom.
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    /// True when mirrored top to bottom.
    bool isFlippedY() const { return flippedY_; }

    /// Draws the texture rectangle over the content rectangle, tinted by the colour with the opacity.
    void draw(Renderer& renderer, const AffineTransform& transform, float opacity) override;

protected:
    Sprite();
    /// Replaces the texture without touching the rectangle (for subclasses that manage both).
    void replaceTexture(Texture* texture);

    Texture* texture_ = nullptr;
    Rect textureRect_;
    bool flippedX_ = false;
    bool flippedY_ = false;
};

/// The tint with a cascaded opacity (0..1) as alpha, as the renderer wants it.
Color4B tintWithOpacity(const Color3B& color, float opacity);

} // namespace eng
