// Shape files the fuzzer broke Box2D with: outlines whose mass data a dynamic body cannot take.
#include <box2d/box2d.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "../support/LogCapture.h"
#include "../support/TempDir.h"
#include "physics/ShapeLoader.h"
#include "platform/FileUtils.h"

using ::testing::HasSubstr;

namespace {

// One outline of a single circle fixture, in pixels at 32 pixels per metre.
std::string circleOutline(const std::string& name, const std::string& density, const std::string& radius,
                          const std::string& position) {
    return "<key>" + name + R"(</key><dict><key>anchorpoint</key><string>{0.5,0.5}</string>
<key>fixtures</key><array><dict>
<key>filter_categoryBits</key><integer>1</integer><key>filter_maskBits</key><integer>65535</integer>
<key>filter_groupIndex</key><integer>0</integer><key>friction</key><real>0.5</real>
<key>density</key><real>)" +
           density + R"(</real><key>restitution</key><real>0.2</real>
<key>isSensor</key><integer>0</integer><key>fixture_type</key><string>CIRCLE</string>
<key>circle</key><dict><key>radius</key><real>)" +
           radius + "</real><key>position</key><string>" + position +
           "</string></dict></dict></array></dict>\n";
}

class ShapeFuzzFound : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(root_.path().empty());
        ASSERT_TRUE(eng::FileUtils::getInstance().setResourceRoot(root_.str()));
        log_.emplace();
        eng::ShapeLoader::getInstance().reset();
    }
    void TearDown() override {
        log_.reset();
        eng::ShapeLoader::destroyInstance();
    }
    void write(const std::string& name, const std::string& bodies) {
        std::ofstream(root_.path() / name)
            << R"(<plist><dict><key>metadata</key><dict><key>format</key><integer>1</integer>
<key>ptm_ratio</key><real>32</real></dict><key>bodies</key><dict>)"
            << bodies << "</dict></dict></plist>";
    }

    testsupport::TempDir root_{"shapes"};
    std::optional<testsupport::LogCapture> log_;
};

} // namespace

TEST_F(ShapeFuzzFound, OutlinesWhoseMassBox2DCannotTakeAreSkippedWithTheirReason) {
    struct Case {
        const char* name;
        const char* density;
        const char* radius;
        const char* position;
        const char* reason;
    };
    const Case bad[] = {
        // Past float range once read: the density itself, or the mass of a huge circle.
        {"heavy", "1e300", "8", "{0,0}", "friction, density or restitution out of range"},
        {"huge", "1", "1e300", "{0,0}", "mass out of range"},
        // A speck 10 km from the body's origin: the inertia about its centre rounds away to nothing.
        {"speck", "1", "0.5", "{320000,0}", "no rotational inertia left about the centre of mass"},
    };
    std::string bodies = circleOutline("bubble", "1", "16", "{0,0}");
    for (const Case& c : bad) bodies += circleOutline(c.name, c.density, c.radius, c.position);
    write("mass.plist", bodies);

    eng::ShapeLoader& loader = eng::ShapeLoader::getInstance();
    loader.addShapesWithFile("mass.plist");
    EXPECT_TRUE(loader.hasShape("bubble"));
    for (const Case& c : bad) {
        EXPECT_FALSE(loader.hasShape(c.name)) << c.name;
        EXPECT_THAT(log_->warnings(), ::testing::Contains(HasSubstr(std::string("mass.plist \"") + c.name +
                                                                    "\": outline skipped: " + c.reason)));
    }

    // Every name, loaded or not, can be put on a dynamic body; the good one falls like any other.
    b2World world(b2Vec2(0.f, -10.f));
    b2BodyDef def;
    def.type = b2_dynamicBody;
    b2Body* bubble = world.CreateBody(&def);
    loader.addFixturesToBody(bubble, "bubble");
    for (const Case& c : bad) loader.addFixturesToBody(world.CreateBody(&def), c.name);
    world.Step(1.f / 60.f, 8, 3);
    EXPECT_NE(bubble->GetFixtureList(), nullptr);
    EXPECT_LT(bubble->GetPosition().y, 0.f);
}
