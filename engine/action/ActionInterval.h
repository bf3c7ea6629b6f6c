// Actions that run over a span of time: moves, scales, rotations, fades, tints, delays, Bézier paths,
// and the composites that chain them (sequence, spawn, repeat).
#pragma once

#include <concepts>
#include <vector>

#include "action/Action.h"
#include "base/Types.h"

namespace eng {

/// An action spread over `duration` seconds. Time is summed in double precision; the action counts as
/// finished once the summed time is within kTimeEpsilon of its duration, so 6 frames of 1/60 s finish a
/// 0.1 s action even though the float frame times do not add up to 0.1 exactly.
class ActionInterval : public FiniteTimeAction {
public:
    /// Slack in seconds when deciding whether a duration has been reached (far below one frame).
    static constexpr double kTimeEpsilon = 1e-6;

    ActionInterval* clone() const override = 0;
    /// Starts on `target` with no time passed yet.
    void startWithTarget(Node* target) override;
    /// Adds `dt` seconds to the elapsed time and applies the new progress.
    void step(float dt) override;
    /// Sets the elapsed time to `seconds` and applies progress min(1, elapsed / duration).
    void advanceTo(double seconds) override;
    /// True once stepped and the elapsed time has reached the duration.
    bool isDone() const override;
    /// Seconds since the start.
    double getElapsed() const { return elapsed_; }
    /// Seconds stepped past the duration (0 while running).
    double getOverflow() const;

protected:
    explicit ActionInterval(float duration);
    /// Progress 0..1 for the current elapsed time.
    float progress() const;
    /// True when `seconds` reaches `duration` (within kTimeEpsilon).
    static bool reaches(double seconds, double duration) { return seconds >= duration - kTimeEpsilon; }

    double elapsed_ = 0.0;
    bool stepped_ = false;
};

/// Moves the target by a fixed offset from where it starts.
class MoveBy : public ActionInterval {
public:
    /// Moves by `delta` design units over `duration` seconds.
    static MoveBy* create(float duration, const Vec2& delta);
    MoveBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveBy(float duration, const Vec2& delta) : ActionInterval(duration), delta_(delta) {}
    Vec2 delta_;
    Vec2 start_;
    Vec2 end_;
};

/// Moves the target to a position in its parent's space.
class MoveTo : public MoveBy {
public:
    /// Moves to `position` (design units) over `duration` seconds.
    static MoveTo* create(float duration, const Vec2& position);
    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;

private:
    MoveTo(float duration, const Vec2& position) : MoveBy(duration, Vec2()), to_(position) {}
    Vec2 to_;
};

/// Scales the target to fixed x and y factors.
class ScaleTo : public ActionInterval {
public:
    /// Scales uniformly to `scale` over `duration` seconds.
    static ScaleTo* create(float duration, float scale);
    /// Scales to `scaleX` and `scaleY` over `duration` seconds.
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo(float duration, float sx, float sy) : ActionInterval(duration), argX_(sx), argY_(sy) {}
    float argX_, argY_;
    float startX_ = 1.f, startY_ = 1.f;
    float endX_ = 1.f, endY_ = 1.f;
};

/// Multiplies the target's scale by fixed factors.
class ScaleBy : public ScaleTo {
public:
    /// Multiplies both scales by `factor` over `duration` seconds.
    static ScaleBy* create(float duration, float factor);
    /// Multiplies the x and y scales by `factorX` and `factorY` over `duration` seconds.
    static ScaleBy* create(float duration, float factorX, float factorY);
    ScaleBy* clone() const override;
    void startWithTarget(Node* target) override;

private:
    using ScaleTo::ScaleTo;
};

/// Rotates the target linearly from its angle to a given angle. The start angle drops whole turns
/// (fmod 360, sign kept) but the way round is never shortened: a node at 0 sent to 270 turns 270 degrees
/// clockwise, and a sequence to 90, 180, 270, 360 repeated forever keeps spinning the same way.
class RotateTo : public ActionInterval {
public:
    /// Rotates to `degrees` (clockwise positive) over `duration` seconds.
    static RotateTo* create(float duration, float degrees);
    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    RotateTo(float duration, float degrees) : ActionInterval(duration), end_(degrees) {}
    float end_;
    float start_ = 0.f;
};

/// Rotates the target by a fixed angle from where it starts.
class RotateBy : public ActionInterval {
public:
    /// Rotates by `degrees` (clockwise positive) over `duration` seconds.
    static RotateBy* create(float duration, float degrees);
    RotateBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    RotateBy(float duration, float degrees) : ActionInterval(duration), delta_(degrees) {}
    float delta_;
    float start_ = 0.f;
};

/// Changes the target's opacity to a fixed value.
class FadeTo : public ActionInterval {
public:
    /// Fades to `opacity` (0..255) over `duration` seconds.
    static FadeTo* create(float duration, uint8_t opacity);
    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), to_(opacity) {}
    uint8_t to_;
    uint8_t from_ = 255;
};

/// Fades the target to full opacity (255).
class FadeIn : public FadeTo {
public:
    /// Fades in over `duration` seconds.
    static FadeIn* create(float duration);
    FadeIn* clone() const override;

private:
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

/// Fades the target to full transparency (0).
class FadeOut : public FadeTo {
public:
    /// Fades out over `duration` seconds.
    static FadeOut* create(float duration);
    FadeOut* clone() const override;

private:
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

/// Changes the target's tint to a fixed colour.
class TintTo : public ActionInterval {
public:
    /// Tints to (`red`, `green`, `blue`), each 0..255, over `duration` seconds.
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    TintTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    TintTo(float duration, const Color3B& to) : ActionInterval(duration), to_(to) {}
    Color3B to_;
    Color3B from_;
};

/// Does nothing for a while (a pause inside a sequence).
class DelayTime : public ActionInterval {
public:
    /// Waits `duration` seconds.
    static DelayTime* create(float duration);
    DelayTime* clone() const override;

private:
    explicit DelayTime(float duration) : ActionInterval(duration) {}
};

/// Control points and end of a cubic Bézier path.
struct BezierConfig {
    Vec2 controlPoint_1;
    Vec2 controlPoint_2;
    Vec2 endPosition;
};

/// Moves the target along a cubic Bézier path whose points are offsets from the start position.
class BezierBy : public ActionInterval {
public:
    /// Follows `config` (offsets from the start, design units) over `duration` seconds.
    static BezierBy* create(float duration, const BezierConfig& config);
    BezierBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    BezierBy(float duration, const BezierConfig& config) : ActionInterval(duration), config_(config) {}
    BezierConfig config_;
    /// The path used while running, relative to `start_`.
    BezierConfig path_;
    Vec2 start_;
};

/// Moves the target along a cubic Bézier path from its start position through absolute control points.
class BezierTo : public BezierBy {
public:
    /// Follows `config` (positions in the parent's space) over `duration` seconds.
    static BezierTo* create(float duration, const BezierConfig& config);
    BezierTo* clone() const override;
    void startWithTarget(Node* target) override;
    /// Like BezierBy, but lands exactly on the configured end position.
    void update(float t) override;

private:
    using BezierBy::BezierBy;
};

/// Requires every argument to convert to FiniteTimeAction* (a trailing nullptr is allowed and skipped).
template <class... A>
concept FiniteTimeActions = (std::convertible_to<A, FiniteTimeAction*> && ...);

/// Runs actions one after another. The time left over when one finishes goes to the next in the same
/// frame, and instant actions run in the frame in which the action before them ends.
class Sequence : public ActionInterval {
public:
    /// A sequence of the given actions, in order; null entries are skipped.
    template <class... A>
    requires FiniteTimeActions<A...>
    static Sequence* create(A... actions) {
        return create(std::vector<FiniteTimeAction*>{static_cast<FiniteTimeAction*>(actions)...});
    }
    /// A sequence of `actions`, in order; null entries are skipped.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;
    Sequence* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void advanceTo(double seconds) override;
    bool isDone() const override;
    /// Brings the sequence to `t` times its duration.
    void update(float t) override;

private:
    explicit Sequence(const std::vector<FiniteTimeAction*>& actions);
    std::vector<FiniteTimeAction*> actions_;
    std::vector<double> starts_;
    double total_ = 0.0;
    size_t current_ = 0;
    bool currentStarted_ = false;
};

/// Runs actions side by side; it lasts as long as the longest of them.
class Spawn : public ActionInterval {
public:
    /// Runs the given actions together; null entries are skipped.
    template <class... A>
    requires FiniteTimeActions<A...>
    static Spawn* create(A... actions) {
        return create(std::vector<FiniteTimeAction*>{static_cast<FiniteTimeAction*>(actions)...});
    }
    /// Runs `actions` together; null entries are skipped.
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;
    Spawn* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void advanceTo(double seconds) override;
    bool isDone() const override;
    /// Brings every action to `t` times the spawn's duration.
    void update(float t) override;

private:
    explicit Spawn(const std::vector<FiniteTimeAction*>& actions);
    std::vector<FiniteTimeAction*> actions_;
    std::vector<bool> finished_;
    double total_ = 0.0;
};

/// Runs an action a fixed number of times, back to back.
class Repeat : public ActionInterval {
public:
    /// Runs `action` `times` times (0: finishes at once without running it).
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;
    Repeat* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void advanceTo(double seconds) override;
    bool isDone() const override;
    /// Brings the repeat to `t` times its duration.
    void update(float t) override;
    /// The action that is repeated.
    FiniteTimeAction* getInnerAction() const { return inner_; }

private:
    Repeat(FiniteTimeAction* action, unsigned times);
    FiniteTimeAction* inner_;
    unsigned times_;
    unsigned count_ = 0;
    double cycleStart_ = 0.0;
    bool innerRunning_ = false;
};

/// Runs an action again and again until it is stopped; the time left over at the end of one cycle goes
/// into the next. A body that takes no time runs once per frame.
class RepeatForever : public ActionInterval {
public:
    /// Repeats `action` forever.
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;
    RepeatForever* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void advanceTo(double seconds) override;
    /// Never done.
    bool isDone() const override { return false; }
    /// The action that is repeated.
    ActionInterval* getInnerAction() const { return inner_; }

private:
    explicit RepeatForever(ActionInterval* action);
    ActionInterval* inner_;
    double cycleStart_ = 0.0;
};

} // namespace eng
