// A hairball: a small creature between the board and the jars that falling bubbles bounce off for points.
#pragma once

#include <string>

#include "Engine.h"

class Bubble;
class MapLayer;
class b2Body;
class b2World;

namespace eng {
class Armature;
enum class MovementEventType;
} // namespace eng

class MaoQiu : public eng::Node {
public:
    /// Number of places a hairball can stand at.
    static constexpr int kPlaceCount = 6;

    /// A blue hairball standing at `place` (0 to 5) with its static body; null for an unknown place.
    static MaoQiu* create(int place, MapLayer* board);
    ~MaoQiu() override;
    /// The node's own init stays in view next to this one; create() runs it first.
    using eng::Node::init;
    /// Builds the container, the blue picture and the body, then plays "Add".
    virtual bool init(int place, MapLayer* board);

    /// Level 1 (blue) to 3 (red).
    int getlevel() const { return level_; }
    void setlevel(int level) { level_ = level; }
    /// A free index; the rules do not read it.
    int getIndex() const { return index_; }
    void setIndex(int index) { index_ = index; }

    /// A falling bubble bounced on this hairball: counts the hit on the bubble and scores it.
    void addScore(Bubble* bubble);
    /// Grows one level (blue to yellow, yellow to red); nothing at red.
    void addLevel();
    /// Turns red at once ("Add02" from blue, "Add" otherwise).
    void changeToHong();
    /// Loses its body and plays its going-away movement, then leaves the scene.
    void removeMaoQiu();

    /// Plays "<colour>_<suffix>" and returns to "<colour>_Static" when it ends.
    void playArmature(const std::string& suffix);
    /// Plays "<colour>_Hit" and returns to "<colour>_Static" when it ends.
    void playHit();
    /// Destroys the body and its joints; without a body the hairball leaves the scene at once.
    void removeBody();
    /// Movement callbacks: back to idle after "Add"/"Add02", back to idle after "Hit", gone after
    /// "Remove". Each waits for the end of the movement (the start is reported too).
    void ArmatureCallback(eng::Armature* armature, eng::MovementEventType type, const std::string& name);
    void ArmatureCallback2(eng::Armature* armature, eng::MovementEventType type, const std::string& name);
    void removeCallback(eng::Armature* armature, eng::MovementEventType type, const std::string& name);

    /// Points of one bounce: the base of `level` (doubled while `combo` is above 4) times the bubble's
    /// hit count `hits`, twice that from the fourth hit on.
    static int bouncePoints(int level, int hits, int combo);
    /// Board position of a place, design units; (0, 0) for an unknown place.
    static eng::Vec2 placePosition(int place);
    /// Animation name of a level's colour; empty for an unknown level.
    static const char* colourName(int level);

    /// The static body, or null once removed.
    b2Body* GetBody() const { return body_; }
    /// The node that carries the picture and is the body's user data (tag 75682).
    eng::Node* getContainer() const { return container_; }
    /// The current colour's animation, or null when its art is missing.
    eng::Armature* getPicture() const { return picture_; }
    /// The hairball of a container node (a node tagged 75682 whose parent is a hairball), or null.
    static MaoQiu* fromContainer(eng::Node* node);

protected:
    MaoQiu() = default;
    // Replaces the picture by the animation of the current level's colour.
    void replacePicture();
    // Plays a movement on the picture when the art exists.
    void play(const std::string& movement);

    int level_ = 1;
    int index_ = -1;
    b2Body* body_ = nullptr;
    eng::Armature* picture_ = nullptr;
    eng::Node* container_ = nullptr;
    MapLayer* board_ = nullptr;
    b2World* world_ = nullptr;
};
