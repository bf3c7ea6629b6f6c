// XML property lists: the value tree, and every number in it read back as a number.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "physics/PlistReader.h"

namespace {

void walk(const eng::plist::Value& v) {
    double number = 0;
    (void)v.toNumber(number);
    for (const auto& entry : v.entries) {
        (void)v.find(entry.first);
        walk(entry.second);
    }
    for (const auto& item : v.items) walk(item);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::plist::Value root;
    if (eng::plist::parse(fuzz::text(data, size), root)) walk(root);
    return 0;
}
