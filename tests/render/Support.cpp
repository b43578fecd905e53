#include <unistd.h>

#include <cstdlib>
#include <string>

#include "RenderFixture.h"

namespace rt {

// One folder per test process, removed at exit.
std::string tempDir() {
    static std::string dir;
    if (dir.empty()) {
        char tmpl[] = "/tmp/veyrant_render_XXXXXX";
        const char* d = mkdtemp(tmpl);
        dir = d ? d : "/tmp";
        static struct Cleanup {
            ~Cleanup() {
                if (dir.size() > 5) std::system(("rm -rf '" + dir + "'").c_str());
            }
        } cleanup;
    }
    return dir;
}

}  // namespace rt
