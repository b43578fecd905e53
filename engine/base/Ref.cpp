#include "engine/base/Ref.h"

#include <algorithm>
#include <cassert>

namespace eng {

Ref::~Ref() = default;

void Ref::release() {
    assert(_refCount > 0);
    if (--_refCount == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance()->addObject(this);
    return this;
}

AutoreleasePool* AutoreleasePool::getInstance() {
    // Never destroyed, like the other engine singletons: objects still waiting
    // for a drain at exit stay owned instead of dropped by a dead vector.
    static AutoreleasePool* pool = new AutoreleasePool();
    return pool;
}

void AutoreleasePool::clear() {
    // Releasing may run destructors that autorelease more objects; those
    // belong to the next drain.
    std::vector<Ref*> objs;
    objs.swap(_objects);
    _clearing = true;
    for (Ref* o : objs) o->release();
    _clearing = false;
}

bool AutoreleasePool::contains(const Ref* obj) const {
    return std::find(_objects.begin(), _objects.end(), obj) != _objects.end();
}

}  // namespace eng
