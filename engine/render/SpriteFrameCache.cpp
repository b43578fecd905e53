/*
 * Reads atlas property lists and keeps the sprite frames they describe, findable by name. Loading
 * validates the list, settles on a texture, then turns each usable entry into a frame according to
 * the list's format number. Two tables work together: one maps names to retained frames, the other
 * remembers which names came from which file, so that an atlas can be removed as a unit. The cache
 * holds one reference per stored name and gives it up on replacement or removal.
 */
#include "engine/render/SpriteFrameCache.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Plist.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace eng {

SpriteFrameCache* SpriteFrameCache::getInstance() {
    // Created on the first call and not deleted afterwards, so it stays usable until the program
    // ends.
    static SpriteFrameCache* c = new SpriteFrameCache();
    return c;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) { return addFrames(plist, nullptr, ""); }

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    return addFrames(plist, nullptr, textureFile);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    return addFrames(plist, texture, "");
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    // Looks up the resolved path, since loading records that one; the name as given is used when
    // it cannot be resolved.
    return _framesByFile.count(full.empty() ? plist : full) != 0;
}

// Keeps the trailing slash so that a file name can be appended directly: "ui/a.plist" gives "ui/",
// and a bare file name gives an empty string.
static std::string folderOf(const std::string& path) {
    size_t s = path.find_last_of('/');
    return s == std::string::npos ? "" : path.substr(0, s + 1);
}

bool SpriteFrameCache::addFrames(const std::string& plist, Texture2D* texture, const std::string& textureFile) {
    std::string full;
    PlistValue root = loadPlistFile(plist, &full);
    if (!root.isDict()) {
        log("SpriteFrameCache: atlas '%s' cannot be read", plist.c_str());
        return false;
    }
    const PlistValue& frames = root["frames"];
    if (!frames.isDict()) {
        log("SpriteFrameCache: atlas '%s' has no frames", plist.c_str());
        return false;
    }
    const PlistValue& meta = root["metadata"];
    // A list without metadata, or without a format number in it, is read as format 0.
    int format = meta.isDict() ? meta["format"].asInt(0) : 0;
    if (format < 0 || format > 3) {
        log("SpriteFrameCache: atlas '%s' has unknown format %d", plist.c_str(), format);
        return false;
    }
    // The texture is chosen in a fixed order: one passed in, a file name passed in, a name from
    // the metadata, and last the list's own path with a .png ending.
    if (!texture) {
        std::string texName = textureFile;
        if (texName.empty() && meta.isDict()) {
            texName = meta["textureFileName"].asString();
            if (texName.empty()) texName = meta["realTextureFileName"].asString();
            if (!texName.empty() && texName[0] != '/') {
                std::string beside = folderOf(full) + texName;
                // A relative name is tried first in the atlas's own folder. If no such file exists
                // there, the name stays as written and is left to the texture cache.
                if (FileUtils::getInstance()->isFileExist(beside)) texName = beside;
            }
        }
        if (texName.empty()) {
            // For example, "ui/atlas.plist" leads to "ui/atlas.png".
            size_t dot = full.find_last_of('.');
            texName = (dot == std::string::npos ? full : full.substr(0, dot)) + ".png";
        }
        texture = TextureCache::getInstance()->addImage(texName);
        if (!texture) {
            log("SpriteFrameCache: atlas picture '%s' of '%s' missing", texName.c_str(), plist.c_str());
            return false;
        }
    }
    // The entry is created after the checks that can fail, so an atlas that could not be loaded
    // does not count as loaded.
    auto& names = _framesByFile[full];
    for (const auto& kv : frames.dict) {
        const std::string& name = kv.first;
        const PlistValue& f = kv.second;
        if (!f.isDict()) continue;
        Rect rect;
        bool rotated = false;
        Vec2 offset;
        Size original;
        // The formats differ in how they store the same four values: format 0 as separate numbers,
        // 1 and 2 as strings to be parsed, 3 as strings under other keys.
        if (format == 0) {
            rect = Rect(f["x"].asFloat(), f["y"].asFloat(), f["width"].asFloat(), f["height"].asFloat());
            offset = Vec2(f["offsetX"].asFloat(), f["offsetY"].asFloat());
            original = Size(std::abs(f["originalWidth"].asFloat()), std::abs(f["originalHeight"].asFloat()));
        } else if (format == 1 || format == 2) {
            rect = parseRect(f["frame"].asString());
            // Rotation is read for format 2; a format 1 frame is taken as upright even if the key
            // is present.
            rotated = format == 2 && f["rotated"].asBool();
            offset = parseVec2(f["offset"].asString());
            original = parseSize(f["sourceSize"].asString());
        } else {
            Size spriteSize = parseSize(f["spriteSize"].asString());
            Rect tr = parseRect(f["textureRect"].asString());
            // The position comes from the texture rect, but the size from spriteSize when that has
            // a positive width, otherwise from the texture rect too.
            rect = Rect(tr.origin, spriteSize.width > 0 ? spriteSize : tr.size);
            rotated = f["textureRotated"].asBool();
            offset = parseVec2(f["spriteOffset"].asString());
            original = parseSize(f["spriteSourceSize"].asString());
        }
        if (rect.size.width <= 0 || rect.size.height <= 0) {
            log("SpriteFrameCache: frame '%s' in '%s' has no size; skipped", name.c_str(), plist.c_str());
            continue;
        }
        // A missing original size means the frame is treated as untrimmed in size.
        if (original.width <= 0 || original.height <= 0) original = rect.size;
        SpriteFrame* frame = SpriteFrame::createWithTexture(texture, rect, rotated, offset, original);
        addSpriteFrame(frame, name);
        names.insert(name);
        if (format == 3 && f["aliases"].type == PlistValue::Type::ARRAY) {
            for (const auto& a : f["aliases"].array) {
                // An alias refers to the same frame object, not a copy, so changing the frame
                // through one name shows under the others.
                addSpriteFrame(frame, a.asString());
                names.insert(a.asString());
            }
        }
    }
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame || name.empty()) return;
    // Taken before the old entry is released, so storing the same frame again under its name
    // cannot destroy it.
    frame->retain();
    auto it = _frames.find(name);
    if (it != _frames.end()) {
        it->second->release();
        it->second = frame;
    } else {
        _frames[name] = frame;
    }
}

// Returns the stored pointer without adding a reference; a caller that keeps the frame beyond its
// removal from the cache must retain it.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = _frames.find(name);
    return it == _frames.end() ? nullptr : it->second;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto it = _frames.find(name);
    if (it == _frames.end()) return;
    it->second->release();
    _frames.erase(it);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    auto it = _framesByFile.find(full.empty() ? plist : full);
    if (it == _framesByFile.end()) return;
    for (const auto& n : it->second) removeSpriteFrameByName(n);
    // Erased after the loop, because the loop walks the name set that lives inside this entry.
    _framesByFile.erase(it);
}

void SpriteFrameCache::removeSpriteFrames() {
    for (auto& kv : _frames) kv.second->release();
    _frames.clear();
    _framesByFile.clear();
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = _frames.begin(); it != _frames.end();) {
        // A count of 1 means that the cache's own reference is the last one, so nobody else holds
        // the frame.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            // Erasing invalidates the current iterator, so the loop goes on from the one that
            // erase returns.
            it = _frames.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng
