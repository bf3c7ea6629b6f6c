// Sound effects and background music through a replaceable back end.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace eng {

/// What the game asks of the sound hardware. Paths are relative resource names (resolved through
/// FileUtils; a missing file is warned about once and plays nothing).
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// Loads an effect ahead of its first play.
    virtual void preloadEffect(const std::string& path) = 0;
    /// Stops the effect wherever it plays and drops its data.
    virtual void unloadEffect(const std::string& path) = 0;
    /// Plays an effect (forever when `loop`); returns a sound id (0 on failure).
    virtual unsigned playEffect(const std::string& path, bool loop) = 0;
    /// Stops the sound started with that id; an id whose sound has ended or was replaced does nothing.
    virtual void stopEffect(unsigned soundId) = 0;
    /// Stops every playing effect.
    virtual void stopAllEffects() = 0;
    /// Sets the volume of all effects, 0..1 (clamped).
    virtual void setEffectsVolume(float volume) = 0;
    /// The effects volume, 0..1.
    virtual float getEffectsVolume() const = 0;
    /// Loads a music file ahead of playing it.
    virtual void preloadBackgroundMusic(const std::string& path) = 0;
    /// Starts a music file from its beginning (forever when `loop`, else once), replacing any music.
    virtual void playBackgroundMusic(const std::string& path, bool loop) = 0;
    /// Stops the music; with `releaseData` its data is dropped too.
    virtual void stopBackgroundMusic(bool releaseData) = 0;
    /// Pauses playing music.
    virtual void pauseBackgroundMusic() = 0;
    /// Resumes paused music; music that is stopped stays stopped.
    virtual void resumeBackgroundMusic() = 0;
    /// True while music plays (paused or stopped music is not playing).
    virtual bool isBackgroundMusicPlaying() const = 0;
    /// Sets the music volume, 0..1 (clamped).
    virtual void setBackgroundMusicVolume(float volume) = 0;
    /// The music volume, 0..1.
    virtual float getBackgroundMusicVolume() const = 0;
};

/// One recorded call of the silent back end.
struct AudioCall {
    std::string name; // e.g. "playEffect"
    std::string path; // the file, when the call has one
    bool loop = false;
    float value = 0.f;        // volume, when the call has one
    unsigned soundId = 0;     // id returned by playEffect, or the id passed to stopEffect
    bool releaseData = false; // stopBackgroundMusic's argument
};

/// The back end used headless and in tests: plays nothing, records every call, tracks music state.
class SilentAudioBackend : public AudioBackend {
public:
    // The back end's calls, as documented on AudioBackend: each is recorded, nothing is played.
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

    /// How many of the latest calls are kept: a headless run of hours plays sounds all along, and a record
    /// of every one would grow without end.
    static constexpr size_t kMaxRecordedCalls = 4096;
    /// The calls so far, in order: all of them, or the latest `kMaxRecordedCalls` or more when there
    /// were more (the oldest half is dropped each time the record is full).
    const std::vector<AudioCall>& calls() const { return calls_; }
    /// Forgets the recorded calls (the music state stays).
    void clearCalls() { calls_.clear(); }
    /// The music file last played; empty after a stop that released it.
    const std::string& currentMusic() const { return music_; }
    /// True while music is paused (resume will restart it).
    bool isBackgroundMusicPaused() const { return musicPaused_; }

private:
    void record(AudioCall call);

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
    /// The process-wide audio engine (with a silent back end until another is set).
    static AudioEngine& getInstance();
    /// Installs a back end (the engine owns it); null installs a new silent one. Install null before
    /// SDL_Quit so a mixer back end closes its device while SDL still runs.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    /// The installed back end.
    AudioBackend& backend() { return *backend_; }
    /// An SDL2_mixer back end (44100 Hz stereo, 32 effect channels), or null when no audio device can be
    /// opened.
    static std::unique_ptr<AudioBackend> createMixerBackend();

private:
    AudioEngine();
    std::unique_ptr<AudioBackend> backend_;
};

} // namespace eng
