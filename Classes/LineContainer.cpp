#include "LineContainer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "BoardConstants.h"
#include "Bubble.h"
#include "GameLayer.h"
#include "MapLayer.h"
#include "NameFormat.h"

namespace {

constexpr int kLastDot = LineContainer::kDotCount - 1;
// Dots stand this far apart along the aim; the phase creeps by kPhaseStep a frame up to one spacing.
constexpr float kSpacing = 50.f;
constexpr int kPhaseStep = 2;
constexpr int kPhaseMax = 50;
// The walls the line mirrors at, and the ends of the bands beyond them.
constexpr float kRightMirror = 702.f;
constexpr float kRightEnd = board::kDesignWidth;
constexpr float kLeftMirror = 18.f;
constexpr float kLeftEnd = 0.f;
// Nothing is drawn this close under the top panel.
constexpr float kTopMargin = 35.f;

const char* const kPlainDot = "Dots/hong.png";

// The mirror image at the right line: below the band end in single precision, past it in double.
float mirrorRight(float x) {
    if (x < kRightEnd) return x - 2.f * (x - kRightMirror);
    return float(double(kRightMirror) - ((double(x) - kRightEnd) + kLeftMirror));
}

// The mirror image at the left line: past the band end in single precision, inside it in double.
float mirrorLeft(float x) {
    if (x < kLeftEnd) return 2.f * kLeftMirror - x;
    return float(double(x) + 2.0 * (double(kLeftMirror) - double(x)));
}

} // namespace

LineContainer* LineContainer::create() {
    auto* line = new LineContainer;
    if (!line->init()) {
        delete line;
        return nullptr;
    }
    line->autorelease();
    return line;
}

bool LineContainer::init() {
    return eng::Node::init();
}

void LineContainer::makeDots(const char* picture) {
    for (int i = 0; i < kDotCount; ++i) {
        eng::Sprite* dot = eng::Sprite::create(picture);
        board_->addChild(dot);
        dots_.push_back(dot);
    }
}

void LineContainer::SetMapLayer(MapLayer* board) {
    board_ = board;
    lastDot_ = kLastDot;
    if (board_) makeDots(kPlainDot);
}

void LineContainer::changeColor(Bubble* bubble) {
    Drawing = false;
    for (eng::Sprite* dot : dots_) dot->removeFromParent();
    dots_.clear();
    if (!board_) return;
    if (!bubble || bubble->getIsCaiQiu() || bubble->getIsZhaDan() || bubble->getIsHuoQiu()) {
        makeDots(kPlainDot);
        return;
    }
    char name[kNameBufferSize] = {0};
    std::snprintf(name, sizeof name, "Dots/%s.png", bubble->getBubbleData().armature.c_str());
    makeDots(name);
}

eng::Vec2 LineContainer::getLinePos(int i) const {
    const float theta = ::atan2f(CuePoint.y - BallPoint.y, CuePoint.x - BallPoint.x);
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    float x = BallPoint.x + c * kSpacing * float(i) + c * float(phase_);
    const float y = BallPoint.y + s * kSpacing * float(i) + s * float(phase_);
    if (x > kRightMirror) x = mirrorRight(x);
    if (x < kLeftMirror) x = mirrorLeft(x);
    return eng::Vec2(x, y);
}

void LineContainer::endLineFrom(int from) {
    for (int k = std::max(from, 0); k <= lastDot_ && k < int(dots_.size()); ++k) dots_[k]->setVisible(false);
}

void LineContainer::endAtWall(int i, float mx, float ty) {
    const Bubble* slot1 = board_->getSlot1Bubble();
    // A fire ball burns through the walls' echo: its line stops one dot short of the band end.
    if (slot1 && slot1->getIsHuoQiu()) {
        endLineFrom(i - 1);
        return;
    }
    if (board_->GetRowColIsNullByPos(int(mx), int(ty))) {
        dots_[i]->setVisible(true);
        dots_[i]->setPosition(getLinePos(i));
        endLineFrom(i + 1);
    } else {
        endLineFrom(i);
    }
}

void LineContainer::upLine() {
    if (!Drawing) {
        for (eng::Sprite* dot : dots_) {
            dot->stopAllActions();
            dot->setVisible(false);
        }
        return;
    }
    if (!board_ || int(dots_.size()) <= lastDot_) return;
    BallPoint = board_->getReadyPos(1);
    phase_ += kPhaseStep;
    if (phase_ > kPhaseMax) phase_ = 0;
    const float theta = ::atan2f(CuePoint.y - BallPoint.y, CuePoint.x - BallPoint.x);
    const float c = std::cos(theta);
    const float s = std::sin(theta);

    const GameLayer* layer = board_->getGameLayer();
    const float panel = layer ? layer->getUpPannelSize().height : GameLayer::kUpPannelSize.height;
    const float top = eng::Director::getInstance()->getVisibleSize().height - panel - kTopMargin;

    for (int i = 0; i <= lastDot_; ++i) {
        const float ty = BallPoint.y + s * kSpacing * float(i);
        float tx = BallPoint.x + c * kSpacing * float(i);
        if (ty > top) {
            endLineFrom(i);
            return;
        }
        if (tx > kRightMirror && tx < kRightEnd) {
            tx = 2.f * kRightMirror - tx;
        } else if (tx >= kRightEnd) {
            endAtWall(i, 2.f * kRightMirror - tx, ty);
            return;
        } else if (tx < kLeftEnd) {
            endAtWall(i, 2.f * kLeftMirror - tx, ty);
            return;
        } else if (tx < kLeftMirror) {
            tx = float(double(tx) + 2.0 * (double(kLeftMirror) - double(tx)));
        }
        if (!board_->GetRowColIsNullByPos(int(tx), int(ty))) {
            dots_[i]->setVisible(false);
            endLineFrom(i - 1);
            return;
        }
        dots_[i]->setVisible(i < lastDot_ - 1);
        dots_[i]->setPosition(getLinePos(i));
    }
}
