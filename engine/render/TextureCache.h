#pragma once
// Textures by resolved file path (and by key for generated ones).
#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"

namespace eng {

class Image;
class Texture2D;

class TextureCache {
public:
    static TextureCache* getInstance();

    // Finds the file through the search paths; null (logged) when missing or broken.
    Texture2D* addImage(const std::string& fileName);
    // Takes the picture under `key` (or returns what is cached under it).
    Texture2D* addImage(Image* image, const std::string& key);
    Texture2D* getTextureForKey(const std::string& keyOrFileName) const;
    // The resolved path (cache key) of a cached texture, or "".
    std::string getTextureFilePath(Texture2D* texture) const;

    void removeAllTextures();
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& keyOrFileName);
    // Drops textures nobody else holds.
    void removeUnusedTextures();
    size_t getTextureCount() const { return _textures.size(); }

private:
    TextureCache() = default;
    std::string keyFor(const std::string& name) const;
    std::unordered_map<std::string, Texture2D*> _textures;
};

}  // namespace eng
