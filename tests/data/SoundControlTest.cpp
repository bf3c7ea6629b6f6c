// Sound: the switches, the 69 ms rule, the pop-sound queue and the music.
#include "DataTestSupport.h"

namespace {

// Record order matters to the tests: index 0 is the music, index 1 is the record that closed or
// unknown names fall back to, index 2 is the one whose play time is stamped, and index 4 is the
// closed one. "btn" and "click" name the same file on purpose. "timepiece" is in seconds here and
// is kept in milliseconds, so 62.5 becomes 62500.
constexpr const char* kSoundFile = R"({"soundUrl": [
  {"open": true, "name": "bgm", "path": "sound/bgm.ogg", "timepiece": 62.5},
  {"open": true, "name": "btn", "path": "sound/btn.wav", "timepiece": 0.15},
  {"open": true, "name": "buy", "path": "sound/buy.wav", "timepiece": 0.8},
  {"open": true, "name": "eliminate", "path": "sound/eliminate.mp3", "timepiece": 0.2},
  {"open": false, "name": "rock", "path": "sound/rock.wav", "timepiece": 0.4},
  {"open": true, "name": "click", "path": "sound/btn.wav", "timepiece": 0.1},
  {"open": true, "name": "tune", "path": "sound/tune.ogg", "timepiece": 30}
]})";

// The sound list and the switches are read no earlier than the first sound() call in a test. A
// test can therefore replace sound.json or preset store keys after SetUp, as long as it does so
// before touching sound().
class SoundTest : public datatest::DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        resource("sound/sound.json", kSoundFile);
    }
    SoundControl* sound() { return SoundControl::sharedSoundControl(); }
    // Gives the paths of the effects that reached the audio engine so far, in call order. The list
    // grows through a test, so checks compare totals and not the result of the last call.
    std::vector<std::string> played() const { return audioCalls("playEffect"); }
};

TEST_F(SoundTest, LoadingKeepsRecordsInOrderAndPreloadsEffects) {
    const std::vector<SOUNDPARAM>& list = sound()->getSoundList();
    ASSERT_EQ(list.size(), 7u);
    EXPECT_EQ(list[0].name, "bgm");
    EXPECT_EQ(list[0].timepiece, 62500);
    EXPECT_EQ(list[1].timepiece, 150);
    // A freshly loaded record starts at 1, not 0, as its last play time.
    EXPECT_EQ(list[1].lastPlayTime, 1);
    EXPECT_FALSE(list[4].open);
    EXPECT_EQ(sound()->getCurrentMusicName(), "bgm");
    // The list is the record order without "bgm". The closed "rock" is still preloaded, btn.wav
    // appears twice because two records name it, and "tune" counts as an effect here although
    // another test uses it as music.
    EXPECT_EQ(audioCalls("preloadEffect"),
              (std::vector<std::string>{"sound/btn.wav", "sound/buy.wav", "sound/eliminate.mp3",
                                        "sound/rock.wav", "sound/btn.wav", "sound/tune.ogg"}));
}

// The interval is kept per file and runs from the last play that was let through. The refused call
// at 68 does not restart it, so 69 plays. From there "click" is 31 ms later at 100 and refused,
// and exactly 69 ms later at 138 and played. "buy" has another file, so it plays at 138 too.
TEST_F(SoundTest, SameFileWithin69MsPlaysOnce) {
    struct Step {
        int32_t atMs;
        const char* name;
        bool plays;
    };
    // "click" shares btn's file, so it counts against the same 69 ms.
    const std::vector<Step> steps = {{0, "btn", true},      {68, "btn", false},   {69, "btn", true},
                                     {100, "click", false}, {138, "click", true}, {138, "buy", true},
                                     {139, "buy", false}};
    const int32_t start = clock_;
    size_t expected = 0;
    for (const Step& step : steps) {
        // Each step's time is an offset from the same start, not from the step before it.
        clock_ = start + step.atMs;
        sound()->playEffect(step.name, false);
        if (step.plays) ++expected;
        EXPECT_EQ(played().size(), expected) << step.name << " at " << step.atMs << " ms";
    }
    EXPECT_EQ(played(),
              (std::vector<std::string>{"sound/btn.wav", "sound/btn.wav", "sound/btn.wav", "sound/buy.wav"}));
}

// The clock is a signed 32-bit millisecond count that may run over. The first play is at
// 2147483637; 11 ms reach the lowest value and 40 more make 51, below 69. Comparing the two times
// directly would see a huge step backwards instead.
TEST_F(SoundTest, RuleHoldsAcrossAWrapOfTheClock) {
    clock_ = 2147483647 - 10;
    sound()->playEffect("btn");
    clock_ = -2147483647 - 1 + 40; // 51 ms later, after the wrap
    sound()->playEffect("btn");
    EXPECT_EQ(played().size(), 1u);
    clock_ += 20; // 71 ms after the first
    sound()->playEffect("btn");
    EXPECT_EQ(played().size(), 2u);
}

// "eliminate" is not played at once but queued, and upPlayEffect, called once per frame, lets one
// out when 69 ms have passed. Four frames of 17 ms give 68 ms, one short, so a release needs a
// fifth frame at 85 ms.
TEST_F(SoundTest, PopSoundsAreQueuedAndReleasedOnePerFrameAtLeast69MsApart) {
    SoundControl* s = sound(); // queue clock starts now
    for (int i = 0; i < 10; ++i) s->playEffect("eliminate");
    EXPECT_TRUE(played().empty());
    EXPECT_EQ(s->getQueuedCount(), 10u);

    // Frames of 1/60 s (about 17 ms): a release every fifth frame at most.
    std::vector<int> releaseFrames;
    int32_t lastRelease = 0;
    // Ten releases at five frames apiece need 50 frames. The limit of 60 leaves some room and ends
    // the loop if the queue never drains.
    for (int frame = 1; frame <= 60 && s->getQueuedCount() > 0; ++frame) {
        clock_ += 17;
        const size_t before = played().size();
        s->upPlayEffect();
        if (played().size() > before) {
            EXPECT_EQ(played().size(), before + 1) << "frame " << frame;
            // The first release has no predecessor to measure from; it is checked after the loop
            // against the start of the queue clock.
            if (!releaseFrames.empty()) {
                EXPECT_GE(clock_ - lastRelease, SoundControl::kMinIntervalMs);
            }
            lastRelease = clock_;
            releaseFrames.push_back(frame);
        }
    }
    EXPECT_EQ(releaseFrames.size(), 10u);
    EXPECT_EQ(releaseFrames.front(), 5); // 85 ms after the queue clock started
    EXPECT_EQ(s->getQueuedCount(), 0u);
    for (const std::string& path : played()) EXPECT_EQ(path, "sound/eliminate.mp3");
}

// The empty call at 100 ms sets the release time. The pop queued after it must wait although no
// sound was heard: 50 ms later is too soon, and 50 + 19 = 69 ms is just enough. If the empty call
// left the time alone, the pop would already come out at 150 ms.
TEST_F(SoundTest, EmptyQueueStillSpacesTheNextRelease) {
    SoundControl* s = sound();
    clock_ += 100;
    s->upPlayEffect(); // nothing queued, but the release time moves on
    s->playEffect("eliminate");
    clock_ += 50;
    s->upPlayEffect();
    EXPECT_TRUE(played().empty());
    clock_ += 19;
    s->upPlayEffect();
    EXPECT_EQ(played().size(), 1u);
}

TEST_F(SoundTest, EffectsSwitchOffPlaysAndQueuesNothing) {
    SoundControl* s = sound();
    s->playEffect("eliminate");
    // Despite its name this switch governs the effects, not the music, and it is stored under
    // MUSIC_ON. SOUND_ON must stay untouched.
    EXPECT_TRUE(s->SetIsMusicOn(false)); // returns the previous value
    EXPECT_EQ(audioCalls("stopAllEffects").size(), 1u);
    EXPECT_FALSE(store().getBoolForKey("MUSIC_ON", true));
    EXPECT_TRUE(store().getBoolForKey("SOUND_ON", true));
    s->playEffect("btn");
    s->playEffect("eliminate");
    EXPECT_EQ(s->getQueuedCount(), 0u); // a pop queued before the switch is dropped too
    // Ten frames make 170 ms, time enough for two releases, so silence here means that no pop
    // survived the switch.
    for (int frame = 0; frame < 10; ++frame) {
        clock_ += 17;
        s->upPlayEffect();
    }
    EXPECT_TRUE(played().empty());
    EXPECT_FALSE(s->SetIsMusicOn(true));
    s->playEffect("btn");
    EXPECT_EQ(played().size(), 1u);
}

// The keys are set before the first sound() call because the control reads them when it is
// created. MUSIC_ON off silences the effects, while SOUND_ON on lets the music start.
TEST_F(SoundTest, SwitchesAreLoadedFromTheirCrosswiseKeys) {
    store().setBoolForKey("MUSIC_ON", false);
    store().setBoolForKey("SOUND_ON", true);
    EXPECT_FALSE(sound()->GetIsMusicOn());
    EXPECT_TRUE(sound()->GetIsSoundOn());
    sound()->playEffect("btn");
    EXPECT_TRUE(played().empty());
    sound()->playBackgroundMusic("bgm", true);
    EXPECT_TRUE(sound()->isMusicPlaying());
}

TEST_F(SoundTest, ClosedOrUnknownNamesPlayTheSecondRecord) {
    sound()->playEffect("rock"); // its record is not open
    // Both names end up at btn.wav, so without this gap the 69 ms rule would swallow the second
    // play.
    clock_ += 100;
    sound()->playEffect("no_such_sound");
    EXPECT_EQ(played(), (std::vector<std::string>{"sound/btn.wav", "sound/btn.wav"}));
    // The lookup also stamps the record it finds: a non-zero second argument becomes its
    // lastPlayTime, while 0 asks for the path and leaves the stamp as it was.
    EXPECT_EQ(sound()->useNameFindPath("buy", 4242).path, "sound/buy.wav");
    EXPECT_EQ(sound()->getSoundList()[2].lastPlayTime, 4242);
    sound()->useNameFindPath("buy", 0);
    EXPECT_EQ(sound()->getSoundList()[2].lastPlayTime, 4242);
}

// With one record there is no second one to fall back to, so the lookup gives an empty path and
// nothing is played.
TEST_F(SoundTest, ShortSoundListPlaysNothingForUnknownNames) {
    resource("sound/sound.json",
             R"({"soundUrl": [{"open": true, "name": "bgm", "path": "sound/bgm.ogg", "timepiece": 1}]})");
    sound()->playEffect("btn");
    EXPECT_TRUE(played().empty());
    EXPECT_EQ(sound()->useNameFindPath("btn", 5).path, "");
}

TEST_F(SoundTest, MissingSoundFileLeavesNoSoundsAndTheMusicName) {
    // The root is an array, so there is no "soundUrl" to read and the list stays empty. The
    // current music name does not depend on the list, but starting it needs a record.
    resource("sound/sound.json", "[]");
    EXPECT_TRUE(sound()->getSoundList().empty());
    EXPECT_EQ(sound()->getCurrentMusicName(), "bgm");
    sound()->playBackgroundMusic("bgm", true);
    EXPECT_FALSE(sound()->isMusicPlaying());
    EXPECT_TRUE(audioCalls("playBackgroundMusic").empty());
}

// While music is playing, a further call does not reach the engine. Asking for "tune" changes the
// remembered name, yet bgm.ogg goes on playing, so the name and the audible file can differ.
TEST_F(SoundTest, MusicStartsOnceAndANewNameOnlyRenames) {
    SoundControl* s = sound();
    s->playBackgroundMusic("bgm", true);
    s->playBackgroundMusic("bgm", true);
    s->playBackgroundMusic("tune", true);
    EXPECT_EQ(audioCalls("playBackgroundMusic"), (std::vector<std::string>{"sound/bgm.ogg"}));
    EXPECT_EQ(audio_->currentMusic(), "sound/bgm.ogg");
    EXPECT_EQ(s->getCurrentMusicName(), "tune");
    EXPECT_EQ(audioCalls("setBackgroundMusicVolume").size(), 1u);
    EXPECT_FLOAT_EQ(audio_->getBackgroundMusicVolume(), 1.f); // the game sets no volume of its own
}

// The music is first started without looping, so the loop flag checked at the end can come only
// from the restart that the switch makes by itself.
TEST_F(SoundTest, MusicSwitchOffAndOnRestartsTheMusicLooping) {
    SoundControl* s = sound();
    s->playBackgroundMusic("bgm", false);
    EXPECT_TRUE(s->SetIsSoundOn(false));
    EXPECT_FALSE(s->isMusicPlaying());
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
    EXPECT_FALSE(store().getBoolForKey("SOUND_ON", true));
    EXPECT_TRUE(store().getBoolForKey("MUSIC_ON", true));
    s->playBackgroundMusic("bgm", true); // ignored while off
    EXPECT_FALSE(s->SetIsSoundOn(true));
    EXPECT_TRUE(s->isMusicPlaying());

    std::vector<eng::AudioCall> music;
    for (const eng::AudioCall& call : audio_->calls()) {
        if (call.name == "playBackgroundMusic" || call.name == "stopBackgroundMusic") music.push_back(call);
    }
    // Start, stop and restart make three. A fourth entry would mean that the call made while the
    // switch was off had reached the engine.
    ASSERT_EQ(music.size(), 3u);
    EXPECT_EQ(music[1].name, "stopBackgroundMusic");
    EXPECT_FALSE(music[1].releaseData); // the engine keeps the music loaded
    EXPECT_EQ(music[2].name, "playBackgroundMusic");
    EXPECT_EQ(music[2].path, "sound/bgm.ogg");
    EXPECT_TRUE(music[2].loop);
}

// Pausing is passed on whatever the switch says, so its count reaches 2. Resuming is blocked while
// the switch is off and its count stays at 1; otherwise returning to the game could bring back
// music the player had turned off.
TEST_F(SoundTest, ResumeOnlyWhenTheMusicSwitchIsOn) {
    SoundControl* s = sound();
    s->playBackgroundMusic("bgm", true);
    s->pauseBackgroundMusic();
    s->resumeBackgroundMusic();
    EXPECT_EQ(audioCalls("pauseBackgroundMusic").size(), 1u);
    EXPECT_EQ(audioCalls("resumeBackgroundMusic").size(), 1u);
    s->SetIsSoundOn(false);
    s->pauseBackgroundMusic();
    s->resumeBackgroundMusic();
    EXPECT_EQ(audioCalls("pauseBackgroundMusic").size(), 2u);
    EXPECT_EQ(audioCalls("resumeBackgroundMusic").size(), 1u);
}

} // namespace
