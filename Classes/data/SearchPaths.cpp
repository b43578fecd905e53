/*
 * Builds the ordered folder list for a style and a language and switches the engine to it. Only
 * the first and last entries depend on the arguments. The new list is set before the caches are
 * emptied, so whatever is loaded again afterwards is looked up in the new folders.
 */
#include "data/SearchPaths.h"

#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

std::vector<std::string> gameSearchPaths(bool night, bool chinese) {
    return {night ? "res/style/style_night" : "res/style/style_day",
            "res", "fonts", "res/helper", "res/global", "res/home", "res/game", "res/plist", "res/setting",
            "res/gameover", "res/train", "res/music", "res/effect", "res/game/bonus", "res/game/combo",
            "res/game/effect", "res/game/ui", "res/game/enemy", "res/game/fever",
            chinese ? "res/language/cn" : "res/language/en"};
}

void applySearchPaths(bool night, bool chinese) {
    eng::FileUtils* files = eng::FileUtils::getInstance();
    files->setSearchPaths(gameSearchPaths(night, chinese));
    files->purgeCachedEntries();
    eng::TextureCache::getInstance()->removeAllTextures();
    eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
}
