// The layer that holds widget layouts and hands them touches.
#pragma once

#include <map>
#include <string>

#include "scene/Layer.h"
#include "widget/Widget.h"

namespace eng {

/// A layer (visible size, anchor (0,0)) that holds root widgets and is a touch handler while it is on
/// stage. It claims a touch only when the touch begins on a widget that can take it (shown, enabled,
/// touch-enabled, the topmost under the finger), so touches elsewhere go on to handlers of lower
/// priority; a claimed touch is swallowed. The claiming widget gets the rest of that touch.
class UILayer : public Layer {
public:
    /// A new, autoreleased, touch-enabled UI layer at priority 0.
    static UILayer* create();
    /// Sets the size and enables touches.
    bool init() override;

    /// Adds a root widget (null is ignored) above the ones added before.
    void addWidget(Widget* widget);
    /// Removes a root widget with clean-up.
    void removeWidget(Widget* widget);
    /// Removes every root widget.
    void clear();
    /// The first root widget added, or null.
    Widget* getRootWidget() const;
    /// A root widget with this name, or the first widget with it below a root; null when none.
    Widget* getWidgetByName(const std::string& name) const;
    /// A root widget with this tag, or the first widget with it below a root; null when none.
    Widget* getWidgetByTag(int tag) const;
    /// The widget that a touch at a world point would begin on, or null.
    Widget* findWidgetAt(const Vec2& worldPoint) const;

    /// Claims the touch when it begins on a widget that can take it.
    bool onTouchBegan(Touch* touch) override;
    /// Passes a move to the claiming widget.
    void onTouchMoved(Touch* touch) override;
    /// Passes the release to the claiming widget.
    void onTouchEnded(Touch* touch) override;
    /// Passes the interruption to the claiming widget.
    void onTouchCancelled(Touch* touch) override;
    /// Forgets claimed touches (their widgets are unhighlighted without an event), then exits.
    void onExit() override;

protected:
    UILayer() = default;

private:
    std::vector<Widget*> roots() const;
    RefPtr<Widget> take(int touchId);

    std::map<int, RefPtr<Widget>> claimed_;
};

} // namespace eng
