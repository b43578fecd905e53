#include "platform/PlatformGlobalData.h"

