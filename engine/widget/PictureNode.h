// The picture every widget draws with: a texture stretched, nine-sliced or cropped to a size.
#pragma once

#include "scene/Node.h"

namespace eng {

class Texture;

/// Draws a texture over its content rectangle (anchor (0,0)). Plain pictures are stretched to the
/// content size; nine-sliced ones keep their corners at their own size and stretch the edges and the
/// centre; a crop shows only a fraction of the width (bars and progress fills).
class PictureNode : public Node {
public:
    /// A new, autoreleased picture of `texture` (retained; null draws nothing), sized to the texture.
    static PictureNode* create(Texture* texture);
    ~PictureNode() override;

    /// Shows `texture` (retained; null draws nothing). The content size is left as it is.
    void setTexture(Texture* texture);
    /// The texture shown, or null.
    Texture* getTexture() const { return texture_; }
    /// Size of the texture in design units ((0,0) without one).
    Size getTextureSize() const;

    /// Turns nine-slicing on or off.
    void setScale9Enabled(bool enabled) { scale9_ = enabled; }
    /// True when nine-slicing is on.
    bool isScale9Enabled() const { return scale9_; }
    /// The centre slice in texture pixels (origin top left). An empty rectangle means the middle third
    /// in each direction.
    void setCapInsets(const Rect& insets) { capInsets_ = insets; }
    /// The centre slice in texture pixels.
    const Rect& getCapInsets() const { return capInsets_; }

    /// Shows only `fraction` (0..1) of the width: the left part when `fromLeft`, else the right part.
    /// Applies to plain pictures.
    void setCrop(float fraction, bool fromLeft);
    /// The fraction of the width shown (1: all).
    float getCropFraction() const { return cropFraction_; }

    /// Draws the quads, tinted by the node colour with the cascaded opacity.
    void draw(Renderer& renderer, const AffineTransform& transform, float opacity) override;

protected:
    PictureNode() = default;

private:
    void drawPiece(Renderer& renderer, const AffineTransform& transform, const Rect& texRect, float x0,
                   float y0, float x1, float y1, const Color4B& tint) const;
    void drawScale9(Renderer& renderer, const AffineTransform& transform, const Color4B& tint) const;

    Texture* texture_ = nullptr;
    bool scale9_ = false;
    Rect capInsets_;
    float cropFraction_ = 1.f;
    bool cropFromLeft_ = true;
};

} // namespace eng
