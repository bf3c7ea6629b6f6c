// A check box widget that a tap selects or unselects.
#pragma once

#include <functional>
#include <string>

#include "widget/Widget.h"

namespace eng {

class PictureNode;

/// What a check box reports.
enum class CheckBoxEventType { SELECTED, UNSELECTED };
/// Receives a check box's events; `sender` is the check box.
using CheckBoxEventListener = std::function<void(Ref* sender, CheckBoxEventType type)>;

/// A box that a tap (a touch released over it) selects or unselects; the change is reported before the
/// touch's ENDED. The cross shows over the background while selected. The widget takes the background
/// picture's size.
class CheckBox : public Widget {
public:
    /// A new, autoreleased check box without pictures, not selected.
    static CheckBox* create();

    /// Sets the pictures (relative resource names; empty: none): background, background while selected,
    /// background while disabled, the cross, the cross while disabled.
    void loadTextures(const std::string& background, const std::string& backgroundSelected,
                      const std::string& backgroundDisabled, const std::string& cross,
                      const std::string& crossDisabled);
    /// Selects or unselects without an event.
    void setSelectedState(bool selected);
    /// True while selected.
    bool getSelectedState() const { return selected_; }
    /// Replaces the check box event listener (null removes it).
    void addEventListenerCheckBox(CheckBoxEventListener listener) { boxListener_ = std::move(listener); }
    /// True while the cross is drawn.
    bool isCrossShown() const;

    /// Touch-enabled by default.
    bool init() override;

protected:
    CheckBox() = default;
    void onSizeChanged() override;
    void onStateChanged() override;
    void onReleasedInside() override;

private:
    PictureNode* background_ = nullptr;
    PictureNode* backgroundSelected_ = nullptr;
    PictureNode* backgroundDisabled_ = nullptr;
    PictureNode* cross_ = nullptr;
    PictureNode* crossDisabled_ = nullptr;
    bool selected_ = false;
    CheckBoxEventListener boxListener_;
};

} // namespace eng
