#pragma once
// The run the game benchmarks measure: the main mode at 1920x1080, played by
// the auto-player from seed 9, in a fresh temporary data folder.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/runtime/Application.h"

inline eng::AppOptions benchMainRun(bool render) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "veyrant-bench-XXXXXX").string();
    const char* dir = mkdtemp(tmpl.data());
    eng::AppOptions o;
    o.headless = render;
    o.noRender = !render;
    o.windowWidth = 1920;
    o.windowHeight = 1080;
    o.mode = "Main";
    o.autoplay = true;
    o.seed = 9;
    o.dataDir = dir ? dir : "";
    o.resRoot = VEYRANT_RES_ROOT;
    return o;
}
