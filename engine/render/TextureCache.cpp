/*
 * Keeps one shared texture per key and holds one reference to each until it is removed. Files are
 * keyed by their resolved path, pictures made in code by the key their caller gives. Lookups try
 * the name as a key first and search the file paths only after that, so generated keys and full
 * paths skip the search.
 */
#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

namespace eng {

TextureCache* TextureCache::getInstance() {
    static TextureCache* c = new TextureCache();
    return c;
}

std::string TextureCache::keyFor(const std::string& name) const {
    if (_textures.count(name)) return name;
    std::string full = FileUtils::getInstance()->fullPathForFilename(name);
    // An unresolved name is returned unchanged; the lookup that follows then simply misses.
    return full.empty() ? name : full;
}

Texture2D* TextureCache::addImage(const std::string& fileName) {
    if (fileName.empty()) return nullptr;
    auto direct = _textures.find(fileName);
    if (direct != _textures.end()) return direct->second;
    std::string full = FileUtils::getInstance()->fullPathForFilename(fileName);
    if (full.empty()) {
        log("TextureCache: picture '%s' not found", fileName.c_str());
        return nullptr;
    }
    // Different spellings of one file resolve to the same path, so the picture is not loaded
    // twice.
    auto it = _textures.find(full);
    if (it != _textures.end()) return it->second;
    Image* img = Image::createWithFile(full);
    if (!img) return nullptr;
    Texture2D* t = Texture2D::createWithImage(img);
    if (!t) return nullptr;
    t->setPath(full);
    // The new texture is autoreleased; this reference keeps it alive in the cache, and each
    // removal gives it back.
    t->retain();
    _textures[full] = t;
    return t;
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    auto it = _textures.find(key);
    if (it != _textures.end()) return it->second;
    Texture2D* t = Texture2D::createWithImage(image);
    if (!t) return nullptr;
    t->setPath(key);
    t->retain();
    _textures[key] = t;
    return t;
}

Texture2D* TextureCache::getTextureForKey(const std::string& name) const {
    auto it = _textures.find(keyFor(name));
    return it == _textures.end() ? nullptr : it->second;
}

std::string TextureCache::getTextureFilePath(Texture2D* texture) const {
    for (auto& kv : _textures)
        if (kv.second == texture) return kv.first;
    return "";
}

void TextureCache::removeAllTextures() {
    for (auto& kv : _textures) kv.second->release();
    _textures.clear();
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = _textures.begin(); it != _textures.end(); ++it) {
        if (it->second == texture) {
            it->second->release();
            _textures.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& name) {
    auto it = _textures.find(keyFor(name));
    if (it == _textures.end()) return;
    it->second->release();
    _textures.erase(it);
}

void TextureCache::removeUnusedTextures() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        // A count of 1 means that only the cache's own reference is left.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            // Erasing invalidates this iterator, so the loop goes on from the one erase returns.
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng
