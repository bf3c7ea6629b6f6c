#include "AppDelegate.h"

#include "BubbleData.h"
#include "DownData.h"
#include "Engine.h"
#include "GlobalData.h"
#include "HCSVFile.h"
#include "KeyControl.h"
#include "LevelData.h"
#include "LevelMapData.h"
#include "MainScene.h"
#include "MobClickCpp.h"
#include "OpJni.h"
#include "SaveNotice.h"
#include "SoundControl.h"
#include "UiConfig.h"
#include "UpData.h"
#include "UserData.h"

namespace {

// Resolution policies as the shared state records them.
constexpr int kPolicyFixedHeight = 3;
constexpr int kPolicyFixedWidth = 4;

// The analytics library's per-frame hook lives for the whole process.
umeng::MobClickCppDelegate* gAnalyticsHook = nullptr;

} // namespace

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate() {
    keys_.reset();
    SaveNotice::uninstall();
    // Singletons end in this order; each is created again on first use if anything still asks.
    LevelData::destroyInstance();
    eng::ShapeLoader::destroyInstance();
    UpData::destroyInstance();
    SoundControl::destroyInstance();
    UserData::destroyInstance();
    GlobalData::destroyInstance();
    DownData::destroyInstance();
    BubbleData::destroyInstance();
    HCSVFile::destroyInstance();
    LevelMapData::destroyInstance();
    UiConfig::destroyInstance();
    if (gAnalyticsHook) {
        gAnalyticsHook->release();
        gAnalyticsHook = nullptr;
    }
}

bool AppDelegate::applicationDidFinishLaunching() {
    // The player hears when progress cannot be saved, from the first-run seeding on.
    SaveNotice::install();

    // 1. Analytics: the per-frame hook first, then the start call.
    if (!gAnalyticsHook) {
        gAnalyticsHook = new umeng::MobClickCppDelegate();
        gAnalyticsHook->install();
    }
    umeng::MobClickCpp::doNotCallItFromYourCode(umeng::analyticsAppKey(), "google");

    // 2. The frame loop: no frame-rate display, sixty frames a second.
    eng::Director* director = eng::Director::getInstance();
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60.0);

    // 3. The frame width, read before any design resolution is set; the first access creates the
    // shared state (configuration, level map data, first-run seeding).
    const eng::Size frame = director->getVisibleSize();
    GlobalData* global = GlobalData::sharedGlobalData();
    global->setVisibleWidth(frame.width);

    // 4. Taller than 1.6 keeps the width; otherwise keep the height and dim the side margins. The design
    // screen is the one the program announced to the engine.
    const eng::Size design = eng::getAppInfo().designSize;
    if (double(frame.height) / double(frame.width) > kFixedWidthRatio) {
        director->setDesignResolutionSize(design.width, design.height, eng::ResolutionPolicy::FixedWidth);
        global->setResolutionPolicy(kPolicyFixedWidth);
    } else {
        director->setDesignResolutionSize(design.width, design.height, eng::ResolutionPolicy::FixedHeight);
        global->setVisibleWidth(design.width);
        global->setFixedHeightMode(true);
        global->setResolutionPolicy(kPolicyFixedHeight);
    }

    // 5. First run: both volume settings at one half, once.
    if (eng::KeyValueStore* store = eng::KeyValueStore::getInstance()) {
        if (!store->getBoolForKey("FIRST_TIME_VALUE", false)) {
            store->setFloatForKey("SOUND_VOLUME_PERCENT", 50.0f);
            store->setFloatForKey("MUSIC_VOLUME_PERCENT", 50.0f);
            store->setBoolForKey("FIRST_TIME_VALUE", true);
            store->flush();
        }
    }

    // 6. Wake the host; 7. the launch counts as level "01" started and finished.
    OpJni::toaWakenCoin();
    umeng::MobClickCpp::startLevel("01");
    umeng::MobClickCpp::finishLevel("01");

    // The desktop keyboard: pause, mute, aiming and shooting, dialogs' default buttons.
    keys_ = std::make_unique<KeyControl>();
    keys_->attach();

    // 8. The menu scene.
    director->runWithScene(MainScene::scene(0));
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    umeng::MobClickCpp::applicationDidEnterBackground();
    eng::Director::getInstance()->stopAnimation();
    SoundControl::sharedSoundControl()->pauseBackgroundMusic();
}

void AppDelegate::applicationWillEnterForeground() {
    umeng::MobClickCpp::applicationWillEnterForeground();
    eng::Director::getInstance()->startAnimation();
    SoundControl::sharedSoundControl()->resumeBackgroundMusic();
}
