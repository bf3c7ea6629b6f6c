// Headless runs keep the sound rules on the frames' clock: the pop sounds queued in play are released
// one per 69 ms of frames, however fast the frames run. On the wall clock a fast headless run released
// next to none, and a long run (the autoplayer's soak) piled every pop of every level into the queue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/TempDir.h"
#include "Engine.h"
#include "Runner.h"
#include "SoundControl.h"

namespace {

// Pops the silent back end has started so far.
int popsPlayed() {
    auto* silent = dynamic_cast<eng::SilentAudioBackend*>(&eng::AudioEngine::getInstance().backend());
    if (!silent) return -1;
    int n = 0;
    for (const eng::AudioCall& call : silent->calls())
        if (call.name == "playEffect" && call.path == SoundControl::kQueuedEffectPath) ++n;
    return n;
}

void frames(int n) {
    for (int i = 0; i < n; ++i) eng::Director::getInstance()->step(app::kFrameTime);
}

TEST(HeadlessSound, QueuedPopsAreReleasedAtTheFramesPace) {
    testsupport::TempDir dir("headless-sound");
    const std::string data = (dir.path() / "data").string();
    const std::vector<std::string> args = {
        "shootpop",   "--headless", "--resources", SHOOTPOP_SOURCE_RESOURCES,
        "--data-dir", data,         "--level",     "1"};
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    int first = -1, second = -1, last = -1;
    const int status = app::runProgram(int(args.size()), argv.data(), [&] {
        frames(60);
        const int before = popsPlayed();
        for (int i = 0; i < 20; ++i) SoundControl::sharedSoundControl()->playEffect("eliminate");
        // 69 ms is a little over four frames: one pop every fifth frame.
        frames(50);
        first = popsPlayed() - before;
        frames(50);
        second = popsPlayed() - before;
        frames(100);
        last = popsPlayed() - before;
        return 0;
    });
    ASSERT_EQ(status, 0);
    EXPECT_EQ(first, 10);
    EXPECT_EQ(second, 20);
    EXPECT_EQ(last, 20) << "the queue is empty once every pop has played";
}

} // namespace
