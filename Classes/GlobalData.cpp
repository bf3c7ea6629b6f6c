#include "GlobalData.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>

#include "LevelMapData.h"
#include "OpJni.h"
#include "ShopGame.h"
#include "SoundControl.h"
#include "UiConfig.h"
#include "UserData.h"
#include "base/Log.h"
#include "notify/NotificationCenter.h"
#include "store/KeyValueStore.h"

namespace {

GlobalData* gInstance = nullptr;

// One coin pack the host can report as bought.
struct ShopProduct {
    const char* productId;
    bool adFree;
    const char* notification;
    const char* event;
};

// In product order: the n-th product credits the n-th "shop" record of the configuration.
constexpr ShopProduct kShopProducts[] = {
    {"marblequay.shoot.pop.coins1", false, "shop_099_msg", "shop_1"},
    {"marblequay.shoot.pop.coins2", false, "shop_499_msg", "shop_2"},
    {"marblequay.shoot.pop.coins3", true, "shop_999_msg", "shop_3"},
    {"marblequay.shoot.pop.coins4", true, "shop_1999_msg", "shop_4"},
    {"marblequay.shoot.pop.coins5", true, "shop_4999_msg", "shop_5"},
};

// The host's purchase report and the free-continue flag reach the shared state through these; they
// never create it, so a report after shutdown does nothing.
void installHostHandlers() {
    OpJni::RewardHandlers handlers;
    handlers.isFreeContinuePending = [] { return gInstance && gInstance->getfreeFuhuo(); };
    handlers.clearFreeContinue = [] {
        if (gInstance) gInstance->setfreeFuhuo(false);
    };
    handlers.purchaseSucceeded = [](const std::string& productId) {
        if (gInstance) gInstance->ShopSuccess(productId);
    };
    handlers.purchaseFailed = [](const std::string&, int reason) { ShopGame::showPurchaseFailed(reason); };
    OpJni::setRewardHandlers(std::move(handlers));
}

} // namespace

GlobalData* GlobalData::sharedGlobalData() {
    if (!gInstance) {
        gInstance = new GlobalData();
        gInstance->initData();
        installHostHandlers();
    }
    return gInstance;
}

void GlobalData::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
}

void GlobalData::initData() {
    *this = GlobalData();
    levelPointFilePath_ = LevelMapData::kFileName;

    UiConfig* config = UiConfig::getInstance();
    config->InitUiConfig(UiConfig::kFileName);
    levelFileCount_ = config->getMaxConfigLevel(kLevelFileFormat);

    UserData* user = UserData::sharedUserData();
    // What the start stores goes in one commit: at the first start the seeding's three hundred-odd keys
    // cost one durable write instead of one a key, and a crash keeps all of it, done flag included, or
    // none.
    const UserData::WritesTogether together;
    const int designed = static_cast<int>(LevelMapData::ShareLevelMapData()->GetUserLevelData().size());
    if (user->GetDesignLevelNum() < designed) user->SetDesignLevelNum(designed);

    if (!user->GetLevelDataInited()) {
        // Seeding from a broken install would give the player zero coins and no boosters for good, as
        // it is marked done: it waits for a start whose configuration and level files are all there.
        if (!config->isLoaded()) {
            eng::logWarning("first-run seeding waits: %s did not load; the next start tries again",
                            UiConfig::kFileName);
        } else if (levelFileCount_ <= 0) {
            eng::logWarning("first-run seeding waits: no level files (%s); the next start tries again",
                            kLevelFileFormat);
        } else {
            seedFirstRun(designed);
        }
    }
    if (config->debug) user->SetUnlockLevel(std::min(levelFileCount_, designed));
}

void GlobalData::seedFirstRun(int designed) {
    // Seeding fills in what the store lacks and never lowers coins or boosters, so a start that seeds
    // after starts that could not keeps what the player earned meanwhile, and seeding again after a
    // crash that lost the done flag gives what seeding once gives.
    const UiConfig* config = UiConfig::getInstance();
    UserData* user = UserData::sharedUserData();
    eng::KeyValueStore* store = eng::KeyValueStore::getInstance();
    auto stored = [store](const char* pattern, int number) {
        char key[64] = {0};
        std::snprintf(key, sizeof(key), pattern, number);
        return store && store->hasKey(key);
    };

    user->SetDesignLevelNum(designed);
    for (int level = 0; level <= designed; ++level) {
        if (!stored(StoreKey::kLevelScore, level)) user->SetLevelScore(level, 0);
        if (!stored(StoreKey::kLevelStar, level)) user->SetLevelStarNum(level, 0);
    }
    SetUserGold(std::max(user->GetUserGold(), config->initgold));
    std::map<int, int> owned; // boosters of each granted kind before seeding
    for (const INITSKILL& grant : config->initskill)
        owned.emplace(grant.skillth, user->GetXXSkillNum(grant.skillth));
    for (const INITSKILL& grant : config->initskill)
        SetXXSkillNum(grant.skillth, std::max(owned[grant.skillth], grant.num));
    if (!store || !store->hasKey(StoreKey::kUnlockLevel)) user->SetUnlockLevel(1);
    SoundControl* sound = SoundControl::sharedSoundControl();
    if (!store || !store->hasKey(StoreKey::kSoundOn)) sound->SetIsSoundOn(true);
    if (!store || !store->hasKey(StoreKey::kMusicOn)) sound->SetIsMusicOn(true);
    user->SetLevelDataInited(true);
}

int GlobalData::GetUserGold() {
    if (goldCache_ <= 0) goldCache_ = UserData::sharedUserData()->GetUserGold();
    return goldCache_;
}

void GlobalData::SetUserGold(int gold) {
    UserData* user = UserData::sharedUserData();
    user->SetUserGold(gold);
    goldCache_ = user->GetUserGold();
}

int GlobalData::GetXXSkillNum(int kind) {
    auto cached = std::find_if(skillCache_.begin(), skillCache_.end(),
                               [kind](const USER_SKILL& skill) { return skill.kind == kind; });
    if (cached != skillCache_.end()) return cached->count;
    const int count = UserData::sharedUserData()->GetXXSkillNum(kind);
    skillCache_.push_back({count, kind});
    return count;
}

void GlobalData::SetXXSkillNum(int kind, int count) {
    UserData* user = UserData::sharedUserData();
    user->SetXXSkillNum(kind, count);
    const int stored = user->GetXXSkillNum(kind);
    auto cached = std::find_if(skillCache_.begin(), skillCache_.end(),
                               [kind](const USER_SKILL& skill) { return skill.kind == kind; });
    if (cached != skillCache_.end())
        cached->count = stored;
    else
        skillCache_.push_back({stored, kind});
}

void GlobalData::ShopSuccess(const std::string& productId) {
    const UiConfig* config = UiConfig::getInstance();
    for (size_t pack = 0; pack < std::size(kShopProducts); ++pack) {
        const ShopProduct& product = kShopProducts[pack];
        if (productId != product.productId) continue;
        if (pack < config->shop.size()) {
            SetUserGold(GetUserGold() + config->shop[pack].goldnumber);
        } else {
            eng::logWarning("%s: no \"shop\" record %zu for \"%s\"; no coins credited", UiConfig::kFileName,
                            pack + 1, product.productId);
        }
        if (product.adFree) {
            if (eng::KeyValueStore* store = eng::KeyValueStore::getInstance()) {
                store->setBoolForKey(StoreKey::kIsAdFree, true);
                // A paid-for state is flushed at once, like the coins.
                store->flush();
            }
            OpJni::hideBanner();
        }
        eng::NotificationCenter::getInstance().postNotification(product.notification);
        SoundControl::sharedSoundControl()->playEffect("buy", false);
        OpJni::onEvent(product.event, product.event, 1);
        return;
    }
}

void GlobalData::setSlectedUiSkill(bool first, bool second, bool third) {
    slectedUiSkill1_ = first;
    slectedUiSkill2_ = second;
    slectedUiSkill3_ = third;
}

void GlobalData::getSlectedUiSkill(bool* first, bool* second, bool* third) {
    if (first) *first = slectedUiSkill1_;
    if (second) *second = slectedUiSkill2_;
    if (third) *third = slectedUiSkill3_;
    slectedUiSkill1_ = slectedUiSkill2_ = slectedUiSkill3_ = false;
}

void GlobalData::setCurrentGainScoreandStar(int score, int stars) {
    currentScore_ = score;
    currentStars_ = stars;
}

void GlobalData::getCurrentGainScoreandStar(int* score, int* stars) const {
    if (score) *score = currentScore_;
    if (stars) *stars = currentStars_;
}

bool GlobalData::setOpa(bool opa) {
    const bool previous = opa_;
    opa_ = opa;
    return previous;
}
