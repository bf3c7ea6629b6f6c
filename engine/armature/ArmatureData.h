// What a skeletal animation export file holds once it is read: armatures, their bones and displays,
// their movements with key frames and frame events. The file format is described in docs/formats.md.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/Types.h"

namespace eng {

/// A bone's transform relative to its parent bone (or to the armature for a root bone), with its own
/// opacity. Rotation is in degrees, clockwise positive, as for nodes.
struct BonePose {
    float x = 0.f;
    float y = 0.f;
    float scaleX = 1.f;
    float scaleY = 1.f;
    float rotation = 0.f;
    /// 0..255.
    float opacity = 255.f;
};

/// How a tween moves from one key frame to the next.
enum class TweenEasing { Linear, SineIn, SineOut, SineInOut };

/// One display of a bone: a picture, or an empty slot that code fills with a node.
struct DisplayData {
    /// Resource path of the picture (already joined with the export file's folder); empty for a slot.
    std::string image;
    /// Where the picture's centre sits relative to the bone's joint, in bone units.
    Vec2 offset;
};

struct BoneData {
    std::string name;
    /// Index of the parent bone in the armature's bone list (always an earlier bone), -1 for a root.
    int parent = -1;
    /// Drawing order among the armature's bones (lower first; equal ones in file order).
    int zOrder = 0;
    BonePose rest;
    std::vector<DisplayData> displays;
    /// Display shown at rest, -1 for none.
    int displayIndex = -1;
};

struct KeyFrameData {
    int frame = 0;
    BonePose pose;
    /// Display shown from this key on, -1 hides the bone's display.
    int displayIndex = -1;
    /// False holds this key's values until the next key; true tweens towards the next key.
    bool tween = true;
    TweenEasing easing = TweenEasing::Linear;
};

/// The key frames of one bone in one movement, in increasing frame order.
struct BoneTimeline {
    int bone = -1;
    std::vector<KeyFrameData> keys;
};

struct FrameEventData {
    int frame = 0;
    std::string name;
    /// The bone the event is reported with, -1 for the armature's first bone.
    int bone = -1;
};

/// One moving bone as a movement leaves it at some playhead time: its pose, its transform to the armature
/// and cascaded opacity, and the key frame it is in (-1 for a bone moved only by its parent).
struct SharedBonePose {
    BonePose pose;
    AffineTransform toArmature;
    float cascadedOpacity = 1.f;
    int key = -1;
};

/// The poses of a movement's moving bones at the last few playhead times, worked out by the first
/// armature that needed them and taken over, to the bit, by every other armature of the same data at
/// the same time with the other bones at rest (the bubbles of one kind idle in step). They are a pure
/// function of the movement, the armature's rest pose and the time, so they never go stale while the
/// data lives; a copy of the movement starts with none, as it may be edited.
class SharedPoses {
public:
    SharedPoses() = default;
    SharedPoses(const SharedPoses&) {}
    SharedPoses& operator=(const SharedPoses& other) {
        if (this != &other) clear();
        return *this;
    }

    /// The bones' poses at playhead `time` (the exact value), or null when none are kept.
    const std::vector<SharedBonePose>* find(double time) const;
    /// Room for the poses at `time`, in place of the oldest time kept; the caller fills it.
    std::vector<SharedBonePose>& store(double time);
    /// Forgets every time.
    void clear();

private:
    static constexpr int kTimes = 4;
    struct Slot {
        std::uint64_t timeBits = 0;
        bool used = false;
        std::vector<SharedBonePose> bones;
    };
    Slot slots_[kTimes];
    int next_ = 0;
};

struct MovementData {
    std::string name;
    /// Length in frames: the playhead runs from frame 0 to frame `duration`.
    int duration = 1;
    /// Frames per second.
    float frameRate = 60.f;
    bool loop = false;
    /// Frames spent blending from the previous pose into frame 0 when played with the file's settings.
    int durationTo = 0;
    std::vector<BoneTimeline> timelines;
    /// In increasing frame order (file order among equal frames).
    std::vector<FrameEventData> events;
    /// Poses worked out for this movement, shared by the armatures that show it.
    mutable SharedPoses sharedPoses;
};

struct ArmatureData {
    std::string name;
    /// The export file (resource path) the armature came from.
    std::string file;
    std::vector<BoneData> bones;
    std::vector<MovementData> movements;

    /// Index of the bone called `boneName`, or -1.
    int boneIndex(const std::string& boneName) const;
    /// The movement called `movementName`, or null.
    const MovementData* findMovement(const std::string& movementName) const;
};

/// Reads the text of an export file. `folder` is the resource folder of the file (empty or ending in
/// '/'), which picture names are relative to. On success returns the armatures; on failure returns
/// none and sets `error` to the reason.
std::vector<std::shared_ptr<ArmatureData>> parseArmatureFile(const std::string& text, const std::string& file,
                                                             const std::string& folder, std::string& error);

} // namespace eng
