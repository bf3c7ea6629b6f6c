#include "app/FramePacer.h"

namespace eng {

int FramePacer::advance(double elapsed) {
    if (!(interval_ > 0.0) || maxSteps_ <= 0) return 0;
    if (elapsed > 0.0) pending_ += elapsed;
    // A hair under a whole interval (float clocks) still counts as one step.
    constexpr double kSlack = 1e-6;
    int steps = 0;
    while (pending_ + kSlack >= interval_ && steps < maxSteps_) {
        pending_ -= interval_;
        ++steps;
    }
    if (pending_ < 0.0) pending_ = 0.0;
    // Further behind than one more interval after a full burst: let that time go.
    if (steps == maxSteps_ && pending_ >= interval_) pending_ = 0.0;
    return steps;
}

} // namespace eng
