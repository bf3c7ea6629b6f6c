// "sound/sound.json": the records read (into the silent audio back end), then looked up and played.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzSupport.h"
#include "SoundControl.h"
#include "audio/AudioEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool once = [] {
        eng::AudioEngine::getInstance().setBackend(std::make_unique<eng::SilentAudioBackend>());
        SoundControl::setClock([] { return int32_t(0); });
        return true;
    }();
    (void)once;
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
    return 0;
}
