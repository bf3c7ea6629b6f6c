/*
 * Owns the upper-zone table's lazily created singleton.
 */
#include "UpData.h"

namespace {

UpData* gInstance = nullptr;

} // namespace

UpData* UpData::SharedUpDate() {
    if (!gInstance) gInstance = new UpData();
    return gInstance;
}

void UpData::destroyInstance() {
    delete gInstance;
    // Lets SharedUpDate build a new, unloaded table.
    gInstance = nullptr;
}
