#include "MoveLayer.h"

#include <box2d/box2d.h>

#include "BodyBridge.h"
#include "Bubble.h"
#include "BubbleDown.h"
#include "GameLayer.h"
#include "GameScene.h"
#include "LevelData.h"
#include "MapLayer.h"
#include "MoveLayerUtility.h"

RowCol LandingCellOf(std::pair<float, float> landing) {
    return RowCol{int(landing.first), int(landing.second)};
}

void PlaceFixedBubble(MapLayer* board, Bubble* bubble, RowCol cell) {
    bubble->initBody(board->getWorld(), board->getAnchorA(), cell, true, 2);
    board->getBubbleLayer()->addChild(bubble, board::kZBubbleLayer);
    board->setBubble(cell.row, cell.col, bubble);
    bubble->setRowColIndex(cell.row, cell.col);
    board->getPlacedBubbles().push_back(bubble);
}

void GetAround(int row, int col, std::vector<RowCol>& out) {
    if (!IsValidPos(row, col)) return;
    // The diagonal neighbours lean right on odd rows (shifted by half a cell) and left on even rows.
    const int d = (row & 1) ? col + 1 : col - 1;
    const RowCol candidates[] = {{row, col - 1}, {row, col + 1}, {row - 1, col},
                                 {row + 1, col}, {row - 1, d},   {row + 1, d}};
    for (const RowCol& c : candidates)
        if (IsValidPos(c.row, c.col)) out.push_back(c);
}

MoveLayer* MoveLayer::create(MapLayer* board) {
    auto* layer = new MoveLayer;
    if (!layer->init() || !layer->Init(board)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

void MoveLayer::computeBand(float visibleWidth, float visibleHeight, bool adsShown, int& top, int& bottom) {
    // Taller screens keep the band lower; the banner needs room when ads are shown.
    float f;
    if (visibleHeight / visibleWidth > 1.4f)
        f = adsShown ? 0.55f : 0.5f;
    else
        f = adsShown ? 0.65f : 0.6f;
    top = int(visibleHeight * f + board::kBandHalfHeight);
    bottom = int(visibleHeight * f - board::kBandHalfHeight);
}

bool MoveLayer::Init(MapLayer* board) {
    board_ = board;
    world_ = board->getWorld();
    anchorA_ = board->getAnchorA();
    anchorB_ = board->getAnchorB();
    scrollStep_ = board::kScrollStep;

    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    const GameScene* scene = board->getGameScene();
    computeBand(visible.width, visible.height, scene ? scene->getAdsShown() : false, bandTop_, bandBottom_);

    fillBoard();

    utility_ = MoveLayerUtility::create(board, this);
    addChild(utility_);
    initBackgroundPos();
    return true;
}

void MoveLayer::fillBoard() {
    LevelData* level = LevelData::getInstance();
    int counter = 2;
    for (const LEVELDATA& cell : level->bubbles) {
        eng::logDebug("iter........%d", counter++);
        if (Bubble* bubble = Bubble::create(cell, board_))
            PlaceFixedBubble(board_, bubble, {cell.row, cell.col});
    }
    for (const DOWNDATA& item : level->tiles) {
        BubbleDown* object = BubbleDown::create(item, board_);
        if (!object) continue;
        object->setPosition(board_->getPosByRowAndCol(item.row, item.col));
        board_->addChild(object, board::kZZoneObject);
        board_->setBubbleDown(item.row, item.col, object);
        object->setRowColIndex(item.row, item.col);
    }
}

void MoveLayer::initBackgroundPos() {
    if (utility_->getLowestY() < float(bandBottom_)) utility_->initMoveUp();
}

float MoveLayer::offsetFromAnchor() const {
    const float half = eng::Director::getInstance()->getVisibleSize().height / 2.f;
    return anchorA_ ? anchorA_->GetPosition().y * board::kPixelsPerMetre - half : 0.f;
}

void MoveLayer::update(float dt) {
    board_->setScrollOffset(offsetFromAnchor());
    lowestRow_ = utility_->getLowestRow();
    // The board stands still while a shot flies during a reload.
    if (board_->getIsShotInFlight() && board_->getIsReadyLock()) return;
    upBackground();
    placeZoneObjects();
    utility_->up_update(dt);
    utility_->down_update(dt);
}

void MoveLayer::placeZoneObjects() {
    for (const auto& [row, col, object] : board_->getZoneCells())
        object->setPosition(board_->getPosByRowAndCol(row, col));
}

bool MoveLayer::removalGuard() const {
    return bridge::forEachBubbleBody(world_, [](b2Body*, const Bubble* bubble) {
        return bubble->getIsShanDianRemoving() || bubble->getIsWaitRemove();
    });
}

void MoveLayer::upBackground() {
    if (removalGuard()) return;

    if (!openingDone_) {
        if (utility_->getLowestY() >= float(bandBottom_)) {
            openingDone_ = true;
            utility_->stopMove();
            board_->setBroundBox();
            board_->initDownLayer();
            utility_->showBody();
            if (GameLayer* layer = board_->getGameLayer()) layer->useMaoQiuTool();
            scrollStep_ = board::kScrollStep;
            runAction(eng::Sequence::create(eng::DelayTime::create(board::kReadyBubbleDelay),
                                            eng::CallFunc::create([this] { initEnd(); })));
        }
        return;
    }

    utility_->showVisibleBubble();

    // Starting or stopping a scroll moves nothing until the next frame, so one look at the lowest
    // point serves every test below.
    const float lowest = utility_->getLowestY();
    if (lowest < float(bandBottom_)) {
        rising_ = true;
        utility_->moveUp();
    }
    if (rising_ && lowest >= float(bandBottom_)) {
        rising_ = false;
        board_->setScrollOffset(offsetFromAnchor());
        utility_->stopMove();
        return;
    }
    // The lowering also starts again when the utility stopped it on its own (the lowest point dipped to
    // the band for a frame, a shot landing below it, while pops held this frame back): left as it was,
    // the board would stay lowering without moving, out of the player's sight for the rest of the level.
    if (lowest > float(bandTop_) && (!lowering_ || !utility_->getIsMovingDown())) {
        lowering_ = true;
        utility_->moveDown();
    }
    if (lowering_ && lowest <= float(bandTop_)) {
        lowering_ = false;
        board_->setScrollOffset(offsetFromAnchor());
        utility_->stopMove();
        return;
    }
    board_->setScrollOffset(offsetFromAnchor());
    // Never lower row 0 under the top panel.
    GameLayer* layer = board_->getGameLayer();
    const float panel = layer ? layer->getUpPannelSize().height : GameLayer::kUpPannelSize.height;
    if (lowering_ && board_->getScrollOffset() + panel + board::kTopPanelMargin <= 0.f) {
        lowering_ = false;
        board_->setScrollOffset(offsetFromAnchor());
        utility_->stopMove();
    }
}

void MoveLayer::initEnd() {
    board_->initReadyBubble();
    board_->setIsBoardReady(true);
}
