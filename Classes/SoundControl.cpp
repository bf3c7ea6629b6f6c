/*
 * Looks up sounds by name in a list of JSON records and hands their files to the audio backend,
 * holding back starts that come too close together. playEffect starts a file at once or, for the
 * pop sound, puts it in a queue that upPlayEffect empties one entry at a time, so pops are heard
 * only while something keeps calling upPlayEffect. Two independent switches gate effects and
 * music, and each change is written to the player store. The instance has to come from
 * sharedSoundControl, because the switches and the records are loaded there.
 */
#include "SoundControl.h"

#include <sys/time.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>

#include <rapidjson/document.h>

#include "UserData.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "platform/FileUtils.h"

namespace {

SoundControl* gInstance = nullptr;
// Empty means the wall clock. destroyInstance leaves it alone, so a replaced clock stays in force
// for the next instance.
std::function<int32_t()> gClock;
// When each file last started (ms), and the pop sounds waiting for the play scene's frames. Both
// outlive the instance's records on purpose: they belong to the audio, not to the sound file.
std::map<std::string, int32_t> gLastStart;
std::deque<std::string> gQueue;

int32_t wallClockMs() {
    timeval tv{};
    gettimeofday(&tv, nullptr);
    // Widened before the multiplication, since the seconds since 1970 times 1000 do not fit in 32
    // bits.
    const long long ms = static_cast<long long>(tv.tv_sec) * 1000 + tv.tv_usec / 1000;
    // Kept in 32 bits as the game always has; it wraps, and `elapsed` copes with that.
    return static_cast<int32_t>(static_cast<uint32_t>(ms));
}

// Milliseconds from `then` to `now` across a wrap of the 32-bit clock.
int32_t elapsed(int32_t now, int32_t then) {
    // Subtracted as unsigned, where wrapping is defined, then read as signed: from 2147483640 to
    // -2147483640 gives 16, where a plain signed subtraction would overflow.
    return static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(then));
}

eng::AudioBackend& audio() {
    return eng::AudioEngine::getInstance().backend();
}

} // namespace

const std::vector<std::string>& SoundControl::effectNames() {
    static const std::vector<std::string> kNames = {
        "btn",      "buy",          "selectprop", "target",        "shoot",       "switch",        "collect",
        "catsave",  "star_lighten", "starbegin",  "star1",         "star2",       "star3",         "win",
        "lose",     "5combo",       "complete",   "eliminate",     "noeliminate", "b_drop_green",  "bonus",
        "gembreak", "rock",         "lightning",  "fire_end",      "blackhole",   "b_hit_maoqiu1", "canhit",
        "wallhit",  "bomb",         "fire",       "ui_open_chest",
    };
    return kNames;
}

SoundControl::SoundControl() = default;

SoundControl* SoundControl::sharedSoundControl() {
    if (!gInstance) {
        gInstance = new SoundControl();
        UserData* user = UserData::sharedUserData();
        // The names cross over: the stored "music" flag governs effects and the stored "sound"
        // flag governs music. SetIsMusicOn and SetIsSoundOn write them back the same way round.
        gInstance->effectsOn_ = user->GetIsMusicOn();
        gInstance->musicOn_ = user->GetIsSoundOn();
        // The first pop can therefore be released no sooner than 69 ms after this point.
        gInstance->queueTime_ = now();
        gInstance->InitSoundParam();
    }
    return gInstance;
}

void SoundControl::destroyInstance() {
    if (gInstance) gInstance->release();
    gInstance = nullptr;
    // Start times left here would hold back the next instance's first effects if they came within
    // 69 ms.
    gLastStart.clear();
    gQueue.clear();
}

void SoundControl::setClock(std::function<int32_t()> nowMs) {
    gClock = std::move(nowMs);
}

int32_t SoundControl::now() {
    return gClock ? gClock() : wallClockMs();
}

void SoundControl::InitSoundParam() {
    bool ok = false;
    const std::string text = eng::FileUtils::getInstance().getStringFromFile(kFileName, &ok);
    rapidjson::Document doc;
    // Iterative: a file of deeply nested brackets must not run the stack out.
    if (ok) doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str());
    // On failure the records already loaded stay as they are; only the music name is reset.
    if (!ok || doc.HasParseError() || !doc.IsObject()) {
        eng::logWarning("%s: %s; no sounds", kFileName, ok ? "not a JSON object" : "cannot be read");
        musicName_ = kMusicName;
        return;
    }
    sounds_.clear();
    const rapidjson::Value& root = doc;
    auto list = root.FindMember("soundUrl");
    if (list != root.MemberEnd() && list->value.IsArray()) {
        for (const rapidjson::Value& item : list->value.GetArray()) {
            // Every array element adds a record, even one that is not an object, because
            // useNameFindPath picks its fallback by position. A key that is missing or of the
            // wrong type leaves the default, so a record without "open" stays closed.
            SOUNDPARAM record;
            if (item.IsObject()) {
                auto open = item.FindMember("open");
                record.open = open != item.MemberEnd() && open->value.IsBool() && open->value.GetBool();
                auto name = item.FindMember("name");
                if (name != item.MemberEnd() && name->value.IsString()) record.name = name->value.GetString();
                auto path = item.FindMember("path");
                if (path != item.MemberEnd() && path->value.IsString()) record.path = path->value.GetString();
                auto timepiece = item.FindMember("timepiece");
                if (timepiece != item.MemberEnd() && timepiece->value.IsNumber()) {
                    // The range is tested before the cast, as converting a double that does not
                    // fit is undefined. 0.0695 seconds becomes 69; a value out of range leaves 0.
                    const double ms = std::trunc(timepiece->value.GetDouble() * 1000.0);
                    if (ms >= -2147483648.0 && ms <= 2147483647.0) record.timepiece = static_cast<int>(ms);
                }
            }
            sounds_.push_back(record);
        }
    }
    for (const SOUNDPARAM& record : sounds_) {
        // Closed records are preloaded too, since only name and path are tested.
        if (record.name != kMusicName && !record.path.empty()) audio().preloadEffect(record.path);
    }
    musicName_ = kMusicName;
}

SOUNDPARAM SoundControl::useNameFindPath(const std::string& name, int time) {
    auto found = std::find_if(sounds_.begin(), sounds_.end(), [&name](const SOUNDPARAM& record) {
        return record.open && record.name == name;
    });
    if (found != sounds_.end()) {
        // Only a real match is stamped; the fallback record below keeps its time.
        if (time != 0) found->lastPlayTime = time;
        return *found;
    }
    if (sounds_.size() < 2) {
        // The second record stands in for unknown names; a shorter list has none to offer.
        eng::logWarningOnce("SoundControl.short", "%s: fewer than two sound records; \"%s\" plays nothing",
                            kFileName, name.c_str());
        return SOUNDPARAM();
    }
    // Returned whether it is open or not.
    return sounds_[1];
}

void SoundControl::playEffect(const std::string& name, bool /*loop*/) {
    if (!effectsOn_) return;
    const int32_t t = now();
    const SOUNDPARAM record = useNameFindPath(name, t);
    if (record.path.empty()) return;
    // Tested before the interval check, so ten pops in one frame all enter the queue and then need
    // at least 9 x 69 = 621 ms from the first release to the last.
    if (record.path == kQueuedEffectPath) {
        gQueue.push_back(record.path);
        return;
    }
    auto last = gLastStart.find(record.path);
    // Times are kept by path, so two names sharing a file hold each other back. After a start at
    // 1000 the file is refused at 1068 and plays at 1069. A refused call does not move the stored
    // time, so steady requests still get through.
    if (last != gLastStart.end() && elapsed(t, last->second) < kMinIntervalMs) return;
    audio().playEffect(record.path, false);
    gLastStart[record.path] = t;
}

void SoundControl::upPlayEffect() {
    const int32_t t = now();
    if (elapsed(t, queueTime_) < kMinIntervalMs) return;
    // The beat moves on even when the queue is empty, so a pop queued 10 ms after it waits at
    // least another 59 ms.
    queueTime_ = t;
    if (gQueue.empty()) return;
    audio().playEffect(gQueue.front(), false);
    gQueue.pop_front();
}

void SoundControl::playBackgroundMusic(const std::string& name, bool loop) {
    if (!musicOn_) return;
    const SOUNDPARAM record = useNameFindPath(name, 0);
    if (record.path.empty()) return;
    // Stored before the test for running music, because SetIsSoundOn starts whatever name is held
    // here.
    musicName_ = name;
    if (musicPlaying_) return;
    eng::AudioBackend& backend = audio();
    backend.playBackgroundMusic(record.path, loop);
    backend.setBackgroundMusicVolume(backend.getBackgroundMusicVolume());
    musicPlaying_ = true;
}

void SoundControl::pauseBackgroundMusic() {
    // musicPlaying_ stays true during a pause, so playBackgroundMusic does not start the track a
    // second time.
    audio().pauseBackgroundMusic();
}

void SoundControl::resumeBackgroundMusic() {
    if (!musicOn_) return;
    eng::AudioBackend& backend = audio();
    backend.resumeBackgroundMusic();
    backend.setBackgroundMusicVolume(backend.getBackgroundMusicVolume());
}

bool SoundControl::SetIsMusicOn(bool on) {
    const bool previous = effectsOn_;
    effectsOn_ = on;
    UserData::sharedUserData()->SetIsMusicOn(on);
    if (!on) {
        audio().stopAllEffects();
        // Pops still waiting would otherwise sound after the player turned effects off.
        gQueue.clear();
    }
    return previous;
}

bool SoundControl::SetIsSoundOn(bool on) {
    const bool previous = musicOn_;
    // Has to be set before the branch below: playBackgroundMusic returns at once while musicOn_ is
    // false.
    musicOn_ = on;
    UserData::sharedUserData()->SetIsSoundOn(on);
    if (!on) {
        if (musicPlaying_) {
            audio().stopBackgroundMusic(false);
            // Without this, switching the music on again would take it for still running and start
            // nothing.
            musicPlaying_ = false;
        }
    } else if (!musicPlaying_) {
        playBackgroundMusic(musicName_, true);
    }
    return previous;
}

void SoundControl::setMuted(bool muted) {
    // A second mute in a row would save the zero volumes set by the first, and unmuting would then
    // restore silence.
    if (muted == muted_) return;
    eng::AudioBackend& backend = audio();
    if (muted) {
        volumeBeforeMuteEffects_ = backend.getEffectsVolume();
        volumeBeforeMuteMusic_ = backend.getBackgroundMusicVolume();
        backend.setEffectsVolume(0.f);
        backend.setBackgroundMusicVolume(0.f);
    } else {
        backend.setEffectsVolume(volumeBeforeMuteEffects_);
        backend.setBackgroundMusicVolume(volumeBeforeMuteMusic_);
    }
    muted_ = muted;
    eng::logInfo("sound %s", muted ? "muted" : "unmuted");
}

size_t SoundControl::getQueuedCount() const {
    return gQueue.size();
}
