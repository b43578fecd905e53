#pragma once
// The one way the game starts: the binary, the engine demos, the test
// fixtures and the resource check all come through bootGame, so they see the
// same folders, style, language and host.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

// The folders names are looked up in: the style first, the language last.
std::vector<std::string> gameSearchPaths(bool night, bool chinese);

// Looks names up in those folders from now on; cached lookups and pictures
// from the old order are dropped, or they would keep the old style's pictures.
void applySearchPaths(bool night, bool chinese);

// The first of the resource root's res/ and fonts/ folders that is not
// there, as a full path; "" when both are.
std::string missingResourceFolder();
// What to tell the player about that folder: which one, and how to build it.
std::string missingResourceMessage(const std::string& folder);

// Resource root, language, search paths, style and host, in that order.
// Cached pictures are dropped, since the folders may have changed.
void bootGame(const BootOptions& options);
