// The audio engine singleton and the silent back end that headless runs and tests use.
#include "audio/AudioEngine.h"

#include <cstddef>
#include <utility>

namespace eng {

namespace {

// Volumes outside 0..1 (and NaN) would be nonsense to any device; keep them in range.
float clampVolume(float volume) {
    // The negated test also catches NaN, for which every comparison is false; `volume <= 0.f`
    // would let it through. So -0.5 and NaN give 0, and 1.7 gives 1.
    if (!(volume > 0.f)) return 0.f;
    return volume > 1.f ? 1.f : volume;
}

// Callers that need soundId or releaseData fill them in afterwards.
AudioCall makeCall(const char* name, const std::string& path = {}, bool loop = false, float value = 0.f) {
    AudioCall call;
    call.name = name;
    call.path = path;
    call.loop = loop;
    call.value = value;
    return call;
}

} // namespace

void SilentAudioBackend::record(AudioCall call) {
    // Old calls are dropped in blocks, so the shifting cost is not paid on each call. If the limit
    // were 100, the call that finds 200 entries erases the oldest 100 and leaves 101, so the
    // latest 100 calls are still there.
    if (calls_.size() >= 2 * kMaxRecordedCalls)
        calls_.erase(calls_.begin(), calls_.begin() + static_cast<std::ptrdiff_t>(kMaxRecordedCalls));
    calls_.push_back(std::move(call));
}

void SilentAudioBackend::preloadEffect(const std::string& path) {
    record(makeCall("preloadEffect", path));
}

void SilentAudioBackend::unloadEffect(const std::string& path) {
    record(makeCall("unloadEffect", path));
}

unsigned SilentAudioBackend::playEffect(const std::string& path, bool loop) {
    unsigned id = nextId_++;
    // The unsigned counter wraps from its largest value to 0, which is skipped; after a wrap, ids
    // are handed out again from 1.
    if (nextId_ == 0) nextId_ = 1; // 0 means failure to callers
    AudioCall call = makeCall("playEffect", path, loop);
    call.soundId = id;
    record(call);
    return id;
}

void SilentAudioBackend::stopEffect(unsigned soundId) {
    AudioCall call = makeCall("stopEffect");
    call.soundId = soundId;
    record(call);
}

void SilentAudioBackend::stopAllEffects() {
    record(makeCall("stopAllEffects"));
}

void SilentAudioBackend::setEffectsVolume(float volume) {
    // The clamped value is both stored and recorded, so the log shows the volume in effect, not
    // the one asked for.
    effectsVolume_ = clampVolume(volume);
    record(makeCall("setEffectsVolume", {}, false, effectsVolume_));
}

void SilentAudioBackend::preloadBackgroundMusic(const std::string& path) {
    record(makeCall("preloadBackgroundMusic", path));
}

void SilentAudioBackend::playBackgroundMusic(const std::string& path, bool loop) {
    music_ = path;
    musicPlaying_ = true;
    musicPaused_ = false;
    record(makeCall("playBackgroundMusic", path, loop));
}

void SilentAudioBackend::stopBackgroundMusic(bool releaseData) {
    musicPlaying_ = false;
    // Clearing the pause as well means a later resume does not bring stopped music back.
    musicPaused_ = false;
    if (releaseData) music_.clear();
    AudioCall call = makeCall("stopBackgroundMusic");
    call.releaseData = releaseData;
    record(call);
}

void SilentAudioBackend::pauseBackgroundMusic() {
    // Music is marked paused just when it was playing, so pausing silence gives resume nothing to
    // start, and a second pause keeps the first one's state. The call is recorded either way.
    if (musicPlaying_) {
        musicPlaying_ = false;
        musicPaused_ = true;
    }
    record(makeCall("pauseBackgroundMusic"));
}

void SilentAudioBackend::resumeBackgroundMusic() {
    if (musicPaused_) {
        musicPlaying_ = true;
        musicPaused_ = false;
    }
    record(makeCall("resumeBackgroundMusic"));
}

void SilentAudioBackend::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    record(makeCall("setBackgroundMusicVolume", {}, false, musicVolume_));
}

// Starting with the silent back end, and falling back to it in setBackend, keeps backend_ from
// being null.
AudioEngine::AudioEngine() : backend_(std::make_unique<SilentAudioBackend>()) {}

AudioEngine& AudioEngine::getInstance() {
    // Built on the first call; C++ makes this initialisation safe when several threads arrive at
    // once.
    static AudioEngine instance;
    return instance;
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    // The assignment destroys the previous back end. No volume or music state is handed to the new
    // one here.
    backend_ = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
}

} // namespace eng
