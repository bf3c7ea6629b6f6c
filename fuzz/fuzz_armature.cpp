// Animation export files: parsed, registered, and every armature played through its movements for a
// few frames, so bad numbers that pass the reader are also driven through the tweens.
#include <cstddef>
#include <cstdint>

#include "FuzzStage.h"
#include "FuzzSupport.h"
#include "armature/Armature.h"
#include "armature/ArmatureAnimation.h"
#include "armature/ArmatureData.h"
#include "armature/ArmatureDataManager.h"
#include "base/Ref.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLogs();
    std::string error;
    auto armatures = eng::parseArmatureFile(fuzz::text(data, size), "anim/fuzz.ExportJson", "anim/", error);
    if (armatures.empty()) return 0;

    fuzz::writeResource("anim/fuzz.ExportJson", data, size);
    eng::ArmatureDataManager* manager = eng::ArmatureDataManager::getInstance();
    if (manager->addArmatureFileInfo("anim/fuzz.ExportJson")) {
        for (const auto& arm : armatures) {
            eng::Armature* armature = eng::Armature::create(arm->name);
            if (!armature) continue;
            for (size_t m = 0; m < arm->movements.size(); ++m) {
                armature->getAnimation()->playWithIndex(static_cast<int>(m));
                for (int frame = 0; frame < 4; ++frame) armature->update(0.25f);
            }
            // Drawn once on stage, restarted from the first movement.
            if (!arm->movements.empty()) armature->getAnimation()->playWithIndex(0);
            fuzz::playOnStage(armature, 2);
            fuzz::clearStage();
        }
    }
    fuzz::clearStage();
    eng::ArmatureDataManager::destroyInstance();
    return 0;
}
