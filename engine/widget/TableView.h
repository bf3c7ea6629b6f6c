// The list view: a vertical table of rows that scrolls with a finger and keeps only visible rows alive.
#pragma once

#include <deque>
#include <map>
#include <utility>
#include <vector>

#include "scene/Layer.h"

namespace eng {

class TableView;

/// One row's node. The data source fills it; the table places it and takes it back for reuse when its
/// row scrolls out of view.
class TableViewCell : public Node {
public:
    /// The index of a cell that shows no row.
    static constexpr unsigned kNoIndex = ~0u;

    /// A new, autoreleased empty cell.
    static TableViewCell* create();
    /// The row the cell shows, or kNoIndex.
    unsigned getIdx() const { return idx_; }
    /// Sets the row the cell shows (the table does this).
    void setIdx(unsigned idx) { idx_ = idx; }
    /// Forgets the row (the table calls it when the cell goes back to the queue).
    virtual void reset() { idx_ = kNoIndex; }

protected:
    TableViewCell() = default;

private:
    unsigned idx_ = kNoIndex;
};

/// Supplies the rows of a table view.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    /// Number of rows.
    virtual unsigned numberOfRows(TableView* table) = 0;
    /// Size of a row in design units (the height counts; the width is informative).
    virtual Size rowSize(TableView* table, unsigned row) = 0;
    /// The cell for a row: `table->dequeueCell()` refilled, or a new TableViewCell. Null leaves the row
    /// empty.
    virtual TableViewCell* cellForRow(TableView* table, unsigned row) = 0;
};

/// Hears what happens to a table view (every notice does nothing unless overridden).
class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    /// A tap (a touch that never became a drag) was released over a cell.
    virtual void tableCellTouched(TableView* table, TableViewCell* cell);
    /// The content offset changed.
    virtual void tableViewDidScroll(TableView* table);
};

/// A vertical list of rows in a view of fixed size. Row 0 is at the top. The rows sit on a container
/// whose position is the content offset: (0, minContainerOffset().y) shows the first rows, (0, 0) the
/// last ones, and content shorter than the view stays at the top. Only rows that overlap the view exist
/// as cells; a cell that leaves the view goes to a queue for `dequeueCell`, which is also what culls
/// drawing to the view (a row cut by the view's edge is drawn whole). Each cell is placed so that its
/// content rectangle covers its row, whatever its anchor; a cell without a size gets the row's.
///
/// Touches: the table is a touch handler that never swallows, so menus inside its rows still get the
/// touch (give them a higher priority number than the table's). A touch that begins in the view is
/// claimed; once it has moved more than kDragThreshold units from where it began it is a drag and the
/// rows follow the finger (at half speed past either end). On release a drag glides on with the speed
/// of the last moves, slowing each frame, and content past either end springs back. `isTouchMoved` and
/// `getDragDistance` stay readable until the next touch begins, so a menu that gets the release after
/// the table can tell a tap from a drag.
class TableView : public Layer {
public:
    /// Distance in design units a touch must move from where it began before it drags the rows.
    static constexpr float kDragThreshold = 8.f;
    /// Speed kept per frame (1/60 s) while gliding.
    static constexpr float kGlideDecay = 0.95f;
    /// Extra speed kept per frame while gliding past an end.
    static constexpr float kOverscrollBrake = 0.5f;
    /// Below this speed (design units per second) gliding stops.
    static constexpr float kMinGlideSpeed = 30.f;
    /// Moves within this many seconds before the release give the glide speed.
    static constexpr float kVelocityWindow = 0.1f;
    /// Seconds to spring back to the nearest end, easing out.
    static constexpr float kBounceDuration = 0.25f;
    /// Seconds of an animated `setContentOffset`, easing out.
    static constexpr float kAnimatedScrollDuration = 0.25f;
    /// Share of the finger's movement the rows follow past either end.
    static constexpr float kOverDragFollow = 0.5f;

    /// A new, autoreleased table view of `viewSize` design units with its rows loaded (the data source
    /// is not owned and may be null until set). Touch-enabled at priority 0, not swallowing.
    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize);
    ~TableView() override;
    /// Sets the view size and the data source, then loads the rows.
    bool initWithViewSize(TableViewDataSource* dataSource, const Size& viewSize);

    /// The data source (not owned).
    void setDataSource(TableViewDataSource* dataSource) { dataSource_ = dataSource; }
    /// The data source, or null.
    TableViewDataSource* getDataSource() const { return dataSource_; }
    /// The delegate (not owned; may be null).
    void setDelegate(TableViewDelegate* delegate) { delegate_ = delegate; }
    /// The delegate, or null.
    TableViewDelegate* getDelegate() const { return delegate_; }

    /// Asks the data source again for the rows and their sizes and rebuilds the visible cells; the row
    /// at the top of the view stays where it is (after the first load, row 0 is at the top).
    void reloadData();
    /// A cell that left the view, to be refilled (autoreleased), or null when none is waiting.
    TableViewCell* dequeueCell();
    /// The live cell of a row, or null when the row is not in view.
    TableViewCell* cellAtIndex(unsigned row) const;
    /// The live cell under a world point, or null.
    TableViewCell* cellAtPoint(const Vec2& worldPoint) const;
    /// Number of rows, as last loaded.
    unsigned getNumberOfRows() const { return unsigned(rowEdges_.size() - 1); }
    /// A row's rectangle in the container's space.
    Rect rowRect(unsigned row) const;

    /// The view's size in design units.
    const Size& getViewSize() const { return viewSize_; }
    /// The node the cells sit on.
    Node* getContainer() const { return container_; }
    /// Total height of the rows.
    float getContentHeight() const { return rowEdges_.back(); }
    /// Moves the rows to a content offset (only y counts), at once or easing over
    /// kAnimatedScrollDuration. The offset is taken as given, even past an end; a later drag springs back.
    void setContentOffset(const Vec2& offset, bool animated = false);
    /// The content offset: the container's position.
    Vec2 getContentOffset() const;
    /// The offset that shows the first rows (the lowest allowed offset).
    Vec2 minContainerOffset() const;
    /// The offset that shows the last rows (the highest allowed offset; equal to the minimum when the
    /// rows are shorter than the view).
    Vec2 maxContainerOffset() const;

    /// True while a finger is down and dragging the rows.
    bool isDragging() const { return dragging_; }
    /// True when the current or last touch became a drag (until the next touch begins).
    bool isTouchMoved() const { return touchMoved_; }
    /// Where the current or last touch is or ended minus where it began (until the next touch begins).
    const Vec2& getDragDistance() const { return dragDistance_; }
    /// True while the rows glide, spring back or scroll to an animated offset.
    bool isScrolling() const { return motion_ != Motion::None; }
    /// Number of live cells (rows in view).
    size_t getLiveCellCount() const { return live_.size(); }
    /// Number of cells waiting for reuse.
    size_t getQueuedCellCount() const { return queue_.size(); }

    /// Claims a touch that begins in the view (one at a time); stops any gliding.
    bool onTouchBegan(Touch* touch) override;
    /// Drags the rows once the touch has moved far enough.
    void onTouchMoved(Touch* touch) override;
    /// Glides or springs back after a drag; a tap tells the delegate which cell it hit.
    void onTouchEnded(Touch* touch) override;
    /// Springs back after a drag.
    void onTouchCancelled(Touch* touch) override;
    /// Starts the per-frame motion, then enters.
    void onEnter() override;
    /// Forgets the touch, then exits.
    void onExit() override;
    /// Advances gliding and springing by `dt` seconds.
    void update(float dt) override;

protected:
    TableView() = default;

private:
    enum class Motion { None, Glide, Ease };

    void setOffsetY(float y);
    void refreshCells();
    void recycle(TableViewCell* cell);
    void recycleAll();
    float clampY(float y) const;
    bool outOfBounds(float y) const;
    void easeTo(float y, float duration);
    void settle();
    float releaseVelocity() const;
    void endDrag(bool mayGlide);

    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* delegate_ = nullptr;
    Size viewSize_;
    Node* container_ = nullptr;
    // rowEdges_[i] is the distance from the top of the content to the top of row i; the last entry is the
    // total height.
    std::vector<float> rowEdges_{0.f};
    std::map<unsigned, TableViewCell*> live_;
    std::vector<TableViewCell*> queue_; // one reference each
    bool refreshing_ = false;

    int touchId_ = -1;
    Vec2 touchStart_;
    Vec2 dragDistance_;
    bool dragging_ = false;
    bool touchMoved_ = false;
    std::deque<std::pair<double, float>> moves_; // (clock, dy) of recent drag moves
    double clock_ = 0.0;

    Motion motion_ = Motion::None;
    float velocity_ = 0.f;
    float easeFrom_ = 0.f;
    float easeTo_ = 0.f;
    float easeTime_ = 0.f;
    float easeDuration_ = 0.f;
};

} // namespace eng
