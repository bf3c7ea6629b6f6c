// The scroller's companion: the lowest point, one frame of a move, rows in and out of physics.
#pragma once

#include "Engine.h"

class MapLayer;
class MoveLayer;
class b2World;
class b2Body;

class MoveLayerUtility : public eng::Node {
public:
    /// The utility of a board and its scroller.
    static MoveLayerUtility* create(MapLayer* board, MoveLayer* scroller);
    /// Copies the world and anchor bodies from the board and clears both move flags. Always true.
    virtual bool Init(MapLayer* board, MoveLayer* scroller);

    /// Starts rising (scrolling and moving up).
    void moveUp();
    /// Starts lowering (scrolling and moving down).
    void moveDown();
    /// Starts the opening: rising at three times the step, every fixed bubble without a body.
    void initMoveUp();
    /// Ends any move and puts the bubble layer at (0, scroll offset).
    void stopMove();
    /// World height (design units) of the lowest bubble, 9999 without one; also sets the lowest row.
    float getLowestY();
    /// One frame of rising (anchor A up by the step); stops at the band bottom. `dt` is ignored.
    void up_update(float dt);
    /// One frame of lowering (anchor A down by the step); stops at the band top. `dt` is ignored.
    void down_update(float dt);
    /// Rows more than 12 above the lowest row lose body and picture; the others get them back.
    void showVisibleBubble();
    /// Does nothing.
    void showVisibleBubble2();
    /// Destroys the body of every bubble in the grid (pictures stay).
    void concealBody();
    /// Every bubble in the grid gets its body back and shows its picture at its cell.
    void showBody();

    bool getIsMovingUp() const { return movingUp_; }
    bool getIsMovingDown() const { return movingDown_; }
    /// Row of the lowest bubble found by the last search (0 when none).
    int getLowestRow() const { return lowestRow_; }

protected:
    MoveLayerUtility() = default;
    // Moves anchor A by `delta` metres and places the bubble layer at the frame's offset.
    void moveAnchor(float delta);

    bool movingUp_ = false;
    bool movingDown_ = false;
    MapLayer* board_ = nullptr;
    MoveLayer* scroller_ = nullptr;
    b2World* world_ = nullptr;
    b2Body* anchorA_ = nullptr;
    b2Body* anchorB_ = nullptr;
    int lowestRow_ = 0;
};
