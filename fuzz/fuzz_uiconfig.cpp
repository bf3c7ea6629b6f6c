// "UI/ui_cfg.json": loaded with the data checker's problem list, then every lookup the screens make.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "UiConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLogs();
    fuzz::writeResource(UiConfig::kFileName, data, size);
    UiConfig* config = UiConfig::getInstance();
    std::vector<std::string> problems;
    config->InitUiConfig(UiConfig::kFileName, &problems);
    for (int n = -1; n <= 4; ++n) {
        (void)config->getScrollViewBg(n);
        (void)config->getScrollMenuPic(n);
        (void)config->getHaveGuid(n);
        (void)config->getGuidPicArray(n);
    }
    UiConfig::destroyInstance();
    return 0;
}
