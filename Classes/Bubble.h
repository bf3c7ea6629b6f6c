// One bubble wherever it is: fixed in a cell, ready by the launcher, flying, popping or falling.
#pragma once

#include <string>
#include <vector>

#include "BubbleData.h"
#include "Engine.h"
#include "LevelData.h"
#include "MoveLayer.h"

class MapLayer;
class b2World;
class b2Body;

namespace eng {
class Armature;
}

// A flag or counter of the bubble with its virtual getter and setter, named by the field.
#define BUBBLE_FIELD(Type, Name, Default)                                                                    \
protected:                                                                                                   \
    Type m_##Name = Default;                                                                                 \
                                                                                                             \
public:                                                                                                      \
    virtual Type get##Name() const {                                                                         \
        return m_##Name;                                                                                     \
    }                                                                                                        \
    virtual void set##Name(Type value) {                                                                     \
        m_##Name = value;                                                                                    \
    }

/// The bubble node stays at its parent's origin; its picture (tag 8888) is its child and carries the
/// position. The picture's body (when it has one) carries the picture as user data.
class Bubble : public eng::Node {
public:
    /// A bubble built from a level-file cell (no picture or body yet).
    static Bubble* create(const LEVELDATA& cell, MapLayer* board);
    /// A bubble of a kind (the fixed bubble that replaces a landed shot).
    static Bubble* create(const BUBBLE_DATA& kind, MapLayer* board);
    /// A ready bubble of a kind drawn from the lowest occupied rows; null when the level has no ready
    /// kinds.
    static Bubble* createReadyBubble(MapLayer* board);
    ~Bubble() override;

    /// Set-up from a level cell: kind by key, part and colour from the cell, row and column -1.
    virtual bool initWithLevelData(const LEVELDATA& cell, MapLayer* board);
    /// Chooses the ready kind (Algorithms of the ready bubbles); false when there is nothing to draw from.
    virtual bool initReadyBubble(MapLayer* board);
    /// Set-up from a kind record: row and column -1.
    virtual bool initWithBubbleData(const BUBBLE_DATA& kind, MapLayer* board);

    /// Grid row, -1 while not in the grid.
    virtual int getRowIndex() const { return row_; }
    virtual void setRowIndex(int row) { row_ = row; }
    /// Grid column, -1 while not in the grid.
    virtual int getColumnIndex() const { return col_; }
    virtual void setColumnIndex(int col) { col_ = col; }
    /// Sets row and column together.
    void setRowColIndex(int row, int col) {
        setRowIndex(row);
        setColumnIndex(col);
    }

    BUBBLE_FIELD(bool, IsMoving, false)
    BUBBLE_FIELD(bool, IsCollision, false)
    BUBBLE_FIELD(bool, IsRemoving, false)
    BUBBLE_FIELD(bool, IsRemove, false)
    BUBBLE_FIELD(bool, IsSleep, false)
    BUBBLE_FIELD(bool, IsShow, true)
    BUBBLE_FIELD(bool, Isfall, false)
    BUBBLE_FIELD(bool, IsFunction, false)
    BUBBLE_FIELD(int, Lefe, 3)
    BUBBLE_FIELD(bool, IsReadyMove, false)
    BUBBLE_FIELD(bool, IsHuoQiu, false)
    BUBBLE_FIELD(bool, IsZhaDan, false)
    BUBBLE_FIELD(bool, IsCaiQiu, false)
    BUBBLE_FIELD(bool, IsShanDianRemoving, false)
    BUBBLE_FIELD(int, IRemoveIndex, 0)
    BUBBLE_FIELD(bool, IsWaitRemove, false)
    BUBBLE_FIELD(bool, IsHuoQiuMoving, false)
    BUBBLE_FIELD(bool, IsNeedRemove, false)
    BUBBLE_FIELD(bool, IsReadyShow, true)
    BUBBLE_FIELD(bool, IsSkill, false)
    BUBBLE_FIELD(bool, IsSkip, false)
    BUBBLE_FIELD(bool, IsRemoveBack, false)
    BUBBLE_FIELD(int, Num, 0)
    BUBBLE_FIELD(bool, IsShootBubble, false)

public:
    // ----- picture and body -----
    /// Remembers world, anchor, cell, full flag and ready slot; builds the picture and the body.
    void initBody(b2World* world, b2Body* anchor, RowCol cell, bool full, int readySlot);
    /// Creates the body (circle, or the "gem" outline) at the bubble's position and joins it.
    void createBody();
    /// Four crossed springs from the anchor body around `p` (design units, world) to the body.
    void addJoint(const eng::Vec2& p);
    /// Destroys every joint of the body.
    void removeJoint();
    /// Destroys the body and forgets it.
    void removeBody();
    /// Body and joints go; picture and cover hidden; marked hidden.
    void concealBody();
    /// A body again; picture and cover shown; marked shown and full.
    void showBody();
    /// A body again; marked shown and full; pictures' visibility untouched.
    void showBody2();
    /// Starts falling through the board with random impulses.
    void fallBubble();
    /// Starts falling as a bubble thrown at the end of a level (no impulse).
    void fallBubble2();
    /// The body, or null.
    b2Body* GetBody() const { return body_; }

    // ----- animations -----
    /// Plays "%s_Round" unless the bubble has been shot.
    void playRound();
    /// Marks the bubble as shot and plays "%s_Moving".
    void playMoving();
    /// Plays "%s_%s" with `name` unless shot; returns to "%s_Static" at its next movement event.
    void playArmature(const std::string& name);

    // ----- removal -----
    /// Starts a pop after IRemoveIndex x 0.07 s (once).
    void removeBubble();
    /// The pop itself, when its delay ends (runs once).
    void removeBubbleCallback();
    /// Immediate removal: body gone (a lightning bubble keeps it), node leaves its parent.
    void removeBubble2();
    /// `removeBubble2` as a timer target.
    void removeBubble3(float dt);
    /// `removeBubble2` after 0.1 s.
    void removeBubbleLater();
    /// Removal of a shot fire ball.
    void removeHuoQiu();
    /// Removal of a shot bomb.
    void removeZhaDan();
    /// Removal of a shot rainbow bubble.
    void removeCaiQiu();
    /// The cloud cover leaves (when there is one).
    void removeYunduo();
    /// Lays the cloud cover of the cell's cover key over the picture.
    void addFunction();

    // ----- changes -----
    /// The ready bubble becomes a fire ball.
    void changeToHuoQiu();
    /// The ready bubble becomes a bomb.
    void changeToZhaDan();
    /// The ready bubble becomes a rainbow bubble.
    void changeToCaiQiu();
    /// A gem takes colour `colour` (new picture, no movement started).
    void changeBaoshiColor(int colour);
    /// One hit on a black hole; false when it has one life left.
    bool reduceLife();
    /// First row from the top none of whose valid cells holds a bubble; 0 when none.
    int getBoardRow() const;
    /// The same for `board` (0 without one).
    static int boardRowOf(const MapLayer* board);
    /// The level's ready kinds that occur in the lowest eight occupied rows of `board`, in list order;
    /// every ready kind when none does (empty only for a level without ready kinds).
    static std::vector<ObjChance> readyCandidates(const MapLayer* board);

    // ----- records and references -----
    const BUBBLE_DATA& getBubbleData() const { return kind_; }
    BUBBLE_DATA& getBubbleData() { return kind_; }
    const LEVELDATA& getLevelData() const { return cell_; }
    /// The picture (tag 8888), or null for a part without one.
    eng::Node* getPicture() const { return picture_; }
    /// The animation of the picture, or null when the picture's art is missing.
    eng::Armature* getArmature() const { return armature_; }
    /// The cloud cover picture, or null.
    eng::Node* getCoverPicture() const { return cover_; }
    MapLayer* getMapLayer() const { return board_; }
    bool getIsFull() const { return full_; }
    bool getIsJoined() const { return joined_; }
    int getReadySlot() const { return readySlot_; }
    /// World position of the bubble: its ready slot or its cell centre (design units).
    eng::Vec2 homePosition() const;

    /// The bubble whose picture `node` is (a node tagged 8888 whose parent is a bubble), or null.
    static Bubble* fromPicture(eng::Node* node);

protected:
    Bubble() = default;
    // Builds the picture for the kind; false when the kind has none (a gem part).
    bool makePicture();
    // Replaces the picture by animation `name` (boosters, gem colours) and gives it to the body.
    void replacePicture(const std::string& name, int z);
    // Plays a movement on the picture when the art exists.
    void play(const std::string& movement);
    // The removal callback: the node leaves its parent once the pop animation reports.
    void installRemovalCallback();
    // Leaves the parent; a lightning bubble still holding its body loses it first.
    void finishRemoval();
    // Falls: marks, a body at its cell for a bubble without one, joints and cover, then the filter and
    // material of every fixture.
    void startFall(float density, float friction);
    // Picture position in bubble-layer coordinates for the bubble's cell.
    eng::Vec2 cellLayerPosition() const;
    // Moves the picture to its cell's bubble-layer position; a bubble outside the grid keeps its place.
    void placeAtCell();

    bool full_ = false;
    int row_ = -1;
    int col_ = -1;
    int readySlot_ = 0;
    LEVELDATA cell_;
    BUBBLE_DATA kind_;
    eng::Node* picture_ = nullptr;
    eng::Armature* armature_ = nullptr;
    eng::Node* cover_ = nullptr;
    MapLayer* board_ = nullptr;
    bool joined_ = false;
    b2World* world_ = nullptr;
    b2Body* anchor_ = nullptr;
    b2Body* body_ = nullptr;
};

#undef BUBBLE_FIELD
