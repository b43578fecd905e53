#include <string>

#include "RenderFixture.h"
#include "support/TempDir.h"

namespace rt {

// One folder per test process, removed at exit.
std::string tempDir() {
    static TempDir dir("veyrant-render");
    return dir.path().empty() ? "/tmp" : dir.path();
}

}  // namespace rt
