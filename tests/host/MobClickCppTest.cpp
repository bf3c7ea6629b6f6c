// The analytics stand-in: records in call order with their arguments, frames counted rather than
// written, the key never in clear, and the per-frame hook.
#include <gtest/gtest.h>

#include "HostTestSupport.h"
#include "MobClickCpp.h"
#include "app/Director.h"

namespace {

using umeng::MobClickCpp;

// MobClickCpp keeps its state in statics, so it is reset on both sides of each test. The clock and
// the sink capture this fixture, which makes the reset in TearDown necessary: they must not be
// called once it is gone.
class MobClickCppTest : public ::testing::Test {
protected:
    void SetUp() override {
        MobClickCpp::reset();
        MobClickCpp::setClock([this] { return now_; });
        MobClickCpp::setRecordSink([this](const std::string& line) { lines_.push_back(line); });
    }
    void TearDown() override {
        MobClickCpp::reset();
        eng::Director::destroyInstance();
    }

    double now_ = 0.0;
    std::vector<std::string> lines_;
};

// Frames write nothing by themselves; the next recorded call first writes one "mainloop" line that
// sums them. Three frames of 0.25 s come out as 3 frames and 0.75 s before startLevel, and one of
// 0.5 s before failLevel. Seven calls and two sums make the nine lines.
TEST_F(MobClickCppTest, RecordsKeepCallOrderArgumentsAndTimesWithFramesSummedBetweenThem) {
    const std::string key = "0123456789abcdef01234567";
    MobClickCpp::doNotCallItFromYourCode(key.c_str(), "google");
    for (int i = 0; i < 3; ++i) MobClickCpp::mainloop(0.25f);
    now_ = 2.0;
    MobClickCpp::startLevel("01");
    MobClickCpp::finishLevel("01");
    MobClickCpp::setUserLevel(7);
    MobClickCpp::mainloop(0.5f);
    now_ = 3.5;
    MobClickCpp::failLevel("12");
    MobClickCpp::applicationDidEnterBackground();
    MobClickCpp::applicationWillEnterForeground();

    ASSERT_EQ(lines_.size(), 9u);
    std::vector<std::string> calls;
    std::vector<rapidjson::Document> docs;
    for (const auto& line : lines_) {
        // Checked on every line, not just the start record, which may tell only that a key is set
        // and how long it is.
        EXPECT_EQ(line.find(key), std::string::npos) << "the key in clear: " << line;
        docs.push_back(hosttest::parseObject(line));
        ASSERT_TRUE(docs.back().IsObject() && docs.back().HasMember("call") && docs.back().HasMember("t"))
            << line;
        calls.push_back(docs.back()["call"].GetString());
    }
    EXPECT_EQ(calls,
              (std::vector<std::string>{"doNotCallItFromYourCode", "mainloop", "startLevel", "finishLevel",
                                        "setUserLevel", "mainloop", "failLevel",
                                        "applicationDidEnterBackground", "applicationWillEnterForeground"}));

    const auto& start = docs[0]["args"];
    ASSERT_TRUE(start.IsArray() && start.Size() == 2);
    EXPECT_TRUE(start[0]["key_set"].GetBool());
    EXPECT_EQ(start[0]["key_length"].GetUint(), 24u);
    EXPECT_STREQ(start[1].GetString(), "google");

    EXPECT_EQ(docs[1]["frames"].GetUint(), 3u);
    EXPECT_DOUBLE_EQ(docs[1]["seconds"].GetDouble(), 0.75);
    // The sum is stamped when it is written, at startLevel's 2.0, although its frames ran while
    // the clock stood at 0.
    EXPECT_DOUBLE_EQ(docs[1]["t"].GetDouble(), 2.0);
    EXPECT_STREQ(docs[2]["args"][0].GetString(), "01");
    EXPECT_STREQ(docs[3]["args"][0].GetString(), "01");
    EXPECT_EQ(docs[4]["args"][0].GetInt(), 7);
    EXPECT_EQ(docs[5]["frames"].GetUint(), 1u);
    EXPECT_STREQ(docs[6]["args"][0].GetString(), "12");
    EXPECT_DOUBLE_EQ(docs[6]["t"].GetDouble(), 3.5);
    EXPECT_TRUE(docs[7]["args"].IsArray() && docs[7]["args"].Empty());

    // Writing a sum does not clear the running totals: 3 + 1 frames, and 0.75 + 0.5 s. These
    // values are exact in binary, so the seconds can be compared closely.
    EXPECT_EQ(MobClickCpp::getMainloopFrames(), 4u);
    EXPECT_DOUBLE_EQ(MobClickCpp::getMainloopSeconds(), 1.25);
}

TEST_F(MobClickCppTest, StartWithoutAKeyRecordsThatNoneIsSet) {
    MobClickCpp::doNotCallItFromYourCode("", "google");
    // A null key is recorded as no key, and a null second argument still takes its place, so
    // "args" keeps two entries.
    MobClickCpp::doNotCallItFromYourCode(nullptr, nullptr);
    ASSERT_EQ(lines_.size(), 2u);
    for (const auto& line : lines_) {
        auto doc = hosttest::parseObject(line);
        ASSERT_TRUE(doc.IsObject() && doc["args"].IsArray() && doc["args"].Size() == 2) << line;
        EXPECT_FALSE(doc["args"][0]["key_set"].GetBool());
        EXPECT_EQ(doc["args"][0]["key_length"].GetUint(), 0u);
    }
}

TEST_F(MobClickCppTest, FileOutputHoldsTheSameLinesAsTheSink) {
    hosttest::TempDir dir;
    MobClickCpp::setOutput(dir.str());
    MobClickCpp::startLevel("03");
    MobClickCpp::mainloop(1.0f / 60);
    MobClickCpp::mainloop(1.0f / 60);
    // Switching the output writes the frames counted so far to the file they belong to.
    MobClickCpp::setOutput("");
    // Recorded after the switch, so it reaches only the sink: three lines there against two in the
    // file, the startLevel and the sum of two frames.
    MobClickCpp::finishLevel("03");

    auto fileLines = hosttest::readLines(dir.file("analytics.jsonl"));
    ASSERT_EQ(fileLines.size(), 2u);
    EXPECT_EQ(fileLines, std::vector<std::string>(lines_.begin(), lines_.begin() + 2));
    EXPECT_EQ(lines_.size(), 3u);
    EXPECT_NE(fileLines[1].find("\"frames\":2"), std::string::npos) << fileLines[1];
}

TEST_F(MobClickCppTest, InstalledDelegateRunsMainloopEveryFrameAndOutlivesItsOwner) {
    auto* owned = new umeng::MobClickCppDelegate();
    owned->install();
    // Gives up the reference that came with new. The delegate must live on through the one taken
    // by install, otherwise the frames below would not be counted for it.
    owned->release();                                // the game lets go of it; the scheduler still runs it
    umeng::MobClickCppDelegate::create()->install(); // handed to the release pool, drained each frame

    for (int i = 0; i < 10; ++i) eng::Director::getInstance()->step(1.0f / 60);
    // Two installed delegates over 10 frames give 20 calls. A sixtieth of a second is not exact in
    // floating point, hence the tolerance on the sum of seconds.
    EXPECT_EQ(MobClickCpp::getMainloopFrames(), 20u);
    EXPECT_NEAR(MobClickCpp::getMainloopSeconds(), 20.0 / 60, 1e-5);
    EXPECT_TRUE(lines_.empty()) << "frames alone write nothing";
}

} // namespace
