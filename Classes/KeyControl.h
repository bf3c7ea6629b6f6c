// The desktop keyboard in the game: P pauses, M mutes, the arrows aim, Space or Up shoots, Tab or Down
// swaps the ready bubbles, Enter presses the default button of the open dialog.
#pragma once

#include "Engine.h"
#include "input/KeyboardDispatcher.h"

class GameLayer;
class MapLayer;

/// Maps keys to the game's own actions. Aiming drives the board's touch handling with a virtual finger
/// above the launcher, so every rule of the launcher (the fire line, flat shots, reloads, the end of a
/// level) holds for the keyboard as for the mouse. Registered with the director's keyboard dispatcher
/// and scheduler by `attach`, and taken off by `detach` (or when it dies).
class KeyControl final : public eng::KeyboardHandler {
public:
    /// Aim step of one press of Left or Right, in degrees.
    static constexpr float kAimStepDegrees = 2.f;
    /// A held arrow starts repeating after this many seconds ...
    static constexpr float kRepeatDelay = 0.3f;
    /// ... and then turns the aim at this many degrees a second, frame by frame.
    static constexpr float kRepeatDegreesPerSecond = 45.f;
    /// The aim turns at most this far from straight up, either way (flatter shots are refused anyway).
    static constexpr float kMaxAimDegrees = 75.f;
    /// Distance of the virtual finger from the ready bubble, in design units.
    static constexpr float kFingerDistance = 600.f;

    KeyControl() = default;
    KeyControl(const KeyControl&) = delete;
    KeyControl& operator=(const KeyControl&) = delete;
    ~KeyControl() override { detach(); }

    /// Starts listening to the keyboard and to the frames (held keys).
    void attach();
    /// Stops listening; a virtual finger still down is lifted where it fires nothing.
    void detach();

    bool onKeyPressed(eng::Key key, bool repeat) override;
    void onKeyReleased(eng::Key key) override;
    /// The frame: a held arrow turns the aim.
    void update(float dt);

    /// The keyboard's aim, in degrees from straight up (negative: left).
    float getAimDegrees() const { return aimDegrees_; }
    /// True while the virtual finger is down on the board.
    bool isAiming() const { return bool(finger_); }

private:
    // The play layer when the board takes the keyboard now: in play, no dialog, panel or tutorial over
    // it, no mouse finger down.
    static GameLayer* playableLayer();
    // Presses the default button of the topmost dialog; false when there is none.
    static bool pressDefaultButton();
    void turnAim(float degrees);
    void shoot();
    void swap();
    // Puts the virtual finger down (or moves it) at the keyboard's aim.
    bool aimFinger(GameLayer* layer);
    // Lifts the virtual finger at `location`.
    void liftFinger(GameLayer* layer, const eng::Vec2& location);
    // Lifts the finger where it neither fires nor swaps.
    void dropFinger();

    bool attached_ = false;
    float aimDegrees_ = 0.f;
    int heldDirection_ = 0; // -1 left, +1 right, 0 none
    float heldTime_ = 0.f;
    eng::RefPtr<eng::Touch> finger_;
    eng::RefPtr<eng::Layer> fingerLayer_; // the play layer the finger is down on
};
