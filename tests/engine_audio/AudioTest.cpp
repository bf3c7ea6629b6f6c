// Audio: the silent back end's record and music state, and the SDL2_mixer back end on the dummy driver.
#include "../support/LogCapture.h"
#include "../support/TempDir.h"
#include "audio/AudioEngine.h"
#include "platform/FileUtils.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using eng::AudioCall;
using eng::SilentAudioBackend;

// Makes one call of each kind and compares the record field by field, so a call that is dropped,
// added or moved shows up.
TEST(SilentAudio, RecordsEveryCallInOrder) {
    SilentAudioBackend audio;
    audio.preloadEffect("sound/btn.mp3");
    unsigned first = audio.playEffect("sound/btn.mp3", false);
    unsigned second = audio.playEffect("sound/shoot.mp3", true);
    audio.stopEffect(first);
    audio.setEffectsVolume(1.5f); // kept in range
    audio.setBackgroundMusicVolume(0.25f);
    audio.stopAllEffects();
    audio.unloadEffect("sound/btn.mp3");

    // Both ids must differ from 0, which the mixer tests below expect for a sound that did not
    // play, and from each other, or stopEffect could not pick one of two sounds.
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
    EXPECT_EQ(audio.getEffectsVolume(), 1.f);
    EXPECT_EQ(audio.getBackgroundMusicVolume(), 0.25f);

    // Fields that a call has no use for are expected at their defaults: empty path, false, 0.
    struct Expected {
        std::string name, path;
        bool loop;
        float value;
        unsigned id;
    };
    // The setEffectsVolume row holds 1 although 1.5 was passed: the record keeps the volume after
    // it was brought into range. The stopEffect row carries only the id, not the path of the
    // sound.
    const std::vector<Expected> expected = {
        {"preloadEffect", "sound/btn.mp3", false, 0.f, 0u},
        {"playEffect", "sound/btn.mp3", false, 0.f, first},
        {"playEffect", "sound/shoot.mp3", true, 0.f, second},
        {"stopEffect", "", false, 0.f, first},
        {"setEffectsVolume", "", false, 1.f, 0u},
        {"setBackgroundMusicVolume", "", false, 0.25f, 0u},
        {"stopAllEffects", "", false, 0.f, 0u},
        {"unloadEffect", "sound/btn.mp3", false, 0.f, 0u},
    };
    const std::vector<AudioCall>& calls = audio.calls();
    // Must stop on a mismatch, since the loop indexes `expected` by the length of `calls`.
    ASSERT_EQ(calls.size(), expected.size());
    for (size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(calls[i].name, expected[i].name);
        EXPECT_EQ(calls[i].path, expected[i].path);
        EXPECT_EQ(calls[i].loop, expected[i].loop);
        EXPECT_EQ(calls[i].value, expected[i].value);
        EXPECT_EQ(calls[i].soundId, expected[i].id);
    }
    audio.clearCalls();
    EXPECT_TRUE(audio.calls().empty());
}

// A headless run of hours plays effects all along: the record keeps the latest calls, not all of them
// (the fuzzer's sound target grew to 1.5 GB before).
TEST(SilentAudio, RecordKeepsTheLatestCallsOnly) {
    SilentAudioBackend audio;
    // Overfills the record several times, and the extra 7 keeps the total off an exact multiple of
    // the limit.
    const size_t total = 5 * SilentAudioBackend::kMaxRecordedCalls + 7;
    unsigned last = 0;
    for (size_t i = 0; i < total; ++i)
        last = audio.playEffect("sound/pop" + std::to_string(i) + ".wav", false);
    const std::vector<AudioCall>& calls = audio.calls();
    // The two bounds leave room for trimming in batches: the record may grow to twice the limit,
    // but must not fall below the limit once that many calls were made.
    ASSERT_GE(calls.size(), SilentAudioBackend::kMaxRecordedCalls);
    EXPECT_LE(calls.size(), 2 * SilentAudioBackend::kMaxRecordedCalls);
    // The newest calls, in order, up to the last one.
    EXPECT_EQ(calls.back().soundId, last);
    EXPECT_EQ(calls.back().path, "sound/pop" + std::to_string(total - 1) + ".wav");
    // Each play takes the next id, so a step of exactly 1 proves that nothing was lost from the
    // middle. ASSERT ends the loop at the first gap instead of reporting thousands.
    for (size_t i = 1; i < calls.size(); ++i) ASSERT_EQ(calls[i].soundId, calls[i - 1].soundId + 1);
}

// Walks one back end through a chain of actions; each row gives the state expected after it, so
// the rows depend on their order.
TEST(SilentAudio, MusicMovesBetweenPlayingPausedAndStopped) {
    SilentAudioBackend audio;
    struct Step {
        const char* action;
        bool playing;
        std::string current;
    };
    const std::vector<Step> steps = {
        {"resume", false, ""}, // nothing to resume yet
        {"play", true, "sound/bgm.mp3"},
        {"pause", false, "sound/bgm.mp3"},
        {"pause", false, "sound/bgm.mp3"},
        {"resume", true, "sound/bgm.mp3"},
        {"stop", false, "sound/bgm.mp3"},   // data kept
        {"resume", false, "sound/bgm.mp3"}, // stopped music stays stopped
        {"play", true, "sound/bgm.mp3"},
        {"pause", false, "sound/bgm.mp3"},
        {"stop and release", false, ""},
        {"resume", false, ""},
    };
    for (const Step& s : steps) {
        // Held as a std::string so that the comparisons below look at the text and not at
        // pointers.
        std::string a = s.action;
        if (a == "play") audio.playBackgroundMusic("sound/bgm.mp3", true);
        if (a == "pause") audio.pauseBackgroundMusic();
        if (a == "resume") audio.resumeBackgroundMusic();
        if (a == "stop") audio.stopBackgroundMusic(false);
        if (a == "stop and release") audio.stopBackgroundMusic(true);
        EXPECT_EQ(audio.isBackgroundMusicPlaying(), s.playing) << "after " << a;
        EXPECT_EQ(audio.currentMusic(), s.current) << "after " << a;
    }
    // Calls without effect, such as the second pause or the first resume, are recorded too: 11
    // steps give 11 calls. The indices below are therefore rows of `steps`: 1 is the first play, 5
    // the plain stop, 9 the stop with release. Inserting a step shifts them.
    ASSERT_EQ(audio.calls().size(), steps.size());
    EXPECT_EQ(audio.calls()[1].name, "playBackgroundMusic");
    EXPECT_TRUE(audio.calls()[1].loop);
    EXPECT_TRUE(audio.calls()[9].releaseData);
    EXPECT_FALSE(audio.calls()[5].releaseData);
}

// The engine is shared by the whole process, so this holds only while no earlier test installs a
// back end or plays through it. The mixer tests keep to that by holding their back end themselves.
TEST(AudioEngine, StartsSilentAndNullInstallsAFreshSilentBackend) {
    eng::AudioEngine& engine = eng::AudioEngine::getInstance();
    auto* silent = dynamic_cast<SilentAudioBackend*>(&engine.backend());
    ASSERT_NE(silent, nullptr);
    engine.backend().playEffect("sound/btn.mp3", false);
    EXPECT_EQ(silent->calls().size(), 1u);

    // The back end is fetched again after the swap, and `silent` is not used past this point.
    engine.setBackend(nullptr);
    auto* fresh = dynamic_cast<SilentAudioBackend*>(&engine.backend());
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->calls().empty());
}

// A 16-bit mono PCM WAV file of `samples` samples of a 440 Hz tone at 44100 Hz.
void writeWav(const fs::path& path, int samples) {
    // An output stream does not create missing folders.
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    // WAV numbers are little-endian. Shifting out the low byte first gives that on any host: 44100
    // is 0xAC44 and is written as 44 AC 00 00.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](uint16_t v) {
        out.put(static_cast<char>(v & 0xff));
        out.put(static_cast<char>(v >> 8));
    };
    // Two bytes per sample, so 400 samples make 800 data bytes.
    const uint32_t rate = 44100, dataBytes = static_cast<uint32_t>(samples) * 2;
    out.write("RIFF", 4);
    // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of the format chunk, 8 of the
    // data header, then the samples. 400 samples give 836.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(rate);
    // Bytes per second, followed by bytes per sample frame and bits per sample; the three must
    // agree with each other.
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (int i = 0; i < samples; ++i) {
        double t = static_cast<double>(i) / rate;
        // Goes through int16_t because converting a negative double straight to an unsigned type
        // is undefined. A sample of -8000 becomes 57536, its two's complement bits.
        u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(2 * M_PI * 440 * t))));
    }
}

// Runs the real mixer back end on generated files, without sound hardware. Tests ask SDL_mixer
// directly what is playing, next to what the back end reports.
class MixerAudio : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before the back end opens the audio device. The final 0 keeps a driver
        // already set in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_FALSE(dir.path().empty());
        root = dir.path();
        // About 9 ms of sound, and 18 ms for the music below, which is why tests that count
        // playing sounds loop them.
        writeWav(root / "sound/pop.wav", 400);
        writeWav(root / "sound/bgm.wav", 800);
        // Relies on writeWav having made the "sound" folder, as writeFile makes none.
        writeFile(root / "sound/broken.wav", "RIFF but not really");
        ASSERT_TRUE(eng::FileUtils::getInstance().setResourceRoot(root.string()));
        // Forgets warnings already given, so one from an earlier test cannot silence the same
        // warning here. The capture then starts before the back end is made and sees its messages
        // too.
        eng::resetLogWarningOnce();
        log.emplace();
        audio = eng::AudioEngine::createMixerBackend();
        ASSERT_NE(audio, nullptr) << "the dummy driver should always open";
    }
    void TearDown() override {
        // The back end goes first, while the capture is still in place.
        audio.reset();
        log.reset();
    }
    static void writeFile(const fs::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    /// Warnings and errors logged since the set-up.
    std::vector<std::string> warnings() const { return log->atLeast(eng::LogLevel::Warning); }
    // Declared first and so destroyed last: the folder outlives the capture and the back end.
    testsupport::TempDir dir{"audio"};
    fs::path root;
    std::optional<testsupport::LogCapture> log;
    std::unique_ptr<eng::AudioBackend> audio;
};

TEST_F(MixerAudio, EffectsPlayAndStopById) {
    audio->preloadEffect("sound/pop.wav");
    unsigned looping = audio->playEffect("sound/pop.wav", true);
    ASSERT_NE(looping, 0u);
    // With -1, Mix_Playing returns the number of channels in use.
    EXPECT_EQ(Mix_Playing(-1), 1);
    audio->stopEffect(looping);
    EXPECT_EQ(Mix_Playing(-1), 0);

    // The channel is free again; the stale id must not stop the sound that took it.
    unsigned next = audio->playEffect("sound/pop.wav", true);
    ASSERT_NE(next, 0u);
    // An id names one play, not a channel, so a channel used again comes with a new id. That is
    // what makes the stale stop below harmless.
    EXPECT_NE(next, looping);
    audio->stopEffect(looping);
    EXPECT_EQ(Mix_Playing(-1), 1);

    unsigned another = audio->playEffect("sound/pop.wav", true);
    EXPECT_NE(another, 0u);
    EXPECT_EQ(Mix_Playing(-1), 2);
    audio->unloadEffect("sound/pop.wav"); // stops what plays it before freeing it
    EXPECT_EQ(Mix_Playing(-1), 0);
    // Only the id is checked, since an unlooped sound this short may already be over.
    EXPECT_NE(audio->playEffect("sound/pop.wav", false), 0u); // loads again on demand
    audio->stopAllEffects();
    EXPECT_EQ(Mix_Playing(-1), 0);
    // The text after << is evaluated only on failure, when the list has a first entry.
    EXPECT_TRUE(warnings().empty()) << warnings().front();
}

// The same playing, paused and stopped rules as for the silent back end: resume continues paused
// music but does not restart stopped music, with its data kept or not. Looping keeps the short
// file from running out between checks.
TEST_F(MixerAudio, MusicPausesResumesAndStops) {
    audio->preloadBackgroundMusic("sound/bgm.wav");
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->playBackgroundMusic("sound/bgm.wav", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic(false);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->playBackgroundMusic("sound/bgm.wav", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic(true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(warnings().empty()) << warnings().front();
}

TEST_F(MixerAudio, VolumesMapToTheMixerScale) {
    audio->setEffectsVolume(0.5f);
    audio->setBackgroundMusicVolume(2.f);
    EXPECT_EQ(audio->getEffectsVolume(), 0.5f);
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 1.f);
    // SDL_mixer volumes run from 0 to 128, so 0.5 becomes 64; passing -1 reads the volume without
    // changing it. Channel 31 can answer 64 only if at least 32 channels were allocated, more than
    // the mixer's default of 8.
    EXPECT_EQ(Mix_Volume(0, -1), 64);
    EXPECT_EQ(Mix_Volume(31, -1), 64);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
    // The value must be clamped before it reaches the mixer, which takes a negative volume as a
    // query and would stay at 128.
    audio->setBackgroundMusicVolume(-1.f);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
}

// Nine failed attempts over three names must leave three warnings, in the order of the first
// round.
TEST_F(MixerAudio, MissingOrBrokenFilesPlayNothingAndWarnOncePerName) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(audio->playEffect("sound/missing.mp3", false), 0u);
        EXPECT_EQ(audio->playEffect("sound/broken.wav", false), 0u);
        audio->playBackgroundMusic("sound/nomusic.mp3", true);
    }
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(Mix_Playing(-1), 0);
    // Stops on a wrong count because the checks below index the list.
    ASSERT_EQ(warnings().size(), 3u);
    EXPECT_NE(warnings()[0].find("sound/missing.mp3"), std::string::npos) << warnings()[0];
    EXPECT_NE(warnings()[1].find("sound/broken.wav"), std::string::npos) << warnings()[1];
    EXPECT_NE(warnings()[2].find("sound/nomusic.mp3"), std::string::npos) << warnings()[2];
}

} // namespace
