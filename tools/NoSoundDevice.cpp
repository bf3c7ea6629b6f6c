// The sound device of a program linked headless-only (cmake/HeadlessLink.cmake): there is none. Such a
// program runs the game headless, where the runner never asks for one; it is linked without SDL_mixer,
// and this definition takes the place of the engine's SDL_mixer back end (engine/audio/
// MixerAudioBackend.cpp), whose object the linker then leaves in the engine's archive. Were anything else
// of that object wanted, the link would fail on the second definition instead of going silent.

#include "audio/AudioEngine.h"

namespace eng {

std::unique_ptr<AudioBackend> AudioEngine::createMixerBackend() {
    return nullptr;
}

} // namespace eng
