// The aim line: 21 dots from the ready bubble towards the finger, creeping forward, mirrored at the side
// walls and cut short at the first bubble in the way or under the top panel.
#pragma once

#include <vector>

#include "Engine.h"

class Bubble;
class MapLayer;

class LineContainer : public eng::Node {
public:
    /// Dots of the line.
    static constexpr int kDotCount = 21;

    /// A line that is off, with both points at (0, 0) and no board yet.
    static LineContainer* create();
    /// Nothing to set up beyond the node.
    bool init() override;

    /// Start of the line: ready slot 1, refreshed every frame while shown (board coordinates).
    virtual eng::Vec2 getBallPoint() const { return BallPoint; }
    virtual void setBallPoint(const eng::Vec2& point) { BallPoint = point; }
    /// The aim point: where the finger is (board coordinates).
    virtual eng::Vec2 getCuePoint() const { return CuePoint; }
    virtual void setCuePoint(const eng::Vec2& point) { CuePoint = point; }
    /// True while the line is shown.
    virtual bool getDrawing() const { return Drawing; }
    virtual void setDrawing(bool drawing) { Drawing = drawing; }

    /// Remembers the board and gives it the 21 plain dots (drawing order 0).
    void SetMapLayer(MapLayer* board);
    /// New dots in the look of `bubble`'s kind (plain for booster shots); switches the line off.
    void changeColor(Bubble* bubble);
    /// The frame: hides every dot when off; otherwise lays the dots out afresh.
    void upLine();
    /// Where dot `i` is drawn: along the aim, shifted by the phase, mirrored at x = 702 and x = 18.
    eng::Vec2 getLinePos(int i) const;

    /// The dots, nearest the ready bubble first (children of the board).
    const std::vector<eng::Sprite*>& getDots() const { return dots_; }
    /// Forward shift of every dot, 0 to 50 design units.
    int getDotPhase() const { return phase_; }
    /// Index of the last dot (20 once the board is set).
    int getLastDotIndex() const { return lastDot_; }

protected:
    LineContainer() = default;
    // Fills the dots with 21 sprites of `picture`, added to the board.
    void makeDots(const char* picture);
    // Hides dots `from` to the last.
    void endLineFrom(int from);
    // A test point at or past a band end: mirrored point (mx, ty).
    void endAtWall(int i, float mx, float ty);

    eng::Vec2 BallPoint;
    eng::Vec2 CuePoint;
    bool Drawing = false;
    std::vector<eng::Sprite*> dots_;
    int lastDot_ = 0;
    int phase_ = 0;
    MapLayer* board_ = nullptr;
};
