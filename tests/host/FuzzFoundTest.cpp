// Settings files the fuzzer broke the desktop host's reader with.
#include <gtest/gtest.h>

#include <string>

#include "DesktopHost.h"

TEST(DesktopHostFuzzFound, DeeplyNestedValuesAreReadWithoutRunningTheStackOut) {
    constexpr size_t kDepth = 1000000;
    const std::string deep = std::string(kDepth, '[') + std::string(kDepth, ']');
    host::DesktopHostSettings settings;
    std::string reason;

    // An unknown key holding it is ignored like any other unknown key.
    ASSERT_TRUE(
        host::parseDesktopHostSettings(R"({"video_ready": true, "notes": )" + deep + "}", &settings, &reason))
        << reason;
    EXPECT_TRUE(settings.videoReady);

    // As the whole file it is valid JSON of the wrong shape.
    EXPECT_FALSE(host::parseDesktopHostSettings(deep, &settings, &reason));
    EXPECT_EQ(reason, "not a JSON object");
    EXPECT_EQ(settings, host::DesktopHostSettings{});
}
