#include "platform/PlatformGlobalData.h"

PlatformGlobalData* PlatformGlobalData::getInstance() {
    static PlatformGlobalData* instance = new PlatformGlobalData();
    return instance;
}
