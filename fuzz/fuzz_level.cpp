// Level files through LevelData::InitLveleData.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "LevelData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLogs();
    // The input is stored under the name for level 1, matching the number passed to the load
    // below.
    fuzz::writeResource("Level/Level_1.json", data, size);
    (void)LevelData::getInstance()->InitLveleData(1);
    LevelData::destroyInstance();
    return 0;
}
