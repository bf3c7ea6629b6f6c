// How many fixed logic steps a window frame runs so that the game keeps up with the clock.
#pragma once

namespace eng {

/// Counts the fixed steps due as real time passes. Each step is `interval` seconds of game time; when
/// drawing falls behind, a drawn frame runs up to `maxSteps` steps, and time beyond that is let go (a
/// machine that cannot keep up slows down instead of running ever longer bursts).
class FramePacer {
public:
    FramePacer(double interval, int maxSteps) : interval_(interval), maxSteps_(maxSteps) {}

    /// Adds `elapsed` seconds of real time; returns the steps due now (0 when less than one interval
    /// has gathered). What is left over below one interval carries over to the next call.
    int advance(double elapsed);
    /// Seconds gathered towards the next step.
    double pending() const { return pending_; }
    /// Forgets the time gathered (after a pause, so the game does not rush to catch up).
    void reset() { pending_ = 0.0; }

private:
    double interval_;
    int maxSteps_;
    double pending_ = 0.0;
};

} // namespace eng
