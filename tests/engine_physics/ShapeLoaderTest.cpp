// The shape loader: outlines from plist files onto real Box2D bodies, its failure messages, and the eight
// shape files the game ships, down to a bubble dropped into each jar.
#include <box2d/box2d.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../support/LogCapture.h"
#include "base/Log.h"
#include "physics/ShapeLoader.h"
#include "platform/FileUtils.h"

using namespace eng;
using ::testing::HasSubstr;

namespace {

class ShapeLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FileUtils::getInstance().setResourceRoot(SHOOTPOP_TEST_FIXTURES "/engine_physics"));
        log_.emplace(LogLevel::Debug);
        ShapeLoader::getInstance().reset();
    }
    void TearDown() override {
        log_.reset();
        ShapeLoader::destroyInstance();
    }

    // Fixtures of a body in creation order (Box2D lists the newest first).
    static std::vector<b2Fixture*> fixturesOf(b2Body* body) {
        std::vector<b2Fixture*> out;
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) out.push_back(f);
        std::reverse(out.begin(), out.end());
        return out;
    }

    b2Body* newBody(b2BodyType type = b2_staticBody, b2Vec2 at = b2Vec2(0.f, 0.f)) {
        b2BodyDef def;
        def.type = type;
        def.position = at;
        return world.CreateBody(&def);
    }

    std::vector<std::string> warnings() const { return log_->warnings(); }

    ShapeLoader& loader = ShapeLoader::getInstance();
    b2World world{b2Vec2(0.f, -15.f)};
    /// Every log line of the test (debug included).
    std::optional<testsupport::LogCapture> log_;
};

TEST_F(ShapeLoaderTest, PolygonAndCircleFixturesCarryTheirSettingsInFileOrderInMetres) {
    loader.addShapesWithFile("shapes.plist");
    ASSERT_TRUE(loader.hasShape("crate"));
    EXPECT_EQ(loader.anchorPointForShape("crate"), Vec2(0.25f, 0.75f));
    EXPECT_EQ(loader.userdataCbValuesForShape("crate"), (std::vector<int>{7, 0}));

    b2Body* body = newBody(b2_dynamicBody);
    loader.addFixturesToBody(body, "crate");
    std::vector<b2Fixture*> f = fixturesOf(body);
    ASSERT_EQ(f.size(), 3u); // two polygons from the first definition, then the circle

    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(f[i]->GetType(), b2Shape::e_polygon);
        EXPECT_EQ(f[i]->GetFilterData().categoryBits, 8);
        EXPECT_EQ(f[i]->GetFilterData().maskBits, 240);
        EXPECT_EQ(f[i]->GetFilterData().groupIndex, -3);
        EXPECT_FLOAT_EQ(f[i]->GetFriction(), 0.3f);
        EXPECT_FLOAT_EQ(f[i]->GetDensity(), 2.f);
        EXPECT_FLOAT_EQ(f[i]->GetRestitution(), 0.4f);
        EXPECT_TRUE(f[i]->IsSensor());
        EXPECT_EQ(f[i]->GetUserData().pointer, 0u); // the value stays with the definition, off the fixture
    }
    // 32 file pixels at 16 per metre: the square is 2 m across, the triangle sits 2 to 3 m right.
    b2AABB square = f[0]->GetAABB(0);
    EXPECT_NEAR(square.lowerBound.x, -1.f, 0.02f);
    EXPECT_NEAR(square.upperBound.y, 1.f, 0.02f);
    const auto* triangle = static_cast<const b2PolygonShape*>(f[1]->GetShape());
    EXPECT_EQ(triangle->m_count, 3);
    EXPECT_NEAR(triangle->m_centroid.x, 2.5f, 1e-4f);
    EXPECT_NEAR(triangle->m_centroid.y, 0.5f, 1e-4f);

    ASSERT_EQ(f[2]->GetType(), b2Shape::e_circle);
    const auto* circle = static_cast<const b2CircleShape*>(f[2]->GetShape());
    EXPECT_FLOAT_EQ(circle->m_radius, 0.5f);
    EXPECT_FLOAT_EQ(circle->m_p.x, 0.5f);
    EXPECT_FLOAT_EQ(circle->m_p.y, -1.f);
    EXPECT_EQ(f[2]->GetFilterData().categoryBits, 1);
    EXPECT_EQ(f[2]->GetFilterData().maskBits, 0xFFFF);
    EXPECT_FLOAT_EQ(f[2]->GetFriction(), 0.5f);
    EXPECT_FLOAT_EQ(f[2]->GetRestitution(), 0.1f);
    EXPECT_FALSE(f[2]->IsSensor());
    // Box2D weighs sensors too: 2 kg/m^2 over the square's 4 m^2 and the triangle's 0.75 m^2, plus the
    // circle.
    EXPECT_NEAR(body->GetMass(), b2_pi * 0.25f + 2.f * (4.f + 0.75f), 0.05f);

    // The file's scale is logged at debug level, in the description's words.
    const std::vector<testsupport::LogCapture::Line>& lines = log_->lines();
    bool ptm = std::any_of(lines.begin(), lines.end(), [](const testsupport::LogCapture::Line& l) {
        return l.level == LogLevel::Debug && l.text == "ptmRatio = 16.000000";
    });
    EXPECT_TRUE(ptm);
}

TEST_F(ShapeLoaderTest, NineVertexPolygonUsesItsFirstEight) {
    loader.addShapesWithFile("shapes.plist");
    b2Body* body = newBody();
    loader.addFixturesToBody(body, "nonagon");
    std::vector<b2Fixture*> f = fixturesOf(body);
    ASSERT_EQ(f.size(), 1u);
    const auto* octagon = static_cast<const b2PolygonShape*>(f[0]->GetShape());
    EXPECT_EQ(octagon->m_count, 8);
    // The ninth vertex, (10, -10) m, would have stretched the hull far beyond the octagon's 2 m radius.
    b2AABB box = f[0]->GetAABB(0);
    EXPECT_LT(box.upperBound.x, 2.1f);
    EXPECT_GT(box.lowerBound.y, -2.1f);
    EXPECT_THAT(warnings(), testing::Contains(HasSubstr("has 9 vertices; only its first 8 are used")));
}

TEST_F(ShapeLoaderTest, UnknownFixtureTypeIsLoggedAndAddsNoFixtureWhileTheOthersStay) {
    loader.addShapesWithFile("shapes.plist");
    EXPECT_EQ(loader.anchorPointForShape("mystery"), Vec2(0.5f, 0.f));
    b2Body* body = newBody();
    loader.addFixturesToBody(body, "mystery");
    std::vector<b2Fixture*> f = fixturesOf(body);
    ASSERT_EQ(f.size(), 2u);
    EXPECT_FLOAT_EQ(f[0]->GetShape()->m_radius, 0.25f);
    EXPECT_FLOAT_EQ(f[1]->GetShape()->m_radius, 0.375f);
    EXPECT_THAT(warnings(), testing::Contains(HasSubstr("Unknown fixtureType")));
}

TEST_F(ShapeLoaderTest, PolygonsBox2DCannotBuildAreSkippedWithAReason) {
    loader.addShapesWithFile("shapes.plist");
    b2Body* body = newBody(b2_dynamicBody);
    loader.addFixturesToBody(body, "broken");
    std::vector<b2Fixture*> f = fixturesOf(body);
    ASSERT_EQ(f.size(), 1u); // the good triangle, not a 2 m box Box2D would put in for a bad one
    EXPECT_EQ(static_cast<const b2PolygonShape*>(f[0]->GetShape())->m_count, 3);
    EXPECT_NEAR(body->GetMass(), 0.5f, 1e-4f);

    const std::vector<std::string> w = warnings();
    for (const char* reason :
         {"polygon 0 skipped: all vertices on one line", "polygon 1 skipped: fewer than 3 distinct vertices",
          "polygon 2 skipped: fewer than 3 distinct vertices", "polygon 3 skipped: a vertex is not {x,y}",
          "polygon 4 skipped: a vertex is not {x,y}"}) {
        EXPECT_THAT(w, testing::Contains(HasSubstr(reason)));
    }
}

TEST_F(ShapeLoaderTest, BadFilesLogTheirReasonAndAddNothing) {
    const std::pair<const char*, const char*> cases[] = {
        {"no_such_file.plist", "Shape-file not found"},
        {"empty.plist", "plist file empty or not existing"},
        {"notxml.plist", "plist file empty or not existing"},
        {"badformat.plist", "Format not supported"},
        {"zeroptm.plist", "\"ptm_ratio\" 0.000000 is not above 0"},
    };
    for (const auto& [file, message] : cases) {
        SCOPED_TRACE(file);
        log_->clear();
        loader.addShapesWithFile(file);
        ASSERT_EQ(warnings().size(), 1u);
        EXPECT_THAT(warnings()[0], HasSubstr(message));
        EXPECT_THAT(warnings()[0], HasSubstr(file));
        EXPECT_FALSE(loader.hasShape("crate"));
    }
}

TEST_F(ShapeLoaderTest, ReloadReplacesOutlinesOfTheSameNameAndResetForgetsAll) {
    loader.addShapesWithFile("shapes.plist");
    loader.addShapesWithFile("shapes_v2.plist");
    EXPECT_EQ(loader.anchorPointForShape("crate"), Vec2(0.5f, 0.5f));
    EXPECT_TRUE(loader.hasShape("nonagon")); // outlines the second file does not name stay
    EXPECT_TRUE(loader.hasShape("barrel"));

    b2Body* body = newBody();
    loader.addFixturesToBody(body, "crate");
    std::vector<b2Fixture*> f = fixturesOf(body);
    ASSERT_EQ(f.size(), 1u); // only the new definition, nothing of the old one
    EXPECT_FLOAT_EQ(f[0]->GetShape()->m_radius, 1.f);

    loader.reset();
    for (const char* name : {"crate", "nonagon", "barrel"}) EXPECT_FALSE(loader.hasShape(name)) << name;
}

TEST_F(ShapeLoaderTest, UnknownNameNullBodyAndLockedWorldAddNothingAndWarn) {
    loader.addShapesWithFile("shapes.plist");
    log_->clear();
    b2Body* body = newBody();
    loader.addFixturesToBody(body, "no_such_outline");
    EXPECT_EQ(body->GetFixtureList(), nullptr);
    EXPECT_EQ(loader.anchorPointForShape("no_such_outline"), Vec2());
    EXPECT_TRUE(loader.userdataCbValuesForShape("no_such_outline").empty());
    loader.addFixturesToBody(nullptr, "crate");

    // Game code that adds fixtures from a contact callback gets a warning, not a Box2D assertion.
    struct Adder : b2ContactListener {
        ShapeLoader* loader = nullptr;
        b2Body* target = nullptr;
        void BeginContact(b2Contact*) override { loader->addFixturesToBody(target, "crate"); }
    } adder;
    adder.loader = &loader;
    adder.target = body;
    world.SetContactListener(&adder);
    b2Body* ground = newBody();
    b2PolygonShape box;
    box.SetAsBox(5.f, 0.5f);
    ground->CreateFixture(&box, 0.f);
    b2Body* ball = newBody(b2_dynamicBody, b2Vec2(0.f, 1.2f));
    b2CircleShape round;
    round.m_radius = 0.5f;
    ball->CreateFixture(&round, 1.f);
    for (int i = 0; i < 30; ++i) world.Step(1.f / 60.f, 12, 1);
    world.SetContactListener(nullptr);
    EXPECT_EQ(body->GetFixtureList(), nullptr);

    const std::vector<std::string> w = warnings();
    ASSERT_GE(w.size(), 3u);
    EXPECT_THAT(w[0], HasSubstr("\"no_such_outline\""));
    EXPECT_THAT(w[1], HasSubstr("no body"));
    EXPECT_THAT(w[2], HasSubstr("during a world step"));
}

// --- the shipped files ---

class ShippedShapesTest : public ShapeLoaderTest {
protected:
    void SetUp() override {
        ShapeLoaderTest::SetUp();
        ASSERT_TRUE(FileUtils::getInstance().setResourceRoot(SHOOTPOP_SOURCE_RESOURCES));
        for (const char* file :
             {"box2d/bubble.plist", "box2d/gem.plist", "box2d/jar_gold.plist", "box2d/jar_gold_collide.plist",
              "box2d/jar_green.plist", "box2d/jar_green_collide.plist", "box2d/jar_purple.plist",
              "box2d/jar_purple_collide.plist"}) {
            loader.addShapesWithFile(file);
        }
    }
};

TEST_F(ShippedShapesTest, EveryOutlineTheGameNamesLoadsCleanly) {
    EXPECT_THAT(warnings(), testing::IsEmpty());
    for (const char* name : {"bubble", "gem", "jar_gold", "jar_gold_collide", "jar_green",
                             "jar_green_collide", "jar_purple", "jar_purple_collide"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(loader.hasShape(name));
        b2Body* body = newBody(b2_dynamicBody);
        loader.addFixturesToBody(body, name);
        ASSERT_NE(body->GetFixtureList(), nullptr);
        const std::string n = name;
        const bool jar = n.rfind("jar_", 0) == 0;
        const bool catcher = jar && n.find("_collide") == std::string::npos;
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            const b2Filter& filter = f->GetFilterData();
            // A falling bubble (category 4, mask 0xFFFD) meets jars and walls; the board's bubbles
            // (category 2) meet the gem and each other but never a jar.
            const bool meetsFalling = (filter.maskBits & 4) && (0xFFFD & filter.categoryBits);
            const bool meetsBoard = (filter.maskBits & 2) && (0xFFFF & filter.categoryBits);
            EXPECT_EQ(meetsFalling, jar);
            EXPECT_EQ(meetsBoard, !jar);
            EXPECT_EQ(f->IsSensor(), catcher);
            // The contact listener relies on a catching body being fixture A against a round bubble,
            // which Box2D guarantees only for polygons.
            if (catcher) {
                EXPECT_EQ(f->GetType(), b2Shape::e_polygon);
            }
        }
    }
}

// The width and height of a shipped PNG, from its header.
Size pictureSize(const std::string& path) {
    std::vector<unsigned char> png = FileUtils::getInstance().getDataFromFile(path);
    if (png.size() < 24) return Size();
    auto word = [&](size_t at) {
        return float(png[at] << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3]);
    };
    return Size(word(16), word(20));
}

// Counts, per falling bubble, the first catching body it enters; a catch seen as fixture B is an error.
class CatchRecorder : public b2ContactListener {
public:
    std::vector<int> jarOf; // per bubble index: jar index, or -1
    int catchesAsB = 0;
    void BeginContact(b2Contact* contact) override {
        uintptr_t a = contact->GetFixtureA()->GetBody()->GetUserData().pointer;
        uintptr_t b = contact->GetFixtureB()->GetBody()->GetUserData().pointer;
        if (a >= kJar && b >= kBubble && jarOf[b - kBubble] < 0) jarOf[b - kBubble] = int(a - kJar);
        if (b >= kJar && b < kBubble && a >= kBubble) ++catchesAsB;
    }
    static constexpr uintptr_t kJar = 100;     // user data of catching bodies: kJar + jar index
    static constexpr uintptr_t kBubble = 1000; // user data of bubbles: kBubble + bubble index
};

// The five jars where the board puts them on a 720-wide field, with the walls and floor of the field, and
// bubbles dropped from above the launcher all across it: every one of them ends in a jar, none stays on a
// rim or reaches the floor beside the jars.
TEST_F(ShippedShapesTest, BubblesFallingAnywhereAcrossTheFieldEndInAJar) {
    const Size gold = pictureSize("box2d/jar_gold.png");
    const Size purple = pictureSize("box2d/jar_purple.png");
    const Size green = pictureSize("box2d/jar_green.png");
    ASSERT_GT(gold.width * purple.width * green.width, 0.f);
    EXPECT_EQ(pictureSize("box2d/jar_gold_collide.png"), gold); // walls and jar drawn as one
    EXPECT_EQ(pictureSize("box2d/jar_purple_collide.png"), purple);
    EXPECT_EQ(pictureSize("box2d/jar_green_collide.png"), green);

    const float cx = 360.f;
    const float base = green.height / 2.f + 100.f;
    const float g = gold.width, p = purple.width, n = green.width;
    const struct {
        const char* name;
        float x, y;
    } jars[] = {{"green", cx - g / 2 - p - n / 2 + 30, base - 15},
                {"purple", cx - g / 2 - p / 2 + 15, base - 10},
                {"gold", cx, base - 20},
                {"purple", cx + g / 2 + p / 2 - 10, base - 10},
                {"green", cx + g / 2 + p + n / 2 - 30, base - 15}};

    b2World w(b2Vec2(0.f, -15.f));
    b2BodyDef def;
    b2Body* field = w.CreateBody(&def);
    b2EdgeShape edge;
    for (auto [x0, y0, x1, y1] :
         {std::array<float, 4>{0, 0, 720, 0}, {0, 12800, 0, 0}, {720, 12800, 720, 0}}) {
        edge.SetTwoSided(b2Vec2(x0 / 32.f, y0 / 32.f), b2Vec2(x1 / 32.f, y1 / 32.f));
        field->CreateFixture(&edge, 0.f);
    }
    for (size_t i = 0; i < 5; ++i) {
        def.position.Set(jars[i].x / 32.f, jars[i].y / 32.f);
        def.userData.pointer = CatchRecorder::kJar + i;
        loader.addFixturesToBody(w.CreateBody(&def), std::string("jar_") + jars[i].name);
        def.userData.pointer = 0;
        loader.addFixturesToBody(w.CreateBody(&def), std::string("jar_") + jars[i].name + "_collide");
    }

    // Falling bubbles as the game makes them: radius 1 m, category 4, mask 0xFFFD, density 100, friction
    // 10.8, restitution 0.6, some spin. They share a negative group so they pass through each other, as
    // they do in the game. (Without any spin or sideways speed, one landing exactly on the top of a
    // ridge between two jars would balance there; the game never drops one that still.)
    CatchRecorder recorder;
    std::vector<b2Body*> bubbles;
    for (int x = 40; x <= 680; x += 20) {
        for (float vx : {-3.f, 0.f, 2.f}) {
            def.type = b2_dynamicBody;
            def.position.Set(x / 32.f, 600.f / 32.f);
            def.linearVelocity.Set(vx, 0.f);
            def.angularVelocity = 2.5f; // the game spins every falling bubble (up to 5 rad/s)
            def.userData.pointer = CatchRecorder::kBubble + bubbles.size();
            b2Body* bubble = w.CreateBody(&def);
            b2CircleShape round;
            round.m_radius = 1.f;
            b2FixtureDef fd;
            fd.shape = &round;
            fd.density = 100.f;
            fd.friction = 10.8f;
            fd.restitution = 0.6f;
            fd.filter.categoryBits = 4;
            fd.filter.maskBits = 0xFFFD;
            fd.filter.groupIndex = -1;
            bubble->CreateFixture(&fd);
            bubbles.push_back(bubble);
        }
    }
    recorder.jarOf.assign(bubbles.size(), -1);
    w.SetContactListener(&recorder);
    for (int i = 0; i < 600; ++i) w.Step(1.f / 60.f, 12, 1);

    EXPECT_EQ(recorder.catchesAsB, 0);
    for (size_t i = 0; i < bubbles.size(); ++i) {
        const b2Vec2 at = bubbles[i]->GetPosition();
        EXPECT_GE(recorder.jarOf[i], 0) << "bubble " << i << " dropped at x " << 40 + 20 * int(i / 3)
                                        << " rests at (" << at.x * 32 << ", " << at.y * 32 << ")";
    }
    // Straight down the middle is the gold jar; straight down at the sides, the green ones.
    EXPECT_EQ(recorder.jarOf[(360 - 40) / 20 * 3 + 1], 2);
    EXPECT_EQ(recorder.jarOf[(80 - 40) / 20 * 3 + 1], 0);
    EXPECT_EQ(recorder.jarOf[(640 - 40) / 20 * 3 + 1], 4);
}

} // namespace
