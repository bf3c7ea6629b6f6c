// Stored values: the store's Base64 decoding of whatever text the data folder holds, read as the
// number the game takes from it; and the round trip of our own encoding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "HCSVFile.h"
#include "UserData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes = fuzz::text(data, size);
    const std::string decoded = UserData::decode(bytes);
    (void)HCSVFile::parseInt(decoded.substr(0, decoded.find('\0')));
    // What the game writes it must read back unchanged.
    if (UserData::decode(UserData::encode(bytes)) != bytes) std::abort();
    return 0;
}
