// Sound effects and background music through a replaceable back end.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace eng {

/// What the game asks of the sound hardware. Paths are relative resource names.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void preloadEffect(const std::string& path) = 0;
    virtual void unloadEffect(const std::string& path) = 0;
    /// Plays an effect; returns a sound id (0 on failure).
    virtual unsigned playEffect(const std::string& path, bool loop) = 0;
    virtual void stopEffect(unsigned soundId) = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0; // 0..1
    virtual float getEffectsVolume() const = 0;
    virtual void preloadBackgroundMusic(const std::string& path) = 0;
    virtual void playBackgroundMusic(const std::string& path, bool loop) = 0;
    /// Stops the music; with `releaseData` its data is dropped too.
    virtual void stopBackgroundMusic(bool releaseData) = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0; // 0..1
    virtual float getBackgroundMusicVolume() const = 0;
};

/// One recorded call of the silent back end.
struct AudioCall {
    std::string name; // e.g. "playEffect"
    std::string path; // the file, when the call has one
    bool loop = false;
    float value = 0.f; // volume, when the call has one
};

/// The back end used headless and in tests: plays nothing, records every call, tracks music state.
class SilentAudioBackend : public AudioBackend {
public:
    void preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop) override;
    void stopEffect(unsigned soundId) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return effectsVolume_; }
    void preloadBackgroundMusic(const std::string& path) override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return musicPlaying_; }
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return musicVolume_; }

    const std::vector<AudioCall>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    const std::string& currentMusic() const { return music_; }

private:
    std::vector<AudioCall> calls_;
    std::string music_;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    float effectsVolume_ = 1.f;
    float musicVolume_ = 1.f;
    unsigned nextId_ = 1;
};

/// The process-wide audio engine: forwards to the installed back end (silent until one is set).
class AudioEngine {
public:
    static AudioEngine& getInstance();
    /// Installs a back end (the engine owns it); null installs a new silent one.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }
    /// An SDL2_mixer back end, or null when no audio device can be opened.
    static std::unique_ptr<AudioBackend> createMixerBackend();

private:
    AudioEngine();
    std::unique_ptr<AudioBackend> backend_;
};

} // namespace eng
