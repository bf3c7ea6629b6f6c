/*
 * Scales by the tighter axis and halves what is left over.
 */
#include "render/Letterbox.h"

#include <algorithm>

namespace eng {

Letterbox fitLetterbox(const Size& picture, const Size& output) {
    Letterbox box;
    // Written negated so that NaN sizes also return the identity.
    if (!(picture.width > 0.f) || !(picture.height > 0.f) || !(output.width > 0.f) || !(output.height > 0.f))
        return box;
    box.scale = std::min(output.width / picture.width, output.height / picture.height);
    // 800 x 600 in 1920 x 1080: scale 1.8, offsetX (1920 - 1440) / 2 = 240.
    box.offsetX = (output.width - picture.width * box.scale) / 2.f;
    box.offsetY = (output.height - picture.height * box.scale) / 2.f;
    return box;
}

} // namespace eng
