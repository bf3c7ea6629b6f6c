// Layout animations: named key-frame animations stored in a layout file and played on its widgets.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"

namespace eng {

class Action;
class Widget;

/// Frames per second of layout animations: key frame n shows n / 60 s after the start.
inline constexpr int kLayoutAnimationFps = 60;

/// The values one key frame sets; a value left out keeps following the key frames that have it.
struct LayoutKeyframe {
    int frame = 0;
    std::optional<Vec2> position;
    std::optional<Vec2> scale;
    std::optional<float> rotation;
    std::optional<uint8_t> opacity;
    std::optional<bool> visible;
};

/// The key frames of one widget (found by name below the layout's root, or the root itself), sorted by
/// frame.
struct LayoutTimeline {
    std::string widgetName;
    std::vector<LayoutKeyframe> keyframes;
};

/// One named animation of a layout file.
struct LayoutAnimationData {
    std::string name;
    std::vector<LayoutTimeline> timelines;
    /// The last key frame of any timeline.
    int lastFrame = 0;
};

/// An animation bound to the widgets of the layout most recently built from its file. Position, scale,
/// rotation and opacity are tweened linearly between key frames, visibility switches at its key frames;
/// before a value's first key frame it holds that frame's value, after its last it holds the last.
/// Playing shows frame 0 at once, then one frame per 1/60 s while the root widget runs; on the frame that
/// reaches the last key frame the end callback runs, once. It runs as an action of the root widget, so
/// it pauses while the layout is off stage and stops (without its callback) when the layout is removed
/// with clean-up.
class LayoutAnimation : public Ref {
public:
    /// A new, autoreleased animation of `data` on the tree under `root` (not retained).
    static LayoutAnimation* create(std::shared_ptr<const LayoutAnimationData> data, Widget* root);
    ~LayoutAnimation() override;

    /// The animation's name.
    const std::string& getName() const { return data_->name; }
    /// The last key frame (the animation lasts this many frames).
    int getLastFrame() const { return data_->lastFrame; }
    /// Length in seconds.
    float getDuration() const { return float(data_->lastFrame) / float(kLayoutAnimationFps); }

    /// Starts from frame 0 (a run in progress stops without its callback). `onEnd` runs once after the
    /// last frame. False, with nothing started, when the layout's root is gone.
    bool play(std::function<void()> onEnd = nullptr);
    /// Stops where it is; the end callback does not run.
    void stop();
    /// True from `play` until the end or a stop.
    bool isPlaying() const { return running_ != nullptr; }
    /// The frame shown last (0 before playing).
    int getCurrentFrame() const { return currentFrame_; }
    /// The root widget, or null once it is gone.
    Widget* getRoot() const { return root_; }

private:
    friend class ActionManagerEx;
    friend class LayoutAnimationAction;
    LayoutAnimation(std::shared_ptr<const LayoutAnimationData> data, Widget* root);

    std::shared_ptr<const LayoutAnimationData> data_;
    Widget* root_ = nullptr;
    Action* running_ = nullptr; // owned by the engine's action manager while it runs
    int currentFrame_ = 0;
};

/// Plays the animations of layout files by file and name. Building a widget tree from a layout file
/// binds that file's animations to the new tree (replacing an earlier binding of the same file). A
/// layout file is named by its file name alone ("Paused_UI.ExportJson"); a path ("UI/Paused_UI.ExportJson")
/// works too and means its last part.
class ActionManagerEx {
public:
    /// The process-wide manager, created on first use.
    static ActionManagerEx& getInstance();
    /// The manager if it exists, else null (never creates one).
    static ActionManagerEx* existingInstance();
    /// Deletes the manager and every binding.
    static void destroyInstance();

    /// Plays animation `name` of a layout file from its start; `onEnd` runs once after its last frame.
    /// An unknown file or name, or a layout whose widgets are gone, starts nothing, never calls `onEnd`
    /// and logs one warning. Returns the animation (to stop it) or null.
    LayoutAnimation* playActionByName(const std::string& layoutFile, const std::string& name,
                                      std::function<void()> onEnd = nullptr);
    /// Stops animation `name` of a layout file without its callback (nothing when it is not playing).
    void stopActionByName(const std::string& layoutFile, const std::string& name);
    /// The animation `name` of a layout file, or null.
    LayoutAnimation* getActionByName(const std::string& layoutFile, const std::string& name) const;

    /// Binds the animations of a layout file to a freshly built tree (the layout reader calls this).
    void bindLayout(const std::string& layoutFile, Widget* root,
                    const std::vector<std::shared_ptr<const LayoutAnimationData>>& animations);
    /// Forgets a root widget that is going away, in every binding and every animation (widgets call this
    /// as they are deleted; safe with or without a manager).
    static void forgetRoot(const Widget* root);
    /// Stops every animation and forgets every binding.
    void releaseActions();

    /// The key a layout file is bound under: its name after the last '/'.
    static std::string keyFor(const std::string& layoutFile);

private:
    ActionManagerEx() = default;
    ~ActionManagerEx();

    struct Binding {
        Widget* root = nullptr;
        std::map<std::string, RefPtr<LayoutAnimation>> animations;
    };
    std::map<std::string, Binding> bindings_;
};

} // namespace eng
