/*
 * Turns a data source's row heights into a scrolling column and keeps cells just for rows that
 * overlap the view. Loading builds the row edges; after that the code here changes the offset
 * through setOffsetY, which moves the container, exchanges cells in refreshCells and then tells
 * the delegate. A drag sets the offset directly, while a release or an animated scroll picks a
 * motion that update carries out frame by frame. Y points up, so a larger offset shows later rows.
 */
#include "widget/TableView.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"

namespace eng {

namespace {

// Offsets this close to an end count as at the end (float drift of many small moves).
constexpr float kEndSlack = 0.01f;
constexpr float kFrameSeconds = 1.f / 60.f;

} // namespace

// ----- TableViewCell -----

TableViewCell* TableViewCell::create() {
    auto* cell = new TableViewCell;
    cell->init();
    cell->autorelease();
    return cell;
}

void TableViewDelegate::tableCellTouched(TableView*, TableViewCell*) {}

void TableViewDelegate::tableViewDidScroll(TableView*) {}

// ----- set-up -----

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize) {
    auto* table = new TableView;
    if (!table->initWithViewSize(dataSource, viewSize)) {
        delete table;
        return nullptr;
    }
    table->autorelease();
    return table;
}

TableView::~TableView() {
    for (TableViewCell* cell : queue_) cell->release();
}

bool TableView::initWithViewSize(TableViewDataSource* dataSource, const Size& viewSize) {
    if (!Layer::init()) return false;
    dataSource_ = dataSource;
    viewSize_ = viewSize;
    setContentSize(viewSize);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    container_ = Node::create();
    addChild(container_);
    // Empty content has its top at the top of the view; the first load keeps that top there.
    container_->setPosition(Vec2(0.f, viewSize_.height));
    reloadData();
    return true;
}

// ----- rows and cells -----

void TableView::reloadData() {
    // The content's top edge is kept, not the offset, which depends on the total height. In a view
    // of 400, 1000 of rows at offset -450 have their top at 550; if they grow to 1200 the offset
    // becomes -650 and 150 units stay hidden above.
    const float oldTop = container_->getPositionY() + getContentHeight();
    recycleAll();
    // The leading 0 keeps the list non-empty even without rows, which getContentHeight and
    // getNumberOfRows rely on.
    rowEdges_.assign(1, 0.f);
    const unsigned rows = dataSource_ ? dataSource_->numberOfRows(this) : 0;
    rowEdges_.reserve(size_t(rows) + 1);
    for (unsigned i = 0; i < rows; ++i) {
        // A negative height counts as 0, so the edges never descend; the binary searches in
        // refreshCells need them sorted.
        const float h = std::max(0.f, dataSource_->rowSize(this, i).height);
        rowEdges_.push_back(rowEdges_.back() + h);
    }
    container_->setContentSize(Size(viewSize_.width, getContentHeight()));
    motion_ = Motion::None;
    setOffsetY(oldTop - getContentHeight());
}

Rect TableView::rowRect(unsigned row) const {
    if (row >= getNumberOfRows()) return Rect();
    const float total = getContentHeight();
    // Edges count down from the top, while y counts up from the container's bottom. Rows of 100
    // and 50 make a total of 150, so row 0 has its bottom at 50 and row 1 at 0.
    const float bottom = total - rowEdges_[row + 1];
    return Rect(0.f, bottom, viewSize_.width, rowEdges_[row + 1] - rowEdges_[row]);
}

TableViewCell* TableView::dequeueCell() {
    if (queue_.empty()) return nullptr;
    TableViewCell* cell = queue_.back();
    queue_.pop_back();
    // The queue's reference goes to the release pool; whoever adds the cell keeps it.
    cell->autorelease();
    return cell;
}

TableViewCell* TableView::cellAtIndex(unsigned row) const {
    auto it = live_.find(row);
    return it == live_.end() ? nullptr : it->second;
}

TableViewCell* TableView::cellAtPoint(const Vec2& worldPoint) const {
    const Vec2 local = container_->convertToNodeSpace(worldPoint);
    for (const auto& [row, cell] : live_)
        if (cell->getBoundingBox().containsPoint(local)) return cell;
    return nullptr;
}

void TableView::recycle(TableViewCell* cell) {
    // Removal drops the container's reference, so the queue takes its own first or the cell could
    // be destroyed here.
    cell->retain();
    queue_.push_back(cell);
    container_->removeChild(cell, true);
    cell->reset();
}

void TableView::recycleAll() {
    std::map<unsigned, TableViewCell*> live;
    live.swap(live_);
    for (auto& [row, cell] : live) recycle(cell);
}

void TableView::refreshCells() {
    // The data source may scroll or reload from inside cellForRow; the outer pass finishes the job.
    if (refreshing_) return;
    refreshing_ = true;
    const unsigned rows = getNumberOfRows();
    const float total = getContentHeight();
    const float y = container_->getPositionY();
    // The view covers container heights [-y, -y + view height]; in distances from the content's top that
    // is [total + y - view height, total + y].
    const float fromTop = total + y - viewSize_.height;
    const float toTop = total + y;
    // First row whose bottom edge lies below the view's top, last row whose top edge lies above its bottom.
    const auto firstIt = std::upper_bound(rowEdges_.begin() + 1, rowEdges_.end(), fromTop);
    const auto lastIt = std::lower_bound(rowEdges_.begin(), rowEdges_.end() - 1, toTop);
    const long first = long(firstIt - (rowEdges_.begin() + 1));
    const long last = long(lastIt - rowEdges_.begin()) - 1;

    // Rows are collected first because erasing inside the loop would invalidate its iterator.
    // Recycling comes before the requests below, so dequeueCell can hand out the cells just freed.
    std::vector<unsigned> gone;
    for (const auto& [row, cell] : live_)
        if (long(row) < first || long(row) > last) gone.push_back(row);
    for (unsigned row : gone) {
        TableViewCell* cell = live_[row];
        live_.erase(row);
        recycle(cell);
    }
    for (long i = first; i <= last && dataSource_; ++i) {
        const auto row = unsigned(i);
        if (row >= rows || live_.count(row)) continue;
        // Zero-height rows take no room and show nothing.
        if (rowEdges_[row + 1] <= rowEdges_[row]) continue;
        TableViewCell* cell = dataSource_->cellForRow(this, row);
        if (!cell) continue;
        if (cell->getParent()) {
            logError("TableView: the cell for row %u already has a parent; row left empty", row);
            continue;
        }
        const Rect slot = rowRect(row);
        if (cell->getContentSize() == Size()) cell->setContentSize(slot.size);
        cell->setIdx(row);
        // Adding the anchor's offset puts the cell's bottom-left corner on the slot's; the size
        // must be settled before this.
        cell->setPosition(slot.origin + cell->getAnchorPointInPoints());
        container_->addChild(cell);
        live_[row] = cell;
    }
    refreshing_ = false;
}

// ----- offsets -----

Vec2 TableView::getContentOffset() const {
    return container_->getPosition();
}

Vec2 TableView::minContainerOffset() const {
    return Vec2(0.f, viewSize_.height - getContentHeight());
}

Vec2 TableView::maxContainerOffset() const {
    return Vec2(0.f, std::max(0.f, viewSize_.height - getContentHeight()));
}

// std::clamp needs low <= high, which holds for short content too: a view of 400 gives -600 to 0
// for 1000 of rows, and 100 to 100 for 300.
float TableView::clampY(float y) const {
    return std::clamp(y, minContainerOffset().y, maxContainerOffset().y);
}

bool TableView::outOfBounds(float y) const {
    return y < minContainerOffset().y - kEndSlack || y > maxContainerOffset().y + kEndSlack;
}

void TableView::setOffsetY(float y) {
    container_->setPosition(Vec2(0.f, y));
    refreshCells();
    if (delegate_) delegate_->tableViewDidScroll(this);
}

void TableView::setContentOffset(const Vec2& offset, bool animated) {
    motion_ = Motion::None;
    if (animated) {
        easeTo(offset.y, kAnimatedScrollDuration);
    } else {
        setOffsetY(offset.y);
    }
}

void TableView::easeTo(float y, float duration) {
    motion_ = Motion::Ease;
    easeFrom_ = container_->getPositionY();
    easeTo_ = y;
    easeTime_ = 0.f;
    easeDuration_ = duration;
}

void TableView::settle() {
    const float y = container_->getPositionY();
    if (outOfBounds(y)) {
        easeTo(clampY(y), kBounceDuration);
    } else {
        motion_ = Motion::None;
    }
}

void TableView::update(float dt) {
    clock_ += double(dt);
    const float frames = dt / kFrameSeconds;
    if (motion_ == Motion::Glide) {
        float y = container_->getPositionY() + velocity_ * dt;
        // The power makes the slowdown independent of the frame rate: a step of 1/30 s counts as
        // two frames and keeps 0.95 * 0.95 = 0.9025 of the speed.
        velocity_ *= std::pow(kGlideDecay, frames);
        if (outOfBounds(y)) velocity_ *= std::pow(kOverscrollBrake, frames);
        setOffsetY(y);
        if (std::fabs(velocity_) < kMinGlideSpeed) settle();
    } else if (motion_ == Motion::Ease) {
        easeTime_ += dt;
        // Frame times summed in float may fall a hair short of the duration on its last frame.
        const bool over = easeTime_ >= easeDuration_ - 1e-4f;
        const float p = over || easeDuration_ <= 0.f ? 1.f : easeTime_ / easeDuration_;
        const float eased = 1.f - (1.f - p) * (1.f - p);
        // The motion ends before the delegate is told, so a new scroll started from
        // tableViewDidScroll isn't cancelled.
        if (p >= 1.f) motion_ = Motion::None;
        setOffsetY(p >= 1.f ? easeTo_ : easeFrom_ + (easeTo_ - easeFrom_) * eased);
    }
}

// ----- touches -----

bool TableView::onTouchBegan(Touch* touch) {
    if (touchId_ != -1) return false;
    for (const Node* node = this; node; node = node->getParent())
        if (!node->isVisible()) return false;
    const Vec2 local = convertToNodeSpace(touch->getLocation());
    if (!Rect(0.f, 0.f, viewSize_.width, viewSize_.height).containsPoint(local)) return false;
    // A finger on gliding rows catches them where they are.
    motion_ = Motion::None;
    touchId_ = touch->getId();
    touchStart_ = touch->getLocation();
    dragDistance_ = Vec2();
    dragging_ = false;
    touchMoved_ = false;
    moves_.clear();
    return true;
}

void TableView::onTouchMoved(Touch* touch) {
    if (touch->getId() != touchId_) return;
    dragDistance_ = touch->getLocation() - touchStart_;
    if (!dragging_ && dragDistance_.length() > kDragThreshold) {
        dragging_ = true;
        touchMoved_ = true;
    }
    if (!dragging_) return;
    // Rows move by this event's step, not by the whole distance: after steps of 5 and 5 the drag
    // starts at distance 10 and the rows move 5.
    float dy = touch->getLocation().y - touch->getPreviousLocation().y;
    const float y = container_->getPositionY();
    if ((y > maxContainerOffset().y && dy > 0.f) || (y < minContainerOffset().y && dy < 0.f))
        dy *= kOverDragFollow;
    setOffsetY(y + dy);
    // The damped step is stored, so a glide takes up the speed of the rows and not of the finger.
    moves_.emplace_back(clock_, dy);
    while (!moves_.empty() && moves_.front().first < clock_ - kVelocityWindow) moves_.pop_front();
}

float TableView::releaseVelocity() const {
    double sum = 0.0;
    double firstTime = clock_;
    bool any = false;
    for (const auto& [time, dy] : moves_) {
        // onTouchMoved prunes only when a move arrives, so after the finger has rested the old
        // moves are skipped here and the speed is 0.
        if (time < clock_ - kVelocityWindow - 1e-9) continue;
        if (!any) firstTime = time;
        any = true;
        sum += dy;
    }
    if (!any) return 0.f;
    // Steps of 6 made 0.05, 0.03 and 0.01 s before release give 18 / 0.05 = 360 units per second.
    // The minimum of one frame avoids a division by zero when the only move has the current clock
    // value.
    const double span = std::max(clock_ - firstTime, double(kFrameSeconds));
    return float(sum / span);
}

void TableView::endDrag(bool mayGlide) {
    dragging_ = false;
    velocity_ = mayGlide ? releaseVelocity() : 0.f;
    moves_.clear();
    if (std::fabs(velocity_) >= kMinGlideSpeed) {
        motion_ = Motion::Glide;
    } else {
        settle();
    }
}

void TableView::onTouchEnded(Touch* touch) {
    if (touch->getId() != touchId_) return;
    touchId_ = -1;
    dragDistance_ = touch->getLocation() - touchStart_;
    if (dragging_) {
        endDrag(true);
        return;
    }
    if (!delegate_) return;
    if (TableViewCell* cell = cellAtPoint(touch->getLocation())) {
        // The delegate may reload or drop the table, so this reference keeps the cell alive
        // through the call.
        RefPtr<TableViewCell> keep(cell);
        delegate_->tableCellTouched(this, cell);
    }
}

void TableView::onTouchCancelled(Touch* touch) {
    if (touch->getId() != touchId_) return;
    touchId_ = -1;
    dragDistance_ = touch->getLocation() - touchStart_;
    if (dragging_) endDrag(false);
}

void TableView::onEnter() {
    Layer::onEnter();
    scheduleUpdate();
}

void TableView::onExit() {
    // Later events of this touch no longer match and are ignored.
    touchId_ = -1;
    if (dragging_) {
        dragging_ = false;
        settle();
    }
    Layer::onExit();
}

} // namespace eng
