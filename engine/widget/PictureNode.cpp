/*
 * Draws one texture over the node's content rectangle in one of two ways. The draw method turns
 * colour and opacity into a tint, then either cuts the picture into a three by three grid or emits
 * one cropped quad. Both routes end in drawPiece, which maps node coordinates through the
 * transform and hands the quad to the renderer. The crop plays no part in the nine-slice route.
 */
#include "widget/PictureNode.h"

#include <algorithm>

#include "render/Renderer.h"
#include "render/Texture.h"
#include "scene/Sprite.h"

namespace eng {

PictureNode* PictureNode::create(Texture* texture) {
    auto* node = new PictureNode;
    node->init();
    node->setTexture(texture);
    node->setContentSize(node->getTextureSize());
    node->autorelease();
    return node;
}

PictureNode::~PictureNode() {
    if (texture_) texture_->release();
}

void PictureNode::setTexture(Texture* texture) {
    if (texture == texture_) return;
    // The new texture is retained before the old one is released, so it survives even if the old
    // one held its last other reference.
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
}

Size PictureNode::getTextureSize() const {
    return texture_ ? texture_->getContentSize() : Size();
}

void PictureNode::setCrop(float fraction, bool fromLeft) {
    cropFraction_ = std::clamp(fraction, 0.f, 1.f);
    cropFromLeft_ = fromLeft;
}

void PictureNode::drawPiece(Renderer& renderer, const AffineTransform& transform, const Rect& texRect,
                            float x0, float y0, float x1, float y1, const Color4B& tint) const {
    // Empty pieces are dropped here, so callers may pass collapsed slices or a crop of 0 without
    // checking.
    if (x1 <= x0 || y1 <= y0 || texRect.size.width <= 0.f || texRect.size.height <= 0.f) return;
    const Vec2 corners[4] = {transform.apply(Vec2(x0, y0)), transform.apply(Vec2(x1, y0)),
                             transform.apply(Vec2(x1, y1)), transform.apply(Vec2(x0, y1))};
    renderer.drawTexturedQuad(texture_, texRect, corners, tint);
}

void PictureNode::drawScale9(Renderer& renderer, const AffineTransform& transform,
                             const Color4B& tint) const {
    const Size tex = getTextureSize();
    Rect inset = capInsets_;
    if (inset.size.width <= 0.f || inset.size.height <= 0.f)
        inset = Rect(tex.width / 3.f, tex.height / 3.f, tex.width / 3.f, tex.height / 3.f);
    // Border widths in texture pixels; the texture's rows run top down, the node's y runs bottom up.
    const float left = std::clamp(inset.getMinX(), 0.f, tex.width);
    // Each far border is limited to what the near one leaves, so the two never overlap: with a
    // width of 30 and left at 20, right is at most 10.
    const float right = std::clamp(tex.width - inset.getMaxX(), 0.f, tex.width - left);
    const float top = std::clamp(inset.getMinY(), 0.f, tex.height);
    const float bottom = std::clamp(tex.height - inset.getMaxY(), 0.f, tex.height - top);
    const float w = contentSize_.width;
    const float h = contentSize_.height;
    // Corners keep their size unless the node is too small for both, then they shrink together.
    const float sx = left + right > w ? w / (left + right) : 1.f;
    const float sy = top + bottom > h ? h / (top + bottom) : 1.f;
    // With borders of 20 and 20 on a node 30 wide, sx is 0.75 and the stops are 0, 15, 15, 30; the
    // middle column is then empty and gets skipped.
    const float xs[4] = {0.f, left * sx, w - right * sx, w};
    const float ys[4] = {0.f, bottom * sy, h - top * sy, h};
    const float us[4] = {0.f, left, tex.width - right, tex.width};
    // Texture rows for node rows 0 (bottom), 1 (middle), 2 (top).
    const float vs[4] = {tex.height, tex.height - bottom, top, 0.f};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Since vs falls as the row rises, vs[row + 1] is the piece's top edge in the texture.
            // With height 30 and borders of 10, row 0 samples from 20 to 30.
            const Rect texRect(us[col], vs[row + 1], us[col + 1] - us[col], vs[row] - vs[row + 1]);
            drawPiece(renderer, transform, texRect, xs[col], ys[row], xs[col + 1], ys[row + 1], tint);
        }
    }
}

void PictureNode::draw(Renderer& renderer, const AffineTransform& transform, float opacity) {
    if (!texture_ || opacity <= 0.f) return;
    const Color4B tint = tintWithOpacity(color_, opacity);
    if (scale9_) {
        drawScale9(renderer, transform, tint);
        return;
    }
    const Size tex = getTextureSize();
    const float w = contentSize_.width;
    const float h = contentSize_.height;
    const float f = cropFraction_;
    if (cropFromLeft_) {
        drawPiece(renderer, transform, Rect(0.f, 0.f, tex.width * f, tex.height), 0.f, 0.f, w * f, h, tint);
    } else {
        // Texture and node are cut at the same fraction, so the picture isn't squeezed: at f =
        // 0.25, a 200 wide texture on a 100 wide node samples 150 to 200 and fills 75 to 100.
        drawPiece(renderer, transform, Rect(tex.width * (1.f - f), 0.f, tex.width * f, tex.height),
                  w * (1.f - f), 0.f, w, h, tint);
    }
}

} // namespace eng
