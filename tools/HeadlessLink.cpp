// What a program linked headless-only (cmake/HeadlessLink.cmake) has in place of what it is linked
// without.

#include "audio/AudioEngine.h"

#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#endif

namespace eng {

// The sound device: there is none. Such a program runs the game headless, where the runner never asks
// for one; it is linked without SDL_mixer, and this definition takes the place of the engine's SDL_mixer
// back end (engine/audio/MixerAudioBackend.cpp), whose object the linker then leaves in the engine's
// archive. Were anything else of that object wanted, the link would fail on the second definition
// instead of going silent.
std::unique_ptr<AudioBackend> AudioEngine::createMixerBackend() {
    return nullptr;
}

} // namespace eng

namespace {
// SDL has its dummy video driver and no window system's here, whatever the environment names: it is
// asked for before main runs, so every such program starts SDL with it.
const bool dummyVideo = setenv("SDL_VIDEODRIVER", "dummy", 1) == 0;
} // namespace

#if defined(__SANITIZE_ADDRESS__)
namespace {
// SDL loads libdbus when it starts and unloads it again when there is no bus to talk to, and
// LeakSanitizer then reports the blocks libdbus keeps for the whole process, which it can no longer
// see. Linked shared, SDL's sound-server libraries held libdbus loaded; the sanitizer build holds it so.
const bool dbusHeld = dlopen("libdbus-1.so.3", RTLD_LAZY | RTLD_NODELETE) != nullptr;
} // namespace
#endif
