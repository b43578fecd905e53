/*
 * Builds the shared record on first use; after destroyInstance, the next getInstance starts from
 * defaults.
 */
#include "platform/RvGLDataUtil.h"

RvGLDataUtil* RvGLDataUtil::instance = nullptr;

RvGLDataUtil* RvGLDataUtil::getInstance() {
    if (!instance) instance = new RvGLDataUtil();
    return instance;
}

void RvGLDataUtil::destroyInstance() {
    if (instance) instance->release();
    instance = nullptr;
}
