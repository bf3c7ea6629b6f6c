// Text drawn from a picture of fixed-size glyphs (digit strips and the like).
#pragma once

#include <string>

#include "scene/Node.h"

namespace eng {

class Texture;

/// Each character `c` of the text shows cell `c - firstChar` of the atlas picture, cells read left to
/// right, then top to bottom, each `glyphWidth` x `glyphHeight` pixels. A character outside the atlas
/// draws nothing but still takes its place. The content size is (glyphWidth x length, glyphHeight).
/// The default anchor is (0,0).
class LabelAtlas : public Node {
public:
    /// A new, autoreleased atlas label; null when a glyph size is not positive. A missing atlas picture
    /// shows the placeholder's cells.
    static LabelAtlas* create(const std::string& text, const std::string& atlasFile, int glyphWidth,
                              int glyphHeight, int firstChar);
    ~LabelAtlas() override;
    /// Sets the atlas and the text.
    bool initWithString(const std::string& text, const std::string& atlasFile, int glyphWidth,
                        int glyphHeight, int firstChar);

    /// Changes the text; the content size follows.
    void setString(const std::string& text);
    /// The text.
    const std::string& getString() const { return text_; }
    /// The atlas picture.
    Texture* getTexture() const { return texture_; }
    /// Number of cells in the atlas (columns x rows of whole glyphs).
    int getCellCount() const;

    /// Draws one quad per character that has a cell.
    void draw(Renderer& renderer, const AffineTransform& transform, float opacity) override;

protected:
    LabelAtlas() = default;

private:
    std::string text_;
    Texture* texture_ = nullptr;
    int glyphWidth_ = 0;
    int glyphHeight_ = 0;
    int firstChar_ = 0;
};

} // namespace eng
