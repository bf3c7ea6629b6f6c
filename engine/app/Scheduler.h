// Runs per-frame updates and timers for targets (nodes or any other engine object).
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace eng {

/// Timers are keyed by (target, key). A target's timers run only while it is not paused. Callbacks
/// may schedule or unschedule anything (their own timer included) while the scheduler runs.
class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned kRepeatForever = 0xfffffffeu;

    Scheduler();
    ~Scheduler();

    /// Advances every timer by `dt` seconds and runs what is due.
    void update(float dt);

    /// Per-frame update of a target, in order of `priority` (lower first).
    void scheduleUpdate(const void* target, int priority, bool paused, Callback callback);
    void unscheduleUpdate(const void* target);
    /// Timer: first run after `delay` (if non-zero) then every `interval` seconds, 1 + `repeat` runs
    /// in all (kRepeatForever: until unscheduled). Rescheduling a key updates its interval.
    void schedule(Callback callback, const void* target, const std::string& key, float interval,
                  unsigned repeat, float delay, bool paused);
    void unschedule(const std::string& key, const void* target);
    /// Every timer and the per-frame update of `target`.
    void unscheduleAllForTarget(const void* target);
    bool isScheduled(const std::string& key, const void* target) const;
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;
    /// Scale applied to every `dt` (1 normally).
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    float timeScale_ = 1.f;
};

} // namespace eng
