/*
 * Lets tests find a node by its type on the running scene and tell which picture a sprite shows.
 */
#pragma once
// The control settings on the shared game fixture with the language table read.
#include <string>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "support/AppHarness.h"
#include "support/GameTest.h"

namespace controlstest {

class ControlsTest : public gametest::GameTest {
protected:
    bool loadsLanguageTable() const override { return true; }

    template <class T>
    static T* findOnStage() {
        return AppHarness::firstChildOf<T>(eng::Director::getInstance()->getRunningScene());
    }
    // Gives what follows the last slash: "a/b.png" becomes "b.png". A null sprite, or one without
    // a texture, gives an empty string.
    static std::string pictureOf(eng::Sprite* s) {
        const std::string path = s && s->getTexture() ? s->getTexture()->getPath() : "";
        const size_t slash = path.rfind('/');
        return slash == std::string::npos ? path : path.substr(slash + 1);
    }
};

}  // namespace controlstest
