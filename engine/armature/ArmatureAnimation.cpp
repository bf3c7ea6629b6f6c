#include "armature/ArmatureAnimation.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "armature/Armature.h"
#include "base/Log.h"

namespace eng {

namespace {

// 1/60 s summed in single precision drifts by a few millionths of a frame; a playhead this close to a
// whole frame is on it, so a 30-frame movement ends on the 30th update and not one later.
constexpr double kFrameEpsilon = 1e-4;

double snapToFrame(double t) {
    const double whole = std::round(t);
    return std::fabs(t - whole) < kFrameEpsilon ? whole : t;
}

float ease(TweenEasing easing, float u) {
    constexpr float kHalfPi = 1.57079632679f;
    switch (easing) {
    case TweenEasing::Linear:
        return u;
    case TweenEasing::SineIn:
        return 1.f - std::cos(u * kHalfPi);
    case TweenEasing::SineOut:
        return std::sin(u * kHalfPi);
    case TweenEasing::SineInOut:
        return 0.5f * (1.f - std::cos(u * 2.f * kHalfPi));
    }
    return u;
}

float lerp(float a, float b, float u) {
    return a + (b - a) * u;
}

BonePose lerp(const BonePose& a, const BonePose& b, float u) {
    BonePose p;
    p.x = lerp(a.x, b.x, u);
    p.y = lerp(a.y, b.y, u);
    p.scaleX = lerp(a.scaleX, b.scaleX, u);
    p.scaleY = lerp(a.scaleY, b.scaleY, u);
    p.rotation = lerp(a.rotation, b.rotation, u);
    p.opacity = lerp(a.opacity, b.opacity, u);
    return p;
}

// The pose of a timeline at `time` and the key frame it is in (the first key before it begins).
BonePose evaluate(const BoneTimeline& timeline, double time, int& keyIndex) {
    const std::vector<KeyFrameData>& keys = timeline.keys;
    size_t k = 0;
    while (k + 1 < keys.size() && double(keys[k + 1].frame) <= time) ++k;
    keyIndex = int(k);
    const KeyFrameData& key = keys[k];
    if (k + 1 == keys.size() || !key.tween || time <= double(key.frame)) return key.pose;
    const KeyFrameData& next = keys[k + 1];
    const float u = float((time - key.frame) / double(next.frame - key.frame));
    return lerp(key.pose, next.pose, ease(key.easing, u));
}

bool gPoseSharing = true;

} // namespace

ArmatureAnimation::ArmatureAnimation(Armature* armature) : armature_(armature) {}

void ArmatureAnimation::setPoseSharing(bool on) {
    gPoseSharing = on;
}

bool ArmatureAnimation::getPoseSharing() {
    return gPoseSharing;
}

void ArmatureAnimation::play(const std::string& name, int durationTo, int loop) {
    const MovementData* movement = armature_->data_->findMovement(name);
    if (!movement) {
        const std::string& arm = armature_->getArmatureName();
        logWarningOnce("movement:" + arm + ":" + name, "armature \"%s\" has no movement \"%s\"", arm.c_str(),
                       name.c_str());
        return;
    }
    start(movement, durationTo, loop);
}

void ArmatureAnimation::playWithIndex(int index, int durationTo, int loop) {
    const std::vector<MovementData>& movements = armature_->data_->movements;
    if (index < 0 || index >= int(movements.size())) {
        logWarning("armature \"%s\" has no movement %d (it has %zu)", armature_->getArmatureName().c_str(),
                   index, movements.size());
        return;
    }
    start(&movements[size_t(index)], durationTo, loop);
}

void ArmatureAnimation::start(const MovementData* movement, int durationTo, int loop) {
    // The blend starts from the pose last shown.
    flushPose();
    const std::vector<Bone*>& bones = armature_->getBones();
    blendFrom_.clear();
    std::transform(bones.begin(), bones.end(), std::back_inserter(blendFrom_),
                   [](const Bone* bone) { return bone->getPose(); });

    movement_ = movement;
    currentMovementID_ = movement->name;
    ++generation_;
    playing_ = true;
    paused_ = false;
    complete_ = false;
    startPending_ = true;
    time_ = 0.0;
    lapStart_ = true;
    loop_ = loop < 0 ? movement->loop : loop > 0;
    blendTotal_ = blendLeft_ = double(durationTo < 0 ? movement->durationTo : durationTo);

    timelineOf_.assign(bones.size(), nullptr);
    for (const BoneTimeline& t : movement->timelines) timelineOf_[size_t(t.bone)] = &t;
    movingBones_.clear();
    std::vector<bool> moving(bones.size(), false);
    for (size_t i = 0; i < bones.size(); ++i) {
        Bone* bone = bones[i];
        bone->lastKey_ = -1;
        // Bones the movement leaves alone go back to their rest display.
        if (!timelineOf_[i] && !bone->forced_) bone->setShownIndex(bone->data_->displayIndex);
        const int parent = bone->data_->parent;
        moving[i] = timelineOf_[i] || (parent >= 0 && moving[size_t(parent)]);
        if (moving[i]) movingBones_.push_back(i);
    }
    restApplied_ = false;
    applyPose();
}

void ArmatureAnimation::stop() {
    // The bones keep the pose of the last frame played.
    flushPose();
    ++generation_;
    movement_ = nullptr;
    currentMovementID_.clear();
    playing_ = paused_ = complete_ = startPending_ = false;
    blendLeft_ = 0.0;
    restApplied_ = false;
}

void ArmatureAnimation::pause() {
    if (movement_) paused_ = true;
}

void ArmatureAnimation::resume() {
    paused_ = false;
}

void ArmatureAnimation::gotoAndPause(float frame) {
    if (!movement_) return;
    flushPose();
    time_ = snapToFrame(std::clamp(double(frame), 0.0, double(movement_->duration)));
    blendLeft_ = 0.0;
    lapStart_ = time_ == 0.0;
    complete_ = false;
    playing_ = true;
    paused_ = true;
    applyPose();
}

int ArmatureAnimation::getCurrentFrameIndex() const {
    return int(std::floor(time_ + kFrameEpsilon));
}

void ArmatureAnimation::setSpeedScale(float scale) {
    speedScale_ = std::max(0.f, scale);
}

int ArmatureAnimation::getMovementCount() const {
    return int(armature_->data_->movements.size());
}

bool ArmatureAnimation::hasMovement(const std::string& name) const {
    return armature_->data_->findMovement(name) != nullptr;
}

std::vector<std::string> ArmatureAnimation::getMovementNames() const {
    std::vector<std::string> names;
    const std::vector<MovementData>& movements = armature_->data_->movements;
    std::transform(movements.begin(), movements.end(), std::back_inserter(names),
                   [](const MovementData& m) { return m.name; });
    return names;
}

bool ArmatureAnimation::interrupted(unsigned generation, bool wasRunning) const {
    return generation != generation_ || (wasRunning && !armature_->isRunning());
}

bool ArmatureAnimation::emitMovementEvent(MovementEventType type, unsigned generation, bool wasRunning) {
    if (movementCallback_) {
        // Copies: the callback may replace itself or start another movement while it runs.
        MovementEventCallback callback = movementCallback_;
        const std::string name = movement_->name;
        callback(armature_, type, name);
    }
    return !interrupted(generation, wasRunning);
}

bool ArmatureAnimation::fireEvents(double from, bool fromInclusive, double to, bool toInclusive,
                                   unsigned generation, bool wasRunning) {
    // The movement cannot change under us: any change interrupts, and we return at once.
    const MovementData* movement = movement_;
    // Nobody listens (most idle armatures), or nothing to report: the walk would find nothing to do.
    if (!frameCallback_ || movement->events.empty()) return true;
    const int current = int(std::floor(to + kFrameEpsilon));
    for (const FrameEventData& e : movement->events) {
        const double f = double(e.frame);
        if (f < from || (f == from && !fromInclusive)) continue;
        if (f > to || (f == to && !toInclusive)) break;
        if (!frameCallback_) break;
        FrameEventCallback callback = frameCallback_;
        Bone* bone = armature_->getBones()[size_t(e.bone >= 0 ? e.bone : 0)];
        callback(bone, e.name, e.frame, current);
        if (interrupted(generation, wasRunning)) return false;
    }
    return true;
}

bool ArmatureAnimation::advance(double frames, unsigned generation, bool wasRunning) {
    const double duration = double(movement_->duration);
    double from = time_;
    bool fromInclusive = lapStart_;
    lapStart_ = false;
    double to = snapToFrame(time_ + frames);
    while (to >= duration) {
        time_ = duration;
        if (!fireEvents(from, fromInclusive, duration, false, generation, wasRunning)) return false;
        if (!loop_) {
            playing_ = false;
            complete_ = true;
            if (!emitMovementEvent(MovementEventType::COMPLETE, generation, wasRunning)) return false;
            return fireEvents(duration, true, duration, true, generation, wasRunning);
        }
        to = snapToFrame(to - duration);
        time_ = to;
        if (!emitMovementEvent(MovementEventType::LOOP_COMPLETE, generation, wasRunning)) return false;
        if (!fireEvents(duration, true, duration, true, generation, wasRunning)) return false;
        from = 0.0;
        fromInclusive = true;
    }
    time_ = to;
    return fireEvents(from, fromInclusive, to, true, generation, wasRunning);
}

void ArmatureAnimation::update(float dt) {
    if (!movement_ || paused_) return;
    // A callback may drop the last outside reference to the armature (and so to us); without one
    // (most idle armatures) nothing runs that could.
    const RefPtr<Armature> keepAlive(movementCallback_ || frameCallback_ ? armature_ : nullptr);
    const unsigned generation = generation_;
    const bool wasRunning = armature_->isRunning();
    if (startPending_) {
        startPending_ = false;
        if (!emitMovementEvent(MovementEventType::START, generation, wasRunning)) return;
    }
    if (!playing_ || paused_) return;
    double frames = double(dt) * double(movement_->frameRate) * double(speedScale_);
    if (!(frames > 0.0)) return;
    if (blendLeft_ > 0.0) {
        const double used = std::min(frames, blendLeft_);
        blendLeft_ = snapToFrame(blendLeft_ - used);
        frames -= used;
        if (blendLeft_ > 0.0 || frames <= kFrameEpsilon) {
            if (blendLeft_ <= 0.0) blendLeft_ = 0.0;
            deferPose();
            return;
        }
    }
    if (advance(frames, generation, wasRunning)) deferPose();
}

void ArmatureAnimation::applyPose() {
    deferPose();
    flushPose();
}

void ArmatureAnimation::deferPose() {
    pendingTime_ = blendLeft_ > 0.0 ? 0.0 : time_;
    pendingBlend_ = blendLeft_ > 0.0 && blendTotal_ > 0.0 ? float(1.0 - blendLeft_ / blendTotal_) : 1.f;
    posePending_ = true;
}

void ArmatureAnimation::flushPose() {
    if (!posePending_) return;
    posePending_ = false;
    applyPoseAt(pendingTime_, pendingBlend_);
}

void ArmatureAnimation::applyBonePose(size_t i, double time, float blend) {
    Bone* bone = armature_->getBones()[i];
    BonePose target;
    if (movement_ && i < timelineOf_.size() && timelineOf_[i]) {
        int key = 0;
        target = evaluate(*timelineOf_[i], time, key);
        if (key != bone->lastKey_) {
            bone->lastKey_ = key;
            if (!bone->forced_) bone->setShownIndex(timelineOf_[i]->keys[size_t(key)].displayIndex);
        }
    } else {
        target = bone->data_->rest;
    }
    bone->pose_ = blend < 1.f && i < blendFrom_.size() ? lerp(blendFrom_[i], target, blend) : target;
}

void ArmatureAnimation::takeSharedPose(const std::vector<SharedBonePose>& shared) {
    const std::vector<Bone*>& bones = armature_->getBones();
    for (size_t n = 0; n < movingBones_.size() && n < shared.size(); ++n) {
        const size_t i = movingBones_[n];
        Bone* bone = bones[i];
        const SharedBonePose& s = shared[n];
        // The display follows the key frame as in applyBonePose: the choice is the armature's own.
        if (timelineOf_[i] && s.key != bone->lastKey_) {
            bone->lastKey_ = s.key;
            if (!bone->forced_) bone->setShownIndex(timelineOf_[i]->keys[size_t(s.key)].displayIndex);
        }
        bone->pose_ = s.pose;
        bone->computedPose_ = s.pose;
        bone->toArmature_ = s.toArmature;
        bone->cascadedOpacity_ = s.cascadedOpacity;
        bone->computed_ = true;
        // Counts as recomputed: a bone under it worked out later does not keep an older transform.
        bone->changed_ = true;
    }
}

void ArmatureAnimation::shareLatestPose(double time) const {
    const std::vector<Bone*>& bones = armature_->getBones();
    std::vector<SharedBonePose>& shared = movement_->sharedPoses.store(time);
    shared.reserve(movingBones_.size());
    for (size_t i : movingBones_) {
        const Bone* bone = bones[i];
        shared.push_back(
            {bone->pose_, bone->toArmature_, bone->cascadedOpacity_, timelineOf_[i] ? bone->lastKey_ : -1});
    }
}

void ArmatureAnimation::applyPoseAt(double time, float blend) {
    const std::vector<Bone*>& bones = armature_->getBones();
    if (restApplied_ && movement_ && blend >= 1.f) {
        // The bones left alone would get their rest pose again, the same to the bit, under parents that
        // keep theirs: their transforms would not change, so only the moving bones are worked out. With
        // the others at rest the moving ones depend on the movement and the time alone, so an armature
        // of the same data that has shown this time already has them worked out.
        if (gPoseSharing) {
            if (const std::vector<SharedBonePose>* shared = movement_->sharedPoses.find(time)) {
                takeSharedPose(*shared);
                return;
            }
        }
        for (size_t i : movingBones_) applyBonePose(i, time, blend);
        for (size_t i : movingBones_) bones[i]->updateTransform();
        if (gPoseSharing) shareLatestPose(time);
        return;
    }
    for (size_t i = 0; i < bones.size(); ++i) applyBonePose(i, time, blend);
    armature_->updateBoneTransforms();
    if (!movement_ || blend < 1.f) return;
    // From here on the bones left alone hold still: they count as unchanged for the bones under them.
    restApplied_ = true;
    size_t next = 0;
    for (size_t i = 0; i < bones.size(); ++i) {
        if (next < movingBones_.size() && movingBones_[next] == i)
            ++next;
        else
            bones[i]->changed_ = false;
    }
}

} // namespace eng
