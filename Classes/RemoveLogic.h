// The board's rules, run once a frame after the physics step: landing, matching, clearing and falling,
// the jars' catches, the hairballs' bounces, contact sounds, the level-complete sequence and the wait
// after the last shot.
#pragma once

#include <string>
#include <vector>

#include "BubbleData.h"
#include "Engine.h"
#include "MoveLayer.h"

class Bubble;
class ContactListener;
class MapLayer;
class b2Fixture;
class b2World;

namespace eng {
class Armature;
enum class MovementEventType;
} // namespace eng

class RemoveLogic : public eng::Node {
public:
    /// The rules of `board` (null without a board).
    static RemoveLogic* create(MapLayer* board);
    /// Remembers the board, its world and its listener; combo count 0.
    virtual bool Init(MapLayer* board);

    /// The per-frame rule pass (the board runs it after the step and the picture sync); `dt` unused.
    void update(float dt) override;

    /// The bubble whose picture is the user data of the fixture's body, or null.
    Bubble* getBubbleByFixture(b2Fixture* fixture);
    /// Landing: the first shot touch of the general list becomes a fixed bubble, clears and drops.
    void disposeContactBall();
    /// A new fixed bubble of `record` in `cell`, with its landing flash and upward kick.
    Bubble* fixationNewBubble(const BUBBLE_DATA& record, RowCol cell);
    /// Cells of the group of `start`'s key reachable through neighbours, in discovery order.
    std::vector<RowCol> findSameBubble(Bubble* start);
    /// The group of `bubble` when it has at least 3 cells, else nothing.
    std::vector<RowCol> findClearBubble(Bubble* bubble);
    /// Clears the group of a landed bubble, keeps the combo count, adds or takes away a hairball.
    void execClearBubble(Bubble* bubble);
    /// Pops the bubbles of `cells` one after the other (0.07 s apart, first after 0.07 s).
    void clearBubble(const std::vector<RowCol>& cells);
    /// Pops one bubble and takes it off the grid (a bubble outside the grid leaves the grid alone).
    void removeBubble(Bubble* bubble);
    /// Cells of every bubble that no longer hangs from row 0, in row-major order.
    std::vector<RowCol> checkFallBubble();
    /// Lets the bubbles of `cells` fall (air, rock, black hole, kind 5 and gems pop where they are).
    void FallBubble(const std::vector<RowCol>& cells);

    /// The first shot touch of an air bubble pops that air bubble; the shot flies on.
    void disposeKongqiBall();
    /// The first shot touch of a gem: another colour recolours the gem and the shot lands; its own
    /// colour bursts the gem with its neighbours and the shot.
    void disposeGemBall();
    /// The first shot touch of a lightning bubble clears its row; the shot pops without landing.
    void disposeShanDianBall();
    /// The first shot touch of a black hole swallows the shot and takes a life (the third bursts it);
    /// true when it handled a touch, and the landing pass then waits for the next frame.
    bool disposeHeiDongBall();
    /// A fire ball pops what it touches, in touch order, and ends at the first gem.
    void disposeHuoQiuBall();
    /// A bomb pops the neighbours of its landing cell, gems excepted, and ends.
    void disposeZhaDanBall();
    /// A rainbow pops every bubble of the hit bubble's key from the scroller's row minus 10 down, gems
    /// excepted, and ends.
    void disposeCaiQiuBall();
    /// A gem meets `bubble`: the same colour bursts the gem, its neighbours and `bubble`; another
    /// colour recolours the gem and evaluates `bubble`'s group again.
    void disposeGemBall(Bubble* gem, Bubble* bubble);
    /// After a landing: the first gem next to `bubble` (through any of its cells) meets it.
    void checkGroundGem(Bubble* bubble);
    /// A lightning bubble pops the ordinary and lightning bubbles of its row; false for other kinds.
    bool checkLightningBall(Bubble* bubble);
    /// A popped ordinary bubble pops the rocks next to it, then uncovers its neighbours.
    void checkRoundBall(Bubble* bubble);
    /// The neighbours of `bubble` lose their cloud covers.
    void checkRoundYunDuo(Bubble* bubble);

    /// The level-complete sequence: once nothing flies, row 0 pops, everything falls and the shots left
    /// are thrown into the jars.
    void completiong();
    /// The wait after the last shot: every 0.5 s, until nothing moves or pops, then the play layer's
    /// game over.
    void checkGameOver();
    /// The ready bubbles pop and the board forgets them.
    void clerReadyBubble();
    /// Starts throwing the shots left, one every 0.2 s, with the glow at the launcher.
    void throwBubble();
    /// Contact sounds of jar walls and side walls.
    void disposeMusic();
    /// Catches of the jars: each caught bubble leaves 0.1 s later and scores by its jar.
    void disposeGatherBall();
    /// The first hairball touch of the frame scores.
    void disposeMaoQiuBall();

    /// Timer targets: the first tick of the completed level, each throw, each look after the last shot.
    void checkUpdate(float dt);
    void checkThrowBubbleUpdate(float dt);
    void checkGameOverUpdate(float dt);
    /// Movement callback of the landing flash and the end-of-level lightning: the animation goes when its
    /// movement ends.
    void NewBubbleCallback(eng::Armature* armature, eng::MovementEventType type, const std::string& name);

    /// Consecutive shots that cleared a group.
    int getComboCount() const { return comboCount_; }
    void setComboCount(int count) { comboCount_ = count; }
    /// True once the level-complete sequence has started.
    bool getIsCompleted() const { return completed_; }
    /// The bubble found by the last `getBubbleByFixture`.
    Bubble* getLookedUpBubble() const { return lookedUp_; }

protected:
    RemoveLogic() = default;
    // True while any bubble body of the world is a moving or leaving bubble.
    bool anyBubbleBusy() const;
    // Drops the lists of the special bubbles' passes.
    void dropSpecialContacts();
    // A bomb or rainbow shot that touched only the top bar: a copy ends at the landing cell.
    void landSkillAtTopBar(Bubble* shot);

    Bubble* lookedUp_ = nullptr;
    int comboCount_ = 0;
    bool completed_ = false;
    // The level-complete sequence has run to its end once.
    bool completionDone_ = false;
    MapLayer* board_ = nullptr;
    b2World* world_ = nullptr;
    ContactListener* listener_ = nullptr;
};
