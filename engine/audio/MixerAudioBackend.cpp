// The SDL2_mixer back end: effects as cached chunks on 32 channels, one music stream.
#include "audio/AudioEngine.h"

#include "base/Log.h"
#include "platform/FileUtils.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <cmath>
#include <unordered_map>

namespace eng {

namespace {

constexpr int kSampleRate = 44100; // Hz
constexpr int kOutputChannels = 2; // stereo
constexpr int kChunkSize = 1024;   // sample frames per device buffer
constexpr int kEffectChannels = 32;

// Mixer back ends alive in this process: decoders are shared, so only the last one may unload them.
int gLiveBackends = 0;

float clampVolume(float volume) {
    if (!(volume > 0.f)) return 0.f;
    return volume > 1.f ? 1.f : volume;
}

// 0..1 to SDL_mixer's 0..128.
int mixerVolume(float volume) {
    return static_cast<int>(std::lround(clampVolume(volume) * MIX_MAX_VOLUME));
}

class MixerAudioBackend : public AudioBackend {
public:
    MixerAudioBackend() {
        ++gLiveBackends;
        channelIds_.fill(0);
    }

    ~MixerAudioBackend() override {
        // After SDL_Quit the device is already gone; only free our data then.
        bool audioUp = SDL_WasInit(SDL_INIT_AUDIO) != 0;
        if (audioUp) {
            Mix_HaltChannel(-1);
            Mix_HaltMusic();
        }
        for (auto& [path, chunk] : chunks_) {
            if (chunk) Mix_FreeChunk(chunk);
        }
        for (auto& [path, music] : musics_) {
            if (music) Mix_FreeMusic(music);
        }
        if (audioUp) {
            Mix_CloseAudio();
            if (--gLiveBackends == 0) Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        } else {
            --gLiveBackends;
        }
    }

    void preloadEffect(const std::string& path) override { chunkFor(path); }

    void unloadEffect(const std::string& path) override {
        auto it = chunks_.find(path);
        if (it == chunks_.end()) return;
        if (it->second) {
            for (int c = 0; c < kEffectChannels; ++c) {
                if (Mix_Playing(c) && Mix_GetChunk(c) == it->second) {
                    Mix_HaltChannel(c);
                    channelIds_[static_cast<size_t>(c)] = 0;
                }
            }
            Mix_FreeChunk(it->second);
        }
        chunks_.erase(it);
    }

    unsigned playEffect(const std::string& path, bool loop) override {
        Mix_Chunk* chunk = chunkFor(path);
        if (!chunk) return 0;
        int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0 || channel >= kEffectChannels) {
            // All channels busy: dropping one more effect is what a player would not notice.
            if (channel >= 0) Mix_HaltChannel(channel);
            logDebug("audio: no free channel for \"%s\"", path.c_str());
            return 0;
        }
        unsigned id = nextId_++;
        if (nextId_ == 0) nextId_ = 1;
        // Ids, not channel numbers, go back to the game: a channel is reused once its sound ends, and an
        // old id must not stop the newer sound on it.
        channelIds_[static_cast<size_t>(channel)] = id;
        return id;
    }

    void stopEffect(unsigned soundId) override {
        if (soundId == 0) return;
        for (int c = 0; c < kEffectChannels; ++c) {
            if (channelIds_[static_cast<size_t>(c)] == soundId) {
                Mix_HaltChannel(c);
                channelIds_[static_cast<size_t>(c)] = 0;
                return;
            }
        }
    }

    void stopAllEffects() override {
        Mix_HaltChannel(-1);
        channelIds_.fill(0);
    }

    void setEffectsVolume(float volume) override {
        effectsVolume_ = clampVolume(volume);
        Mix_Volume(-1, mixerVolume(effectsVolume_));
    }

    float getEffectsVolume() const override { return effectsVolume_; }

    void preloadBackgroundMusic(const std::string& path) override { musicFor(path); }

    void playBackgroundMusic(const std::string& path, bool loop) override {
        Mix_Music* music = musicFor(path);
        if (!music) return;
        if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
            logWarningOnce("audio play music:" + path, "audio: cannot play music \"%s\": %s", path.c_str(),
                           Mix_GetError());
            return;
        }
        Mix_VolumeMusic(mixerVolume(musicVolume_));
        musicPath_ = path;
    }

    void stopBackgroundMusic(bool releaseData) override {
        Mix_HaltMusic();
        if (!releaseData) return;
        auto it = musics_.find(musicPath_);
        if (it != musics_.end()) {
            if (it->second) Mix_FreeMusic(it->second);
            musics_.erase(it);
        }
        musicPath_.clear();
    }

    void pauseBackgroundMusic() override {
        if (Mix_PlayingMusic()) Mix_PauseMusic();
    }

    void resumeBackgroundMusic() override {
        // Resuming halted music would do nothing anyway; the check keeps the rule plain.
        if (Mix_PlayingMusic() && Mix_PausedMusic()) Mix_ResumeMusic();
    }

    bool isBackgroundMusicPlaying() const override { return Mix_PlayingMusic() && !Mix_PausedMusic(); }

    void setBackgroundMusicVolume(float volume) override {
        musicVolume_ = clampVolume(volume);
        Mix_VolumeMusic(mixerVolume(musicVolume_));
    }

    float getBackgroundMusicVolume() const override { return musicVolume_; }

private:
    // Full path of a sound, or empty with one warning per name.
    static std::string resolve(const std::string& path) {
        std::string full = FileUtils::getInstance().fullPathForFilename(path);
        // An unsafe name has had its warning from FileUtils already.
        if (full.empty() && FileUtils::isSafeRelativePath(path)) {
            logWarningOnce("audio missing:" + path, "audio: sound file \"%s\" not found", path.c_str());
        }
        return full;
    }

    // A failed load is cached as null so a missing pop sound does not hit the disk on every pop.
    Mix_Chunk* chunkFor(const std::string& path) {
        auto it = chunks_.find(path);
        if (it != chunks_.end()) return it->second;
        Mix_Chunk* chunk = nullptr;
        std::string full = resolve(path);
        if (!full.empty()) {
            chunk = Mix_LoadWAV(full.c_str());
            if (!chunk) {
                logWarningOnce("audio load:" + path, "audio: cannot load \"%s\": %s", path.c_str(),
                               Mix_GetError());
            }
        }
        chunks_.emplace(path, chunk);
        return chunk;
    }

    Mix_Music* musicFor(const std::string& path) {
        auto it = musics_.find(path);
        if (it != musics_.end()) return it->second;
        Mix_Music* music = nullptr;
        std::string full = resolve(path);
        if (!full.empty()) {
            music = Mix_LoadMUS(full.c_str());
            if (!music) {
                logWarningOnce("audio load:" + path, "audio: cannot load music \"%s\": %s", path.c_str(),
                               Mix_GetError());
            }
        }
        musics_.emplace(path, music);
        return music;
    }

    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::unordered_map<std::string, Mix_Music*> musics_;
    std::string musicPath_;
    std::array<unsigned, kEffectChannels> channelIds_{};
    unsigned nextId_ = 1;
    float effectsVolume_ = 1.f;
    float musicVolume_ = 1.f;
};

} // namespace

std::unique_ptr<AudioBackend> AudioEngine::createMixerBackend() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logWarning("audio: no sound device (%s), playing silently", SDL_GetError());
        return nullptr;
    }
    int wanted = MIX_INIT_MP3 | MIX_INIT_OGG;
    int loaded = Mix_Init(wanted);
    if ((loaded & wanted) != wanted) {
        logWarning("audio: some decoders are missing (%s); those sounds will not play", Mix_GetError());
    }
    if (Mix_OpenAudio(kSampleRate, MIX_DEFAULT_FORMAT, kOutputChannels, kChunkSize) != 0) {
        logWarning("audio: cannot open the sound device (%s), playing silently", Mix_GetError());
        if (gLiveBackends == 0) Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kEffectChannels);
    return std::make_unique<MixerAudioBackend>();
}

} // namespace eng
