// The one-line notice over the running screen that tells the player progress cannot be saved now (and
// the same strip for other short messages).
#pragma once

#include <string>

class SaveNotice {
public:
    /// Name of the notice node among the running scene's children.
    static constexpr const char* kNodeName = "save_notice";
    /// What the player reads.
    static constexpr const char* kText = "Progress cannot be saved right now";
    /// Seconds the notice stays fully visible, then seconds it takes to fade out.
    static constexpr float kShowSeconds = 4.f;
    static constexpr float kFadeSeconds = 1.f;
    /// Seconds between tries to save again while saving fails.
    static constexpr float kRetrySeconds = 5.f;

    /// Listens to the open player store: the first time saving fails the notice is shown over the
    /// running scene, and not again until saving has worked again and failed anew; while it fails the
    /// store is asked to save again every kRetrySeconds, so progress is saved as soon as it can be.
    static void install();
    /// Stops listening and retrying (before the store or the director go away).
    static void uninstall();
    /// Shows `message` in a dark strip at the top of the running scene for a few seconds, as the node
    /// `name` (a strip of that name already shown is replaced); false while no scene runs.
    static bool showStrip(const std::string& name, const std::string& message);
};
