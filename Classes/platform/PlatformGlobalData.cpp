/*
 * Creates the shared instance on first use; destroyInstance() frees it, so earlier pointers become
 * invalid.
 */
#include "platform/PlatformGlobalData.h"

std::unique_ptr<PlatformGlobalData> PlatformGlobalData::instance;

PlatformGlobalData* PlatformGlobalData::getInstance() {
    if (!instance) instance.reset(new PlatformGlobalData());
    return instance.get();
}

void PlatformGlobalData::destroyInstance() { instance.reset(); }
