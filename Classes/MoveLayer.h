// The board scroller: keeps the lowest bubble in a band above the launcher, runs the opening scroll,
// keeps bodies only for the rows near the bottom. Also the grid's cell type and neighbour rule.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "BoardConstants.h"
#include "Engine.h"

class Bubble;
class MapLayer;
class MoveLayerUtility;
class b2World;
class b2Body;

/// One grid cell.
struct RowCol {
    int32_t row = 0;
    int32_t col = 0;
    bool operator==(const RowCol& other) const = default;
};

/// Cells in a row of the grid: 11 on even rows, 10 on odd rows (shifted right by half a cell).
constexpr int RowWidth(int row) {
    return board::kCols - (row & 1);
}
/// True for a cell of the grid: rows 0 to 199, columns 0 to 10 on even rows and 0 to 9 on odd rows.
constexpr bool IsValidPos(int row, int col) {
    return row >= 0 && row < board::kRows && col >= 0 && col < RowWidth(row);
}
/// The cell of a landing as the board stores it (row and column as floats; -1, -1 before the first).
RowCol LandingCellOf(std::pair<float, float> landing);
/// Fixes `bubble` in `cell` of `board` as the level loader and a landing do: picture and body held by
/// springs to anchor A, a child of the bubble layer, in the cell table and on the list of placed bubbles.
void PlaceFixedBubble(MapLayer* board, Bubble* bubble, RowCol cell);
/// Appends the valid neighbours of a valid cell to `out` (not cleared), in the fixed order: left,
/// right, above, below, above-diagonal, below-diagonal.
void GetAround(int row, int col, std::vector<RowCol>& out);

class MoveLayer : public eng::Node {
public:
    /// The scroller of `board`; building it fills the board from the loaded level.
    static MoveLayer* create(MapLayer* board);
    /// Remembers the board, fixes the band, fills the board and prepares the opening. Always true.
    virtual bool Init(MapLayer* board);

    /// The scroller's frame (the board calls it after its physics step); `dt` is ignored.
    void update(float dt) override;
    /// Starts the opening scroll when the lowest point is below the band.
    void initBackgroundPos();
    /// The per-frame decision: end of the opening, rows in and out of physics, rise or lower.
    void upBackground();
    /// The end of the opening, 0.5 s after it: the ready bubbles and the board-ready flag.
    void initEnd();

    /// True while a move up or down runs.
    bool getIsScrolling() const { return scrolling_; }
    void setIsScrolling(bool scrolling) { scrolling_ = scrolling; }
    /// Anchor travel per frame, metres.
    float getScrollStep() const { return scrollStep_; }
    void setScrollStep(float step) { scrollStep_ = step; }
    /// True once the opening scroll has ended.
    bool getIsOpeningDone() const { return openingDone_; }
    /// Lowest row as copied at the start of this frame.
    int getLowestRow() const { return lowestRow_; }
    /// Band limits in design units.
    int getBandTop() const { return bandTop_; }
    int getBandBottom() const { return bandBottom_; }
    bool getIsRising() const { return rising_; }
    bool getIsLowering() const { return lowering_; }
    MoveLayerUtility* getUtility() const { return utility_; }
    /// Scroll offset from anchor body A's height: A x 32 - visible height / 2.
    float offsetFromAnchor() const;

    /// The band for a visible size and the ads flag: {top, bottom} in design units.
    static void computeBand(float visibleWidth, float visibleHeight, bool adsShown, int& top, int& bottom);

protected:
    MoveLayer() = default;
    // Fills the board: bubbles in file order, then the lower-zone objects.
    void fillBoard();
    // Places every zone object at its cell centre.
    void placeZoneObjects();
    // True when a bubble with a body waits for its pop or pops by lightning.
    bool removalGuard() const;

    bool scrolling_ = false;
    MapLayer* board_ = nullptr;
    MoveLayerUtility* utility_ = nullptr;
    b2World* world_ = nullptr;
    b2Body* anchorA_ = nullptr;
    b2Body* anchorB_ = nullptr;
    bool rising_ = false;
    bool lowering_ = false;
    int lowestRow_ = 0;
    float scrollStep_ = 0.f;
    bool openingDone_ = false;
    int bandTop_ = 0;
    int bandBottom_ = 0;
};
