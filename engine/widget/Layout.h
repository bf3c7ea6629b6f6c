// A panel: a widget that groups others, with an optional solid colour and background picture.
#pragma once

#include <string>

#include "widget/Widget.h"

namespace eng {

class PictureNode;

/// How a panel fills its rectangle behind its children.
enum class LayoutBackGroundColorType { NONE, SOLID };

/// A rectangle that holds other widgets. Its anchor defaults to the bottom-left corner. It never clips
/// its children.
class Layout : public Widget {
public:
    /// A new, autoreleased panel with no background.
    static Layout* create();

    /// NONE draws no colour; SOLID fills the rectangle with the background colour.
    void setBackGroundColorType(LayoutBackGroundColorType type);
    /// How the rectangle is filled.
    LayoutBackGroundColorType getBackGroundColorType() const;
    /// The fill colour used by SOLID (the panel's own tint does not change it).
    void setBackGroundColor(const Color3B& color);
    /// The fill colour.
    const Color3B& getBackGroundColor() const;
    /// The fill's own opacity (0..255), multiplied by the panel's cascaded opacity.
    void setBackGroundColorOpacity(uint8_t opacity);
    /// The fill's own opacity (0..255).
    uint8_t getBackGroundColorOpacity() const;
    /// Shows a picture (relative resource name) stretched over the rectangle above the colour; an empty
    /// name removes it.
    void setBackGroundImage(const std::string& file);
    /// Nine-slices the background picture with a centre slice in picture pixels (origin top left; an
    /// empty rectangle: the middle third).
    void setBackGroundImageScale9Enabled(bool enabled, const Rect& capInsets = Rect());
    /// The background picture's file, empty when there is none.
    const std::string& getBackGroundImageFile() const { return backImageFile_; }
    /// The background picture node, or null.
    PictureNode* getBackGroundImageNode() const { return backImage_; }

    /// Adds the colour fill below the background picture.
    bool init() override;

protected:
    Layout();
    void onSizeChanged() override;

private:
    class Fill;
    Fill* fill_ = nullptr;
    std::string backImageFile_;
    PictureNode* backImage_ = nullptr;
    bool backScale9_ = false;
    Rect backInsets_;
};

} // namespace eng
