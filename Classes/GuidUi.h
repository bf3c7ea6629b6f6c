// The tutorial overlay: walks the player through a level's steps (pictures with a notice, then the
// finger) until the first shot.
#pragma once

#include "Engine.h"

class GuidUi : public eng::Layer {
public:
    /// The layout file of the overlay.
    static constexpr const char* kLayoutFile = "UI/guidUi_1.json";
    /// The finger animation's export file.
    static constexpr const char* kFingerFile = "UI/UI/Guid/tutorialFinger/tutorialFinger.ExportJson";

    /// The tutorial of the current level, on its first step (null when the layout does not load).
    static GuidUi* create();
    bool init() override;
    /// Observes the first shot and plays "Add".
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    /// Shows step `i` of the level's tutorial; past the last step the tutorial ends.
    void showStep(int i);
    /// Touch handler of "guid_skip_pic": the next step.
    void skipCallback(eng::Ref* sender, eng::TouchEventType type);
    /// The first shot: the tutorial ends at once.
    void onFirstShot();

    /// The step shown.
    int getStep() const { return step_; }
    /// True once the last step is past (the overlay is going).
    bool isFinished() const { return finished_; }
    /// The finger animation, once its step is shown.
    eng::Armature* getFinger() const { return finger_; }

protected:
    GuidUi() = default;
    // Removes the overlay and records that the level's tutorial has ended.
    void finish();

    eng::UILayer* ui_ = nullptr;
    eng::TextLabel* notice_ = nullptr;
    eng::Widget* skip_ = nullptr;
    int level_ = 0;
    int step_ = 0;
    bool finished_ = false;
    eng::Armature* finger_ = nullptr;
    float skipScale_ = 1.f;
};
