// A level file nested a million levels deep is refused like any broken file, without a crash.
#include <gtest/gtest.h>

#include <string>

#include "../support/TempDir.h"
#include "Engine.h"
#include "LevelData.h"

namespace {

TEST(LevelFile, ADeeplyNestedFileKeepsThePreviousLevelInsteadOfOverflowingTheStack) {
    const testsupport::TempDir root("deep-level");
    ASSERT_FALSE(root.path().empty());
    // Level 1 needs its "ObjChance" entry: a file without ready kinds is refused, and there would
    // be no loaded level to keep.
    root.write("Level/Level_1.json",
               R"({"bubble": [{"key": "red", "x": 0, "y": 0, "T": 0, "I": 0, "C": 0, "F": "N"}],)"
               R"( "ObjChance": [{"Key": "red", "P": 1}], "BallNumber": 7})");
    // Only opening brackets, so a parser recursing once per bracket would go a million calls deep
    // before reaching the missing end.
    root.write("Level/Level_2.json", std::string(1000000, '['));
    ASSERT_TRUE(eng::FileUtils::getInstance().setResourceRoot(root.str()));
    LevelData* data = LevelData::getInstance();
    ASSERT_TRUE(data->InitLveleData(1));
    EXPECT_FALSE(data->InitLveleData(2));
    // Level 1's single red bubble must survive the refused load.
    ASSERT_EQ(data->bubbles.size(), 1u);
    EXPECT_EQ(data->bubbles[0].key, "red");
    LevelData::destroyInstance();
}

} // namespace
