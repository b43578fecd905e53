#include "platform/RvGLDataUtil.h"

