// Plays an armature's movements: the playhead, tweening between key frames, and the event callbacks.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "armature/ArmatureData.h"

namespace eng {

class Armature;
class Bone;

/// What a movement reports to the movement-event callback.
enum class MovementEventType {
    /// The movement was started by `play` (reported at the armature's next update, never inside `play`).
    START,
    /// A movement that does not loop reached its last frame (once).
    COMPLETE,
    /// A looping movement wrapped from its last frame to frame 0 (at every wrap).
    LOOP_COMPLETE,
};

/// (armature, event type, movement name).
using MovementEventCallback = std::function<void(Armature*, MovementEventType, const std::string&)>;
/// (bone the event belongs to, event name, frame the event is placed at, frame the playhead is on).
using FrameEventCallback = std::function<void(Bone*, const std::string&, int, int)>;

/// Every armature has one (`Armature::getAnimation`). Time is counted in frames of the movement's frame
/// rate; the armature's per-frame update advances the playhead by dt x frame rate x speed scale, so at
/// 60 frames a second each 1/60 s update advances exactly one frame.
///
/// A movement of duration D runs from frame 0 to frame D. One that does not loop stops on frame D and
/// reports COMPLETE once; one that loops wraps from D to 0 (frame D of a lap is frame 0 of the next) and
/// reports LOOP_COMPLETE at each wrap. A frame event fires in the update in which the playhead reaches
/// its frame (frame-0 events in the first update that moves the playhead). Events are reported in the
/// order the playhead meets them; on the same frame the movement event (START, COMPLETE or LOOP_COMPLETE)
/// comes before the frame events. When a callback plays or stops a movement, or takes the armature out
/// of the running scene, the rest of that update's events are dropped.
class ArmatureAnimation {
public:
    ArmatureAnimation(const ArmatureAnimation&) = delete;
    ArmatureAnimation& operator=(const ArmatureAnimation&) = delete;

    /// Starts movement `name` from frame 0. `durationTo` is the number of frames spent blending from the
    /// current pose into frame 0 (-1: the movement's own setting); `loop` -1 follows the file, 0 plays
    /// once, 1 loops. An unknown name logs a warning (once per name) and changes nothing.
    void play(const std::string& name, int durationTo = -1, int loop = -1);
    /// Starts the movement at `index` in file order, as `play`; an index out of range logs a warning.
    void playWithIndex(int index, int durationTo = -1, int loop = -1);
    /// Stops the movement where it is (the pose stays); no events follow and no movement is current.
    void stop();
    /// Holds the playhead until `resume`.
    void pause();
    /// Continues after `pause` (or after `gotoAndPause`).
    void resume();
    /// Moves the playhead of the current movement to `frame` (clamped to 0..duration) without events,
    /// shows that pose and pauses. Nothing happens without a current movement.
    void gotoAndPause(float frame);

    /// True while a movement is current, not paused and not at its end.
    bool isPlaying() const { return movement_ && playing_ && !paused_; }
    /// True between `pause` (or `gotoAndPause`) and `resume`.
    bool isPaused() const { return movement_ && paused_; }
    /// True once a movement that does not loop has reached its end.
    bool isComplete() const { return movement_ && complete_; }
    /// Name of the current movement; empty before the first `play` and after `stop`.
    const std::string& getCurrentMovementID() const { return currentMovementID_; }
    /// The playhead in frames (fractional).
    float getCurrentFrame() const { return float(time_); }
    /// The whole frame the playhead is on.
    int getCurrentFrameIndex() const;
    /// Duration of the current movement in frames (0 without one).
    int getDuration() const { return movement_ ? movement_->duration : 0; }
    /// Scales the playing speed (1 normal, 2 twice as fast; negative counts as 0).
    void setSpeedScale(float scale);
    float getSpeedScale() const { return speedScale_; }

    /// Number of movements of the armature.
    int getMovementCount() const;
    /// True when the armature has a movement called `name`.
    bool hasMovement(const std::string& name) const;
    /// Names of the armature's movements in file order.
    std::vector<std::string> getMovementNames() const;

    /// Receives START, COMPLETE and LOOP_COMPLETE (null clears it). May be changed from inside a callback.
    void setMovementEventCallFunc(MovementEventCallback callback) { movementCallback_ = std::move(callback); }
    /// Receives the named frame events (null clears it). May be changed from inside a callback.
    void setFrameEventCallFunc(FrameEventCallback callback) { frameCallback_ = std::move(callback); }

    /// Advances the current movement by `dt` seconds and reports what happened (the armature's update
    /// calls this every frame).
    void update(float dt);

    /// Whether armatures take over the poses another armature of the same data worked out for the same
    /// movement and time (on unless turned off; the same poses either way, to the bit). Off, every
    /// armature works out its own: the tests compare the two.
    static void setPoseSharing(bool on);
    static bool getPoseSharing();

private:
    friend class Armature;
    friend class Bone;
    explicit ArmatureAnimation(Armature* armature);

    void start(const MovementData* movement, int durationTo, int loop);
    // Moves the playhead `frames` forward, reporting events; false when a callback interrupted.
    bool advance(double frames, unsigned generation, bool wasRunning);
    // Reports the frame events in the range; false when a callback interrupted.
    bool fireEvents(double from, bool fromInclusive, double to, bool toInclusive, unsigned generation,
                    bool wasRunning);
    bool emitMovementEvent(MovementEventType type, unsigned generation, bool wasRunning);
    bool interrupted(unsigned generation, bool wasRunning) const;
    // Sets every bone's pose for the playhead (and the blend), then the bones' transforms.
    void applyPose();
    void applyPoseAt(double time, float blend);
    // Sets bone `i`'s pose for the playhead `time` and the blend (its display too, at a new key frame).
    void applyBonePose(size_t i, double time, float blend);
    // Sets the moving bones from poses another armature worked out for the same time.
    void takeSharedPose(const std::vector<SharedBonePose>& shared);
    // Offers the moving bones' poses, just worked out for `time`, to the other armatures.
    void shareLatestPose(double time) const;
    // Notes the pose of the playhead (and the blend) as it is now, to be applied when someone looks.
    void deferPose();
    // Applies a pose noted by deferPose, if any.
    void flushPose();

    // What every frame's update reads comes first, close together: the playheads of several hundred
    // armatures advance each frame.
    Armature* armature_;
    const MovementData* movement_ = nullptr;
    double time_ = 0.0;
    double blendLeft_ = 0.0;
    double blendTotal_ = 0.0;
    float speedScale_ = 1.f;
    // Bumped by play and stop, so an update notices when a callback replaced its movement.
    unsigned generation_ = 0;
    // The next advance includes frame 0 (start of a movement or a lap).
    bool lapStart_ = false;
    bool loop_ = false;
    bool playing_ = false;
    bool paused_ = false;
    bool complete_ = false;
    bool startPending_ = false;
    // A frame's pose is worked out when a bone is looked at (drawn, read or changed), not every frame:
    // an armature nobody draws, a hidden bubble's shine say, costs its playhead only.
    bool posePending_ = false;
    // True once every bone the movement leaves alone holds its rest pose and transform: later poses
    // work out the moving bones only.
    bool restApplied_ = false;
    double pendingTime_ = 0.0;
    float pendingBlend_ = 1.f;
    MovementEventCallback movementCallback_;
    FrameEventCallback frameCallback_;
    std::string currentMovementID_;
    // Timeline of each bone in the current movement, or null.
    std::vector<const BoneTimeline*> timelineOf_;
    // Bones whose transform the movement can change: those with a timeline and the bones under them, in
    // file order (parents first). The others keep their rest pose once it is applied without a blend.
    std::vector<size_t> movingBones_;
    // Poses the blend starts from.
    std::vector<BonePose> blendFrom_;
};

} // namespace eng
