// "sound/sound.json": the records read (into the silent audio back end), then looked up and played.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzSupport.h"
#include "SoundControl.h"
#include "audio/AudioEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static eng::SilentAudioBackend* const silent = [] {
        auto backend = std::make_unique<eng::SilentAudioBackend>();
        eng::SilentAudioBackend* kept = backend.get();
        eng::AudioEngine::getInstance().setBackend(std::move(backend));
        SoundControl::setClock([] { return int32_t(0); });
        return kept;
    }();
    fuzz::quietLogs();
    fuzz::writeResource(SoundControl::kFileName, data, size);
    SoundControl* sound = SoundControl::sharedSoundControl();
    for (const SOUNDPARAM& record : std::vector<SOUNDPARAM>(sound->getSoundList())) {
        (void)sound->useNameFindPath(record.name, 0);
        sound->playEffect(record.name);
    }
    sound->playEffect("btn");
    sound->upPlayEffect();
    SoundControl::destroyInstance();
    // Nothing of one input outlives it, or libFuzzer would take the record for a leak and scan the
    // whole heap after every input.
    silent->clearCalls();
    return 0;
}
