#pragma once
// The one way the game starts: the binary, the engine demos, the test
// fixtures and the resource check all come through bootGame, so they see the
// same folders, style, language and host.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/SearchPaths.h"

class Host;

struct BootOptions {
    // Folder holding res/ and fonts/; empty keeps the one already set (the
    // binary's folder, or --res-dir).
    std::string resRoot;
    // en | zh | ja | zh_TW; empty: the device's language.
    std::string language;
    // The night style; unset: the stored setting.
    std::optional<bool> night;
    // Makes the host the platform bridge talks to; unset keeps the bridge's
    // own default, made when the bridge is first used.
    std::function<std::unique_ptr<Host>()> host;
};

// The first of the resource root's res/ and fonts/ folders that is not
// there, as a full path; "" when both are.
std::string missingResourceFolder();
// What to tell the player about that folder: which one, and how to build it.
std::string missingResourceMessage(const std::string& folder);

// Resource root, language, search paths, style and host, in that order.
// Cached pictures are dropped, since the folders may have changed.
void bootGame(const BootOptions& options);
