/*
 * Keeps one builder function per screen type in an array indexed by the type's number. add, has
 * and make pass the range check before they index, so a stray enum value is logged or answered
 * with false and never reaches the array.
 */
#include "scene/SceneRegistry.h"

#include "engine/base/Log.h"

namespace {
bool inRange(SceneType type) { return static_cast<int>(type) >= 0 && static_cast<int>(type) < kSceneTypeCount; }
}  // namespace

bool SceneRegistry::add(SceneType type, Factory factory) {
    if (!inRange(type)) {
        eng::log("SceneRegistry: scene type %d is not a screen; not registered", static_cast<int>(type));
        return false;
    }
    if (!factory) {
        eng::log("SceneRegistry: no factory given for scene type %d", static_cast<int>(type));
        return false;
    }
    Factory& slot = factories[static_cast<size_t>(type)];
    if (slot) {
        eng::log("SceneRegistry: scene type %d is already registered; the first screen stays", static_cast<int>(type));
        return false;
    }
    slot = factory;
    return true;
}

// The range test must stand first: && stops there, so -1 or 7 never indexes the seven slots. An
// empty slot is a null pointer and reads as false.
bool SceneRegistry::has(SceneType type) const { return inRange(type) && factories[static_cast<size_t>(type)]; }

eng::Layer* SceneRegistry::make(SceneType type) const {
    if (!has(type)) {
        eng::log("SceneRegistry: scene type %d has no registered screen", static_cast<int>(type));
        return nullptr;
    }
    return factories[static_cast<size_t>(type)]();
}

int SceneRegistry::size() const {
    int n = 0;
    for (Factory f : factories)
        if (f) ++n;
    return n;
}
