#pragma once
// SceneType -> the function that builds that screen. Filled by one explicit
// call rather than by static registrars in each screen's file: the game is a
// static library, and the linker drops an object file nothing refers to.
#include <array>

#include "scene/SceneRouter.h"

namespace eng {
class Layer;
}

class SceneRegistry {
public:
    // An initialised, autoreleased screen, or nullptr when it failed to initialise.
    using Factory = eng::Layer* (*)();

    // False, with a log line, for a type out of range, a null factory or a
    // type already registered (the first factory stays).
    bool add(SceneType type, Factory factory);
    template <class Screen>
    bool add(SceneType type) {
        return add(type, []() -> eng::Layer* { return Screen::create(); });
    }

    bool has(SceneType type) const;
    // The new screen of that type; nullptr, with a log line, for an unknown
    // or unregistered type.
    eng::Layer* make(SceneType type) const;
    // Registered types.
    int size() const;

private:
    std::array<Factory, kSceneTypeCount> factories{};
};

// Every screen of the game, one line each.
void registerScreens(SceneRegistry& registry);
