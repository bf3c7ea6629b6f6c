#include "app/Scheduler.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace eng {

namespace {

// Six frames of 1/60 s should count as 0.1 s even when the float frame times sum to a hair less, so a
// timer is due once its accumulated time is within a microsecond of the interval.
constexpr double kDueTolerance = 1e-6;

} // namespace

struct Scheduler::Impl {
    struct Target;

    struct Timer {
        const void* target = nullptr;
        std::string key;
        Callback callback;
        double interval = 0.0;
        unsigned repeat = 0;
        double delay = 0.0;
        bool delayPending = false; // the first run still waits for the delay
        double elapsed = 0.0;      // time counted towards the next run, remainders carried over
        double sinceLast = 0.0;    // time since scheduling or the last run: what the callback receives
        unsigned runs = 0;
        bool dead = false;
        // The entry of `target`; valid while the timer is not dead (an entry outlives its live timers).
        const Target* owner = nullptr;
    };

    struct Update {
        const void* target = nullptr;
        int priority = 0;
        Callback callback;
        bool dead = false;
        // The target's paused state, kept here as well: the frame's pass over the updates reads it
        // without a second look into memory (the target's entry) for each of several hundred targets.
        bool paused = false;
        // The entry of `target`; valid while the update is not dead.
        const Target* owner = nullptr;
    };

    struct Target {
        bool paused = false;
        std::shared_ptr<Update> update;
        std::vector<std::shared_ptr<Timer>> timers;
    };

    std::unordered_map<const void*, Target> targets;
    // Per-frame updates sorted by priority; equal priorities keep the order they were scheduled in.
    std::vector<std::shared_ptr<Update>> updates;
    // Every timer in the order it was scheduled (the order timers fire within one frame).
    std::vector<std::shared_ptr<Timer>> timers;
    bool hasDead = false;
    // Reused snapshot buffers, so a frame allocates nothing; a nested update takes fresh ones.
    std::vector<Update*> updateSnapshot;
    std::vector<Timer*> timerSnapshot;
    int depth = 0;

    bool isPaused(const void* target) const {
        auto it = targets.find(target);
        return it != targets.end() && it->second.paused;
    }

    Target& targetFor(const void* target, bool paused) {
        auto [it, inserted] = targets.try_emplace(target);
        if (inserted) it->second.paused = paused;
        return it->second;
    }

    void dropTargetIfEmpty(const void* target) {
        auto it = targets.find(target);
        if (it != targets.end() && !it->second.update && it->second.timers.empty()) targets.erase(it);
    }

    void killTimer(Timer* timer) {
        timer->dead = true;
        hasDead = true;
        auto it = targets.find(timer->target);
        if (it == targets.end()) return;
        auto& list = it->second.timers;
        std::erase_if(list, [timer](const std::shared_ptr<Timer>& t) { return t.get() == timer; });
        dropTargetIfEmpty(timer->target);
    }

    void purgeDead() {
        if (!hasDead) return;
        hasDead = false;
        std::erase_if(updates, [](const std::shared_ptr<Update>& u) { return u->dead; });
        std::erase_if(timers, [](const std::shared_ptr<Timer>& t) { return t->dead; });
    }

    // Advances one timer and runs it when due: at most one run per call, the remainder carried over.
    void tick(Timer* timer, double dt) {
        timer->elapsed += dt;
        timer->sinceLast += dt;
        const double due = timer->delayPending ? timer->delay : timer->interval;
        if (timer->elapsed + kDueTolerance < due) return;
        if (!timer->delayPending && timer->interval <= 0.0) {
            timer->elapsed = 0.0;
        } else {
            timer->elapsed = std::max(0.0, timer->elapsed - due);
        }
        timer->delayPending = false;
        ++timer->runs;
        const float passed = float(timer->sinceLast);
        timer->sinceLast = 0.0;
        // A finished timer is dropped before its last run so the callback may schedule the same key again.
        if (timer->repeat != kRepeatForever && timer->runs > timer->repeat) killTimer(timer);
        timer->callback(passed);
    }
};

Scheduler::Scheduler() : impl_(std::make_unique<Impl>()) {}

Scheduler::~Scheduler() = default;

void Scheduler::update(float dt) {
    const float scaled = dt * timeScale_;
    // Snapshots: whatever is scheduled during this pass first runs at the next update; whatever is
    // unscheduled is marked dead and skipped. The lists keep every entry alive until the outermost
    // update purges the dead ones, so the snapshots hold plain pointers.
    ++impl_->depth;
    std::vector<Impl::Update*> updates;
    updates.swap(impl_->updateSnapshot);
    updates.clear();
    for (const auto& u : impl_->updates) updates.push_back(u.get());
    for (Impl::Update* u : updates) {
        if (u->dead || u->paused) continue;
        u->callback(scaled);
    }
    std::vector<Impl::Timer*> timers;
    timers.swap(impl_->timerSnapshot);
    timers.clear();
    for (const auto& t : impl_->timers) timers.push_back(t.get());
    for (Impl::Timer* t : timers) {
        if (t->dead || t->owner->paused) continue;
        impl_->tick(t, double(scaled));
    }
    updates.swap(impl_->updateSnapshot);
    timers.swap(impl_->timerSnapshot);
    if (--impl_->depth == 0) impl_->purgeDead();
}

void Scheduler::scheduleUpdate(const void* target, int priority, bool paused, Callback callback) {
    Impl::Target& entry = impl_->targetFor(target, paused);
    if (entry.update) {
        entry.update->dead = true;
        impl_->hasDead = true;
    }
    auto u = std::make_shared<Impl::Update>();
    u->target = target;
    u->priority = priority;
    u->callback = std::move(callback);
    u->paused = entry.paused;
    u->owner = &entry;
    entry.update = u;
    auto pos = std::upper_bound(
        impl_->updates.begin(), impl_->updates.end(), priority,
        [](int p, const std::shared_ptr<Impl::Update>& other) { return p < other->priority; });
    impl_->updates.insert(pos, std::move(u));
}

void Scheduler::unscheduleUpdate(const void* target) {
    auto it = impl_->targets.find(target);
    if (it == impl_->targets.end() || !it->second.update) return;
    it->second.update->dead = true;
    it->second.update.reset();
    impl_->hasDead = true;
    impl_->dropTargetIfEmpty(target);
}

void Scheduler::schedule(Callback callback, const void* target, const std::string& key, float interval,
                         unsigned repeat, float delay, bool paused) {
    Impl::Target& entry = impl_->targetFor(target, paused);
    for (const auto& t : entry.timers) {
        if (t->key == key) {
            t->interval = std::max(0.0, double(interval));
            return;
        }
    }
    auto t = std::make_shared<Impl::Timer>();
    t->target = target;
    t->key = key;
    t->callback = std::move(callback);
    t->interval = std::max(0.0, double(interval));
    t->repeat = repeat;
    t->delay = std::max(0.0, double(delay));
    t->delayPending = t->delay > 0.0;
    t->owner = &entry;
    entry.timers.push_back(t);
    impl_->timers.push_back(std::move(t));
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    auto it = impl_->targets.find(target);
    if (it == impl_->targets.end()) return;
    for (const auto& t : it->second.timers) {
        if (t->key == key) {
            impl_->killTimer(t.get());
            return;
        }
    }
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    auto it = impl_->targets.find(target);
    if (it == impl_->targets.end()) return;
    if (it->second.update) it->second.update->dead = true;
    for (const auto& t : it->second.timers) t->dead = true;
    impl_->hasDead = true;
    impl_->targets.erase(it);
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    auto it = impl_->targets.find(target);
    if (it == impl_->targets.end()) return false;
    for (const auto& t : it->second.timers)
        if (t->key == key) return true;
    return false;
}

void Scheduler::pauseTarget(const void* target) {
    auto it = impl_->targets.find(target);
    if (it == impl_->targets.end()) return;
    it->second.paused = true;
    if (it->second.update) it->second.update->paused = true;
}

void Scheduler::resumeTarget(const void* target) {
    auto it = impl_->targets.find(target);
    if (it == impl_->targets.end()) return;
    it->second.paused = false;
    if (it->second.update) it->second.update->paused = false;
}

bool Scheduler::isTargetPaused(const void* target) const {
    return impl_->isPaused(target);
}

} // namespace eng
