#pragma once
// Named sprite frames, many of them read from texture-atlas plists.
#include <set>
#include <string>
#include <unordered_map>

namespace eng {

class SpriteFrame;
class Texture2D;

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    // The atlas picture is the plist's metadata.textureFileName (next to the
    // plist), else the plist's name with ".png". Formats 0 to 3.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    bool addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;

    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrames();
    void removeUnusedSpriteFrames();
    size_t getSpriteFrameCount() const { return _frames.size(); }

private:
    SpriteFrameCache() = default;
    bool addFrames(const std::string& plist, Texture2D* texture, const std::string& textureFile);
    std::unordered_map<std::string, SpriteFrame*> _frames;
    std::unordered_map<std::string, std::set<std::string>> _framesByFile;
};

}  // namespace eng
