// The bottom area: five jars that catch falling bubbles and score them, their tubes, and the six places of
// the hairballs, which come and go after every landing.
#pragma once

#include <array>
#include <string>

#include "Engine.h"

class MapLayer;
class MaoQiu;
class b2World;

namespace eng {
class Armature;
enum class MovementEventType;
} // namespace eng

class DownLayer : public eng::Node {
public:
    /// Jars from left to right: left green, left purple, gold, right purple, right green.
    static constexpr int kJarCount = 5;

    /// The bottom area of `board`, its jars built (null without a board).
    static DownLayer* create(MapLayer* board);
    /// Remembers the board and its world, builds the catching and wall bodies, empties the slots.
    virtual bool Init(MapLayer* board);

    /// Builds the five jar pictures, their tubes and their catching bodies.
    void initGatherBody();
    /// Builds the five jar walls.
    void initCollideBody();
    /// A jar caught a bubble: the drop sound, the tube's puff and the jar's points at the tube.
    void playTubeBall(int tag);
    /// Movement callback of the tubes; it does nothing.
    void TubeBallCallback(eng::Armature* armature, eng::MovementEventType type, const std::string& name);

    /// After a clearing landing: a hairball in an empty place, or one grows or turns red.
    void addMaoQiu();
    /// After a landing that clears nothing: the highest-level hairball (a random one of them) goes.
    void deleteMaoQiu();
    /// Drops the frame's pending hairball touches when the list starts with a hairball-bubble pair.
    void removeMaoQiuCheck(MaoQiu* hairball);

    /// Points of a jar by its catching tag (50001 to 50005); 0 for another tag.
    static int jarPoints(int tag);
    /// The hairball standing at `place`, or null.
    MaoQiu* getMaoQiu(int place) const;
    /// Puts a hairball in a place (null empties it); ignored for an unknown place.
    void setMaoQiu(int place, MaoQiu* hairball);
    /// The tube of jar `index` (left to right), or null when its art is missing.
    eng::Armature* getTube(int index) const;
    /// Centre of jar `index`'s catching body (left to right), board coordinates.
    eng::Vec2 getJarCentre(int index) const;
    /// Half the height of the green jar's picture plus 100, design units.
    float getBaseHeight() const { return baseHeight_; }

protected:
    DownLayer() = default;
    // Index (left to right) of a jar by its catching tag; -1 for another tag.
    static int jarIndex(int tag);
    // Centre of jar `index` for the given widths of the gold, purple and green pictures.
    eng::Vec2 centreFor(int index, float gold, float purple, float green) const;

    std::array<eng::Armature*, kJarCount> tubes_{};
    std::array<MaoQiu*, 6> hairballs_{};
    float baseHeight_ = 0.f;
    MapLayer* board_ = nullptr;
    b2World* world_ = nullptr;
    std::array<eng::Vec2, kJarCount> jarCentres_{};
};
