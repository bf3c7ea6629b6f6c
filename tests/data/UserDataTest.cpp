// The player store: Base64 forms, defaults, the high score and the unlock event.
#include "DataTestSupport.h"

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include <rapidjson/document.h>

namespace {

using datatest::DataTest;

// Three bytes make four characters, and a shorter last group is filled up with "=": "120" gives
// MTIw, "12" gives MTI= and "1" gives MQ==. The last case is built with an explicit length because
// its zero byte would otherwise end the string.
TEST(StoreBase64, EncodingIsStandardWithPadding) {
    const std::vector<std::pair<std::string, std::string>> cases = {{"", ""},
                                                                    {"0", "MA=="},
                                                                    {"1", "MQ=="},
                                                                    {"12", "MTI="},
                                                                    {"120", "MTIw"},
                                                                    {"-2147483648", "LTIxNDc0ODM2NDg="},
                                                                    {std::string("\xff\xfe\x00", 3), "//4A"}};
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(UserData::encode(bytes), text);
        EXPECT_EQ(UserData::decode(text), bytes) << text;
    }
}

// Decoding accepts damaged text and keeps what it has read up to that point. For "____" the third
// byte fits 192 + 255 = 447, which is 191 or 0xBF after the cut to 8 bits; for "_A" the first is
// 255 * 4 = 1020, which leaves 252 or 0xFC.
TEST(StoreBase64, DecodingFollowsTheStoreRules) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"MTIw", "120"},
        {"MTIw=MTIw", "120"},                     // stops at the first "="
        {"MTIw!MTIw", "120"},                     // and at a foreign character
        {"MTI", "12"},                            // a final group of three gives two bytes
        {"MT", "1"},                              // of two, one byte
        {"M", ""},                                // of one, nothing
        {"MTIwN", "120"},                         // a lone fifth character adds nothing
        {"____", std::string("\xff\xff\xbf", 3)}, // "_" counts as 255, every byte cut to 8 bits
        {"_A", std::string("\xfc", 1)},
        {"", ""},
    };
    for (const auto& [text, bytes] : cases) EXPECT_EQ(UserData::decode(text), bytes) << '"' << text << '"';
}

// Nothing has been written yet, so these values are the defaults built into the getters. Level 1
// is both current and unlocked, and the two sound switches start on.
TEST_F(DataTest, FreshInstallReadsTheDefaults) {
    UserData* user = UserData::sharedUserData();
    EXPECT_EQ(user->curLevel, 1);
    EXPECT_EQ(user->GetUserGold(), 0);
    EXPECT_EQ(user->GetXXSkillNum(0), 0);
    EXPECT_EQ(user->GetXXSkillNum(7), 0);
    EXPECT_EQ(user->GetLevelStarNum(3), 0);
    EXPECT_EQ(user->GetLevelScore(3), 0);
    EXPECT_EQ(user->GetLevelHighScore(3), 0);
    EXPECT_EQ(user->GetUnlockLevel(), 1);
    EXPECT_EQ(user->GetDesignLevelNum(), 0);
    EXPECT_FALSE(user->GetLevelDataInited());
    EXPECT_TRUE(user->GetIsMusicOn());
    EXPECT_TRUE(user->GetIsSoundOn());
    EXPECT_FALSE(user->getIsAdFree());
}

// The number is turned into decimal text first and then encoded, so 120 is stored as the encoding
// of its three digits. Skills and levels get a key of their own by adding the index to a prefix,
// as in SKILL_NUM_2.
TEST_F(DataTest, EncodedValuesAreStoredAsBase64OfTheirDecimalText) {
    UserData* user = UserData::sharedUserData();
    user->SetUserGold(120);
    EXPECT_EQ(store().getStringForKey("USER_GOLD"), "MTIw");
    EXPECT_EQ(user->GetUserGold(), 120);
    user->SetXXSkillNum(2, -5);
    EXPECT_EQ(store().getStringForKey("SKILL_NUM_2"), UserData::encode("-5"));
    EXPECT_EQ(user->GetXXSkillNum(2), -5);
    user->SetLevelStarNum(12, 3);
    EXPECT_EQ(store().getStringForKey("LEVEL_STAR_12"), "Mw==");
    user->SetDesignLevelNum(30);
    EXPECT_EQ(user->GetDesignLevelNum(), 30);
}

TEST_F(DataTest, StoredZeroReadsZeroNotTheDefault) {
    UserData* user = UserData::sharedUserData();
    // SetValueByKey takes plain text and encodes it itself, so callers must not encode the value
    // beforehand.
    user->SetValueByKey("RATE_LEVEL", "0");
    EXPECT_EQ(store().getStringForKey("RATE_LEVEL"), "MA==");
    // The default is passed as text, but the result is an int. A stored 0 must not be mistaken for
    // a missing value.
    EXPECT_EQ(user->GetValueByKey("RATE_LEVEL", "7"), 0);
}

// What decides is whether any bytes come out of the decoding. No bytes give the default; some
// bytes are read as a number, so "abc" gives 0 even though the default is 1.
TEST_F(DataTest, ValuesThatDecodeToNothingReadTheDefault) {
    UserData* user = UserData::sharedUserData();
    const std::vector<std::pair<std::string, int>> stored = {
        {"", 1},                         // empty text
        {"=", 1},                        // nothing before the padding
        {"!MTIw", 1},                    // a foreign first character
        {"M", 1},                        // one character decodes to nothing
        {UserData::encode("12abc"), 12}, // digits up to the first other character
        {UserData::encode(" -4"), -4},   // leading space and sign
        {UserData::encode("abc"), 0},    // no digits at all: 0, not the default
    };
    for (const auto& [text, value] : stored) {
        // Written straight to the store, since SetValueByKey would encode the text and the damaged
        // forms could not be produced.
        store().setStringForKey("RATE_LEVEL", text);
        EXPECT_EQ(user->GetValueByKey("RATE_LEVEL", "1"), value) << '"' << text << '"';
    }
    EXPECT_EQ(user->GetValueByKey("NEVER_WRITTEN", "7"), 7);
}

// The lower limit is applied when reading, not when writing. The stored 0, -3 and "abc" all come
// back as 1, while 12 passes through unchanged.
TEST_F(DataTest, UnlockedLevelReadsAtLeastOne) {
    // A store written by an install without level files holds 0; level 1 must stay playable.
    UserData* user = UserData::sharedUserData();
    const std::vector<std::pair<std::string, int>> stored = {
        {UserData::encode("0"), 1}, {UserData::encode("-3"), 1},  {UserData::encode("abc"), 1},
        {UserData::encode("1"), 1}, {UserData::encode("12"), 12},
    };
    for (const auto& [text, value] : stored) {
        store().setStringForKey("UNLOCK_LEVEL", text);
        EXPECT_EQ(user->GetUnlockLevel(), value) << '"' << text << '"';
    }
    user->SetUnlockLevel(0);
    EXPECT_EQ(store().getStringForKey("UNLOCK_LEVEL"), "MA=="); // stored as written
    EXPECT_EQ(user->GetUnlockLevel(), 1);
}

// 500 stays below the high score of 800 and leaves it alone; 950 passes it and is written under
// both keys. Reaching the same value counts too, which is why a first score of 0 creates the high
// score entry.
TEST_F(DataTest, LevelScoreRaisesTheHighScoreOnlyWhenReached) {
    UserData* user = UserData::sharedUserData();
    user->SetLevelHighScore(4, 800);
    user->SetLevelScore(4, 500);
    EXPECT_EQ(user->GetLevelScore(4), 500);
    EXPECT_EQ(user->GetLevelHighScore(4), 800);
    user->SetLevelScore(4, 800);
    EXPECT_EQ(user->GetLevelHighScore(4), 800);
    user->SetLevelScore(4, 950);
    EXPECT_EQ(user->GetLevelHighScore(4), 950);
    EXPECT_EQ(store().getStringForKey("LEVEL_HIGH_SCORE_4"), UserData::encode("950"));
    // A first score of 0 is written as the high score too.
    user->SetLevelScore(9, 0);
    // Reading the high score would give 0 with or without an entry, so the key itself has to be
    // checked.
    EXPECT_TRUE(store().hasKey("LEVEL_HIGH_SCORE_9"));
}

// The second argument asks for the reports. Two go out with different numbers: the host event
// carries the newly unlocked level 7, and the analytics record carries curLevel, which is set to 6
// to tell them apart.
TEST_F(DataTest, UnlockSendsTheHostEventAndReportsTheCurrentLevel) {
    UserData* user = UserData::sharedUserData();
    user->curLevel = 6;
    user->SetUnlockLevel(7, true);
    EXPECT_EQ(user->GetUnlockLevel(), 7);
    const std::vector<host::HostCall> events = hostCalls("onEvent");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].className, "com/common/utils/UmengEvent");
    EXPECT_EQ(events[0].args, (std::vector<host::HostValue>{host::HostValue::fromString("max_unlock_level"),
                                                            host::HostValue::fromString("max_unlock_level"),
                                                            host::HostValue::fromInt(7)}));
    ASSERT_EQ(analytics_.size(), 1u);
    rapidjson::Document record;
    record.Parse(analytics_[0].c_str());
    // Looking up a member needs an object, so the test stops here and prints the raw record if the
    // parse gave something else.
    ASSERT_TRUE(record.IsObject()) << analytics_[0];
    EXPECT_STREQ(record["call"].GetString(), "setUserLevel");
    ASSERT_TRUE(record["args"].IsArray());
    ASSERT_EQ(record["args"].Size(), 1u);
    EXPECT_EQ(record["args"][0].GetInt(), 6); // the current level, not the unlocked one
}

TEST_F(DataTest, SwitchesUseTheirCrosswiseKeysAndSurviveARestart) {
    UserData* user = UserData::sharedUserData();
    user->SetIsMusicOn(false);
    user->setIsAdFree(true);
    user->SetUserGold(55);
    EXPECT_FALSE(store().getBoolForKey("MUSIC_ON", true));
    EXPECT_TRUE(store().getBoolForKey("SOUND_ON", true));
    EXPECT_TRUE(store().getBoolForKey("AD_FREE", false));
    // The value is kept under AD_FREE; this guards against a second entry under a similar name.
    EXPECT_FALSE(store().hasKey("IS_ADFREE"));

    std::string error;
    // Closing and reopening the same directory, together with a new UserData instance, makes sure
    // the values below come from disk and not from memory. The pointer has to be fetched again
    // because the old instance is gone.
    eng::KeyValueStore::close();
    ASSERT_TRUE(eng::KeyValueStore::open(storeDir_.str(), &error)) << error;
    UserData::destroyInstance();
    user = UserData::sharedUserData();
    EXPECT_FALSE(user->GetIsMusicOn());
    EXPECT_TRUE(user->GetIsSoundOn());
    EXPECT_TRUE(user->getIsAdFree());
    EXPECT_EQ(user->GetUserGold(), 55);
}

// Runs `writes` in a child process that then dies without closing the store, as a crash would, and
// reopens the store here.
void crashAfter(const std::string& storeDir, const std::function<void(UserData*)>& writes) {
    // The store is closed before the fork so that the child opens it for itself and the two
    // processes do not share an open one.
    eng::KeyValueStore::close();
    const pid_t child = fork();
    // A failed ASSERT leaves this helper but not the calling test, which then goes on to its own
    // checks.
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string error;
        // _exit skips exit handlers and static destructors, so nothing gets a chance to flush the
        // store on the way out. Code 3 marks a store that did not open, and the parent accepts
        // nothing but 0.
        if (!eng::KeyValueStore::open(storeDir, &error)) _exit(3);
        writes(UserData::sharedUserData());
        _exit(0);
    }
    int status = 0;
    // The parent waits for the child to end before reopening, so that it sees everything the child
    // managed to write.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::string error;
    ASSERT_TRUE(eng::KeyValueStore::open(storeDir, &error)) << error;
}

TEST_F(DataTest, CrashKeepsEveryEncodedWriteAndSwitchButNotTheFirstRunFlag) {
    UserData* user = UserData::sharedUserData();
    // The order matters: the gold is committed by its own write, and the flag comes after it with
    // nothing behind it to commit it. Swapping the two lines would save the flag as well and break
    // the check below.
    crashAfter(storeDir_.str(), [](UserData* u) {
        u->SetUserGold(120);
        u->SetLevelDataInited(true); // not flushed: the next encoded write would commit it
    });
    // The instance was made before the crash, yet it sees the child's gold, so its getters read
    // the store that is open now and not a copy of their own.
    EXPECT_EQ(user->GetUserGold(), 120);
    EXPECT_FALSE(user->GetLevelDataInited());

    crashAfter(storeDir_.str(), [](UserData* u) {
        u->SetIsSoundOn(false);
        u->SetIsMusicOn(false);
        // This is the last write before the child dies, so no later one can commit it; the ad
        // switch has to reach the disk by itself.
        u->setIsAdFree(true);
    });
    EXPECT_FALSE(user->GetIsSoundOn());
    EXPECT_FALSE(user->GetIsMusicOn());
    EXPECT_TRUE(user->getIsAdFree());
}

// Without an open store the write of 10 is lost silently and the gold reads 0, so no value is held
// in memory meanwhile. Calls stay harmless, but a caller gets no sign that nothing was saved.
TEST_F(DataTest, WithoutAStoreReadsGiveDefaultsAndWritesAreDropped) {
    eng::KeyValueStore::close();
    UserData* user = UserData::sharedUserData();
    user->SetUserGold(10);
    EXPECT_EQ(user->GetUserGold(), 0);
    EXPECT_EQ(user->GetUnlockLevel(), 1);
    EXPECT_TRUE(user->GetIsSoundOn());
}

} // namespace
