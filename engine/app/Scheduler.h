// Runs per-frame updates and timers for targets (nodes or any other engine object).
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace eng {

/// Timers are keyed by (target, key). A target's timers run only while it is not paused. Callbacks
/// may schedule or unschedule anything (their own timer included) while the scheduler runs.
///
/// Each update first runs the per-frame updates (by priority, lower first; equal priorities in the
/// order they were scheduled), then the timers in the order they were scheduled. Whatever is scheduled
/// during an update first runs at the next one; whatever is unscheduled is not called again, not even
/// later in the same update.
///
/// The timing rule: a timer adds every update's dt to its elapsed time. Its first run is due when the
/// elapsed time reaches `delay` (when the delay is non-zero), every later run when it reaches
/// `interval`. A due timer runs once and the due time is subtracted, so the remainder carries over;
/// it never runs more than once per update, however long the dt. "Reaches" allows 1 microsecond, so
/// six frames of 1/60 s make 0.1 s: a 0.1 s timer stepped at 1/60 s runs on frames 6, 12, 18 ...
/// The callback receives the time since its previous run (or since it was scheduled).
class Scheduler {
public:
    /// A timer or update callback; receives seconds.
    using Callback = std::function<void(float)>;
    static constexpr unsigned kRepeatForever = 0xfffffffeu;

    /// An empty scheduler.
    Scheduler();
    ~Scheduler();

    /// Advances every timer by `dt` seconds (times the time scale) and runs what is due.
    void update(float dt);

    /// Per-frame update of a target, in order of `priority` (lower first). Scheduling a target's update
    /// again replaces it. `paused` applies when the target has nothing scheduled yet (see pauseTarget).
    void scheduleUpdate(const void* target, int priority, bool paused, Callback callback);
    /// Stops the per-frame update of `target`.
    void unscheduleUpdate(const void* target);
    /// Timer: first run after `delay` (if non-zero) then every `interval` seconds, 1 + `repeat` runs
    /// in all (kRepeatForever: until unscheduled). Rescheduling a key updates its interval only.
    /// `paused` applies when the target has nothing scheduled yet (see pauseTarget).
    void schedule(Callback callback, const void* target, const std::string& key, float interval,
                  unsigned repeat, float delay, bool paused);
    /// Stops one timer of `target`.
    void unschedule(const std::string& key, const void* target);
    /// Every timer and the per-frame update of `target` (its paused state is forgotten too).
    void unscheduleAllForTarget(const void* target);
    /// True while `target` has a timer with this key.
    bool isScheduled(const std::string& key, const void* target) const;
    /// Stops `target`'s timers and update from advancing. The state belongs to what is scheduled: a
    /// target with nothing scheduled is unaffected, and its next schedule call decides.
    void pauseTarget(const void* target);
    /// Lets `target`'s timers and update advance again.
    void resumeTarget(const void* target);
    /// True while `target` has something scheduled and is paused.
    bool isTargetPaused(const void* target) const;
    /// Scale applied to every `dt` (1 normally).
    void setTimeScale(float scale) { timeScale_ = scale; }
    /// The scale applied to every `dt`.
    float getTimeScale() const { return timeScale_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    float timeScale_ = 1.f;
};

} // namespace eng
