/*
 * Scrolls the board by shifting anchor body A and measures the lowest point that decides when to
 * stop. The move starters only set flags; up_update and down_update, run by the scroller each
 * frame, then measure again and either stop or shift the anchor one step. The scroller turns the
 * anchor's height into the board's scroll offset, and the bubble layer follows that. The remaining
 * methods take bubbles out of physics and bring them back.
 */
#include "MoveLayerUtility.h"

#include <vector>

#include <box2d/box2d.h>

#include "Bubble.h"
#include "MapLayer.h"
#include "MoveLayer.h"

MoveLayerUtility* MoveLayerUtility::create(MapLayer* board, MoveLayer* scroller) {
    auto* utility = new MoveLayerUtility;
    if (!utility->init() || !utility->Init(board, scroller)) {
        delete utility;
        return nullptr;
    }
    utility->autorelease();
    return utility;
}

bool MoveLayerUtility::Init(MapLayer* board, MoveLayer* scroller) {
    board_ = board;
    scroller_ = scroller;
    world_ = board->getWorld();
    anchorA_ = board->getAnchorA();
    anchorB_ = board->getAnchorB();
    movingUp_ = false;
    movingDown_ = false;
    return true;
}

void MoveLayerUtility::moveUp() {
    scroller_->setIsScrolling(true);
    movingUp_ = true;
}

void MoveLayerUtility::moveDown() {
    scroller_->setIsScrolling(true);
    movingDown_ = true;
}

void MoveLayerUtility::initMoveUp() {
    scroller_->setIsScrolling(true);
    movingUp_ = true;
    // Multiplies the current step, so a second call would compound it; upBackground restores
    // kScrollStep when the opening ends.
    scroller_->setScrollStep(scroller_->getScrollStep() * board::kOpeningStepFactor);
    concealBody();
}

void MoveLayerUtility::stopMove() {
    scroller_->setIsScrolling(false);
    movingUp_ = false;
    movingDown_ = false;
    // Uses the offset stored on the board, so it must be refreshed from the anchor before this
    // call.
    board_->getBubbleLayer()->setPosition(0.f, board_->getScrollOffset());
}

// Also sets lowestRow_, which the scroller copies at the start of its next frame. An empty board
// gives kNoLowestPoint and row 0.
float MoveLayerUtility::getLowestY() {
    lowestRow_ = 0;
    float result = board::kNoLowestPoint;
    const float offset = board_->getScrollOffset();
    std::vector<RowCol> around;
    // The occupied cells in the order of a walk over the grid, so ties go to the same bubble.
    for (const auto& [row, col, bubble] : board_->getOccupiedCells()) {
        if (!bubble->getPicture()) continue;
        const float y = bubble->getPicture()->getPositionY() + offset;
        if (!(y < result)) continue;
        result = y;
        lowestRow_ = row;
        // Objects that spread over their neighbour cells reach as low as those cells.
        const BUBBLE_DATA& kind = bubble->getBubbleData();
        // Reached only by a bubble that has just set a new minimum; neighbours count only when
        // occupied, by cell centre instead of picture.
        if (kind.variantCount > 0 || kind.kind == kBubbleKindGem) {
            around.clear();
            GetAround(row, col, around);
            for (const RowCol& c : around) {
                if (!board_->getBubble(c.row, c.col)) continue;
                const float cy = board_->getPosByRowAndCol(c.row, c.col).y;
                if (cy < result) {
                    result = cy;
                    lowestRow_ = c.row;
                }
            }
        }
    }
    return result;
}

void MoveLayerUtility::moveAnchor(float delta) {
    // The scroll offset of this frame was taken before the move; the next frame catches up.
    const float x = eng::Director::getInstance()->getVisibleSize().width / 2.f / board::kPixelsPerMetre;
    if (anchorA_) anchorA_->SetTransform(b2Vec2(x, anchorA_->GetPosition().y + delta), 0.f);
    board_->getBubbleLayer()->setPosition(0.f, board_->getScrollOffset());
}

void MoveLayerUtility::up_update(float) {
    if (!movingUp_) return;
    // Tested here as well because upBackground returns early while bubbles wait to pop.
    if (getLowestY() >= float(scroller_->getBandBottom())) {
        stopMove();
        return;
    }
    moveAnchor(scroller_->getScrollStep());
}

void MoveLayerUtility::down_update(float) {
    if (!movingDown_) return;
    if (getLowestY() <= float(scroller_->getBandTop())) {
        stopMove();
        return;
    }
    moveAnchor(-scroller_->getScrollStep());
}

void MoveLayerUtility::showVisibleBubble() {
    const int lowest = scroller_->getLowestRow();
    // Bodies come and go here, cells do not: the list stays valid through the walk.
    for (const auto& [row, col, bubble] : board_->getOccupiedCells()) {
        // The row exactly kPhysicsRows above the lowest keeps its body. The getIsShow tests limit
        // the work to rows that cross this limit.
        if (row < lowest - board::kPhysicsRows) {
            bubble->setIsSleep(true);
            if (bubble->getIsShow()) bubble->concealBody();
        } else {
            bubble->setIsSleep(false);
            if (!bubble->getIsShow()) bubble->showBody();
        }
    }
}

void MoveLayerUtility::showVisibleBubble2() {}

void MoveLayerUtility::concealBody() {
    for (int row = 0; row < board::kRows; ++row)
        for (int col = 0; col < RowWidth(row); ++col)
            if (Bubble* bubble = board_->getBubble(row, col)) bubble->removeBody();
}

// Covers every row; showVisibleBubble conceals the high ones from the next frame on.
void MoveLayerUtility::showBody() {
    const float offset = board_->getScrollOffset();
    for (int row = 0; row < board::kRows; ++row) {
        for (int col = 0; col < RowWidth(row); ++col) {
            Bubble* bubble = board_->getBubble(row, col);
            if (!bubble) continue;
            bubble->showBody2();
            if (eng::Node* picture = bubble->getPicture()) {
                picture->setVisible(true);
                // The cell position includes the scroll offset, which the layer applies itself, so
                // it is taken off: y 500 with offset -100 is stored as 600.
                picture->setPosition(board_->getPosByRowAndCol(row, col) - eng::Vec2(0.f, offset));
            }
        }
    }
}
