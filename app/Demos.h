#pragma once
// Engine demo scenes (--demo NAME), one file each, registered at start-up.
#include <functional>
#include <map>
#include <string>

namespace eng { class Scene; }

using DemoFactory = std::function<eng::Scene*()>;
std::map<std::string, DemoFactory>& demoRegistry();

struct DemoRegistrar {
    DemoRegistrar(const std::string& name, DemoFactory f) { demoRegistry()[name] = std::move(f); }
};
