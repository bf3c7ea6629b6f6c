#include "UserData.h"

#include <algorithm>
#include <cstdio>

#include "HCSVFile.h"
#include "MobClickCpp.h"
#include "OpJni.h"
#include "base/Log.h"
#include "store/KeyValueStore.h"

namespace {

UserData* gInstance = nullptr;

constexpr const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The value of a Base64 character, 255 for "_", or -1 for a character that ends the text.
int charValue(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    if (c == '_') return 255;
    return -1;
}

// A key with one "%d" filled in, as the store names per-level and per-kind values.
std::string keyFor(const char* pattern, int number) {
    char key[64] = {0};
    std::snprintf(key, sizeof(key), pattern, number);
    return key;
}

std::string decimal(int value) {
    char text[64] = {0};
    std::snprintf(text, sizeof(text), "%d", value);
    return text;
}

// The process-wide store; without one (a test that opened none) reads give defaults and writes are
// dropped with one warning.
eng::KeyValueStore* store() {
    eng::KeyValueStore* s = eng::KeyValueStore::getInstance();
    if (!s)
        eng::logWarningOnce("UserData.noStore", "player store: no key-value store is open; nothing is saved");
    return s;
}

// Open WritesTogether scopes; while there is one, writes wait for the last one's commit.
int gWritesHeld = 0;

// Commits what was written, unless a WritesTogether scope holds it for a commit of its own.
void commitUnlessHeld(eng::KeyValueStore* s) {
    if (gWritesHeld == 0) s->flush();
}

// A flag of the store; `fallback` when the key is absent or no store is open.
bool readFlag(const char* key, bool fallback) {
    eng::KeyValueStore* s = store();
    return s ? s->getBoolForKey(key, fallback) : fallback;
}

// Sets a flag and commits it at once (or with the writes held together).
void writeFlag(const char* key, bool value) {
    if (eng::KeyValueStore* s = store()) {
        s->setBoolForKey(key, value);
        commitUnlessHeld(s);
    }
}

} // namespace

UserData* UserData::sharedUserData() {
    if (!gInstance) gInstance = new UserData();
    return gInstance;
}

void UserData::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
}

std::string UserData::encode(const std::string& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned n = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                           static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    const size_t rest = bytes.size() - i;
    if (rest == 1) {
        const unsigned n = static_cast<unsigned char>(bytes[i]) << 16;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        const unsigned n =
            (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += '=';
    }
    return out;
}

std::string UserData::decode(const std::string& text) {
    std::string out;
    int group[4] = {0, 0, 0, 0};
    int count = 0;
    auto flush = [&](int bytes) {
        const int b0 = ((group[0] << 2) + ((group[1] >> 4) & 0x3)) & 0xFF;
        const int b1 = ((group[1] << 4) + ((group[2] >> 2) & 0xF)) & 0xFF;
        const int b2 = ((group[2] << 6) + group[3]) & 0xFF;
        const int all[3] = {b0, b1, b2};
        for (int k = 0; k < bytes; ++k) out += static_cast<char>(all[k]);
    };
    for (char c : text) {
        if (c == '=') break;
        const int value = charValue(c);
        if (value < 0) break;
        group[count++] = value;
        if (count == 4) {
            flush(3);
            count = 0;
            group[0] = group[1] = group[2] = group[3] = 0;
        }
    }
    if (count > 0) flush(count - 1);
    return out;
}

void UserData::SetValueByKey(const std::string& key, const std::string& text) {
    eng::KeyValueStore* s = store();
    if (!s) return;
    s->setStringForKey(key, encode(text));
    commitUnlessHeld(s);
}

UserData::WritesTogether::WritesTogether() {
    ++gWritesHeld;
}

UserData::WritesTogether::~WritesTogether() {
    if (--gWritesHeld > 0) return;
    if (eng::KeyValueStore* s = eng::KeyValueStore::getInstance()) s->flush();
}

int UserData::GetValueByKey(const std::string& key, const std::string& defaultText) {
    eng::KeyValueStore* s = store();
    const std::string stored = s ? s->getStringForKey(key, defaultText) : defaultText;
    // The decoded value is text: it ends at its first zero byte, as the number it spells does.
    const std::string decoded = decode(stored);
    const std::string value = decoded.substr(0, decoded.find('\0'));
    return HCSVFile::parseInt(value.empty() ? defaultText : value);
}

int UserData::GetUserGold() {
    return GetValueByKey(StoreKey::kUserGold, "0");
}
void UserData::SetUserGold(int gold) {
    SetValueByKey(StoreKey::kUserGold, decimal(gold));
}

int UserData::GetXXSkillNum(int kind) {
    return GetValueByKey(keyFor(StoreKey::kSkillNum, kind), "0");
}
void UserData::SetXXSkillNum(int kind, int count) {
    SetValueByKey(keyFor(StoreKey::kSkillNum, kind), decimal(count));
}

int UserData::GetLevelStarNum(int level) {
    return GetValueByKey(keyFor(StoreKey::kLevelStar, level), "0");
}
void UserData::SetLevelStarNum(int level, int stars) {
    SetValueByKey(keyFor(StoreKey::kLevelStar, level), decimal(stars));
}

int UserData::GetLevelScore(int level) {
    return GetValueByKey(keyFor(StoreKey::kLevelScore, level), "0");
}
void UserData::SetLevelScore(int level, int score) {
    SetValueByKey(keyFor(StoreKey::kLevelScore, level), decimal(score));
    if (score >= GetLevelHighScore(level)) SetLevelHighScore(level, score);
}

int UserData::GetLevelHighScore(int level) {
    return GetValueByKey(keyFor(StoreKey::kLevelHighScore, level), "0");
}
void UserData::SetLevelHighScore(int level, int score) {
    SetValueByKey(keyFor(StoreKey::kLevelHighScore, level), decimal(score));
}

int UserData::GetUnlockLevel() {
    // Level 1 is always playable: a store that says less (written by an install without level files)
    // must not lock the player out of the game.
    return std::max(1, GetValueByKey(StoreKey::kUnlockLevel, "1"));
}
void UserData::SetUnlockLevel(int level, bool /*flag*/) {
    SetValueByKey(StoreKey::kUnlockLevel, decimal(level));
    OpJni::onEvent("max_unlock_level", "max_unlock_level", level);
    umeng::MobClickCpp::setUserLevel(curLevel);
}

int UserData::GetDesignLevelNum() {
    return GetValueByKey(StoreKey::kDesignLevelNum, "0");
}
void UserData::SetDesignLevelNum(int count) {
    SetValueByKey(StoreKey::kDesignLevelNum, decimal(count));
}

bool UserData::GetLevelDataInited() {
    return readFlag(StoreKey::kGameInited, false);
}
void UserData::SetLevelDataInited(bool inited) {
    // No flush: the next encoded write commits it.
    if (eng::KeyValueStore* s = store()) s->setBoolForKey(StoreKey::kGameInited, inited);
}

bool UserData::GetIsMusicOn() {
    return readFlag(StoreKey::kMusicOn, true);
}
void UserData::SetIsMusicOn(bool on) {
    writeFlag(StoreKey::kMusicOn, on);
}

bool UserData::GetIsSoundOn() {
    return readFlag(StoreKey::kSoundOn, true);
}
void UserData::SetIsSoundOn(bool on) {
    writeFlag(StoreKey::kSoundOn, on);
}

bool UserData::getIsAdFree() {
    return readFlag(StoreKey::kAdFree, false);
}
void UserData::setIsAdFree(bool adFree) {
    writeFlag(StoreKey::kAdFree, adFree);
}
