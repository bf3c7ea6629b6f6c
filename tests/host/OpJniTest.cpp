// OpJni against the recording fake: the exact call of every operation, missing methods and hosts,
// the ads-bought-off gate and the two entry points.
#include <gtest/gtest.h>

#include "FakeHost.h"
#include "HostTestSupport.h"
#include "OpJni.h"
#include "OpJniCalls.h"
#include "store/KeyValueStore.h"

namespace {

using host::FakeHost;
using host::HostCall;
using host::HostValue;
using hosttest::opJniCalls;

// OpJni keeps its reward handlers, _coinsReward and _isVideoReady in statics that outlive a case,
// so SetUp puts them back to known values and no case depends on which one ran before it.
class OpJniTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::setHost(&fake_);
        OpJni::setRewardHandlers({});
        OpJni::_coinsReward = 0;
        OpJni::_isVideoReady = false;
    }
    void TearDown() override {
        // The host was registered by address and fake_ dies with the fixture right after TearDown,
        // so the registration has to go first.
        host::setHost(nullptr);
        // Handlers built by RecordedRewards hold a pointer to a local of the test body, which is
        // already gone here. Dropping them keeps a later reward from reaching it.
        OpJni::setRewardHandlers({});
    }

    FakeHost fake_;
};

TEST_F(OpJniTest, EveryOperationCallsItsHostMethodWithExactSignatureAndArguments) {
    // Each row carries a name, a callable and the one HostCall it must produce. A new operation is
    // covered by adding a row to that table.
    for (const auto& c : opJniCalls()) {
        SCOPED_TRACE(c.name);
        // The fake accumulates calls, so without clearing, the second row would be compared with
        // two calls instead of one.
        fake_.clearCalls();
        c.run();
        // The whole list is compared, so an extra or repeated call fails just like a wrong
        // signature or argument.
        EXPECT_EQ(fake_.getCalls(), std::vector<HostCall>{c.expected});
    }
}

TEST_F(OpJniTest, WithoutTheMethodOrWithoutAHostNothingIsCalledAndQueriesAnswerFalse) {
    // Answers that would make every query true, so a false below comes from the missing method.
    for (const char* q :
         {"callOnBackPressed", "callIsVideoReady", "isNativeAdsAvailable", "hasIcon", "hasOffer"})
        fake_.setAnswer(q, HostValue::fromBool(true));
    // Starts as true so that the false expected further down must have been written by the query
    // itself.
    OpJni::_isVideoReady = true;
    // Every method is marked lacking before the first operation runs, so an operation that reaches
    // for another one's method finds nothing either.
    for (const auto& c : opJniCalls()) fake_.setLacking(c.expected.methodName);
    for (const auto& c : opJniCalls()) c.run();
    EXPECT_TRUE(fake_.getCalls().empty());
    EXPECT_FALSE(OpJni::callOnBackPressed());
    EXPECT_FALSE(OpJni::callIsVideoReady());
    EXPECT_FALSE(OpJni::_isVideoReady) << "a missing method still replaces the last answer";
    EXPECT_FALSE(OpJni::isNativeAdsAvailable());
    EXPECT_FALSE(OpJni::hasIcon());
    EXPECT_FALSE(OpJni::hasOffer());

    // The second round takes the other path, a null host. The operations only have to return, and
    // a query still has to answer false.
    host::setHost(nullptr);
    for (const auto& c : opJniCalls()) c.run();
    EXPECT_FALSE(OpJni::hasOffer());
}

TEST_F(OpJniTest, QueriesAnswerTrueOnlyForABooleanTrue) {
    struct Query {
        const char* method;
        // A plain function pointer is enough because the queries are static members without
        // arguments.
        bool (*ask)();
    };
    const Query queries[] = {{"callOnBackPressed", OpJni::callOnBackPressed},
                             {"callIsVideoReady", OpJni::callIsVideoReady},
                             {"isNativeAdsAvailable", OpJni::isNativeAdsAvailable},
                             {"hasIcon", OpJni::hasIcon},
                             {"hasOffer", OpJni::hasOffer}};
    for (const Query& q : queries) {
        SCOPED_TRACE(q.method);
        fake_.setAnswer(q.method, HostValue::fromBool(true));
        EXPECT_TRUE(q.ask());
        // A later answer replaces the earlier one for the same method, so one fake serves true,
        // false and the integer in turn.
        fake_.setAnswer(q.method, HostValue::fromBool(false));
        EXPECT_FALSE(q.ask());
        // A host answering with the wrong type is not a yes.
        fake_.setAnswer(q.method, HostValue::fromInt(1));
        EXPECT_FALSE(q.ask());
    }
}

TEST_F(OpJniTest, VideoReadyAnswerIsKept) {
    fake_.setAnswer("callIsVideoReady", HostValue::fromBool(true));
    EXPECT_TRUE(OpJni::callIsVideoReady());
    EXPECT_TRUE(OpJni::_isVideoReady);
    fake_.setAnswer("callIsVideoReady", HostValue::fromBool(false));
    // The returned value is ignored on purpose: the stored flag is what counts here. Going from
    // true back to false shows that it follows the latest answer instead of staying set once true.
    OpJni::callIsVideoReady();
    EXPECT_FALSE(OpJni::_isVideoReady);
}

TEST_F(OpJniTest, PurchaseLogsSendPurchaseAtDebugLevel) {
    // The capture has to exist before the call, and its Debug level lets the lowest-level line
    // asked for below through.
    testsupport::LogCapture log(eng::LogLevel::Debug);
    OpJni::callLaunchPurchaseFlow("marblequay.shoot.pop.coins4");
    EXPECT_EQ(log.at(eng::LogLevel::Debug),
              std::vector<std::string>{"send purchase marblequay.shoot.pop.coins4"});
}

// The store is the real SQLite one, opened in a temporary folder for each case.
class OpJniAdFreeTest : public OpJniTest {
protected:
    // The base part runs first, then the store opens. A failed ASSERT here makes gtest skip the
    // test body, so the cases can use getInstance() without a null check.
    void SetUp() override {
        OpJniTest::SetUp();
        std::string error;
        ASSERT_TRUE(eng::KeyValueStore::open(dir_.str(), &error)) << error;
    }
    void TearDown() override {
        // Closed while its folder still exists: dir_ is destroyed with the fixture, after
        // TearDown.
        eng::KeyValueStore::close();
        OpJniTest::TearDown();
    }
    // Two shows, then one hide. The expected lists in the cases below follow this order.
    void runAdCalls() {
        OpJni::showNativeAdByUp(720, 1100);
        OpJni::showNativeAdByPostion(0.4f);
        OpJni::hiddenNativeAd();
    }

    hosttest::TempDir dir_;
};

TEST_F(OpJniAdFreeTest, AdFreeSkipsNativeAdShowsAndHidesTheBannerAfterHidingTheNativeAd) {
    eng::KeyValueStore::getInstance()->setBoolForKey("IS_ADFREE", true);
    runAdCalls();
    // Three calls go in and two names come out: both shows are dropped, while the single hide
    // produces hiddenNativeAd and then hideBanner. The vectors compare in order, so swapping those
    // two fails.
    EXPECT_EQ(fake_.getMethodNames(), (std::vector<std::string>{"hiddenNativeAd", "hideBanner"}));
}

TEST_F(OpJniAdFreeTest, WithAdsNativeAdsShowAndHidingLeavesTheBanner) {
    // "AD_FREE" is a different key: only "IS_ADFREE" gates the host's ads.
    eng::KeyValueStore::getInstance()->setBoolForKey("AD_FREE", true);
    eng::KeyValueStore::getInstance()->setBoolForKey("IS_ADFREE", false);
    runAdCalls();
    EXPECT_EQ(fake_.getMethodNames(),
              (std::vector<std::string>{"showNativeAdByUp", "showNativeAdByPostion", "hiddenNativeAd"}));
}

TEST_F(OpJniTest, WithoutAStoreAdsAreNotBoughtOff) {
    // This case uses the base fixture, which opens no store. The check stops it early if a store
    // is still open, since the gate would then be read from that store.
    ASSERT_EQ(eng::KeyValueStore::getInstance(), nullptr);
    OpJni::showNativeAdByUp(720, 1100);
    OpJni::hiddenNativeAd();
    EXPECT_EQ(fake_.getMethodNames(), (std::vector<std::string>{"showNativeAdByUp", "hiddenNativeAd"}));
}

// What the game installs later, recorded.
struct RecordedRewards {
    // Stands in for the game's flag: read through isFreeContinuePending and reset through
    // clearFreeContinue.
    bool pending = false;
    int resurrections = 0;
    int clears = 0;
    std::vector<int> popups; // _coinsReward when each popup opened
    std::vector<std::string> purchases;

    // The lambdas capture this, so the object must neither move nor be destroyed while the
    // handlers are installed.
    OpJni::RewardHandlers handlers() {
        OpJni::RewardHandlers h;
        h.isFreeContinuePending = [this] { return pending; };
        h.clearFreeContinue = [this] {
            ++clears;
            pending = false;
        };
        h.resurrect = [this] { ++resurrections; };
        // Reads the static at the moment the popup opens, so a recorded 40 proves the reward was
        // stored before the popup was asked for.
        h.showCoinsPopup = [this] { popups.push_back(OpJni::_coinsReward); };
        h.purchaseSucceeded = [this](const std::string& id) { purchases.push_back(id); };
        return h;
    }
};

TEST_F(OpJniTest, CoinsRewardGrantsAPendingContinueInsteadOfCoins) {
    RecordedRewards r;
    r.pending = true;
    OpJni::setRewardHandlers(r.handlers());
    // A marker value different from the 40 paid below: if it is still 5 afterwards, the continue
    // replaced the coins and nothing was stored.
    OpJni::_coinsReward = 5;
    fake_.fireCoinsReward(40);
    EXPECT_EQ(r.resurrections, 1);
    EXPECT_EQ(r.clears, 1);
    EXPECT_TRUE(r.popups.empty());
    EXPECT_EQ(OpJni::_coinsReward, 5);

    // The flag is spent: the next video pays coins.
    fake_.fireCoinsReward(40);
    // Still 1 after two rewards, because clearFreeContinue reset pending during the first. The
    // second 40 therefore takes the coins path and opens the popup.
    EXPECT_EQ(r.resurrections, 1);
    EXPECT_EQ(r.popups, std::vector<int>{40});
}

TEST_F(OpJniTest, CoinsRewardShowsThePopupOnlyForPositiveCoins) {
    RecordedRewards r;
    OpJni::setRewardHandlers(r.handlers());
    // Again a marker: 0 and -20 must leave the 7 alone, so a reward that is not positive neither
    // opens the popup nor overwrites the stored amount.
    OpJni::_coinsReward = 7;
    fake_.fireCoinsReward(0);
    fake_.fireCoinsReward(-20);
    EXPECT_TRUE(r.popups.empty());
    EXPECT_EQ(OpJni::_coinsReward, 7);
    fake_.fireCoinsReward(60);
    EXPECT_EQ(r.popups, std::vector<int>{60});
    EXPECT_EQ(r.resurrections, 0);
}

TEST_F(OpJniTest, EntryPointsWithoutHandlersKeepTheRewardAndSayNothingIsWired) {
    testsupport::LogCapture log(eng::LogLevel::Debug);
    fake_.fireCoinsReward(40);
    // The amount is stored even though no popup handler is there to show it.
    EXPECT_EQ(OpJni::_coinsReward, 40);
    fake_.firePaySucc("marblequay.shoot.pop.coins1");
    auto info = log.at(eng::LogLevel::Info);
    auto warnings = log.at(eng::LogLevel::Warning);
    // One Info line comes from the coins and one Warning from the purchase. The sizes are asserted
    // first because indexing an empty vector is undefined.
    ASSERT_EQ(info.size(), 1u);
    EXPECT_NE(info[0].find("no coins popup"), std::string::npos) << info[0];
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("marblequay.shoot.pop.coins1"), std::string::npos) << warnings[0];
}

TEST_F(OpJniTest, PaySuccHandsTheProductIdentifierToThePurchaseHandler) {
    RecordedRewards r;
    OpJni::setRewardHandlers(r.handlers());
    fake_.firePaySucc("marblequay.shoot.pop.coins3");
    // An empty identifier is still a string and reaches the handler unchanged, unlike the null
    // below.
    fake_.firePaySucc("");
    EXPECT_EQ(r.purchases, (std::vector<std::string>{"marblequay.shoot.pop.coins3", ""}));

    // A null string from a broken host credits nothing rather than crashing.
    testsupport::LogCapture log(eng::LogLevel::Debug);
    fake_.firePaySucc(nullptr);
    // The count stays at the two earlier purchases: null never reaches the handler and leaves a
    // single warning instead.
    EXPECT_EQ(r.purchases.size(), 2u);
    EXPECT_EQ(log.at(eng::LogLevel::Warning).size(), 1u);
}

} // namespace
