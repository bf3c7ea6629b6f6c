// What a skeletal animation export file holds once it is read: armatures, their bones and displays,
// their movements with key frames and frame events. The file format is described in docs/formats.md.
#pragma once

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
