// A picture widget.
#pragma once

#include <string>

#include "widget/Widget.h"

namespace eng {

class PictureNode;

/// Shows one picture. Without nine-slicing the widget takes the picture's size when a picture loads; a
/// missing picture keeps the widget's size and shows the placeholder stretched over it. With
/// nine-slicing the picture is stretched to whatever size the widget is given.
class ImageView : public Widget {
public:
    /// A new, autoreleased image without a picture.
    static ImageView* create();
    /// A new, autoreleased image showing a picture (relative resource name).
    static ImageView* create(const std::string& file);

    /// Shows a picture by relative resource name (empty: none).
    void loadTexture(const std::string& file);
    /// The file shown, empty when none.
    const std::string& getTextureFile() const { return file_; }
    /// Turns nine-slicing on or off.
    void setScale9Enabled(bool enabled);
    /// True when the picture is nine-sliced.
    bool isScale9Enabled() const { return scale9_; }
    /// The centre slice in picture pixels (origin top left; empty: the middle third).
    void setCapInsets(const Rect& insets);
    /// The picture node.
    PictureNode* getPictureNode() const { return picture_; }

    /// Adds the picture node.
    bool init() override;

protected:
    ImageView() = default;
    void onSizeChanged() override;

private:
    PictureNode* picture_ = nullptr;
    std::string file_;
    bool scale9_ = false;
};

} // namespace eng
