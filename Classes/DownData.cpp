/*
 * Keeps one table, made on first request and remade, unloaded, after destroyInstance.
 */
#include "DownData.h"

namespace {

DownData* gInstance = nullptr;

} // namespace

DownData* DownData::SharedDownDate() {
    if (!gInstance) gInstance = new DownData();
    return gInstance;
}

void DownData::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
}
