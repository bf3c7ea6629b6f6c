/*
 * Actions that spread their effect over time, and the containers that chain, overlap or repeat
 * them. A simple action reads its start values from the node in startWithTarget; then step adds dt
 * to the elapsed time, advanceTo turns that into progress and update writes the blended value. The
 * containers override advanceTo to give their inner actions a time measured from a fixed origin.
 * They hold a reference to each inner action, and check their own target after each inner advance
 * because a callback may have stopped them.
 */
#include "action/ActionInterval.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "base/Log.h"
#include "scene/Node.h"

namespace eng {

namespace {

// Linear interpolation that lands exactly on `b` at the end, so a finished action leaves the value it
// names rather than one rounded from the start value.
float lerp(float a, float b, float t) {
    return t >= 1.f ? b : a + (b - a) * t;
}

Vec2 lerp(const Vec2& a, const Vec2& b, float t) {
    return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)};
}

uint8_t lerpByte(uint8_t a, uint8_t b, float t) {
    float v = lerp(static_cast<float>(a), static_cast<float>(b), t);
    // Rounds to the nearest value: 0 to 255 at t = 0.5 is 127.5 and becomes 128. The clamp matters
    // for t below 0, where the blend can leave the byte range.
    return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

// Point at `t` on the cubic Bézier curve from `a` through `b` and `c` to `d`.
float bezierAt(float a, float b, float c, float d, float t) {
    float u = 1.f - t;
    return u * u * u * a + 3.f * t * u * u * b + 3.f * t * t * u * c + t * t * t * d;
}

// Retains every non-null action of `in`.
std::vector<FiniteTimeAction*> retainAll(const std::vector<FiniteTimeAction*>& in) {
    // Null entries are dropped, so the containers can use the list without checks. The result owns
    // one reference per entry, which releaseAll gives back in the container's destructor.
    std::vector<FiniteTimeAction*> out;
    out.reserve(in.size());
    for (FiniteTimeAction* a : in) {
        if (!a) continue;
        a->retain();
        out.push_back(a);
    }
    return out;
}

void releaseAll(const std::vector<FiniteTimeAction*>& actions) {
    for (FiniteTimeAction* a : actions) a->release();
}

// The clones are held only by the release pool until the new container's constructor retains them.
std::vector<FiniteTimeAction*> cloneAll(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> out;
    out.reserve(actions.size());
    std::transform(actions.begin(), actions.end(), std::back_inserter(out),
                   [](const FiniteTimeAction* a) { return a->clone(); });
    return out;
}

} // namespace

// ----- ActionInterval -----

ActionInterval::ActionInterval(float duration) {
    duration_ = std::max(0.f, duration);
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0.0;
    // Without this flag an action of no length would count as done before its update had run once.
    stepped_ = false;
}

void ActionInterval::step(float dt) {
    // Goes through the virtual advanceTo, so a container stepped by itself and one nested in
    // another run the same code.
    advanceTo(elapsed_ + dt);
}

void ActionInterval::advanceTo(double seconds) {
    elapsed_ = seconds;
    stepped_ = true;
    update(progress());
}

bool ActionInterval::isDone() const {
    return stepped_ && reaches(elapsed_, duration_);
}

double ActionInterval::getOverflow() const {
    // At 1.5 s into an action of 1 s this gives 0.5; before the end it gives 0.
    return std::max(0.0, elapsed_ - duration_);
}

float ActionInterval::progress() const {
    // A finished action gets exactly 1 instead of a quotient near or above it, which lets lerp
    // return the end value itself.
    if (reaches(elapsed_, duration_)) return 1.f;
    // 0.5 s into an action of 2 s gives 0.25, and a negative time counts as no progress.
    return static_cast<float>(std::max(0.0, elapsed_ / duration_));
}

// ----- moves -----

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return autoreleased(new MoveBy(duration, delta));
}

MoveBy* MoveBy::clone() const {
    return create(duration_, delta_);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Both ends are fixed here and update writes absolute positions, so anything else that moves
    // the node during the run is overwritten, not added.
    start_ = target->getPosition();
    end_ = start_ + delta_;
}

void MoveBy::update(float t) {
    if (target_) target_->setPosition(lerp(start_, end_, t));
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return autoreleased(new MoveTo(duration, position));
}

MoveTo* MoveTo::clone() const {
    // Copies are built from the destination, not from delta_, which depends on where the last run
    // started.
    return create(duration_, to_);
}

void MoveTo::startWithTarget(Node* target) {
    // Skips MoveBy's start on purpose: a move to a point works out its own delta from where it starts.
    ActionInterval::startWithTarget(target); // NOLINT(bugprone-parent-virtual-call)
    start_ = target->getPosition();
    end_ = to_;
    delta_ = to_ - start_;
}

// ----- scales -----

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return autoreleased(new ScaleTo(duration, scaleX, scaleY));
}

ScaleTo* ScaleTo::clone() const {
    return create(duration_, argX_, argY_);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    // The constructor arguments are kept apart from the end values, so ScaleBy can replace the
    // ends while clone still passes on the original arguments.
    endX_ = argX_;
    endY_ = argY_;
}

void ScaleTo::update(float t) {
    if (target_) target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}

ScaleBy* ScaleBy::create(float duration, float factor) {
    return create(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return autoreleased(new ScaleBy(duration, factorX, factorY));
}

ScaleBy* ScaleBy::clone() const {
    return create(duration_, argX_, argY_);
}

void ScaleBy::startWithTarget(Node* target) {
    // Has to come first: it reads the start scales used below and sets end values that are then
    // replaced. From scale 2 a factor of 1.5 ends at 3, and running it again ends at 4.5.
    ScaleTo::startWithTarget(target);
    endX_ = startX_ * argX_;
    endY_ = startY_ * argY_;
}

// ----- rotations -----

RotateTo* RotateTo::create(float duration, float degrees) {
    return autoreleased(new RotateTo(duration, degrees));
}

RotateTo* RotateTo::clone() const {
    return create(duration_, end_);
}

// fmod keeps the sign, so a node at -450 degrees starts from -90 and not from 270.
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Whole turns are dropped so that a spinner built from rotations to 90, 180, 270 and 360, run again
    // and again, starts its next lap from 0 instead of unwinding from 360 back to 90.
    start_ = std::fmod(target->getRotation(), 360.f);
}

void RotateTo::update(float t) {
    // Turns straight from one number to the other with no search for the shorter way: from 350 to
    // 10 the node turns back through 340 degrees.
    if (target_) target_->setRotation(lerp(start_, end_, t));
}

RotateBy* RotateBy::create(float duration, float degrees) {
    return autoreleased(new RotateBy(duration, degrees));
}

RotateBy* RotateBy::clone() const {
    return create(duration_, delta_);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Whole turns are kept here, unlike in RotateTo: from 350, a turn by 20 ends at 370.
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(lerp(start_, start_ + delta_, t));
}

// ----- opacity and tint -----

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return autoreleased(new FadeTo(duration, opacity));
}

FadeTo* FadeTo::clone() const {
    return create(duration_, to_);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_) target_->setOpacity(lerpByte(from_, to_, t));
}

FadeIn* FadeIn::create(float duration) {
    return autoreleased(new FadeIn(duration));
}

FadeIn* FadeIn::clone() const {
    return create(duration_);
}

FadeOut* FadeOut::create(float duration) {
    return autoreleased(new FadeOut(duration));
}

FadeOut* FadeOut::clone() const {
    return create(duration_);
}

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return autoreleased(new TintTo(duration, Color3B(red, green, blue)));
}

TintTo* TintTo::clone() const {
    return create(duration_, to_.r, to_.g, to_.b);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    target_->setColor(
        Color3B(lerpByte(from_.r, to_.r, t), lerpByte(from_.g, to_.g, t), lerpByte(from_.b, to_.b, t)));
}

// ----- delay -----

DelayTime* DelayTime::create(float duration) {
    return autoreleased(new DelayTime(duration));
}

DelayTime* DelayTime::clone() const {
    return create(duration_);
}

// ----- Bézier paths -----

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    return autoreleased(new BezierBy(duration, config));
}

BezierBy* BezierBy::clone() const {
    return create(duration_, config_);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    // path_ holds offsets from start_. The configured points are offsets already; BezierTo
    // replaces this copy with converted ones.
    path_ = config_;
}

void BezierBy::update(float t) {
    if (!target_) return;
    // The end point is set directly, so the rounding of the curve formula cannot leave the node
    // slightly beside it.
    if (t >= 1.f) {
        target_->setPosition(start_ + path_.endPosition);
        return;
    }
    const BezierConfig& p = path_;
    Vec2 offset(bezierAt(0.f, p.controlPoint_1.x, p.controlPoint_2.x, p.endPosition.x, t),
                bezierAt(0.f, p.controlPoint_1.y, p.controlPoint_2.y, p.endPosition.y, t));
    target_->setPosition(start_ + offset);
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    return autoreleased(new BezierTo(duration, config));
}

BezierTo* BezierTo::clone() const {
    return create(duration_, config_);
}

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    // Turns absolute points into the offsets that the inherited curve code expects, using the
    // start_ just read by the base call. From (100, 50), an end point of (300, 50) becomes (200,
    // 0).
    path_ = {config_.controlPoint_1 - start_, config_.controlPoint_2 - start_, config_.endPosition - start_};
}

void BezierTo::update(float t) {
    if (t >= 1.f && target_) {
        // Writes the named point itself, since adding the offset back to start_ could differ from
        // it by a rounding error.
        target_->setPosition(config_.endPosition);
        return;
    }
    BezierBy::update(t);
}

// ----- Sequence -----

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return autoreleased(new Sequence(actions));
}

Sequence::Sequence(const std::vector<FiniteTimeAction*>& actions)
    : ActionInterval(0.f), actions_(retainAll(actions)) {
    for (FiniteTimeAction* a : actions_) {
        // Each start is the sum of the durations before it: durations 1, 0 and 2 give starts 0, 1
        // and 1 and a total of 3. They are fixed here, so changing an inner duration later does
        // not move the actions after it.
        starts_.push_back(total_);
        total_ += a->getDuration();
    }
    duration_ = static_cast<float>(total_);
}

Sequence::~Sequence() {
    releaseAll(actions_);
}

Sequence* Sequence::clone() const {
    return create(cloneAll(actions_));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No inner action is started yet. Each one starts when its turn comes, so that it reads the
    // node as the action before it left it.
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    // Only the running action needs a stop: earlier ones were stopped as they finished, and later
    // ones have not started.
    if (current_ < actions_.size() && currentStarted_) actions_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

void Sequence::advanceTo(double seconds) {
    elapsed_ = seconds;
    stepped_ = true;
    // Each action is measured from its own fixed start time, so the time a finished action ran over
    // lands in the next one and nothing drifts across a long chain.
    while (current_ < actions_.size()) {
        FiniteTimeAction* action = actions_[current_];
        if (!currentStarted_) {
            action->startWithTarget(target_);
            currentStarted_ = true;
        }
        // With two moves of 1 s and 1.25 s elapsed, the first is brought to its end and the loop
        // then starts the second with 0.25 s already passed.
        action->advanceTo(seconds - starts_[current_]);
        // A callback inside may have stopped this sequence (for instance by removing its node).
        if (!target_) return;
        if (!action->isDone()) return;
        action->stop();
        ++current_;
        currentStarted_ = false;
    }
}

bool Sequence::isDone() const {
    // Counts finished actions instead of comparing times, so instant actions at the end still run
    // before the sequence is done. An empty sequence is done after its first advance.
    return stepped_ && current_ >= actions_.size();
}

void Sequence::update(float t) {
    // Used when an outer action such as an ease drives the sequence by progress. With a total of 4
    // s, t = 0.5 advances to 2 s. current_ only moves forward during a run, so a smaller t later
    // does not bring back finished actions.
    advanceTo(t >= 1.f ? total_ : t * total_);
}

// ----- Spawn -----

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return autoreleased(new Spawn(actions));
}

Spawn::Spawn(const std::vector<FiniteTimeAction*>& actions)
    : ActionInterval(0.f), actions_(retainAll(actions)) {
    // The longest inner action sets the length: durations 1, 3 and 2 give 3.
    for (FiniteTimeAction* a : actions_) total_ = std::max(total_, static_cast<double>(a->getDuration()));
    duration_ = static_cast<float>(total_);
    finished_.assign(actions_.size(), false);
}

Spawn::~Spawn() {
    releaseAll(actions_);
}

Spawn* Spawn::clone() const {
    return create(cloneAll(actions_));
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    // All inner actions start together and read the same node state. If two write the same
    // property, the later one in the list wins while both run.
    for (FiniteTimeAction* a : actions_) a->startWithTarget(target);
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (!finished_[i]) actions_[i]->stop();
        // Marking each action finished keeps a second stop, or a later advance, from reaching it
        // again.
        finished_[i] = true;
    }
    ActionInterval::stop();
}

void Spawn::advanceTo(double seconds) {
    elapsed_ = seconds;
    stepped_ = true;
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) continue;
        actions_[i]->advanceTo(seconds);
        // If the spawn was stopped from inside, its stop has already dealt with the unfinished
        // actions, so the rest must not be advanced.
        if (!target_) return;
        if (actions_[i]->isDone()) {
            actions_[i]->stop();
            // From here on the action is skipped, so it no longer writes its end value while
            // longer ones continue.
            finished_[i] = true;
        }
    }
}

bool Spawn::isDone() const {
    return stepped_ && std::all_of(finished_.begin(), finished_.end(), [](bool f) { return f; });
}

void Spawn::update(float t) {
    advanceTo(t >= 1.f ? total_ : t * total_);
}

// ----- Repeat -----

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        logError("Repeat::create: no action to repeat");
        return nullptr;
    }
    return autoreleased(new Repeat(action, times));
}

Repeat::Repeat(FiniteTimeAction* action, unsigned times)
    : ActionInterval(action->getDuration() * static_cast<float>(times)), inner_(action), times_(times) {
    inner_->retain();
}

Repeat::~Repeat() {
    inner_->release();
}

Repeat* Repeat::clone() const {
    return create(inner_->clone(), times_);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    count_ = 0;
    cycleStart_ = 0.0;
    // With times_ at 0 the inner action is never started, the loop in advanceTo does not run, and
    // the repeat is done after its first advance.
    innerRunning_ = times_ > 0;
    if (innerRunning_) inner_->startWithTarget(target);
}

void Repeat::stop() {
    if (innerRunning_) inner_->stop();
    innerRunning_ = false;
    ActionInterval::stop();
}

void Repeat::advanceTo(double seconds) {
    elapsed_ = seconds;
    stepped_ = true;
    while (innerRunning_) {
        // One call can finish several cycles: for a body of 0.5 s run 4 times, 1.25 s elapsed
        // completes two and leaves the third at 0.25 s.
        inner_->advanceTo(seconds - cycleStart_);
        if (!target_) return;
        if (!inner_->isDone()) return;
        inner_->stop();
        // Moves on by the body's length and not to the current time, so time run over counts
        // towards the next cycle.
        cycleStart_ += inner_->getDuration();
        innerRunning_ = ++count_ < times_;
        // Starting again reads the node's current values, so relative actions add up: a MoveBy of
        // 10 run three times moves the node by 30.
        if (innerRunning_) inner_->startWithTarget(target_);
    }
}

bool Repeat::isDone() const {
    return stepped_ && count_ >= times_;
}

void Repeat::update(float t) {
    // Recomputed in double from the inner duration, as cycleStart_ is built up from that same
    // length.
    double total = static_cast<double>(inner_->getDuration()) * times_;
    advanceTo(t >= 1.f ? total : t * total);
}

// ----- RepeatForever -----

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) {
        logError("RepeatForever::create: no action to repeat");
        return nullptr;
    }
    return autoreleased(new RepeatForever(action));
}

RepeatForever::RepeatForever(ActionInterval* action) : ActionInterval(0.f), inner_(action) {
    inner_->retain();
}

RepeatForever::~RepeatForever() {
    inner_->release();
}

RepeatForever* RepeatForever::clone() const {
    return create(inner_->clone());
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    cycleStart_ = 0.0;
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void RepeatForever::advanceTo(double seconds) {
    elapsed_ = seconds;
    stepped_ = true;
    // Continues until a cycle is left unfinished, so a long frame plays each cycle it covers
    // instead of skipping some.
    for (;;) {
        inner_->advanceTo(seconds - cycleStart_);
        if (!target_) return;
        if (!inner_->isDone()) return;
        inner_->stop();
        double length = inner_->getDuration();
        inner_->startWithTarget(target_);
        if (length <= kTimeEpsilon) {
            // A body that takes no time would otherwise loop without end inside one frame.
            cycleStart_ = seconds;
            // The body has already been restarted, so its next run waits for the next call.
            return;
        }
        cycleStart_ += length;
    }
}

} // namespace eng
