// The desktop host's settings file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "DesktopHost.h"
#include "FuzzSupport.h"

// Refused input is as good as accepted: the result is dropped, and only a crash or sanitizer
// report counts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    host::DesktopHostSettings settings;
    std::string reason;
    (void)host::parseDesktopHostSettings(fuzz::text(data, size), &settings, &reason);
    return 0;
}
