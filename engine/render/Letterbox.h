// Fits a fixed picture into a window of any size: scaled to fit, aspect kept, centred between bars.
#pragma once

#include "base/Types.h"

namespace eng {

/// Where a picture of fixed size sits in an output of another size: scaled by `scale` (the same on both
/// axes, so never stretched) and moved by `offsetX` / `offsetY` output pixels from the output's top-left
/// corner, so that it fits whole (never cropped) and the rest is two equal bars.
struct Letterbox {
    float scale = 1.f;
    float offsetX = 0.f;
    float offsetY = 0.f;

    /// A picture pixel (top left, y down) as an output pixel.
    Vec2 toOutput(const Vec2& picturePixel) const {
        return Vec2(picturePixel.x * scale + offsetX, picturePixel.y * scale + offsetY);
    }
    /// An output pixel (a mouse position) as a picture pixel; points in the bars fall outside the picture.
    Vec2 toPicture(const Vec2& outputPixel) const {
        return Vec2((outputPixel.x - offsetX) / scale, (outputPixel.y - offsetY) / scale);
    }
};

/// The letterbox of a `picture` shown in an `output`, both in pixels. A picture or output without area
/// gives the identity (scale 1, no offset).
Letterbox fitLetterbox(const Size& picture, const Size& output);

} // namespace eng
