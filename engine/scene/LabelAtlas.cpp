/*
 * Draws a string as a row of equal cells cut from one retained picture. Initialisation stores the
 * picture and the cell geometry, then sets the text, which fixes the content size; drawing later
 * maps each byte of the text to a cell and emits a quad for it. The glyph sizes are stored
 * together with the texture, so a texture in place means the divisors are positive.
 */
#include "scene/LabelAtlas.h"

#include "base/Log.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "render/TextureCache.h"
#include "scene/Sprite.h"

namespace eng {

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& atlasFile, int glyphWidth,
                               int glyphHeight, int firstChar) {
    LabelAtlas* label = new LabelAtlas;
    if (!label->initWithString(text, atlasFile, glyphWidth, glyphHeight, firstChar)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

LabelAtlas::~LabelAtlas() {
    if (texture_) texture_->release();
}

bool LabelAtlas::initWithString(const std::string& text, const std::string& atlasFile, int glyphWidth,
                                int glyphHeight, int firstChar) {
    if (!Node::init()) return false;
    // Checked before any field changes, so a refused call leaves an earlier atlas and text as they
    // were.
    if (glyphWidth <= 0 || glyphHeight <= 0) {
        logError("LabelAtlas \"%s\": glyph size %d x %d is not positive", atlasFile.c_str(), glyphWidth,
                 glyphHeight);
        return false;
    }
    Texture* texture = TextureCache::getInstance().addImage(atlasFile);
    // Retaining before the old texture is released keeps the picture alive when both are the same
    // one.
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
    glyphWidth_ = glyphWidth;
    glyphHeight_ = glyphHeight;
    firstChar_ = firstChar;
    // Comes last because the content size is worked out from the glyph size stored above.
    setString(text);
    return true;
}

void LabelAtlas::setString(const std::string& text) {
    text_ = text;
    setContentSize(Size(float(glyphWidth_) * float(text_.size()), float(glyphHeight_)));
}

int LabelAtlas::getCellCount() const {
    if (!texture_ || glyphWidth_ <= 0 || glyphHeight_ <= 0) return 0;
    // Whole-number division drops partial cells: a 100 x 40 picture with 16 x 16 glyphs has 6 x 2
    // = 12.
    return (texture_->getPixelsWide() / glyphWidth_) * (texture_->getPixelsHigh() / glyphHeight_);
}

void LabelAtlas::draw(Renderer& renderer, const AffineTransform& transform, float opacity) {
    if (!texture_ || opacity <= 0.f) return;
    const int columns = texture_->getPixelsWide() / glyphWidth_;
    const int cells = getCellCount();
    // Also protects the divisions by `columns` below, which is 0 when the picture is narrower than
    // one glyph.
    if (cells == 0) return;
    const Color4B tint = tintWithOpacity(color_, opacity);
    const float gw = float(glyphWidth_);
    const float gh = float(glyphHeight_);
    for (size_t i = 0; i < text_.size(); ++i) {
        // The cast keeps bytes above 127 positive where char is signed. With firstChar_ 48 and 4
        // columns, '7' (55) is cell 7: column 3, row 1.
        const int cell = int(static_cast<unsigned char>(text_[i])) - firstChar_;
        if (cell < 0 || cell >= cells) continue;
        const int column = cell % columns;
        const int row = cell / columns;
        const Rect texRect(float(column) * gw, float(row) * gh, gw, gh);
        const float x = float(i) * gw;
        const Vec2 corners[4] = {transform.apply(Vec2(x, 0.f)), transform.apply(Vec2(x + gw, 0.f)),
                                 transform.apply(Vec2(x + gw, gh)), transform.apply(Vec2(x, gh))};
        renderer.drawTexturedQuad(texture_, texRect, corners, tint);
    }
}

} // namespace eng
