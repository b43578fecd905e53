#pragma once
// Drawing into a picture: begin (optionally with a clear colour), visit
// nodes, end; the pixels are then in the texture and can be read back or
// saved. The node itself shows the texture through its sprite.
#include <string>

#include "engine/core/Node.h"
#include "engine/render/Image.h"

namespace eng {

class Sprite;
class Texture2D;

class RenderTexture : public Node {
public:
    // Size in pixels (one design point per pixel). Null (logged) for a bad size.
    static RenderTexture* create(int width, int height);
    ~RenderTexture() override;
    bool initWithWidthAndHeight(int width, int height);

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    // Maps the design rectangle `area` onto `viewport` (pixels; empty: the
    // whole picture), as the screen does. A negative clear alpha keeps the pixels.
    void beginWithArea(const Rect& area, const Color4F& clear, const Rect& viewport = Rect::ZERO);
    // Draws `node` as if its parent sat at the origin of the picture.
    void visitNode(Node* node);
    // Draws `node` with the given parent transform.
    void visitNode(Node* node, const AffineTransform& parentTransform);
    // Everything visited since begin() is drawn now.
    void end();
    void clear(float r, float g, float b, float a);

    Texture2D* getTexture() const { return _texture; }
    Sprite* getSprite() const { return _sprite; }
    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }

    // The pixels, straight alpha, top row first (autoreleased). Without GL
    // the picture is transparent.
    Image* newImage(bool flipImage = true);
    // Frees the framebuffer, its depth/stencil and the picture's storage now
    // rather than when the last reference goes (a full-screen capture holds
    // 16 MB at 1920x1080); drawing into it or showing it does nothing after.
    void releaseBuffers();
    // Into the writable folder unless `fileName` is absolute; the format
    // follows the extension (PNG when there is none).
    bool saveToFile(const std::string& fileName);
    bool saveToFile(const std::string& fileName, Image::Format format);
    const std::string& getLastSavedPath() const { return _lastSaved; }

private:
    RenderTexture() = default;
    ENG_CREATE_FRIEND;
    bool _active = false;
    int _width = 0, _height = 0;
    uint32_t _fbo = 0, _depthStencil = 0;
    uint32_t _generation = 0;
    Texture2D* _texture = nullptr;
    Sprite* _sprite = nullptr;
    std::string _lastSaved;
};

}  // namespace eng
