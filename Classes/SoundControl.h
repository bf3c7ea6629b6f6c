// Background music and sound effects by name, with the two player switches and the thinning of
// effects that would pile up (69 ms per file, and a queue for the pop sound).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/Ref.h"

/// One record of "sound/sound.json".
struct SOUNDPARAM {
    bool open = false; // the record may be used
    std::string name;
    std::string path;
    int lastPlayTime = 1; // ms of the last playEffect that found this record (1 after loading)
    int timepiece = 0;    // the file's "timepiece" seconds x 1000; kept, not consulted
};

class SoundControl : public eng::Ref {
public:
    /// The sound file, relative to the resource folder.
    static constexpr const char* kFileName = "sound/sound.json";
    /// The pop sound: queued and released one at a time from the play scene's frames.
    static constexpr const char* kQueuedEffectPath = "sound/eliminate.mp3";
    /// The name of the background music record.
    static constexpr const char* kMusicName = "bgm";
    /// Shortest time between two starts of one file, and between two releases of the queue (ms).
    static constexpr int kMinIntervalMs = 69;
    /// Every effect name the game plays; the shipped sound file must hold an open record for each.
    static const std::vector<std::string>& effectNames();

    /// The instance; the first call loads the switches from the player store, starts the queue clock
    /// and loads the sound file.
    static SoundControl* sharedSoundControl();
    /// Deletes the instance and forgets the queue and the per-file start times (shutdown, tests).
    static void destroyInstance();
    /// Replaces the wall clock (milliseconds, wrapping in 32 bits) so tests can step time; null
    /// restores the wall clock.
    static void setClock(std::function<int32_t()> nowMs);
    /// The clock's current time in milliseconds.
    static int32_t now();

    /// Reads "sound/sound.json": the records in file order, effects preloaded, music name "bgm".
    void InitSoundParam();
    /// Plays an effect by name once (effects never loop; `loop` is ignored). Nothing while the
    /// effects switch is off or when the same file started less than 69 ms ago; the pop sound is
    /// queued instead.
    void playEffect(const std::string& name, bool loop = false);
    /// Releases the next queued pop sound when 69 ms have passed since the last release. Called every
    /// frame by the play scene.
    void upPlayEffect();
    /// Starts the background music `name` (unless it is already playing; then only the name changes).
    void playBackgroundMusic(const std::string& name, bool loop = true);
    /// Pauses the music (the application goes to the background).
    void pauseBackgroundMusic();
    /// Resumes the music when the music switch is on.
    void resumeBackgroundMusic();

    /// The sound effects switch (stored as "MUSIC_ON").
    bool GetIsMusicOn() const { return effectsOn_; }
    /// Switches sound effects; off stops every playing effect. Returns the previous value.
    bool SetIsMusicOn(bool on);
    /// The background music switch (stored as "SOUND_ON").
    bool GetIsSoundOn() const { return musicOn_; }
    /// Switches the music; on restarts the current music from its start, looping. Returns the
    /// previous value.
    bool SetIsSoundOn(bool on);

    /// Mutes or unmutes music and effects together (the M key, --mute). Only the volume goes: the two
    /// switches and what plays keep their state, so unmuting brings back exactly what the switches allow.
    void setMuted(bool muted);
    /// True while muted.
    bool isMuted() const { return muted_; }

    /// The first open record named `name` (its last play time becomes `time` unless `time` is 0);
    /// otherwise the second record of the list, or an empty record when the list is shorter.
    SOUNDPARAM useNameFindPath(const std::string& name, int time);

    /// The records of the sound file, in file order.
    const std::vector<SOUNDPARAM>& getSoundList() const { return sounds_; }
    /// Name of the background music.
    const std::string& getCurrentMusicName() const { return musicName_; }
    /// True while the background music was started and not stopped.
    bool isMusicPlaying() const { return musicPlaying_; }
    /// Number of pop sounds waiting in the queue.
    size_t getQueuedCount() const;

private:
    SoundControl();
    bool effectsOn_ = true;
    bool musicOn_ = true;
    std::string musicName_ = kMusicName;
    int32_t queueTime_ = 0;
    std::vector<SOUNDPARAM> sounds_;
    bool musicPlaying_ = false;
    bool muted_ = false;
    float volumeBeforeMuteEffects_ = 1.f;
    float volumeBeforeMuteMusic_ = 1.f;
};
