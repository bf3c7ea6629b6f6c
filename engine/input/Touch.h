// One finger on the screen, in design coordinates.
#pragma once

#include "base/Ref.h"
#include "base/Types.h"

namespace eng {

/// A touch as handlers see it: the first finger has id 0, a second finger 1 and so on. Locations are
/// design coordinates (origin bottom left, y up).
class Touch : public Ref {
public:
    /// A new, autoreleased touch that starts (and is) at `location`.
    static Touch* create(int id, const Vec2& location) {
        Touch* touch = new Touch(id, location);
        touch->autorelease();
        return touch;
    }

    /// The finger: 0 for the first, 1 and up for further fingers.
    int getId() const { return id_; }
    /// Where the finger is now.
    const Vec2& getLocation() const { return location_; }
    /// Where the finger was at the previous event of this touch.
    const Vec2& getPreviousLocation() const { return previousLocation_; }
    /// Where the touch began.
    const Vec2& getStartLocation() const { return startLocation_; }
    /// Movement since the previous event (location minus previous location).
    Vec2 getDelta() const { return location_ - previousLocation_; }

    /// Moves the touch to `location`, keeping the old location as the previous one.
    void moveTo(const Vec2& location) {
        previousLocation_ = location_;
        location_ = location;
    }

private:
    Touch(int id, const Vec2& location)
        : id_(id), location_(location), previousLocation_(location), startLocation_(location) {}
    int id_;
    Vec2 location_;
    Vec2 previousLocation_;
    Vec2 startLocation_;
};

} // namespace eng
