// The headless runner's script files.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "Script.h"

// Commands and error text start empty for each input, so nothing parsed earlier can affect a later
// run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<app::ScriptCommand> commands;
    std::string error;
    (void)app::parseScript(fuzz::text(data, size), commands, error);
    return 0;
}
