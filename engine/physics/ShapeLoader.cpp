// Shape files: plist dictionaries of named outlines, turned into Box2D fixtures.
//
// Everything is checked while the file loads, so adding fixtures later cannot fail half-way: a polygon
// Box2D would refuse (it asserts, or silently swaps in a 2 m box) is dropped at load time with a warning
// naming the file, the outline and the reason.
#include "physics/ShapeLoader.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <variant>

#include "base/Log.h"
#include "physics/PlistReader.h"
#include "platform/FileUtils.h"

namespace eng {

namespace {

// One fixture dictionary of a file, checked and in metres.
struct FixtureDefinition {
    b2Filter filter;
    float friction = 0.f;
    float density = 0.f;
    float restitution = 0.f;
    bool isSensor = false;
    int userdataCbValue = 0;
    // One shape per Box2D fixture: a POLYGON definition gives one per polygon, a CIRCLE one.
    std::vector<std::variant<b2PolygonShape, b2CircleShape>> shapes;
};

} // namespace

struct ShapeLoader::Outline {
    Vec2 anchor;
    std::vector<FixtureDefinition> fixtures;
};

namespace {

using plist::Value;

ShapeLoader* g_instance = nullptr;

// Reads "{x,y}" (spaces allowed around the numbers); false for anything else or a non-finite number.
bool parsePoint(const Value* value, Vec2& out) {
    if (!value || value->kind != Value::Kind::String) return false;
    const std::string& s = value->text;
    float x = 0.f;
    float y = 0.f;
    int used = 0;
    if (std::sscanf(s.c_str(), " { %f , %f } %n", &x, &y, &used) != 2) return false;
    if (static_cast<size_t>(used) != s.size() || !std::isfinite(x) || !std::isfinite(y)) return false;
    out = Vec2(x, y);
    return true;
}

// Box2D builds a polygon by welding points closer than half a linear slop and wrapping the rest in a
// convex hull; it asserts when fewer than three hull points or no area remain. This walks the same steps
// so such a polygon is refused here instead. Answers a reason, or null when Box2D will accept it.
const char* polygonFault(const b2Vec2* vertices, int count) {
    b2Vec2 ps[b2_maxPolygonVertices];
    int n = 0;
    const float weld = (0.5f * b2_linearSlop) * (0.5f * b2_linearSlop);
    for (int i = 0; i < count; ++i) {
        bool unique = true;
        for (int j = 0; j < n; ++j) {
            if (b2DistanceSquared(vertices[i], ps[j]) < weld) unique = false;
        }
        if (unique) ps[n++] = vertices[i];
    }
    if (n < 3) return "fewer than 3 distinct vertices";

    int i0 = 0;
    for (int i = 1; i < n; ++i) {
        if (ps[i].x > ps[i0].x || (ps[i].x == ps[i0].x && ps[i].y < ps[i0].y)) i0 = i;
    }
    int hull[b2_maxPolygonVertices];
    int m = 0;
    int ih = i0;
    for (;;) {
        if (m >= n) return "no convex hull";
        hull[m] = ih;
        int ie = 0;
        for (int j = 1; j < n; ++j) {
            if (ie == ih) {
                ie = j;
                continue;
            }
            b2Vec2 r = ps[ie] - ps[hull[m]];
            b2Vec2 v = ps[j] - ps[hull[m]];
            float c = b2Cross(r, v);
            if (c < 0.f || (c == 0.f && v.LengthSquared() > r.LengthSquared())) ie = j;
        }
        ++m;
        ih = ie;
        if (ie == i0) break;
    }
    if (m < 3) return "all vertices on one line";

    float area = 0.f;
    for (int i = 1; i + 1 < m; ++i) {
        area += 0.5f * b2Cross(ps[hull[i]] - ps[hull[0]], ps[hull[i + 1]] - ps[hull[0]]);
    }
    // Box2D needs the area above its epsilon; keep a margin so rounding inside Set cannot tip it over.
    if (!(area > 16.f * b2_epsilon)) return "no area";
    return nullptr;
}

// Box2D sums the mass data of a dynamic body's fixtures each time one is added (newest first) and
// asserts that the inertia about the centre of mass stays above 0. Sizes or densities past float range,
// or a tiny shape far from the body's origin where float rounding eats the inertia, break that. This
// repeats Box2D's sums for every fixture the outline adds, in the same order. Answers a reason, or null
// when a fresh dynamic body can take the whole outline.
const char* massFault(const std::vector<FixtureDefinition>& fixtures) {
    std::vector<std::pair<const b2Shape*, float>> added; // (shape, density) in creation order
    for (const FixtureDefinition& fixture : fixtures) {
        if (!std::isfinite(fixture.friction) || !std::isfinite(fixture.density) ||
            !std::isfinite(fixture.restitution))
            return "friction, density or restitution out of range";
        for (const auto& shape : fixture.shapes)
            added.emplace_back(std::visit([](const auto& s) -> const b2Shape* { return &s; }, shape),
                               fixture.density);
    }
    for (size_t count = 1; count <= added.size(); ++count) {
        float mass = 0.f;
        float inertia = 0.f;
        b2Vec2 centre(0.f, 0.f);
        for (size_t i = count; i-- > 0;) {
            if (added[i].second == 0.f) continue;
            b2MassData data;
            added[i].first->ComputeMass(&data, added[i].second);
            mass += data.mass;
            centre += data.mass * data.center;
            inertia += data.I;
        }
        if (!std::isfinite(mass) || !std::isfinite(inertia) || !centre.IsValid()) return "mass out of range";
        if (mass > 0.f) centre *= 1.f / mass;
        if (inertia > 0.f && !(inertia - mass * b2Dot(centre, centre) > 0.f))
            return "no rotational inertia left about the centre of mass";
    }
    return nullptr;
}

// Reads a required number of a fixture dictionary; logs the missing or bad key.
bool readNumber(const Value& dict, const char* key, double& out, const std::string& where) {
    const Value* v = dict.find(key);
    if (!v || !v->toNumber(out)) {
        logWarning("%s: fixture without a number \"%s\"; fixture skipped", where.c_str(), key);
        return false;
    }
    return true;
}

// One fixture dictionary into `out`; false when it yields no fixture (the reason is logged).
bool readFixture(const Value& dict, double ptm, const std::string& where, FixtureDefinition& out);

} // namespace

ShapeLoader& ShapeLoader::getInstance() {
    if (!g_instance) g_instance = new ShapeLoader();
    return *g_instance;
}

void ShapeLoader::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

ShapeLoader::ShapeLoader() = default;
ShapeLoader::~ShapeLoader() = default;

void ShapeLoader::addShapesWithFile(const std::string& path) {
    bool ok = false;
    std::string bytes = FileUtils::getInstance().getStringFromFile(path, &ok);
    if (!ok) {
        logWarning("Shape-file not found: %s", path.c_str());
        return;
    }
    Value root;
    if (!plist::parse(bytes, root) || root.entries.empty()) {
        logWarning("plist file empty or not existing: %s", path.c_str());
        return;
    }

    const Value* metadata = root.find("metadata");
    const Value* formatValue = metadata ? metadata->find("format") : nullptr;
    double format = 0;
    if (!formatValue || !formatValue->toNumber(format) || format != 1) {
        logWarning("Format not supported: %s", path.c_str());
        return;
    }
    const Value* ptmValue = metadata->find("ptm_ratio");
    double ptm = 0;
    if (!ptmValue || !ptmValue->toNumber(ptm)) {
        logWarning("%s: no number \"ptm_ratio\" in \"metadata\"; nothing loaded", path.c_str());
        return;
    }
    logDebug("ptmRatio = %f", ptm);
    if (ptm <= 0) {
        logWarning("%s: \"ptm_ratio\" %f is not above 0; nothing loaded", path.c_str(), ptm);
        return;
    }

    const Value* bodies = root.find("bodies");
    if (!bodies || bodies->kind != Value::Kind::Dict) {
        logWarning("%s: no dictionary \"bodies\"; nothing loaded", path.c_str());
        return;
    }
    for (const auto& [name, body] : bodies->entries) {
        const std::string where = path + " \"" + name + "\"";
        auto outline = std::make_unique<Outline>();
        const Value* fixtures = body.find("fixtures");
        if (!parsePoint(body.find("anchorpoint"), outline->anchor) || !fixtures ||
            fixtures->kind != Value::Kind::Array) {
            logWarning("%s: outline needs \"anchorpoint\" {x,y} and an array \"fixtures\"; outline skipped",
                       where.c_str());
            continue;
        }
        for (const Value& dict : fixtures->items) {
            FixtureDefinition fixture;
            if (readFixture(dict, ptm, where, fixture)) outline->fixtures.push_back(std::move(fixture));
        }
        if (const char* fault = massFault(outline->fixtures)) {
            logWarning("%s: outline skipped: %s", where.c_str(), fault);
            continue;
        }
        outlines_[name] = std::move(outline);
    }
}

namespace {

bool readFixture(const Value& dict, double ptm, const std::string& where, FixtureDefinition& out) {
    if (dict.kind != Value::Kind::Dict) {
        logWarning("%s: a fixture that is not a dictionary; skipped", where.c_str());
        return false;
    }
    const Value* type = dict.find("fixture_type");
    if (!type || type->kind != Value::Kind::String) {
        logWarning("%s: fixture without \"fixture_type\"; skipped", where.c_str());
        return false;
    }
    const bool polygon = type->text == "POLYGON";
    if (!polygon && type->text != "CIRCLE") {
        logWarning("Unknown fixtureType: %s %s", where.c_str(), type->text.c_str());
        return false;
    }

    double category = 0, mask = 0, group = 0, friction = 0, density = 0, restitution = 0, sensor = 0;
    if (!readNumber(dict, "filter_categoryBits", category, where) ||
        !readNumber(dict, "filter_maskBits", mask, where) ||
        !readNumber(dict, "filter_groupIndex", group, where) ||
        !readNumber(dict, "friction", friction, where) || !readNumber(dict, "density", density, where) ||
        !readNumber(dict, "restitution", restitution, where) ||
        !readNumber(dict, "isSensor", sensor, where)) {
        return false;
    }
    if (category < 0 || category > 0xFFFF || mask < 0 || mask > 0xFFFF || group < -32768 || group > 32767) {
        logWarning("%s: filter bits outside 16 bits; fixture skipped", where.c_str());
        return false;
    }
    if (density < 0) {
        // A negative mass makes Box2D's mass computation assert on the first dynamic body.
        logWarning("%s: negative \"density\"; fixture skipped", where.c_str());
        return false;
    }
    out.filter.categoryBits = static_cast<uint16>(category);
    out.filter.maskBits = static_cast<uint16>(mask);
    out.filter.groupIndex = static_cast<int16>(group);
    out.friction = static_cast<float>(friction);
    out.density = static_cast<float>(density);
    out.restitution = static_cast<float>(restitution);
    out.isSensor = sensor != 0;
    double cb = 0;
    const Value* cbValue = dict.find("userdataCbValue");
    if (cbValue && cbValue->toNumber(cb) && std::fabs(cb) < 2147483648.0)
        out.userdataCbValue = static_cast<int>(cb);

    const float scale = static_cast<float>(1.0 / ptm);
    if (!polygon) {
        const Value* circle = dict.find("circle");
        double radius = 0;
        Vec2 position;
        if (!circle || !readNumber(*circle, "radius", radius, where) ||
            !parsePoint(circle->find("position"), position)) {
            logWarning("%s: \"CIRCLE\" needs a \"circle\" with \"radius\" and \"position\" {x,y}; skipped",
                       where.c_str());
            return false;
        }
        if (!(radius > 0)) {
            logWarning("%s: circle radius %f is not above 0; skipped", where.c_str(), radius);
            return false;
        }
        b2CircleShape shape;
        shape.m_radius = static_cast<float>(radius) * scale;
        shape.m_p.Set(position.x * scale, position.y * scale);
        out.shapes.emplace_back(shape);
        return true;
    }

    const Value* polygons = dict.find("polygons");
    if (!polygons || polygons->kind != Value::Kind::Array) {
        logWarning("%s: \"POLYGON\" without an array \"polygons\"; skipped", where.c_str());
        return false;
    }
    for (size_t p = 0; p < polygons->items.size(); ++p) {
        const Value& points = polygons->items[p];
        if (points.kind != Value::Kind::Array) {
            logWarning("%s: polygon %zu is not an array; skipped", where.c_str(), p);
            continue;
        }
        size_t count = points.items.size();
        if (count > b2_maxPolygonVertices) {
            logWarning("%s: polygon %zu has %zu vertices; only its first %d are used", where.c_str(), p,
                       count, b2_maxPolygonVertices);
            count = b2_maxPolygonVertices;
        }
        b2Vec2 vertices[b2_maxPolygonVertices];
        bool good = true;
        for (size_t i = 0; i < count && good; ++i) {
            Vec2 v;
            good = parsePoint(&points.items[i], v);
            vertices[i].Set(v.x * scale, v.y * scale);
        }
        const char* fault = good ? polygonFault(vertices, static_cast<int>(count)) : "a vertex is not {x,y}";
        if (fault) {
            logWarning("%s: polygon %zu skipped: %s", where.c_str(), p, fault);
            continue;
        }
        b2PolygonShape shape;
        shape.Set(vertices, static_cast<int32>(count));
        out.shapes.emplace_back(shape);
    }
    return !out.shapes.empty();
}

} // namespace

void ShapeLoader::addFixturesToBody(b2Body* body, const std::string& name) const {
    auto it = outlines_.find(name);
    if (it == outlines_.end()) {
        logWarning("No outline \"%s\" loaded; no fixtures added", name.c_str());
        return;
    }
    if (!body) {
        logWarning("Outline \"%s\" asked for no body; no fixtures added", name.c_str());
        return;
    }
    if (body->GetWorld()->IsLocked()) {
        // Inside a contact callback Box2D refuses new fixtures; say so instead of half-building a body.
        logWarning("Outline \"%s\" asked for during a world step; no fixtures added", name.c_str());
        return;
    }
    for (const FixtureDefinition& fixture : it->second->fixtures) {
        for (const auto& shape : fixture.shapes) {
            b2FixtureDef def;
            def.shape = std::visit([](const auto& s) -> const b2Shape* { return &s; }, shape);
            def.filter = fixture.filter;
            def.friction = fixture.friction;
            def.density = fixture.density;
            def.restitution = fixture.restitution;
            def.isSensor = fixture.isSensor;
            body->CreateFixture(&def);
        }
    }
}

Vec2 ShapeLoader::anchorPointForShape(const std::string& name) const {
    auto it = outlines_.find(name);
    return it == outlines_.end() ? Vec2() : it->second->anchor;
}

bool ShapeLoader::hasShape(const std::string& name) const {
    return outlines_.count(name) != 0;
}

std::vector<int> ShapeLoader::userdataCbValuesForShape(const std::string& name) const {
    std::vector<int> values;
    auto it = outlines_.find(name);
    if (it != outlines_.end()) {
        const std::vector<FixtureDefinition>& defs = it->second->fixtures;
        std::transform(defs.begin(), defs.end(), std::back_inserter(values),
                       [](const FixtureDefinition& d) { return d.userdataCbValue; });
    }
    return values;
}

void ShapeLoader::reset() {
    outlines_.clear();
}

} // namespace eng
