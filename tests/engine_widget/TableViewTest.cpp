// The list view driven by offsets and by a finger: which rows exist, reuse, springing back, gliding, and
// tap against drag as a row's menu sees it.
#include <cmath>
#include <deque>
#include <set>

#include "WidgetTestSupport.h"

using namespace eng;
using ::testing::ElementsAre;
using widgettest::WidgetTest;

namespace {

constexpr float kRow = 100.f;
const Size kView(720.f, 300.f);
const Vec2 kViewOrigin(0.f, 400.f); // where the tests put the table on screen

/// Rows of equal height; counts the cells it had to make and records the delegate's notices.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    explicit Rows(unsigned count) : count(count) {}
    unsigned numberOfRows(TableView*) override { return count; }
    Size rowSize(TableView*, unsigned) override { return Size(720.f, kRow); }
    TableViewCell* cellForRow(TableView* table, unsigned row) override {
        TableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = TableViewCell::create();
            ++made;
        }
        cell->removeAllChildren();
        if (fill) fill(cell, row);
        return cell;
    }
    void tableCellTouched(TableView*, TableViewCell* cell) override { touched.push_back(cell->getIdx()); }
    void tableViewDidScroll(TableView*) override { ++scrolled; }

    unsigned count;
    int made = 0;
    int scrolled = 0;
    std::vector<unsigned> touched;
    std::function<void(TableViewCell*, unsigned)> fill;
};

std::set<unsigned> liveRows(const TableView* table) {
    std::set<unsigned> rows;
    for (Node* child : table->getContainer()->getChildren())
        if (auto* cell = dynamic_cast<TableViewCell*>(child)) rows.insert(cell->getIdx());
    return rows;
}

} // namespace

class TableViewTest : public WidgetTest {
protected:
    // Data sources outlive the tables: they go after TearDown has taken the scene down.
    std::deque<Rows> sources;
    Scene* scene = nullptr;

    void SetUp() override {
        WidgetTest::SetUp();
        scene = runScene();
    }

    Rows& makeRows(unsigned count) { return sources.emplace_back(count); }

    TableView* showTable(Rows& rows) {
        TableView* table = TableView::create(&rows, kView);
        table->setDelegate(&rows);
        table->setPosition(kViewOrigin);
        scene->addChild(table);
        return table;
    }

    /// A finger dragging from `from` by `by` in `steps` moves, one frame apart.
    static void drag(const Vec2& from, const Vec2& by, int steps, bool release = true) {
        touches().touchBegan(0, from);
        for (int i = 1; i <= steps; ++i) {
            touches().touchMoved(0, from + by * (float(i) / float(steps)));
            frames(1);
        }
        if (release) touches().touchEnded(0, from + by);
    }
};

TEST_F(TableViewTest, OnlyRowsInViewExistAndCellsAreReusedAsTheListScrolls) {
    Rows& rows = makeRows(100);
    TableView* table = showTable(rows);
    EXPECT_EQ(table->getContentHeight(), 100.f * kRow);
    EXPECT_EQ(table->getContentOffset(), table->minContainerOffset());
    EXPECT_THAT(liveRows(table), ElementsAre(0u, 1u, 2u));
    // Row 0 at the top of the view.
    EXPECT_EQ(table->cellAtIndex(0)->convertToWorldSpace(Vec2()), kViewOrigin + Vec2(0.f, 200.f));

    const float top = table->minContainerOffset().y;
    for (float y = top; y <= 0.f; y += 37.f) {
        table->setContentOffset(Vec2(0.f, y));
        const float fromTop = y - top; // how far the list has scrolled
        const auto first = unsigned(std::floor(fromTop / kRow));
        const auto last = unsigned(std::ceil((fromTop + kView.height) / kRow)) - 1;
        std::set<unsigned> expected;
        for (unsigned r = first; r <= std::min(last, 99u); ++r) expected.insert(r);
        ASSERT_EQ(liveRows(table), expected) << "offset " << y;
        ASSERT_LE(table->getLiveCellCount(), 4u);
        for (unsigned r : expected)
            ASSERT_EQ(table->cellAtIndex(r)->getPositionY(), table->rowRect(r).getMinY());
    }
    EXPECT_LE(rows.made, 5); // a handful of cells served all hundred rows
    frames(1);               // reused cells survive the release pool
    EXPECT_EQ(table->getLiveCellCount() + table->getQueuedCellCount(), size_t(rows.made));
}

TEST_F(TableViewTest, ContentOffsetIsSetAtOnceOrEasedAndShortListsStayAtTheTop) {
    Rows& rows = makeRows(50);
    TableView* table = showTable(rows);
    EXPECT_EQ(table->minContainerOffset(), Vec2(0.f, 300.f - 5000.f));
    EXPECT_EQ(table->maxContainerOffset(), Vec2(0.f, 0.f));

    const int before = rows.scrolled;
    table->setContentOffset(Vec2(0.f, -1234.f));
    EXPECT_EQ(table->getContentOffset(), Vec2(0.f, -1234.f));
    EXPECT_EQ(table->getContainer()->getPosition(), Vec2(0.f, -1234.f));
    EXPECT_GT(rows.scrolled, before);
    EXPECT_FALSE(table->isScrolling());
    // Past an end is taken as given (the level map opens half a row past its end).
    table->setContentOffset(Vec2(0.f, 50.f));
    EXPECT_EQ(table->getContentOffset().y, 50.f);

    table->setContentOffset(Vec2(0.f, -600.f), true);
    EXPECT_EQ(table->getContentOffset().y, 50.f);
    EXPECT_TRUE(table->isScrolling());
    frames(int(std::ceil(TableView::kAnimatedScrollDuration * 60.f)));
    EXPECT_EQ(table->getContentOffset().y, -600.f);
    EXPECT_FALSE(table->isScrolling());

    Rows& few = makeRows(2);
    TableView* shortTable = showTable(few);
    EXPECT_EQ(shortTable->minContainerOffset(), Vec2(0.f, 100.f));
    EXPECT_EQ(shortTable->maxContainerOffset(), Vec2(0.f, 100.f));
    EXPECT_EQ(shortTable->cellAtIndex(0)->convertToWorldSpace(Vec2()), kViewOrigin + Vec2(0.f, 200.f));

    Rows& none = makeRows(0);
    TableView* empty = showTable(none);
    EXPECT_EQ(empty->getLiveCellCount(), 0u);
    drag(kViewOrigin + Vec2(300.f, 100.f), Vec2(0.f, 80.f), 4);
    frames(30);
    EXPECT_EQ(empty->getContentOffset(), empty->minContainerOffset());
}

TEST_F(TableViewTest, OverDragFollowsAtHalfSpeedAndSpringsBackToTheEnd) {
    Rows& rows = makeRows(20);
    TableView* table = showTable(rows);
    const float top = table->minContainerOffset().y;
    // Pulling the first row down past the top in moves of 10: the move that starts the drag is followed
    // fully (it begins at the end), the nine past the end at half speed.
    drag(kViewOrigin + Vec2(300.f, 250.f), Vec2(0.f, -100.f), 10, false);
    EXPECT_TRUE(table->isDragging());
    EXPECT_FLOAT_EQ(table->getContentOffset().y, top - 10.f - 9.f * 5.f);
    frames(10); // the finger rests, so the release carries no speed
    touches().touchEnded(0, kViewOrigin + Vec2(300.f, 150.f));
    EXPECT_FALSE(table->isDragging());
    EXPECT_TRUE(table->isScrolling());
    frames(int(std::ceil(TableView::kBounceDuration * 60.f)));
    EXPECT_EQ(table->getContentOffset().y, top);
    EXPECT_FALSE(table->isScrolling());

    // The same at the bottom end.
    table->setContentOffset(table->maxContainerOffset());
    drag(kViewOrigin + Vec2(300.f, 50.f), Vec2(0.f, 100.f), 10, false);
    EXPECT_FLOAT_EQ(table->getContentOffset().y, 10.f + 9.f * 5.f);
    frames(10);
    touches().touchEnded(0, kViewOrigin + Vec2(300.f, 150.f));
    frames(int(std::ceil(TableView::kBounceDuration * 60.f)));
    EXPECT_EQ(table->getContentOffset().y, 0.f);
}

TEST_F(TableViewTest, ReleasedDragGlidesOnSlowingDownAndAFingerCatchesIt) {
    Rows& rows = makeRows(200);
    TableView* table = showTable(rows);
    const float top = table->minContainerOffset().y;
    drag(kViewOrigin + Vec2(300.f, 50.f), Vec2(0.f, 200.f), 10); // 20 units a frame upwards
    const float released = table->getContentOffset().y;
    EXPECT_TRUE(table->isScrolling());
    frames(1);
    const float firstStep = table->getContentOffset().y - released;
    EXPECT_NEAR(firstStep, 20.f, 1.5f);
    frames(10);
    const float laterStep = table->getContentOffset().y;
    frames(1);
    EXPECT_LT(table->getContentOffset().y - laterStep, firstStep); // slowing down
    EXPECT_GT(table->getContentOffset().y - laterStep, 0.f);

    // A finger on the gliding list stops it where it is.
    touches().touchBegan(0, kViewOrigin + Vec2(300.f, 150.f));
    const float caught = table->getContentOffset().y;
    frames(10);
    EXPECT_EQ(table->getContentOffset().y, caught);
    touches().touchEnded(0, kViewOrigin + Vec2(300.f, 150.f));

    // Left alone, a glide ends by itself, inside the list.
    table->setContentOffset(Vec2(0.f, top));
    drag(kViewOrigin + Vec2(300.f, 50.f), Vec2(0.f, 200.f), 10);
    frames(600);
    EXPECT_FALSE(table->isScrolling());
    EXPECT_GT(table->getContentOffset().y, top + 200.f);
    EXPECT_LE(table->getContentOffset().y, table->maxContainerOffset().y);
}

namespace {

/// What the row menus read from the table when they get a release.
struct MenuView {
    int releases = 0;
    bool tableMoved = false;
    Vec2 tableDistance;
};

/// A row menu that acts only on a tap, as the level map's does: it compares the release with where the
/// touch began and ignores releases 20 units or more away.
class TapMenu : public Menu {
public:
    static TapMenu* create(TableView* table, MenuView* view) {
        auto* m = new TapMenu;
        m->initWithArray({});
        m->autorelease();
        m->table_ = table;
        m->view_ = view;
        return m;
    }
    bool onTouchBegan(Touch* touch) override {
        start_ = touch->getLocation();
        return Menu::onTouchBegan(touch);
    }
    void onTouchEnded(Touch* touch) override {
        // What the table tells a menu that hears the release after it.
        ++view_->releases;
        view_->tableMoved = table_->isTouchMoved();
        view_->tableDistance = table_->getDragDistance();
        const Vec2 d = touch->getLocation() - start_;
        MenuItem* item = selectedItem_.get();
        if (item) item->unselected();
        if (item && std::fabs(d.x) < 20.f && std::fabs(d.y) < 20.f) item->activate();
        tracking_ = false;
        setSelectedItem(nullptr);
    }

private:
    TableView* table_ = nullptr;
    MenuView* view_ = nullptr;
    Vec2 start_;
};

} // namespace

TEST_F(TableViewTest, TapReachesTheRowMenuWhileADragOnlyScrolls) {
    Rows& rows = makeRows(10);
    std::vector<unsigned> pressed;
    MenuView seen;
    // Made without rows first, so the row menus can be given the table.
    TableView* table = TableView::create(nullptr, kView);
    rows.fill = [&](TableViewCell* cell, unsigned row) {
        Node* picture = Node::create();
        picture->setContentSize(Size(600.f, 80.f));
        MenuItemSprite* item =
            MenuItemSprite::create(picture, nullptr, [&pressed, row](Ref*) { pressed.push_back(row); });
        item->setPosition(Vec2(360.f, 50.f));
        TapMenu* menu = TapMenu::create(table, &seen);
        menu->setTouchPriority(20); // asked after the table (priority 0), which does not swallow
        menu->addChild(item);
        cell->addChild(menu);
    };
    table->setDataSource(&rows);
    table->setDelegate(&rows);
    table->reloadData();
    table->setPosition(kViewOrigin);
    scene->addChild(table);

    // A tap on row 1 (the middle of the view): the menu fires it and the list stays put.
    const Vec2 onRow1 = kViewOrigin + Vec2(360.f, 150.f);
    const Vec2 offset = table->getContentOffset();
    touches().touchBegan(0, onRow1);
    touches().touchMoved(0, onRow1 + Vec2(3.f, 4.f)); // a shaky finger is still a tap
    touches().touchEnded(0, onRow1 + Vec2(3.f, 4.f));
    EXPECT_THAT(pressed, ElementsAre(1u));
    EXPECT_THAT(rows.touched, ElementsAre(1u));
    EXPECT_EQ(table->getContentOffset(), offset);
    EXPECT_FALSE(table->isTouchMoved());
    EXPECT_EQ(seen.releases, 1);
    EXPECT_FALSE(seen.tableMoved);

    // A drag that starts on row 1: the list scrolls and no row fires.
    drag(onRow1, Vec2(0.f, 60.f), 6);
    EXPECT_EQ(pressed.size(), 1u);
    EXPECT_THAT(rows.touched, ElementsAre(1u));
    EXPECT_GT(table->getContentOffset().y, offset.y + 40.f);
    EXPECT_TRUE(table->isTouchMoved());
    EXPECT_EQ(table->getDragDistance(), Vec2(0.f, 60.f));
    EXPECT_EQ(seen.releases, 2);
    EXPECT_TRUE(seen.tableMoved);
    EXPECT_EQ(seen.tableDistance, Vec2(0.f, 60.f));
    scene->removeAllChildren(); // the menus point at locals of this test
    frames(1);
}
