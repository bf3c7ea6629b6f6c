// A progress bar widget: a picture shown up to a percent of its width.
#pragma once

#include <string>

#include "widget/Widget.h"

namespace eng {

class PictureNode;

/// Which side a progress bar fills from.
enum class ProgressBarDirection { LEFT_TO_RIGHT, RIGHT_TO_LEFT };

/// A picture shown up to a percent of its width. The widget takes the picture's size.
class ProgressBar : public Widget {
public:
    /// A new, autoreleased empty bar at 100 percent.
    static ProgressBar* create();

    /// The picture (relative resource name).
    void loadTexture(const std::string& file);
    /// Sets the percent, clamped to 0..100.
    void setPercent(int percent);
    /// The percent shown, 0..100.
    int getPercent() const { return percent_; }
    /// Which side the bar fills from.
    void setDirection(ProgressBarDirection direction);
    /// Which side the bar fills from.
    ProgressBarDirection getDirection() const { return direction_; }
    /// The picture node, for inspection (null before a picture is loaded).
    PictureNode* getPicture() const { return picture_; }

protected:
    ProgressBar() = default;
    void onSizeChanged() override;

private:
    PictureNode* picture_ = nullptr;
    int percent_ = 100;
    ProgressBarDirection direction_ = ProgressBarDirection::LEFT_TO_RIGHT;
};

} // namespace eng
