// Export files the fuzzer broke the reader with.
#include <gtest/gtest.h>

#include <string>

#include "armature/ArmatureData.h"

namespace {

// A value nested a million brackets deep: far past what a recursive parser survives on any stack.
std::string deepBrackets() {
    constexpr size_t kDepth = 1000000;
    return std::string(kDepth, '[') + std::string(kDepth, ']');
}

} // namespace

TEST(ArmatureFuzzFound, DeeplyNestedValuesAreReadWithoutRunningTheStackOut) {
    std::string error;
    // Under a key the reader does not use, the file is still good.
    const std::string good =
        R"({"extra": )" + deepBrackets() + R"(, "armatures": [{"name": "a", "bones": [{"name": "b"}]}]})";
    auto armatures = eng::parseArmatureFile(good, "deep.ExportJson", "", error);
    ASSERT_EQ(armatures.size(), 1u) << error;
    EXPECT_EQ(armatures[0]->name, "a");

    // Where an armature belongs, it is refused for its shape.
    armatures =
        eng::parseArmatureFile(R"({"armatures": [)" + deepBrackets() + "]}", "deep.ExportJson", "", error);
    EXPECT_TRUE(armatures.empty());
    EXPECT_EQ(error, "armature 0: an armature must be an object");
}

TEST(ArmatureFuzzFound, FrameRatesThatWouldSpinPlaybackAreRefused) {
    // A looping one-frame movement at a rate in the billions made the first played frame walk billions of
    // laps. Both places a rate can be given are bounded; 1000 frames per second is still accepted.
    struct Case {
        const char* fileRate;
        const char* movementRate;
        bool accepted;
    };
    const Case cases[] = {
        {"621474836470", nullptr, false},
        {"60", "1e9", false},
        {"1000", "1000", true},
    };
    for (const Case& c : cases) {
        std::string movement = R"({"name": "spin", "duration": 1, "loop": true)";
        if (c.movementRate) movement += std::string(R"(, "frameRate": )") + c.movementRate;
        movement += "}";
        const std::string text = std::string(R"({"frameRate": )") + c.fileRate +
                                 R"(, "armatures": [{"name": "a", "bones": [{"name": "b"}], "movements": [)" +
                                 movement + "]}]}";
        std::string error;
        auto armatures = eng::parseArmatureFile(text, "spin.ExportJson", "", error);
        EXPECT_EQ(!armatures.empty(), c.accepted) << text;
        if (!c.accepted) {
            EXPECT_NE(error.find("\"frameRate\" must be above 0 and at most 1000"), std::string::npos);
        }
    }
}
