// Body outlines from shape files (XML property lists made with a shape editor), added to Box2D bodies.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Types.h"

class b2Body;

namespace eng {

/// A process-wide cache of named body outlines. Lengths in the files are pixels; the file's
/// "ptm_ratio" turns them into metres.
class ShapeLoader {
public:
    static ShapeLoader& getInstance();
    /// Deletes the cache (at shutdown, or between tests).
    static void destroyInstance();

    /// Loads a shape file (a relative resource path): adds every outline of it under its name,
    /// replacing an outline of the same name. A bad file logs its reason and adds what it can.
    void addShapesWithFile(const std::string& path);
    /// Creates on `body` one fixture per fixture definition of outline `name`, in file order.
    /// An unknown name adds nothing and logs a warning.
    void addFixturesToBody(b2Body* body, const std::string& name) const;
    /// The outline's anchor point (fractions of its picture's size); (0, 0) for an unknown name.
    Vec2 anchorPointForShape(const std::string& name) const;
    /// True when an outline of that name is loaded.
    bool hasShape(const std::string& name) const;
    /// The "userdataCbValue" of each fixture definition of outline `name`, in file order (0 where the
    /// file has none); empty for an unknown name. The game does not use them; they are kept for tools.
    std::vector<int> userdataCbValuesForShape(const std::string& name) const;
    /// Forgets every outline.
    void reset();

    ShapeLoader();
    ~ShapeLoader();

private:
    struct Outline;
    std::map<std::string, std::unique_ptr<Outline>> outlines_;
};

} // namespace eng
