/*
 * Turns keys into touches the board already understands. The angle in `aimDegrees_` is made into a
 * point by aimFinger, which puts `finger_` down or moves it; shoot and swap end that same touch
 * through liftFinger, at the aim or on the launcher. They act only on a layer from playableLayer,
 * and update drops the finger when the board stops being playable. Enter takes another road: it
 * finds the top dialog and sends a press through the touch dispatcher. Nothing arrives before
 * attach has run.
 */
#include "KeyControl.h"

#include <algorithm>
#include <cmath>

#include "BoardConstants.h"
#include "GameLayer.h"
#include "GameResult.h"
#include "GuidUi.h"
#include "MapLayer.h"
#include "PauseGame.h"
#include "RateLayer.h"
#include "RebornBubbles.h"
#include "SoundControl.h"

namespace {

// Holds the keyboard's per-frame update in the scheduler.
const void* updateKey(const KeyControl* control) {
    return control;
}

// The last visible, touchable widget tagged `tag` below `node` in drawing order, or null.
eng::Widget* touchableByTag(eng::Node* node, int tag) {
    eng::Widget* found = nullptr;
    if (auto* widget = dynamic_cast<eng::Widget*>(node))
        if (widget->getTag() == tag && widget->canTakeTouches()) found = widget;
    // A match further on replaces an earlier one, and a match among the children replaces the node
    // itself.
    for (eng::Node* child : node->getChildren())
        if (eng::Widget* below = touchableByTag(child, tag)) found = below;
    return found;
}

// Presses `widget` as a finger would: down and up at its centre, through the touch dispatcher.
void pressWidget(eng::Widget* widget) {
    const eng::Size size = widget->getContentSize();
    const eng::Vec2 centre = widget->convertToWorldSpace(eng::Vec2(size.width / 2.f, size.height / 2.f));
    eng::TouchDispatcher* touches = eng::Director::getInstance()->getTouchDispatcher();
    touches->touchBegan(0, centre);
    touches->touchEnded(0, centre);
}

// The dialog drawn on top below `node`, with the tag of its default button: the affirmative answer
// (resume, next level or play again, the free continue, rate).
struct Dialog {
    eng::Node* node = nullptr;
    int defaultTag = 0;
};

Dialog topDialog(eng::Node* node) {
    Dialog found;
    if (dynamic_cast<PauseGame*>(node)) {
        found = {node, PauseGame::kTagResume};
    } else if (dynamic_cast<GameResult*>(node)) {
        // Next is chosen only while it is on the panel and touchable; otherwise Enter means
        // Restart.
        found = {node,
                 touchableByTag(node, GameResult::kTagNext) ? GameResult::kTagNext : GameResult::kTagRestart};
    } else if (dynamic_cast<RebornBubbles*>(node)) {
        found = {node, RebornBubbles::kTagFree};
    } else if (dynamic_cast<RateLayer*>(node)) {
        found = {node, RateLayer::kTagRate};
    }
    for (eng::Node* child : node->getChildren()) {
        if (!child->isVisible()) continue;
        // Later children win over earlier ones, and nested dialogs over the one that holds them.
        const Dialog above = topDialog(child);
        if (above.node) found = above;
    }
    return found;
}

} // namespace

void KeyControl::attach() {
    if (attached_) return;
    eng::Director* director = eng::Director::getInstance();
    director->getKeyboardDispatcher()->addHandler(this);
    // The closure holds a plain `this`, which is why the destructor calls detach.
    director->getScheduler()->scheduleUpdate(updateKey(this), 0, false, [this](float dt) { update(dt); });
    attached_ = true;
}

void KeyControl::detach() {
    if (!attached_) return;
    dropFinger();
    if (eng::Director* director = eng::Director::existingInstance()) {
        director->getKeyboardDispatcher()->removeHandler(this);
        director->getScheduler()->unscheduleUpdate(updateKey(this));
    }
    attached_ = false;
    // The release of a held arrow would no longer arrive; without the reset a later attach would
    // start turning by itself.
    heldDirection_ = 0;
}

GameLayer* KeyControl::playableLayer() {
    GameLayer* layer = GameLayer::getRunning();
    if (!layer || !layer->isRunning() || !layer->getMapLayer()) return nullptr;
    // A real finger has precedence. The virtual one does not count here, since it goes to the
    // layer directly and not through the dispatcher.
    if (eng::Director::getInstance()->getTouchDispatcher()->getActiveTouchCount() > 0) return nullptr;
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (layer->getPauseDialog() || layer->getChildByTag(board::kTagResultPanel) ||
        layer->getChildByTag(board::kTagContinuePanel) || layer->getChildByTag(board::kTagTutorial) ||
        (scene && scene->getChildByTag(board::kTagResultPanel)))
        return nullptr;
    return layer;
}

bool KeyControl::pressDefaultButton() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (!scene) return false;
    const Dialog dialog = topDialog(scene);
    if (!dialog.node) return false;
    eng::Widget* button = touchableByTag(dialog.node, dialog.defaultTag);
    if (!button) return false;
    pressWidget(button);
    return true;
}

bool KeyControl::onKeyPressed(eng::Key key, bool repeat) {
    // Held keys repeat on the game's own clock (update), not the system's.
    if (repeat) return key == eng::Key::Left || key == eng::Key::Right;
    // Only first presses reach the switch, so holding Space shoots once and holding M toggles
    // once.
    switch (key) {
    case eng::Key::M: {
        SoundControl* sound = SoundControl::sharedSoundControl();
        sound->setMuted(!sound->isMuted());
        return true;
    }
    case eng::Key::P:
        if (GameLayer* layer = GameLayer::getRunning()) {
            dropFinger();
            layer->pressPauseButton();
            return true;
        }
        return false;
    case eng::Key::Enter:
        return pressDefaultButton();
    case eng::Key::Left:
    case eng::Key::Right:
        // The newest arrow wins: with Left held, pressing Right sets 1, and letting Left go then
        // leaves it at 1.
        heldDirection_ = key == eng::Key::Left ? -1 : 1;
        heldTime_ = 0.f;
        turnAim(float(heldDirection_) * kAimStepDegrees);
        return true;
    case eng::Key::Space:
    case eng::Key::Up:
        shoot();
        return true;
    case eng::Key::Tab:
    case eng::Key::Down:
        swap();
        return true;
    default:
        return false;
    }
}

void KeyControl::onKeyReleased(eng::Key key) {
    if ((key == eng::Key::Left && heldDirection_ < 0) || (key == eng::Key::Right && heldDirection_ > 0))
        heldDirection_ = 0;
}

void KeyControl::update(float dt) {
    GameLayer* layer = playableLayer();
    // A dialog, a panel or the end of play came over the board: the finger goes without firing.
    if (finger_ && (!layer || fingerLayer_.get() != layer)) dropFinger();
    if (heldDirection_ == 0 || !layer) return;
    heldTime_ += dt;
    if (heldTime_ < kRepeatDelay) return;
    // Scaled by the frame time: at 60 frames a second each frame adds 0.75 degrees, at 30 it adds
    // 1.5.
    turnAim(float(heldDirection_) * kRepeatDegreesPerSecond * dt);
}

void KeyControl::turnAim(float degrees) {
    // The angle changes even when no board can take it, and is used at the next aim. 74 + 2 stops
    // at 75.
    aimDegrees_ = std::clamp(aimDegrees_ + degrees, -kMaxAimDegrees, kMaxAimDegrees);
    if (GameLayer* layer = playableLayer()) aimFinger(layer);
}

bool KeyControl::aimFinger(GameLayer* layer) {
    const float radians = aimDegrees_ * float(M_PI) / 180.f;
    // The angle is measured from straight up, so the sine goes to x: 30 degrees puts the finger
    // 300 right of the origin and about 520 above it.
    const eng::Vec2 at = layer->getMapLayer()->getAimOrigin() +
                         eng::Vec2(std::sin(radians) * kFingerDistance, std::cos(radians) * kFingerDistance);
    if (!finger_) {
        finger_ = eng::Touch::create(0, at);
        fingerLayer_ = layer;
        // A board that does not take the finger now (reloading, scrolling under a shot) lets it go.
        if (!layer->onTouchBegan(finger_.get())) {
            finger_ = nullptr;
            fingerLayer_ = nullptr;
            return false;
        }
    } else {
        finger_->moveTo(at);
        layer->onTouchMoved(finger_.get());
    }
    return true;
}

void KeyControl::liftFinger(GameLayer* layer, const eng::Vec2& location) {
    if (!finger_) return;
    // The members are cleared before the layer hears of the end, so whatever the shot sets off
    // finds no finger down; the local reference keeps the touch alive until then.
    eng::RefPtr<eng::Touch> touch = finger_;
    finger_ = nullptr;
    fingerLayer_ = nullptr;
    touch->moveTo(location);
    layer->onTouchEnded(touch.get());
}

void KeyControl::shoot() {
    GameLayer* layer = playableLayer();
    if (!layer) return;
    // Puts the finger at the current angle, so a shot needs no arrow press before it; a board that
    // refuses the touch gets no shot.
    if (!aimFinger(layer)) return;
    liftFinger(layer, finger_->getLocation());
}

void KeyControl::swap() {
    GameLayer* layer = playableLayer();
    if (!layer) return;
    // A tap on the launcher, as a finger would make it.
    const eng::Vec2 launcher = layer->getMapLayer()->getLauncherLocation();
    // A finger already down from aiming is reused and ends on the launcher, so the swap takes the
    // place of the shot.
    if (!finger_) {
        finger_ = eng::Touch::create(0, launcher);
        fingerLayer_ = layer;
        if (!layer->onTouchBegan(finger_.get())) {
            finger_ = nullptr;
            fingerLayer_ = nullptr;
            return;
        }
    }
    liftFinger(layer, launcher);
}

void KeyControl::dropFinger() {
    if (!finger_) return;
    auto* layer = dynamic_cast<GameLayer*>(fingerLayer_.get());
    if (!layer || !layer->isRunning() || !layer->getMapLayer()) {
        finger_ = nullptr;
        fingerLayer_ = nullptr;
        return;
    }
    // Below the ready bubble and beside the launcher: no shot (it points down) and no swap.
    const eng::Vec2 origin = layer->getMapLayer()->getAimOrigin();
    // Goes to the roomier side: with a visible width of 640 and the origin at x = 400 the finger
    // ends at 150, at x = 320 it ends at 570.
    const float side = origin.x > eng::Director::getInstance()->getVisibleSize().width / 2.f ? -250.f : 250.f;
    liftFinger(layer, origin + eng::Vec2(side, -1.f));
}
