/*
 * Keeps the scene factories in a function-local static, which is built on first use, so registrars
 * in other files can fill it during static initialisation in whatever order they run.
 */
#include "Demos.h"

std::map<std::string, DemoFactory>& demoRegistry() {
    static std::map<std::string, DemoFactory> registry;
    return registry;
}
