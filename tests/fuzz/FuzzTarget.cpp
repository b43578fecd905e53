/*
 * Keeps the table of targets, built on first use because registrations run during static
 * initialisation, and ends inputs and failed runs.
 */
#include "fuzz/FuzzTarget.h"

#include <cstdio>
#include <cstdlib>

#include "engine/base/Ref.h"

namespace fuzz {

std::map<std::string, TargetFn>& targets() {
    static std::map<std::string, TargetFn> all;
    return all;
}

void fail(const char* what) {
    std::fprintf(stderr, "fuzz finding: %s\n", what);
    std::abort();
}

void endInput() { eng::AutoreleasePool::getInstance()->clear(); }

}  // namespace fuzz
