// The player store: progress and settings on the engine's key-value store, integers kept as Base64
// text, plus the level being played and the tutorial flag in memory.
#pragma once

#include <string>

/// Every persistent key of the game (levels and kinds fill the "%d").
namespace StoreKey {
constexpr const char* kUserGold = "USER_GOLD";                 // encoded coins
constexpr const char* kSkillNum = "SKILL_NUM_%d";              // encoded boosters of a kind
constexpr const char* kLevelStar = "LEVEL_STAR_%d";            // encoded best stars of a level
constexpr const char* kLevelScore = "LEVEL_SCORE_%d";          // encoded best score of a level
constexpr const char* kLevelHighScore = "LEVEL_HIGH_SCORE_%d"; // encoded highest score ever set
constexpr const char* kUnlockLevel = "UNLOCK_LEVEL";           // encoded highest playable level
constexpr const char* kDesignLevelNum = "DESIGN_LEVEL_NUM";    // encoded designed levels seen
constexpr const char* kGameInited = "TheGameIsInited";         // bool: first-run seeding done
constexpr const char* kMusicOn = "MUSIC_ON";                   // bool: sound effects on
constexpr const char* kSoundOn = "SOUND_ON";                   // bool: background music on
constexpr const char* kIsAdFree = "IS_ADFREE";                 // bool: ads removed by a purchase
constexpr const char* kAdFree = "AD_FREE";                     // bool: read by getIsAdFree
constexpr const char* kFirstTime = "FIRST_TIME_VALUE";         // bool: first launch done
constexpr const char* kSoundVolume = "SOUND_VOLUME_PERCENT";   // float
constexpr const char* kMusicVolume = "MUSIC_VOLUME_PERCENT";   // float
constexpr const char* kGameResurrection = "GAME_RESURRECTION"; // int: continues offered this level
constexpr const char* kHaveRate = "HAVE_RATE";                 // bool: went to the store to rate
constexpr const char* kHaveRateLevel = "HAVE_RATE_LEVEL";      // int: rate prompt only above it
constexpr const char* kRateLevel = "RATE_LEVEL";               // int
constexpr const char* kCarIndex = "CarIndex";                  // int: level-map page
} // namespace StoreKey

class UserData {
public:
    /// The instance, created on first call (current level 1).
    static UserData* sharedUserData();
    /// Deletes the instance (at shutdown, or between tests).
    static void destroyInstance();

    /// Standard Base64 of `bytes` (padded with "=").
    static std::string encode(const std::string& bytes);
    /// The store's decoding: stops at the end, at "=" or at a character outside the alphabet and
    /// "_" (which counts as 255); a final group of k characters gives k - 1 bytes.
    static std::string decode(const std::string& text);

    /// While one lives, the writes made through UserData are not committed one by one: they wait in the
    /// store's open transaction, and the last scope to end commits them together. A crash then keeps
    /// all of them or none, and a burst of a few hundred writes (the first start's seeding) costs one
    /// durable commit instead of one a key.
    class WritesTogether {
    public:
        WritesTogether();
        ~WritesTogether();
        WritesTogether(const WritesTogether&) = delete;
        WritesTogether& operator=(const WritesTogether&) = delete;
    };

    /// Stores `text` Base64-encoded under `key`, then flushes the store (unless a WritesTogether
    /// scope lives).
    void SetValueByKey(const std::string& key, const std::string& text);
    /// The number stored encoded under `key`; an absent key or one that decodes to nothing gives the
    /// decimal value of `defaultText`.
    int GetValueByKey(const std::string& key, const std::string& defaultText);

    /// Coins owned.
    int GetUserGold();
    /// Stores the coins owned.
    void SetUserGold(int gold);
    /// Boosters owned of a kind.
    int GetXXSkillNum(int kind);
    /// Stores the boosters owned of a kind.
    void SetXXSkillNum(int kind, int count);
    /// Best stars of a level (0 to 3).
    int GetLevelStarNum(int level);
    /// Stores the best stars of a level.
    void SetLevelStarNum(int level, int stars);
    /// Best score of a level.
    int GetLevelScore(int level);
    /// Stores the best score of a level, then raises its high score when `score` reaches it.
    void SetLevelScore(int level, int score);
    /// Highest score ever passed to `SetLevelScore` for a level.
    int GetLevelHighScore(int level);
    /// Stores the high score of a level.
    void SetLevelHighScore(int level, int score);
    /// Highest playable level (1 on a fresh install, and at least 1 whatever is stored).
    int GetUnlockLevel();
    /// Stores the unlocked level, sends the host event "max_unlock_level" with `level` and reports the
    /// current level to the analytics library. `flag` changes nothing.
    void SetUnlockLevel(int level, bool flag = false);
    /// Largest number of level-map entries seen at start-up.
    int GetDesignLevelNum();
    /// Stores the number of level-map entries seen.
    void SetDesignLevelNum(int count);
    /// True when the first-run seeding is done ("TheGameIsInited").
    bool GetLevelDataInited();
    /// Stores whether the first-run seeding is done (not flushed until the next encoded write).
    void SetLevelDataInited(bool inited);
    /// The sound effects switch ("MUSIC_ON").
    bool GetIsMusicOn();
    /// Stores the sound effects switch and flushes.
    void SetIsMusicOn(bool on);
    /// The background music switch ("SOUND_ON").
    bool GetIsSoundOn();
    /// Stores the background music switch and flushes.
    void SetIsSoundOn(bool on);
    /// True when ads are removed ("AD_FREE").
    bool getIsAdFree();
    /// Stores the ad-free state and flushes.
    void setIsAdFree(bool adFree);

    /// The tutorial of the current level has finished (in memory only).
    bool getIsYingdaoEnd() const { return isYingdaoEnd_; }
    /// Sets the tutorial-finished flag.
    void setIsYingdaoEnd(bool ended) { isYingdaoEnd_ = ended; }

    /// Number of the level being played or picked (in memory only).
    int curLevel = 1;

private:
    UserData() = default;
    bool isYingdaoEnd_ = false;
};
