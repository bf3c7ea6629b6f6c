// What the play screen's dialogs share: the darkened screen behind them, their layout in a UI layer,
// widgets looked up by name with one warning for a missing one, and the press feedback of their buttons.
#pragma once

#include <string>

#include "Engine.h"

namespace dialog {

/// Opacity of the black layer behind a dialog.
constexpr uint8_t kShadeOpacity = 200;
/// Touch priority of a dialog's widgets: asked before the play screen and its HUD.
constexpr int kDialogTouchPriority = -1280;
/// Scale of a pressed dialog button.
constexpr float kPressScale = 0.8f;
/// The host's interstitial is asked for this long after a dialog has settled, seconds.
constexpr float kInterstitialDelay = 0.5f;

/// Adds a black colour layer of `opacity` over the whole window to `parent` (below its later children).
eng::LayerColor* addShade(eng::Node* parent, uint8_t opacity = kShadeOpacity);

/// The picture `file` centred on the visible area and stretched to fill it (not added anywhere).
eng::Sprite* screenBackground(const std::string& file);

/// A UI layer holding the layout `file`, added to `parent` at drawing order `z`; its widgets are asked
/// for touches at `priority` and swallow them. Null, with nothing added, when the layout does not load.
eng::UILayer* addLayout(eng::Node* parent, const std::string& file, int z,
                        int priority = kDialogTouchPriority);

/// The widget `name` of `ui`, or null with one warning naming the layout file.
eng::Widget* find(eng::UILayer* ui, const std::string& file, const std::string& name);

/// Places a dialog whose layout centres on `panel`: with the host's native ad it asks the host to show
/// the ad under `button` (held by `holder`), without one it moves the UI layer down a little. Answers
/// the panel's height on the screen (design units) and stores in `shift` how far the layer moved down.
float placeForNativeAd(eng::UILayer* ui, eng::Widget* panel, eng::Widget* holder, eng::Widget* button,
                       float* shift);

/// The widget `name` of `ui` (see find) given `tag` and `listener` for its touches; null when missing.
eng::Widget* bind(eng::UILayer* ui, const std::string& file, const std::string& name, int tag,
                  const eng::TouchEventListener& listener);

/// A dialog button's touch: gives the press feedback (see pressFeedback) and answers the button once
/// it is released over it; null for every other event and for a sender that is not a widget.
eng::Widget* releasedButton(eng::Ref* sender, eng::TouchEventType type, float down, float up, float seconds);

/// Shows `text` on a text or digit label widget (nothing for other widgets).
void setLabel(eng::Widget* label, const std::string& text);

/// Press feedback of a dialog button: scale to `down` in `seconds` when touched, back to `up` when
/// released or cancelled.
void pressFeedback(eng::Widget* button, eng::TouchEventType type, float down, float up, float seconds);

} // namespace dialog
