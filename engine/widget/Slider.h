// A slider widget: a bar with a fill and a thumb that a finger drags.
#pragma once

#include <functional>
#include <string>

#include "widget/Widget.h"

namespace eng {

class PictureNode;

/// What a slider reports.
enum class SliderEventType { PERCENT_CHANGED };
/// Receives a slider's events; `sender` is the slider.
using SliderEventListener = std::function<void(Ref* sender, SliderEventType type)>;

/// A horizontal bar with a fill and a thumb. A touch that begins on the bar, and every move of it, sets
/// the percent from the finger's x over the bar's width (rounded, clamped to 0..100); each change is
/// reported before the touch event itself. The widget takes the bar picture's size.
class Slider : public Widget {
public:
    /// A new, autoreleased slider without pictures at 0 percent.
    static Slider* create();

    /// The bar behind everything (relative resource name).
    void loadBarTexture(const std::string& file);
    /// The fill drawn over the bar from its left edge up to the percent.
    void loadProgressBarTexture(const std::string& file);
    /// The thumb drawn at the percent, centred on the bar's middle line.
    void loadThumbTexture(const std::string& file);

    /// Sets the percent (clamped to 0..100) without an event.
    void setPercent(int percent);
    /// The percent, 0..100.
    int getPercent() const { return percent_; }
    /// Replaces the slider event listener (null removes it).
    void addEventListenerSlider(SliderEventListener listener) { sliderListener_ = std::move(listener); }
    /// The percent a world point stands for.
    int percentAt(const Vec2& worldPoint) const;

    /// The pictures, for inspection (null when not loaded).
    PictureNode* getBarPicture() const { return bar_; }
    /// The fill picture, or null.
    PictureNode* getProgressPicture() const { return progress_; }
    /// The thumb picture, or null.
    PictureNode* getThumbPicture() const { return thumb_; }

    /// Touch-enabled by default.
    bool init() override;

protected:
    Slider() = default;
    void onSizeChanged() override;
    void onPressed(const Vec2& worldPoint) override;
    void onDragged(const Vec2& worldPoint) override;

private:
    void replace(PictureNode*& slot, const std::string& file);
    void follow(const Vec2& worldPoint);

    PictureNode* bar_ = nullptr;
    PictureNode* progress_ = nullptr;
    PictureNode* thumb_ = nullptr;
    int percent_ = 0;
    SliderEventListener sliderListener_;
};

} // namespace eng
