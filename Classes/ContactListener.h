// Sorts the world's touches into lists by what touched what; the rules drain the lists after the step.
#pragma once

#include <array>
#include <vector>

#include <box2d/box2d.h>

class Bubble;
class GameScene;
class GameLayer;
class MapLayer;

/// The two fixtures of one touch, in the order the world reported them.
struct ContactRecord {
    b2Fixture* fixtureA = nullptr;
    b2Fixture* fixtureB = nullptr;
    bool operator==(const ContactRecord& other) const = default;
};

/// Records and flags only: nothing is created or destroyed inside the world's callbacks. It is also the
/// world's destruction listener, so a record never outlives a fixture it names.
class ContactListener : public b2ContactListener, public b2DestructionListener {
public:
    std::vector<ContactRecord> generalContacts;   // every other touch (the shot's among them)
    std::vector<ContactRecord> jarCatchContacts;  // a jar's catching body and a falling bubble
    std::vector<ContactRecord> airContacts;       // the shot and an air bubble
    std::vector<ContactRecord> blackHoleContacts; // the shot and a black hole
    std::vector<ContactRecord> gemContacts;       // the shot and a gem
    std::vector<ContactRecord> lightningContacts; // the shot and a lightning bubble
    std::vector<ContactRecord> fireContacts;      // a shot fire ball and a bubble
    std::vector<ContactRecord> bombContacts;      // a shot bomb and a bubble
    std::vector<ContactRecord> rainbowContacts;   // a shot rainbow bubble and a bubble
    std::vector<ContactRecord> hairballContacts;  // a hairball and a bubble
    std::vector<ContactRecord> spareContacts;     // never filled
    std::vector<ContactRecord> wallContacts;      // a side wall and a bubble
    std::vector<ContactRecord> jarWallContacts;   // a jar wall and a bubble

    /// Stores the play scene.
    void SetGameScene(GameScene* scene) { scene_ = scene; }
    /// Stores the play layer.
    void SetGameLayer(GameLayer* layer) { layer_ = layer; }
    /// Stores the board whose landing cell the listener writes.
    void SetMapLayer(MapLayer* board) { board_ = board; }

    /// Sorts a new touch into its list.
    void BeginContact(b2Contact* contact) override;
    /// Lets the shot fly through air, lets falling bubbles pass each other, stops the shot at a black
    /// hole, hides the shot's picture.
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    /// Hides the shot's picture.
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;
    /// Takes the ended touch out of the general list.
    void EndContact(b2Contact* contact) override;

    /// A joint goes with its body: no record names one.
    void SayGoodbye(b2Joint* joint) override;
    /// Drops every record, in every list, that names `fixture`; the world calls it for each fixture of
    /// a body it destroys, so a rule pass later in the frame never meets a record of a body that is gone.
    void SayGoodbye(b2Fixture* fixture) override;

    /// Empties every list.
    void clearAll();

private:
    // Every list, in declaration order.
    std::array<std::vector<ContactRecord>*, 13> allLists();
    // A touch of a hairball, a side wall or a jar wall: recorded when the other side is a bubble.
    // True when one side is such an obstacle (the touch is then sorted, recorded or not).
    bool sortObstacleTouch(const ContactRecord& record, int tagA, int tagB);
    // A shot fire ball, bomb or rainbow bubble against another bubble; true when sorted.
    bool sortBoosterShot(const ContactRecord& record, Bubble* a, Bubble* b);
    // The shot against an air bubble, a black hole, a gem or a lightning bubble; true when sorted.
    bool sortShotAtSpecial(const ContactRecord& record, Bubble* a, Bubble* b);
    // The shot's first plain touch: it stops, hides and takes its landing cell.
    void stopShot(b2Contact* contact, Bubble* a, Bubble* b);
    // Stores the landing cell for the shot's picture position.
    void storeLandingCell(Bubble* shot);

    GameScene* scene_ = nullptr;
    GameLayer* layer_ = nullptr;
    MapLayer* board_ = nullptr;
};
