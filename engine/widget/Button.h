// A button widget: normal, pressed and disabled pictures, an optional title and a pressed zoom.
#pragma once

#include <string>

#include "widget/Widget.h"

namespace eng {

class Label;
class PictureNode;

/// A touch-enabled picture that shows its pressed picture while a claimed touch is over it and its
/// disabled picture while disabled or not bright (each falls back to the normal picture when not
/// given). While pressed, its pictures and title zoom to 1.1 about the centre unless the pressed zoom
/// is switched off; the widget's own scale is never touched, so press feedback of the game's own
/// (scaling the button) works alongside.
class Button : public Widget {
public:
    /// Scale of the pictures while pressed.
    static constexpr float kPressedZoom = 1.1f;
    /// Seconds the zoom takes in and out.
    static constexpr float kPressedZoomDuration = 0.05f;

    /// A new, autoreleased button without pictures.
    static Button* create();
    /// A new, autoreleased button with pictures (relative resource names; empty: none).
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "");

    /// Sets the three pictures. Without nine-slicing the button takes the normal picture's size (a
    /// missing picture keeps the size and shows the placeholder).
    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled);
    /// Turns nine-slicing of all three pictures on or off.
    void setScale9Enabled(bool enabled);
    /// True when the pictures are nine-sliced.
    bool isScale9Enabled() const { return scale9_; }
    /// The centre slice in picture pixels (origin top left; empty: the middle third).
    void setCapInsets(const Rect& insets);

    /// Switches the built-in pressed zoom on (the default) or off.
    void setPressedActionEnabled(bool enabled);
    /// True when the pressed zoom is on.
    bool isPressedActionEnabled() const { return pressedZoom_; }

    /// The title text drawn over the pictures (empty: none).
    void setTitleText(const std::string& text);
    /// The title text.
    const std::string& getTitleText() const { return titleText_; }
    /// The title's font (relative resource path; empty: the default font).
    void setTitleFontName(const std::string& fontFile);
    /// The title's font size in design units.
    void setTitleFontSize(float size);
    /// The title font size in design units.
    float getTitleFontSize() const { return titleFontSize_; }
    /// The title's colour.
    void setTitleColor(const Color3B& color);
    /// The title colour.
    const Color3B& getTitleColor() const { return titleColor_; }

    /// Tints the pictures (not the title).
    void setColor(const Color3B& color) override;
    /// Scale of the pictures now (1 at rest, kPressedZoom once zoomed in).
    float getPictureScale() const;
    /// The picture node shown now, or null.
    PictureNode* getShownPicture() const;
    /// The pictures, for inspection: normal, pressed and disabled (null when not given).
    PictureNode* getNormalPicture() const { return normal_; }
    /// The pressed picture, or null.
    PictureNode* getPressedPicture() const { return pressed_; }
    /// The disabled picture, or null.
    PictureNode* getDisabledPicture() const { return disabled_; }
    /// The title label, or null before a title is set.
    Label* getTitleLabel() const { return title_; }

    /// Touch-enabled by default; adds the picture holder.
    bool init() override;

protected:
    Button() = default;
    void onSizeChanged() override;
    void onStateChanged() override;

private:
    PictureNode* makePicture(const std::string& file);
    void dropPicture(PictureNode*& picture);
    void updateTitle();
    void zoomTo(float scale);

    Node* face_ = nullptr;
    PictureNode* normal_ = nullptr;
    PictureNode* pressed_ = nullptr;
    PictureNode* disabled_ = nullptr;
    Label* title_ = nullptr;
    std::string titleText_;
    std::string titleFont_;
    float titleFontSize_ = 20.f;
    Color3B titleColor_;
    bool scale9_ = false;
    Rect capInsets_;
    bool pressedZoom_ = true;
    float zoomTarget_ = 1.f;
};

} // namespace eng
