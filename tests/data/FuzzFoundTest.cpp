// Configuration and sound files the fuzzer broke the readers with.
#include <gmock/gmock.h>

#include "DataTestSupport.h"

namespace {

// A value nested a million brackets deep: far past what a recursive parser survives on any stack.
std::string deepBrackets() {
    constexpr size_t kDepth = 1000000;
    return std::string(kDepth, '[') + std::string(kDepth, ']');
}

} // namespace

using DataFuzzFound = datatest::DataTest;

TEST_F(DataFuzzFound, DeeplyNestedConfigValuesAreReadWithoutRunningTheStackOut) {
    resource(UiConfig::kFileName, R"({"initgold": 7, "notes": )" + deepBrackets() + R"(, "levelCount": 3})");
    UiConfig* cfg = UiConfig::getInstance();
    cfg->InitUiConfig(UiConfig::kFileName);
    EXPECT_EQ(cfg->initgold, 7);
    EXPECT_EQ(cfg->levelCount, 3);

    // Where a list of records belongs, each nested list is a record of the wrong type, not a crash.
    resource(UiConfig::kFileName, R"({"initgold": 8, "shop": [)" + deepBrackets() + "]}");
    std::vector<std::string> problems;
    cfg->InitUiConfig(UiConfig::kFileName, &problems);
    EXPECT_EQ(cfg->initgold, 8);
    EXPECT_EQ(cfg->shop.size(), 1u);
    EXPECT_THAT(problems, ::testing::Contains(::testing::HasSubstr("shop[0]: not an object")));
}

TEST_F(DataFuzzFound, DeeplyNestedSoundValuesAreReadWithoutRunningTheStackOut) {
    resource(SoundControl::kFileName,
             R"({"notes": )" + deepBrackets() +
                 R"(, "soundUrl": [{"open": true, "name": "btn", "path": "sound/btn.wav"}]})");
    SoundControl* sound = SoundControl::sharedSoundControl();
    ASSERT_EQ(sound->getSoundList().size(), 1u);
    EXPECT_EQ(sound->getSoundList()[0].path, "sound/btn.wav");
    EXPECT_EQ(audioCalls("preloadEffect"), std::vector<std::string>{"sound/btn.wav"});
}
