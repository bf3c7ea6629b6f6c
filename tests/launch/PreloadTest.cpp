// The menu scene's preload: the tables and every animation file they name.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "../support/LogCapture.h"
#include "BubbleData.h"
#include "DownData.h"
#include "Engine.h"
#include "MainScene.h"
#include "NameFormat.h"
#include "UpData.h"
#include "armature/ArmatureDataManager.h"

namespace {

// Both arguments are 4 in each row, so "n%02d_%i" gives "n04_4". A pattern may use fewer
// conversions than it is given arguments, as the rows with none and with one show, but not more.
// The output starts as "stale", so a refused pattern has to clear it, not just leave it alone.
TEST(NameFormat, FormatsIntegerPatternsAndRefusesEverythingElse) {
    const struct {
        const char* pattern;
        bool ok;
        const char* expected;
    } cases[] = {
        {"Bubble/baoshi_%d/baoshi_%d.ExportJson", true, "Bubble/baoshi_4/baoshi_4.ExportJson"},
        {"plain.ExportJson", true, "plain.ExportJson"},
        {"n%02d_%i", true, "n04_4"},
        {"100%% sure %d", true, "100% sure 4"},
        {"%s.ExportJson", false, ""},
        {"%n", false, ""},
        {"%d %d %d", false, ""}, // more conversions than arguments
        {"%999999d", false, ""},
        {"tail %", false, ""},
    };
    for (const auto& c : cases) {
        std::string out = "stale";
        EXPECT_EQ(formatIntPattern(c.pattern, {4, 4}, out), c.ok) << c.pattern;
        EXPECT_EQ(out, c.expected) << c.pattern;
    }
    // Eighty letters and one digit would make 81 characters. The call still succeeds, but the
    // result is cut to 63.
    std::string longName;
    ASSERT_TRUE(formatIntPattern(std::string(80, 'x') + "%d", {1}, longName));
    EXPECT_EQ(longName.size(), 63u);
}

class Preload : public ::testing::Test {
protected:
    // The tables and the armature manager are singletons, so they are dropped first to keep rows
    // and loaded flags of an earlier test out of this one. The log capture opens last and holds
    // only what the test body causes.
    void SetUp() override {
        BubbleData::destroyInstance();
        DownData::destroyInstance();
        UpData::destroyInstance();
        eng::ArmatureDataManager::destroyInstance();
        eng::resetLogWarningOnce();
        ASSERT_TRUE(eng::FileUtils::getInstance().setResourceRoot(std::string(SHOOTPOP_TEST_FIXTURES) +
                                                                  "/launch/Resources"));
        log_.emplace();
    }
    void TearDown() override {
        // Closing the capture first keeps messages from the teardown below out of it. Resetting is
        // also harmless when a failed SetUp never opened it.
        log_.reset();
        eng::Director::destroyInstance();
        BubbleData::destroyInstance();
        DownData::destroyInstance();
        UpData::destroyInstance();
        eng::ArmatureDataManager::destroyInstance();
    }
    // True when some warning names the file (every registration of a missing file warns once).
    bool tried(const std::string& file) const { return log_->warned(file); }
    // Optional, so that the capture lives from the end of SetUp to the start of TearDown and not
    // as long as the fixture object.
    std::optional<testsupport::LogCapture> log_;
};

TEST_F(Preload, RegistersEachRowsFileOnceOrOncePerVariantThenSetsTheLoadedFlag) {
    MainScene* menu = MainScene::create(0);
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->isLoaded());
    menu->doLoadJson();
    EXPECT_TRUE(menu->isLoaded());
    EXPECT_TRUE(BubbleData::SharedBubbleDate()->isLoaded());
    EXPECT_TRUE(DownData::SharedDownDate()->isLoaded());
    EXPECT_TRUE(UpData::SharedUpDate()->isLoaded());

    EXPECT_TRUE(tried("a/plain.ExportJson"));
    EXPECT_TRUE(tried("c/neg.ExportJson")); // a count below 1 keeps the path as written
    // Variants count from 1 and the same number fills both conversions: a count of 3 gives v1_1,
    // v2_2 and v3_3.
    for (const char* f : {"b/v1_1.ExportJson", "b/v2_2.ExportJson", "b/v3_3.ExportJson", "d/star.ExportJson",
                          "u/c1_1.ExportJson", "u/c2_2.ExportJson",
                          "MaoQiu/maoqiu_hong/maoqiu_hong.ExportJson", "coin/coin.ExportJson"})
        EXPECT_TRUE(tried(f)) << f;
    // The variants stop at the row's count, and the unformatted pattern is not registered beside
    // them.
    EXPECT_FALSE(tried("b/v4_4.ExportJson"));
    EXPECT_FALSE(tried("b/v%d_%d.ExportJson"));
    // A pattern that would hand a text conversion to the formatter is refused, not formatted.
    EXPECT_TRUE(tried("e/%s.ExportJson"));
}

} // namespace
