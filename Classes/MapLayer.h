// The board: the grid of one level, its physics scene, the launcher, the scroller and the board's frame.
#pragma once

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "BoardConstants.h"
#include "Engine.h"
#include "MoveLayer.h"

class Bubble;
class BubbleDown;
class ContactListener;
class DownLayer;
class GameLayer;
class GameScene;
class LineContainer;
class RemoveLogic;
class b2World;
class b2Body;

/// An occupied cell of one of the board's grids and what it holds.
template <class T> struct OccupiedCell {
    int row = 0;
    int col = 0;
    T* item = nullptr;
};

class MapLayer : public eng::Layer {
public:
    /// The board of `level` in `scene`'s physics `world`, built and filled (null when set-up fails).
    static MapLayer* create(int level, GameScene* scene, b2World* world);
    ~MapLayer() override;
    /// The building steps: bubble layer, level and shape files, physics scene, launcher, grids, scroller.
    /// False when the level file is refused (LevelData::InitLveleData).
    using eng::Layer::init;
    virtual bool init(int level, GameScene* scene, b2World* world);

    // ----- geometry -----
    /// Centre of a cell in world coordinates (design units), including the scroll offset.
    eng::Vec2 getPosByRowAndCol(int row, int col) const;
    /// The empty cell nearest to (x, y) as (row, column) floats; a later cell wins a tie; (0, 0) when
    /// every cell is taken.
    std::pair<float, float> GetRowColByPos(int x, int y) const;
    /// The same; the third argument is ignored.
    std::pair<float, float> GetRowColByPos(int x, int y, const eng::Vec2& ignored) const;
    /// True when (x, y) is at least 51.5 units from every joined, non-air fixed bubble.
    bool GetRowColIsNullByPos(int x, int y) const;
    /// Ready slot 1, 2, the shots label (10) in world coordinates; (0, 0) for other slots.
    eng::Vec2 getReadyPos(int slot) const;
    /// Creates the floor and the side walls of the field.
    void setBroundBox();
    /// True while a body of the world carries a moving bubble's picture.
    bool IsMoving() const;

    // ----- building and the ready bubbles -----
    /// Installs the contact listener, makes anchor bodies A and B and the welded top bar.
    void initBox2d();
    /// Creates both ready bubbles (at the end of the opening, and after a continue grants shots).
    void initReadyBubble();
    /// Starts a reload after a shot: the next bubble moves up to slot 1.
    void createReadyBubble();
    /// Starts a swap of the two ready bubbles (refused while a reload or swap runs).
    void exchangeReadyBubble();
    /// Per-frame step of a swap, and the slot pictures held at their slots otherwise.
    void upExchangeReadyBubble(float dt);
    /// Per-frame step of a reload: its arrival in slot 1 and the new next bubble.
    void upReadyBubble(float dt);
    /// Action callback: the round animation of the node's bubble.
    void movecallBack(eng::Node* node);
    /// Action callback: the node's bubble has arrived; a 0.2 s pause follows on it.
    void moveEndcallBack(eng::Node* node);
    /// Forgets both ready bubbles and the slot references (their bubbles are leaving the scene).
    void forgetReadyBubbles();
    /// Creates the bottom area (jars and hairball places) and adds it to the board.
    void initDownLayer();
    /// Stores the play scene.
    void SetGameScene(GameScene* scene) { scene_ = scene; }
    /// Do nothing.
    void InitData() {}
    void InitBubble() {}
    void start() {}
    void worldupdate(float) {}

    /// Touch began (passed on by the play layer): a second finger is not claimed; during the opening
    /// every touch speeds the scroll up; a touch above the ready bubble shows the aim line.
    bool onTouchBegan(eng::Touch* touch) override;
    /// Touch moved: the aim line follows a finger above the ready bubble.
    void onTouchMoved(eng::Touch* touch) override;
    /// Touch ended: fires the ready bubble towards the touch, or swaps on a tap of the launcher.
    void onTouchEnded(eng::Touch* touch) override;

    /// The board's frame: physics step, pictures to bodies, the scroller, the rules, the aim line and
    /// the ready bubbles' upkeep.
    void update(float dt) override;
    /// The first part of the frame: the physics step, then every picture moved to its body (the contact
    /// lists hold the frame's touches until the rules drain them).
    void stepPhysics(float dt);
    /// A touch location in board coordinates (the field is shifted on wide screens).
    eng::Vec2 toBoardPoint(const eng::Vec2& location) const;
    /// A board point as a touch location (the inverse of toBoardPoint).
    eng::Vec2 fromBoardPoint(const eng::Vec2& point) const;
    /// Where a shot leaves from, as a touch location: the ready bubble in the launcher.
    eng::Vec2 getAimOrigin() const { return fromBoardPoint(slot1BodyPosition()); }
    /// The launcher's centre as a touch location (a tap there swaps the ready bubbles), or the aim
    /// origin when there is no launcher.
    eng::Vec2 getLauncherLocation() const {
        return launcher_ ? fromBoardPoint(launcher_->getPosition()) : getAimOrigin();
    }

    // ----- grid -----
    /// The fixed bubble of a cell, null when empty or outside the grid.
    Bubble* getBubble(int row, int col) const { return IsValidPos(row, col) ? grid_[row][col] : nullptr; }
    /// Puts a bubble in a cell (null empties it); ignored outside the grid.
    void setBubble(int row, int col, Bubble* bubble);
    /// The zone object of a cell, null when empty or outside the grid.
    BubbleDown* getBubbleDown(int row, int col) const {
        return IsValidPos(row, col) ? zoneGrid_[row][col] : nullptr;
    }
    /// Puts a zone object in a cell; ignored outside the grid.
    void setBubbleDown(int row, int col, BubbleDown* object);
    /// The cells that hold a fixed bubble, row by row from row 0 and left to right: the order of a walk
    /// over the whole grid. Listed again only after a cell changed, so the per-frame scans (the lowest
    /// point, the rows in physics) look at the few hundred bubbles instead of 2,100 cells. The list is
    /// valid until the next setBubble.
    const std::vector<OccupiedCell<Bubble>>& getOccupiedCells() const;
    /// The same for the zone objects (valid until the next setBubbleDown).
    const std::vector<OccupiedCell<BubbleDown>>& getZoneCells() const;
    /// Every fixed bubble once, in order of placement.
    std::vector<Bubble*>& getPlacedBubbles() { return placed_; }
    const std::vector<Bubble*>& getPlacedBubbles() const { return placed_; }
    /// Takes a bubble out of the list of placed bubbles (nothing when absent).
    void removePlacedBubble(Bubble* bubble);

    // ----- state -----
    float getScrollOffset() const { return scrollOffset_; }
    void setScrollOffset(float offset) { scrollOffset_ = offset; }
    eng::Node* getBubbleLayer() const { return bubbleLayer_; }
    eng::Sprite* getLauncher() const { return launcher_; }
    MoveLayer* getMoveLayer() const { return scroller_; }
    /// The clearing rules.
    RemoveLogic* getRemoveLogic() const { return rules_; }
    /// The aim line.
    LineContainer* getLineContainer() const { return line_; }
    /// The bottom area, null until the opening has built it.
    DownLayer* getDownLayer() const { return downLayer_; }
    b2World* getWorld() const { return world_; }
    b2Body* getAnchorA() const { return anchorA_; }
    b2Body* getAnchorB() const { return anchorB_; }
    b2Body* getTopBar() const { return topBar_; }
    ContactListener* getContactListener() const { return listener_.get(); }
    GameScene* getGameScene() const { return scene_; }
    /// The play layer the board belongs to (its parent), or null.
    GameLayer* getGameLayer() const;
    int getLevel() const { return level_; }
    Bubble* getReadyBubble() const { return readyBubble_; }
    Bubble* getNextBubble() const { return nextBubble_; }
    Bubble* getSlot1Bubble() const { return slot1Bubble_; }
    Bubble* getSlot2Bubble() const { return slot2Bubble_; }
    bool getIsBoardReady() const { return boardReady_; }
    void setIsBoardReady(bool ready) { boardReady_ = ready; }
    bool getIsCompleted() const { return completed_; }
    void setIsCompleted(bool completed) { completed_ = completed; }
    bool getIsShotInFlight() const { return shotInFlight_; }
    bool getIsReadyLock() const { return readyLock_; }
    bool getIsReloadMoving() const { return reloadMoving_; }
    bool getIsReloadPending() const { return reloadPending_; }
    bool getIsSwapping() const { return swapping_; }
    /// Landing cell stored by the contact listener, (-1, -1) before any landing.
    std::pair<float, float> getLandingCell() const { return landingCell_; }
    void setLandingCell(std::pair<float, float> cell) { landingCell_ = cell; }
    /// Forgets the world (the play scene calls it before the world goes); the listener is uninstalled.
    void detachWorld();
    /// Number of bodies in the world (0 without a world).
    int getBodyCount() const;

protected:
    MapLayer();
    // Moves every picture to its body; notes the shot in flight.
    void syncPictures();
    // Makes a ready bubble at `slot` with its body on anchor B, added at the ready order.
    Bubble* makeReadyBubble(int slot);
    // Makes the next bubble in slot 2: "Add", scaled down.
    Bubble* makeNextBubble();
    // Aiming from touch began and moved: the line shows for a touch above the ready bubble.
    void aimAt(const eng::Vec2& point);
    // The slot-1 bubble's body position in design units (its picture's without a body).
    eng::Vec2 slot1BodyPosition() const;
    // Puts a ready bubble's body at `slot` and joins it there.
    void joinAtSlot(Bubble* bubble, int slot);
    // True when the touch lies strictly inside the launcher's box.
    bool onLauncher(const eng::Vec2& point) const;

    GameScene* scene_ = nullptr;
    b2World* world_ = nullptr;
    int level_ = 0;
    std::unique_ptr<ContactListener> listener_;
    b2Body* anchorA_ = nullptr;
    b2Body* anchorB_ = nullptr;
    b2Body* topBar_ = nullptr;
    eng::Node* bubbleLayer_ = nullptr;
    eng::Sprite* launcher_ = nullptr;
    MoveLayer* scroller_ = nullptr;
    RemoveLogic* rules_ = nullptr;
    LineContainer* line_ = nullptr;
    DownLayer* downLayer_ = nullptr;
    std::array<std::array<Bubble*, board::kCols>, board::kRows> grid_{};
    std::array<std::array<BubbleDown*, board::kCols>, board::kRows> zoneGrid_{};
    // The occupied cells of each grid, listed again on the first look after a cell changed.
    mutable std::vector<OccupiedCell<Bubble>> occupied_;
    mutable bool occupiedStale_ = true;
    mutable std::vector<OccupiedCell<BubbleDown>> zoneCells_;
    mutable bool zoneCellsStale_ = true;
    std::vector<Bubble*> placed_;
    float scrollOffset_ = 0.f;
    Bubble* readyBubble_ = nullptr;
    Bubble* nextBubble_ = nullptr;
    Bubble* slot1Bubble_ = nullptr;
    Bubble* slot2Bubble_ = nullptr;
    bool reloadMoving_ = false;
    bool reloadPending_ = false;
    bool swapping_ = false;
    bool readyLock_ = false;
    bool boardReady_ = false;
    bool completed_ = false;
    bool shotInFlight_ = false;
    std::pair<float, float> landingCell_{-1.f, -1.f};
};
