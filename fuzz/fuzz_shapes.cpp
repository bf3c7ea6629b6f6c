// Shape files: loaded by the shape loader, then every outline put on a dynamic body in a Box2D world
// that is stepped, so a number that passes the loader but upsets Box2D shows up here.
#include <box2d/box2d.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "physics/PlistReader.h"
#include "physics/ShapeLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLogs();
    fuzz::writeResource("box2d/fuzz.plist", data, size);
    eng::ShapeLoader& loader = eng::ShapeLoader::getInstance();
    loader.reset();
    loader.addShapesWithFile("box2d/fuzz.plist");

    // The outline names are the keys of "bodies"; read them the same way the loader does.
    std::vector<std::string> names;
    eng::plist::Value root;
    if (eng::plist::parse(fuzz::text(data, size), root))
        if (const eng::plist::Value* bodies = root.find("bodies"))
            for (const auto& entry : bodies->entries) names.push_back(entry.first);

    b2World world(b2Vec2(0.f, -10.f));
    b2BodyDef ground;
    b2Body* floor = world.CreateBody(&ground);
    b2EdgeShape edge;
    edge.SetTwoSided(b2Vec2(-50.f, 0.f), b2Vec2(50.f, 0.f));
    floor->CreateFixture(&edge, 0.f);
    for (const std::string& name : names) {
        if (!loader.hasShape(name)) continue;
        (void)loader.anchorPointForShape(name);
        (void)loader.userdataCbValuesForShape(name);
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(0.f, 2.f);
        loader.addFixturesToBody(world.CreateBody(&def), name);
    }
    for (int i = 0; i < 10; ++i) world.Step(1.f / 60.f, 8, 3);
    eng::ShapeLoader::destroyInstance();
    return 0;
}
