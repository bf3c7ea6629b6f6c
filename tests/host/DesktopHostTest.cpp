// The desktop host: its settings file, its answers, replies a second later through real frames, and
// its call log.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "DesktopHost.h"
#include "HostTestSupport.h"
#include "OpJni.h"
#include "OpJniCalls.h"
#include "app/Director.h"

namespace {

using host::DesktopHost;
using host::DesktopHostSettings;
using host::PurchaseAnswer;

// At this step 60 frames make one second of game time, so the frame counts below read as times: 50
// frames are about 0.83 s and 120 are 2 s.
constexpr float kFrame = 1.0f / 60.0f;

// Delayed replies arrive through the director's frames, so a test sees none until it calls this.
// No real time has to pass, and the fixture's now_ does not move either.
void stepFrames(int frames) {
    for (int i = 0; i < frames; ++i) eng::Director::getInstance()->step(kFrame);
}

// What the game installs later, recorded.
struct Rewards {
    // The popup callback carries no amount, so each entry is the value OpJni::_coinsReward held at
    // the moment the callback ran.
    std::vector<int> popups;
    std::vector<std::string> purchases;
    std::vector<std::pair<std::string, int>> failures;
    // The lambdas capture this object, so it has to outlive their installation. The fixture sees
    // to that by installing an empty set in TearDown, before its rewards_ member is destroyed.
    OpJni::RewardHandlers handlers() {
        OpJni::RewardHandlers h;
        h.showCoinsPopup = [this] { popups.push_back(OpJni::_coinsReward); };
        h.purchaseSucceeded = [this](const std::string& id) { purchases.push_back(id); };
        h.purchaseFailed = [this](const std::string& id, int reason) { failures.emplace_back(id, reason); };
        return h;
    }
};

// Host, reward handlers, coin amount and director are all global, so each test starts with
// recording handlers and a zero amount and gives everything back at the end. Without that, a reply
// or a handler from one test could show up in the next.
class DesktopHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        OpJni::setRewardHandlers(rewards_.handlers());
        // A static that a paid video changes; the test of a video that is not ready expects to
        // find it still 0.
        OpJni::_coinsReward = 0;
    }
    void TearDown() override {
        // The host was a local of the test body and is already destroyed here, so the raw pointer
        // left registered has to be dropped.
        host::setHost(nullptr);
        OpJni::setRewardHandlers({});
        eng::Director::destroyInstance();
    }
    // A host on the temporary folder with a clock the test sets.
    std::unique_ptr<DesktopHost> makeHost(const DesktopHostSettings& settings) {
        // The clock lambda reads now_ at the moment it is called, so a test can move the time
        // between two calls. It serves the stamps in the log; the delay of a reply is counted in
        // stepped frames, which is why most tests leave now_ at 0.
        auto h = std::make_unique<DesktopHost>(dir_.str(), std::string(), [this] { return now_; });
        h->setSettings(settings);
        // Only a raw pointer is registered and the caller owns the host. The returned pointer must
        // be kept in a variable for as long as OpJni calls are made.
        host::setHost(h.get());
        return h;
    }

    hosttest::TempDir dir_;
    Rewards rewards_;
    double now_ = 0.0;
};

TEST_F(DesktopHostTest, SettingsFileGivesAnswersAndAnyFaultGivesOneWarningAndTheDefaults) {
    DesktopHostSettings all;
    all.videoReady = true;
    all.videoCoins = 75;
    all.purchase = PurchaseAnswer::Approve;
    all.offerWall = all.promotionIcon = all.nativeAds = true;
    DesktopHostSettings declineOnly;
    declineOnly.purchase = PurchaseAnswer::Decline;
    const DesktopHostSettings defaults;

    struct Case {
        const char* name;
        std::optional<std::string> text; // none: the file is absent
        DesktopHostSettings expected;
        bool warns;
    };
    const Case cases[] = {
        {"absent", std::nullopt, defaults, false},
        {"everything",
         R"({"video_ready": true, "video_coins": 75, "purchase": "approve", "offer_wall": true,
             "promotion_icon": true, "native_ads": true})",
         all, false},
        {"one key, unknown keys ignored", R"({"purchase": "decline", "colour": "red"})", declineOnly, false},
        {"broken JSON", R"({"video_ready": tru)", defaults, true},
        {"empty file", "", defaults, true},
        {"not an object", R"([true])", defaults, true},
        {"wrong type drops every key", R"({"video_ready": true, "video_coins": "many"})", defaults, true},
        {"unknown purchase answer", R"({"purchase": "maybe"})", defaults, true},
        {"flag given as a number", R"({"native_ads": 1})", defaults, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The optional is tested for presence, not for content: a case that has text gets it
        // written to host.json, replacing that of the case before, while the absent case gets a
        // path that was never written.
        std::string file = c.text ? dir_.write("host.json", *c.text) : dir_.file("missing.json");
        // The capture has to be in place before the host is built, because the constructor is what
        // reads the file and warns.
        testsupport::LogCapture log(eng::LogLevel::Debug);
        DesktopHost h(dir_.str(), file);
        // Whole settings are compared, so a value read before the fault may not survive: in the
        // "wrong type" case video_ready is a valid true, yet the result must equal the defaults.
        EXPECT_TRUE(h.getSettings() == c.expected);
        auto warnings = log.at(eng::LogLevel::Warning);
        ASSERT_EQ(warnings.size(), c.warns ? 1u : 0u);
        if (c.warns) {
            // The warning has to name the file, so that a reader of the log can tell which one was
            // rejected.
            EXPECT_NE(warnings[0].find(file), std::string::npos) << warnings[0];
        }
    }
}

TEST_F(DesktopHostTest, QueriesAnswerFromTheSettings) {
    auto h = makeHost(DesktopHostSettings{});
    EXPECT_FALSE(OpJni::callIsVideoReady());
    EXPECT_FALSE(OpJni::hasOffer());
    EXPECT_FALSE(OpJni::hasIcon());
    EXPECT_FALSE(OpJni::isNativeAdsAvailable());

    DesktopHostSettings s;
    s.videoReady = s.offerWall = s.promotionIcon = s.nativeAds = true;
    // Changed on a host that is already registered and has answered once: the queries must look at
    // the current settings rather than at a copy from the start.
    h->setSettings(s);
    EXPECT_TRUE(OpJni::callIsVideoReady());
    EXPECT_TRUE(OpJni::hasOffer());
    EXPECT_TRUE(OpJni::hasIcon());
    EXPECT_TRUE(OpJni::isNativeAdsAvailable());
}

// Runs the table shared with the fake host's tests. Each entry must be known to the desktop by
// class, name and signature, and running them in turn must leave one log line per call in the same
// order.
TEST_F(DesktopHostTest, EveryOperationOfTheGameIsOneTheDesktopHasAndLogs) {
    auto h = makeHost(DesktopHostSettings{});
    std::vector<std::string> expected;
    for (const auto& c : hosttest::opJniCalls()) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(h->hasMethod(c.expected.className, c.expected.methodName, c.expected.signature));
        c.run();
        expected.push_back(c.expected.methodName);
    }
    // Both lookups use a real method name with one other part changed: here the return type, Z in
    // place of V, and below the class.
    EXPECT_FALSE(h->hasMethod("com/quernlink/OpMain", "callShare", "()Z")) << "signatures must match exactly";
    EXPECT_FALSE(h->hasMethod("com/common/utils/UmengEvent", "callShare", "()V"));

    std::vector<std::string> logged;
    for (const std::string& line : hosttest::readLines(h->getLogPath())) {
        auto doc = hosttest::parseObject(line);
        // Only lines with a "call" are expected. Replies are logged under "event" instead, but no
        // frame is stepped in this test, so none of them can arrive in between.
        ASSERT_TRUE(doc.IsObject() && doc.HasMember("call") && doc["call"].IsString()) << line;
        logged.push_back(doc["call"].GetString());
    }
    EXPECT_EQ(logged, expected);
}

// Counted in frames, the plays start at 0 and 30 and fall due at about 60 and 90. Nothing is paid
// at frame 50, one reward at 65 and the second at 95, so each play keeps its own delay and the
// second neither replaces nor restarts the first.
TEST_F(DesktopHostTest, WatchedVideoPaysItsCoinsAboutOneSecondLaterOncePerPlay) {
    DesktopHostSettings s;
    s.videoReady = true;
    s.videoCoins = 55;
    auto h = makeHost(s);

    OpJni::callVideoPlay();
    stepFrames(30);
    OpJni::callVideoPlay(); // a second play before the first has paid
    stepFrames(20);
    EXPECT_TRUE(rewards_.popups.empty()) << "paid before a second had passed";
    stepFrames(15);
    EXPECT_EQ(rewards_.popups, std::vector<int>{55});
    stepFrames(30);
    EXPECT_EQ(rewards_.popups, (std::vector<int>{55, 55}));
    // Two more seconds, to show that a reply fires once and does not repeat.
    stepFrames(120);
    EXPECT_EQ(rewards_.popups.size(), 2u);
}

TEST_F(DesktopHostTest, VideoThatIsNotReadyPaysNothing) {
    auto h = makeHost(DesktopHostSettings{});
    OpJni::callVideoPlay();
    // Twice the delay of a paid video, so a reward that was merely late would be caught too.
    stepFrames(120);
    EXPECT_TRUE(rewards_.popups.empty());
    EXPECT_EQ(OpJni::_coinsReward, 0);
}

TEST_F(DesktopHostTest, PurchaseSucceedsAboutOneSecondLaterOnlyWhenApprovedAndOtherwiseReportsWhy) {
    const struct {
        PurchaseAnswer answer;
        bool succeeds;
        int failure; // the payFail reason, 0 for none
    } cases[] = {{PurchaseAnswer::Approve, true, 0},
                 {PurchaseAnswer::Decline, false, host::kPayFailCancelled},
                 {PurchaseAnswer::Unavailable, false, host::kPayFailUnavailable}};
    const std::string product = "marblequay.shoot.pop.coins5";
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        // The passes share the fixture's recorder, so the results of the previous answer must go
        // first.
        rewards_.purchases.clear();
        rewards_.failures.clear();
        DesktopHostSettings s;
        s.purchase = c.answer;
        auto h = makeHost(s);
        OpJni::callLaunchPurchaseFlow(product.c_str());
        // About 0.83 s: refusals are delayed just like a success, so neither list may have an
        // entry yet.
        stepFrames(50);
        EXPECT_TRUE(rewards_.purchases.empty());
        EXPECT_TRUE(rewards_.failures.empty());
        stepFrames(150);
        const std::vector<std::string> none;
        const std::vector<std::string> one{product};
        // Both lists are checked for every answer, so an approved purchase must not report a
        // failure as well, nor a refused one a success.
        EXPECT_EQ(rewards_.purchases, c.succeeds ? one : none);
        const std::vector<std::pair<std::string, int>> noFailure;
        const std::vector<std::pair<std::string, int>> failure{{product, c.failure}};
        EXPECT_EQ(rewards_.failures, c.failure ? failure : noFailure);
    }
}

TEST_F(DesktopHostTest, ReplyDueAfterTheHostIsGoneIsDropped) {
    DesktopHostSettings s;
    s.videoReady = true;
    s.purchase = PurchaseAnswer::Approve;
    {
        auto h = makeHost(s);
        OpJni::callVideoPlay();
        OpJni::callLaunchPurchaseFlow("marblequay.shoot.pop.coins1");
        // Unregistered first, since h is destroyed at the closing brace with both replies still
        // pending.
        host::setHost(nullptr);
    }
    // The director is the same one that was running when the replies were requested, so one that
    // was not dropped with its host would fire within these two seconds.
    stepFrames(120);
    EXPECT_TRUE(rewards_.popups.empty());
    EXPECT_TRUE(rewards_.purchases.empty());
}

TEST_F(DesktopHostTest, BackKeyAsksTheProgramToQuitAndAnswersTrue) {
    auto h = makeHost(DesktopHostSettings{});
    int quits = 0;
    // The handler must run inside the call itself: no frame is stepped before the count is
    // checked.
    h->setQuitHandler([&] { ++quits; });
    EXPECT_TRUE(OpJni::callOnBackPressed());
    EXPECT_EQ(quits, 1);
}

TEST_F(DesktopHostTest, LogLinesAreJsonWithClockTimesArgumentsAndReplies) {
    DesktopHostSettings s;
    s.videoReady = true;
    s.videoCoins = 40;
    s.purchase = PurchaseAnswer::Approve;
    auto h = makeHost(s);

    // A quote, a backslash, a line break and a tab all need escaping in JSON. An unescaped line
    // break would also split the record in two and upset the count of lines below.
    const std::string awkward = "say \"hi\"\\\n\tthere";
    now_ = 0.5;
    OpJni::onEvent("into_level", awkward.c_str(), 12);
    OpJni::showIcon(0.125f, 0.25f, 0.75f, 0.5f);
    now_ = 1.25;
    OpJni::callVideoPlay();
    OpJni::callLaunchPurchaseFlow("marblequay.shoot.pop.coins2");
    now_ = 2.5; // the replies are stamped when they arrive
    // 70 frames are about 1.17 s, enough for both replies. Setting now_ only changes their stamp
    // and does not make them due.
    stepFrames(70);

    auto lines = hosttest::readLines(h->getLogPath());
    // Four calls and two replies. The checks below index up to docs[5], so a wrong count has to
    // stop the test here.
    ASSERT_EQ(lines.size(), 6u);
    std::vector<rapidjson::Document> docs;
    for (const auto& line : lines) {
        docs.push_back(hosttest::parseObject(line));
        ASSERT_TRUE(docs.back().IsObject() && docs.back().HasMember("t")) << line;
    }

    const auto& event = docs[0];
    EXPECT_DOUBLE_EQ(event["t"].GetDouble(), 0.5);
    EXPECT_STREQ(event["call"].GetString(), "onEvent");
    ASSERT_TRUE(event["args"].IsArray() && event["args"].Size() == 3);
    EXPECT_STREQ(event["args"][0].GetString(), "into_level");
    EXPECT_EQ(std::string(event["args"][1].GetString(), event["args"][1].GetStringLength()), awkward);
    EXPECT_EQ(event["args"][2].GetInt(), 12);

    const auto& icon = docs[1];
    ASSERT_TRUE(icon["args"].IsArray() && icon["args"].Size() == 4);
    EXPECT_DOUBLE_EQ(icon["args"][2].GetDouble(), 0.75);

    EXPECT_STREQ(docs[2]["call"].GetString(), "callVideoPlay");
    EXPECT_DOUBLE_EQ(docs[2]["t"].GetDouble(), 1.25);
    EXPECT_TRUE(docs[2]["args"].IsArray() && docs[2]["args"].Empty());
    EXPECT_STREQ(docs[3]["args"][0].GetString(), "marblequay.shoot.pop.coins2");

    // Replies follow in the order of their requests, the video before the purchase, and carry the
    // 2.5 of their arrival rather than the 1.25 of the call.
    EXPECT_STREQ(docs[4]["event"].GetString(), "coinsReward");
    EXPECT_EQ(docs[4]["coins"].GetInt(), 40);
    EXPECT_DOUBLE_EQ(docs[4]["t"].GetDouble(), 2.5);
    EXPECT_STREQ(docs[5]["event"].GetString(), "paySucc");
    EXPECT_STREQ(docs[5]["product"].GetString(), "marblequay.shoot.pop.coins2");
}

} // namespace
