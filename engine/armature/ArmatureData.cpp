// Reading export files. A file is outside input: every key is checked for presence, type and range, and
// the first fault rejects the whole file with a reason that says where it is.
#include "armature/ArmatureData.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <set>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

namespace eng {

namespace {

using Value = rapidjson::Value;

// Applies when the top level has no "frameRate". A movement without its own rate takes the file's,
// so it plays at 60 only if neither is given or one says 60.
constexpr float kDefaultFrameRate = 60.f;
// Playback walks a looping movement lap by lap, reporting each lap; a rate in the billions would spend
// one frame on billions of laps. Real exports use 24 to 60.
constexpr float kMaxFrameRate = 1000.f;

// Carries the position in the file ("armature "x" bone "y"") so a fault names where it is.
class Reader {
public:
    // Reason for the latest failure. Success does not clear it, so it means something only right
    // after a method returned false or null.
    std::string error;

    // The result is false in both cases, so a bool method can record the reason and leave with one
    // `return fail(...)`. An empty `where` stands for the top level and drops the prefix.
    bool fail(const std::string& where, const std::string& what) {
        error = where.empty() ? what : where + ": " + what;
        return false;
    }

    // An optional number; absent leaves `out` as it is.
    bool number(const Value& obj, const char* key, const std::string& where, float& out) {
        // Because an absent key is a success, the caller has to put the default into `out`
        // beforehand. Inherited values rely on this: a movement's rate is preset from the file's,
        // a key's pose from the bone's rest pose.
        auto it = obj.FindMember(key);
        if (it == obj.MemberEnd()) return true;
        if (!it->value.IsNumber()) return fail(where, std::string("\"") + key + "\" must be a number");
        out = float(it->value.GetDouble());
        // Tested after narrowing to float: 1e39 is a valid JSON number, but it lies beyond float's
        // range (about 3.4e38) and turns infinite here.
        if (!std::isfinite(out)) return fail(where, std::string("\"") + key + "\" is out of range");
        return true;
    }

    // An optional whole number; absent leaves `out` as it is.
    bool integer(const Value& obj, const char* key, const std::string& where, int& out) {
        auto it = obj.FindMember(key);
        if (it == obj.MemberEnd()) return true;
        // RapidJSON's IsInt looks at how the number was written as well as its size: 2 passes,
        // while 2.0 (kept as a double) and 3000000000 (over 32 bits signed) are refused.
        if (!it->value.IsInt()) return fail(where, std::string("\"") + key + "\" must be a whole number");
        out = it->value.GetInt();
        return true;
    }

    bool boolean(const Value& obj, const char* key, const std::string& where, bool& out) {
        auto it = obj.FindMember(key);
        if (it == obj.MemberEnd()) return true;
        if (!it->value.IsBool()) return fail(where, std::string("\"") + key + "\" must be true or false");
        out = it->value.GetBool();
        return true;
    }

    // A required, non-empty text.
    bool name(const Value& obj, const std::string& where, std::string& out) {
        auto it = obj.FindMember("name");
        if (it == obj.MemberEnd()) return fail(where, "missing \"name\"");
        if (!it->value.IsString() || it->value.GetStringLength() == 0)
            return fail(where, "\"name\" must be a non-empty text");
        out.assign(it->value.GetString(), it->value.GetStringLength());
        return true;
    }

    // Overwrites just the keys that are present, so `p` must come in holding the defaults. After a
    // failure `p` may be half updated; the callers drop the whole bone or key frame then.
    bool pose(const Value& obj, const std::string& where, BonePose& p) {
        if (!number(obj, "x", where, p.x) || !number(obj, "y", where, p.y) ||
            !number(obj, "scaleX", where, p.scaleX) || !number(obj, "scaleY", where, p.scaleY) ||
            !number(obj, "rotation", where, p.rotation) || !number(obj, "opacity", where, p.opacity))
            return false;
        // Opacity is the one pose value with a range. Negative or zero scales and rotations beyond
        // 360 degrees are accepted.
        if (p.opacity < 0.f || p.opacity > 255.f) return fail(where, "\"opacity\" must be 0 to 255");
        return true;
    }

    bool displayIndex(const Value& obj, const std::string& where, size_t displayCount, int& out) {
        if (!integer(obj, "display", where, out)) return false;
        // The count is cast to int because comparing -1 with an unsigned size would turn it into a
        // huge number and refuse it. With 3 displays, -1 to 2 pass and 3 fails. The check also
        // covers a default left by an absent key.
        if (out < -1 || out >= int(displayCount))
            return fail(where, "\"display\" " + std::to_string(out) + " is not -1 or one of the bone's " +
                                   std::to_string(displayCount) + " displays");
        return true;
    }

    // Accepts a short form, the bare picture name, which leaves the offset at its default, and an
    // object with optional "image", "x" and "y".
    bool display(const Value& v, const std::string& where, const std::string& folder, DisplayData& d) {
        if (v.IsString()) {
            if (v.GetStringLength() == 0) return fail(where, "a picture name must not be empty");
            // Plain concatenation adds no separator: "ui/" and "a.png" give "ui/a.png", but "ui"
            // would give "uia.png".
            d.image = folder + std::string(v.GetString(), v.GetStringLength());
            return true;
        }
        if (!v.IsObject()) return fail(where, "a display must be a picture name or an object");
        auto image = v.FindMember("image");
        if (image != v.MemberEnd()) {
            if (!image->value.IsString() || image->value.GetStringLength() == 0)
                return fail(where, "\"image\" must be a non-empty text");
            d.image = folder + std::string(image->value.GetString(), image->value.GetStringLength());
        }
        // An object without "image" gets here with `d.image` still empty, which is how a slot to
        // be filled by code is described; even {} is valid.
        return number(v, "x", where, d.offset.x) && number(v, "y", where, d.offset.y);
    }

    // Appends the bone only after every check has passed. Its place in the list becomes the index
    // that child bones, timelines and events store, so the list must not be reordered afterwards.
    bool bone(const Value& v, const std::string& where, const std::string& folder, ArmatureData& arm) {
        if (!v.IsObject()) return fail(where, "a bone must be an object");
        BoneData b;
        if (!name(v, where, b.name)) return false;
        const std::string at = where + " bone \"" + b.name + "\"";
        if (arm.boneIndex(b.name) >= 0) return fail(at, "the name is used twice");
        auto parent = v.FindMember("parent");
        // An explicit null means the same as no key: `b.parent` stays -1 and the bone is a root.
        if (parent != v.MemberEnd() && !parent->value.IsNull()) {
            if (!parent->value.IsString()) return fail(at, "\"parent\" must be a bone name or null");
            const std::string parentName(parent->value.GetString(), parent->value.GetStringLength());
            // The bone being read is not in the list yet, so one that names itself as parent is
            // refused as well.
            b.parent = arm.boneIndex(parentName);
            // Parents come first, which also rules out loops.
            if (b.parent < 0) return fail(at, "parent \"" + parentName + "\" is not an earlier bone");
        }
        if (!integer(v, "z", at, b.zOrder) || !pose(v, at, b.rest)) return false;
        auto displays = v.FindMember("displays");
        if (displays != v.MemberEnd()) {
            if (!displays->value.IsArray()) return fail(at, "\"displays\" must be a list");
            for (const Value& d : displays->value.GetArray()) {
                DisplayData data;
                if (!display(d, at + " display " + std::to_string(b.displays.size()), folder, data))
                    return false;
                b.displays.push_back(std::move(data));
            }
        }
        // The default is the first display, or none without displays. It has to be set after the
        // list is read, as both it and the range check on the next line depend on the number of
        // displays.
        b.displayIndex = b.displays.empty() ? -1 : 0;
        if (!displayIndex(v, at, b.displays.size(), b.displayIndex)) return false;
        arm.bones.push_back(std::move(b));
        return true;
    }

    // Without the key `out` keeps its value, Linear for a new key frame. Names must match exactly,
    // including case: "SineIn" is an error.
    bool easing(const Value& obj, const std::string& where, TweenEasing& out) {
        auto it = obj.FindMember("ease");
        if (it == obj.MemberEnd()) return true;
        const std::string text = it->value.IsString() ? it->value.GetString() : "";
        if (text == "linear") {
            out = TweenEasing::Linear;
        } else if (text == "sineIn") {
            out = TweenEasing::SineIn;
        } else if (text == "sineOut") {
            out = TweenEasing::SineOut;
        } else if (text == "sineInOut") {
            out = TweenEasing::SineInOut;
        } else {
            return fail(where, "\"ease\" must be \"linear\", \"sineIn\", \"sineOut\" or \"sineInOut\"");
        }
        return true;
    }

    // Needs the finished bone, for its rest values and display count, and a duration that was
    // already checked. On failure `t` holds the keys read so far and the caller discards it.
    bool timeline(const Value& keys, const std::string& where, const BoneData& b, int duration,
                  BoneTimeline& t) {
        if (!keys.IsArray() || keys.Empty()) return fail(where, "key frames must be a non-empty list");
        for (const Value& k : keys.GetArray()) {
            const std::string at = where + " key " + std::to_string(t.keys.size());
            if (!k.IsObject()) return fail(at, "a key frame must be an object");
            KeyFrameData key;
            // Asked separately because `integer` accepts a missing key, which would silently place
            // the key at frame 0.
            if (!k.HasMember("frame")) return fail(at, "missing \"frame\"");
            if (!integer(k, "frame", at, key.frame)) return false;
            if (key.frame < 0 || key.frame > duration)
                return fail(at, "\"frame\" must be 0 to the duration " + std::to_string(duration));
            // Equal frames are refused too, so neighbouring keys are at least 1 frame apart: 0,
            // 10, 20 passes and 0, 10, 10 fails. The first key need not be at frame 0.
            if (!t.keys.empty() && key.frame <= t.keys.back().frame)
                return fail(at, "frames must increase from key to key");
            // Values a key leaves out come from the rest pose, not from the previous key. With a
            // rest x of 5, a key that sets x to 20 and a next one without "x", the second key has
            // x 5 again.
            key.pose = b.rest;
            key.displayIndex = b.displayIndex;
            if (!pose(k, at, key.pose) || !displayIndex(k, at, b.displays.size(), key.displayIndex) ||
                !boolean(k, "tween", at, key.tween) || !easing(k, at, key.easing))
                return false;
            t.keys.push_back(key);
        }
        return true;
    }

    // Appends in file order; `movement` sorts the list once all events are in.
    bool event(const Value& v, const std::string& where, const ArmatureData& arm, MovementData& m) {
        if (!v.IsObject()) return fail(where, "an event must be an object");
        FrameEventData e;
        if (!v.HasMember("frame")) return fail(where, "missing \"frame\"");
        if (!integer(v, "frame", where, e.frame) || !name(v, where, e.name)) return false;
        if (e.frame < 0 || e.frame > m.duration)
            return fail(where, "\"frame\" must be 0 to the duration " + std::to_string(m.duration));
        auto boneKey = v.FindMember("bone");
        // Without the key `e.bone` stays -1. A key that names no bone is an error and does not
        // fall back to -1.
        if (boneKey != v.MemberEnd()) {
            const std::string boneName = boneKey->value.IsString() ? boneKey->value.GetString() : "";
            e.bone = arm.boneIndex(boneName);
            if (e.bone < 0) return fail(where, "\"bone\" must name a bone of the armature");
        }
        m.events.push_back(std::move(e));
        return true;
    }

    // Run after all bones of the armature are read, since timelines and events turn bone names
    // into indices here. The movement joins the armature only when it is complete.
    bool movement(const Value& v, const std::string& where, float frameRate, ArmatureData& arm) {
        if (!v.IsObject()) return fail(where, "a movement must be an object");
        MovementData m;
        // Set before the keys are read so that the movement's own "frameRate" can replace it: a
        // file rate of 30 and a movement rate of 24 give 24.
        m.frameRate = frameRate;
        if (!name(v, where, m.name)) return false;
        const std::string at = where + " movement \"" + m.name + "\"";
        if (arm.findMovement(m.name)) return fail(at, "the name is used twice");
        if (!v.HasMember("duration")) return fail(at, "missing \"duration\"");
        // The duration has to be read and checked before the timelines and events below, which
        // test their frames against it.
        if (!integer(v, "duration", at, m.duration) || !number(v, "frameRate", at, m.frameRate) ||
            !boolean(v, "loop", at, m.loop) || !integer(v, "durationTo", at, m.durationTo))
            return false;
        if (m.duration < 1) return fail(at, "\"duration\" must be at least 1 frame");
        if (!(m.frameRate > 0.f && m.frameRate <= kMaxFrameRate))
            return fail(at,
                        "\"frameRate\" must be above 0 and at most " + std::to_string(int(kMaxFrameRate)));
        if (m.durationTo < 0) return fail(at, "\"durationTo\" must not be negative");

        auto bones = v.FindMember("bones");
        if (bones != v.MemberEnd()) {
            if (!bones->value.IsObject()) return fail(at, "\"bones\" must map bone names to key frames");
            // RapidJSON keeps repeated keys of an object as separate members, so a bone listed
            // twice does reach this loop and must be caught here.
            std::set<int> seen;
            for (const auto& entry : bones->value.GetObject()) {
                const std::string boneName(entry.name.GetString(), entry.name.GetStringLength());
                const std::string bat = at + " bone \"" + boneName + "\"";
                BoneTimeline t;
                t.bone = arm.boneIndex(boneName);
                if (t.bone < 0) return fail(bat, "no such bone");
                if (!seen.insert(t.bone).second) return fail(bat, "the bone has two timelines");
                if (!timeline(entry.value, bat, arm.bones[size_t(t.bone)], m.duration, t)) return false;
                // Timelines stay in file order, which may differ from bone order; use `bone` of
                // each timeline to match them, not its position.
                m.timelines.push_back(std::move(t));
            }
        }
        auto events = v.FindMember("events");
        if (events != v.MemberEnd()) {
            if (!events->value.IsArray()) return fail(at, "\"events\" must be a list");
            for (const Value& e : events->value.GetArray())
                if (!event(e, at + " event " + std::to_string(m.events.size()), arm, m)) return false;
            // Stable, so events on one frame keep their file order: frames 20, 5 (a), 5 (b) become
            // 5 (a), 5 (b), 20. It runs after the loop because the error texts number events by
            // their place in the file.
            std::stable_sort(
                m.events.begin(), m.events.end(),
                [](const FrameEventData& a, const FrameEventData& b) { return a.frame < b.frame; });
        }
        arm.movements.push_back(std::move(m));
        return true;
    }

    // Returns null with `error` set on a fault; whatever was built until then is released with the
    // pointer.
    std::shared_ptr<ArmatureData> armature(const Value& v, const std::string& where, const std::string& file,
                                           const std::string& folder, float frameRate) {
        if (!v.IsObject()) {
            fail(where, "an armature must be an object");
            return nullptr;
        }
        auto arm = std::make_shared<ArmatureData>();
        arm->file = file;
        if (!name(v, where, arm->name)) return nullptr;
        // From here on faults name the armature; until its name is known, `where` gives its
        // position in the list.
        const std::string at = "armature \"" + arm->name + "\"";
        auto bones = v.FindMember("bones");
        if (bones == v.MemberEnd()) {
            fail(at, "missing \"bones\"");
            return nullptr;
        }
        if (!bones->value.IsArray() || bones->value.Empty()) {
            fail(at, "\"bones\" must be a non-empty list");
            return nullptr;
        }
        // Bones are read before movements whatever the order of the two keys in the file, as
        // movements look bones up by name.
        for (const Value& b : bones->value.GetArray())
            if (!bone(b, at, folder, *arm)) return nullptr;
        auto movements = v.FindMember("movements");
        if (movements != v.MemberEnd()) {
            if (!movements->value.IsArray()) {
                fail(at, "\"movements\" must be a list");
                return nullptr;
            }
            for (const Value& m : movements->value.GetArray())
                if (!movement(m, at, frameRate, *arm)) return nullptr;
        }
        return arm;
    }
};

} // namespace

// Linear search with an exact match. While a file is being read it sees only the bones added so
// far, and `bone` uses that to find duplicates and to insist on earlier parents.
int ArmatureData::boneIndex(const std::string& boneName) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == boneName) return int(i);
    return -1;
}

// The pointer leads into `movements`, so adding or removing movements can leave it dangling.
const MovementData* ArmatureData::findMovement(const std::string& movementName) const {
    for (const MovementData& m : movements)
        if (m.name == movementName) return &m;
    return nullptr;
}

// All or nothing: one bad armature discards those already read. A success holds at least one
// armature, so an empty result is the sign of failure; `error` is not touched on success.
std::vector<std::shared_ptr<ArmatureData>> parseArmatureFile(const std::string& text, const std::string& file,
                                                             const std::string& folder, std::string& error) {
    // Owns the parsed values only during this call. Names and paths are copied into strings of the
    // armatures, so the result does not depend on it or on `text`.
    rapidjson::Document doc;
    // Iterative: a file of deeply nested brackets must not run the stack out.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (doc.HasParseError()) {
        error = std::string("not JSON (") + rapidjson::GetParseError_En(doc.GetParseError()) + " at byte " +
                std::to_string(doc.GetErrorOffset()) + ")";
        return {};
    }
    Reader reader;
    std::vector<std::shared_ptr<ArmatureData>> out;
    float frameRate = kDefaultFrameRate;
    // Must come before any key lookup: RapidJSON's FindMember may only be called on an object.
    if (!doc.IsObject()) {
        error = "the top level must be an object";
        return {};
    }
    if (!reader.number(doc, "frameRate", "", frameRate)) {
        error = reader.error;
        return {};
    }
    if (!(frameRate > 0.f && frameRate <= kMaxFrameRate)) {
        error = "\"frameRate\" must be above 0 and at most " + std::to_string(int(kMaxFrameRate));
        return {};
    }
    const Value& root = doc;
    auto armatures = root.FindMember("armatures");
    if (armatures == root.MemberEnd()) {
        error = "missing \"armatures\"";
        return {};
    }
    if (!armatures->value.IsArray() || armatures->value.Empty()) {
        error = "\"armatures\" must be a non-empty list";
        return {};
    }
    // Covers this file only; an equal armature name in another file goes unnoticed here.
    std::set<std::string> names;
    for (const Value& a : armatures->value.GetArray()) {
        auto arm = reader.armature(a, "armature " + std::to_string(out.size()), file, folder, frameRate);
        if (!arm) {
            error = reader.error;
            return {};
        }
        if (!names.insert(arm->name).second) {
            error = "armature \"" + arm->name + "\": the name is used twice";
            return {};
        }
        out.push_back(std::move(arm));
    }
    return out;
}

// Compares bit patterns, so a time that differs in the last bit is a miss, and 0.0 and -0.0 count
// as different. The result points into a slot that a later `store` may reuse.
const std::vector<SharedBonePose>* SharedPoses::find(double time) const {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(time);
    // `used` is needed because the zero `timeBits` of an untouched slot is also the pattern of
    // 0.0; without it, looking up frame 0 would return an empty list.
    for (const Slot& slot : slots_)
        if (slot.used && slot.timeBits == bits) return &slot.bones;
    return nullptr;
}

// Does not check whether the time is already kept, so call it after `find` returned null;
// otherwise one time could take two slots.
std::vector<SharedBonePose>& SharedPoses::store(double time) {
    Slot& slot = slots_[next_];
    // Goes round the slots 0, 1, 2, 3, 0, so the fifth time stored replaces the first.
    next_ = (next_ + 1) % kTimes;
    slot.timeBits = std::bit_cast<std::uint64_t>(time);
    // The slot can be found from this moment, while its list is still empty. The caller must fill
    // it before anyone looks the time up.
    slot.used = true;
    // Clearing a vector keeps its capacity, so a reused slot can usually be filled without a new
    // allocation.
    slot.bones.clear();
    return slot.bones;
}

// Also run when a movement is assigned over, since the kept poses belong to its former content.
// `timeBits` can stay, as `find` skips unused slots.
void SharedPoses::clear() {
    for (Slot& slot : slots_) {
        slot.used = false;
        slot.bones.clear();
    }
    next_ = 0;
}

} // namespace eng
