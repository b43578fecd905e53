#pragma once
// A GL texture with premultiplied alpha. Without a GL context (--no-render)
// only the size is known; pixels given before a context exists are kept
// and uploaded on first use.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/render/Renderer.h"

namespace eng {

class Image;

// Textures and offscreen frames are stored BGRA when the context takes it.
bool bgraTexturesSupported();

class Texture2D : public Ref {
public:
    static Texture2D* create();
    static Texture2D* createWithImage(Image* image);
    ~Texture2D() override;

    bool initWithImage(Image* image);
    // RGBA bytes, top row first; straight alpha unless `premultiplied`.
    bool initWithData(const unsigned char* rgba, int width, int height, bool premultiplied = false);
    // Storage only (render targets); rows are bottom first then.
    bool initEmpty(int width, int height);
    // Replaces the pixels (same size and layout as initWithData).
    bool updateWithData(const unsigned char* rgba, int width, int height, bool premultiplied = false);
    // Gives the GL storage (and any pixels waiting for a context) back now,
    // before the last reference goes; the texture draws nothing after.
    void releaseStorage();

    // GL name in the current context, 0 when there is none.
    uint32_t getName() const {
        if (_generation == Renderer::contextGeneration() && _name) return _name;
        return uploadPending();
    }
    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    Size getContentSize() const { return Size(static_cast<float>(_width), static_cast<float>(_height)); }
    bool hasPremultipliedAlpha() const { return true; }
    // Linear (default) or nearest filtering.
    void setAntiAliasTexParameters();
    void setAliasTexParameters();
    const std::string& getPath() const { return _path; }
    void setPath(const std::string& p) { _path = p; }
    // Off for --no-render runs, where no context will ever come.
    static void setKeepPixelsWithoutContext(bool keep) { s_keepPixels = keep; }

private:
    Texture2D() = default;
    ENG_CREATE_FRIEND;
    uint32_t uploadPending() const;
    void upload(const unsigned char* premultipliedRgba) const;
    mutable uint32_t _name = 0;
    mutable uint32_t _generation = 0;
    mutable std::vector<unsigned char> _pending;
    mutable uint32_t _reloadTried = 0;
    int _width = 0, _height = 0;
    static bool s_keepPixels;
    bool _linear = true;
    std::string _path;
};

}  // namespace eng
