/*
 * Lets nodes be drawn into a texture through a framebuffer of its own. Between a begin call and
 * end(), visited nodes only queue commands in the renderer; end() makes it execute them, so the
 * pixels are ready for newImage or the sprite afterwards. The `_active` flag ties these calls
 * together: visits and end() do nothing unless a begin succeeded. GL names are used only while the
 * renderer generation they were made under is still the current one.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/GL.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace eng {

RenderTexture* RenderTexture::create(int width, int height) {
    return createAutoreleased<RenderTexture>([&](RenderTexture* rt) { return rt->initWithWidthAndHeight(width, height); });
}

// Works without a renderer too: texture and sprite are still set up, while `_fbo` stays 0 and
// drawing is skipped.
bool RenderTexture::initWithWidthAndHeight(int width, int height) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        log("RenderTexture: bad size %dx%d", width, height);
        return false;
    }
    if (!Node::init()) return false;
    _width = width;
    _height = height;
    _texture = Texture2D::create();
    _texture->retain();
    _texture->initEmpty(width, height);
    if (Renderer::current()) {
        // Remembered so that names from an earlier context are neither used nor deleted in a later
        // one, where the same numbers may belong to other objects.
        _generation = Renderer::contextGeneration();
        // The bindings are put back below, because this may run while the renderer is drawing
        // elsewhere.
        GLint prevFb = 0, prevRb = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prevFb);
        glGetIntegerv(GL_RENDERBUFFER_BINDING, &prevRb);
        glGenFramebuffers(1, &_fbo);
        glGenRenderbuffers(1, &_depthStencil);
        glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture->getName(), 0);
        glBindRenderbuffer(GL_RENDERBUFFER, _depthStencil);
        glRenderbufferStorage(GL_RENDERBUFFER, kDepthStencilFormat, width, height);
        attachDepthStencil(_depthStencil);
        GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status == GL_FRAMEBUFFER_COMPLETE) {
            glClearColor(0, 0, 0, 0);
            glStencilMask(0xFF);
            glClearStencil(0);
            glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        } else {
            log("RenderTexture: framebuffer %dx%d incomplete (0x%x); drawing into it does nothing", width, height,
                status);
            glDeleteFramebuffers(1, &_fbo);
            // Zero makes usable() false, which turns off drawing and reading back.
            _fbo = 0;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(prevFb));
        glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(prevRb));
        // The renderer skips binds it believes are still in place, so its cached state is dropped
        // after direct GL calls.
        Renderer::current()->invalidateState();
    }
    _sprite = Sprite::createWithTexture(_texture);
    // GL stores the bottom row first, the opposite of a loaded picture, so the sprite has to show
    // it flipped.
    _sprite->setFlippedY(true);
    addChild(_sprite);
    return true;
}

RenderTexture::~RenderTexture() {
    if (Renderer::current() && _generation == Renderer::contextGeneration()) {
        if (_fbo) glDeleteFramebuffers(1, &_fbo);
        if (_depthStencil) glDeleteRenderbuffers(1, &_depthStencil);
    }
    if (_texture) _texture->release();
}

static bool usable(uint32_t fbo, uint32_t generation) {
    return fbo && Renderer::current() && generation == Renderer::contextGeneration();
}

// The alpha of -1 is the sign for beginWithArea to leave the pixels alone.
void RenderTexture::begin() { beginWithArea(Rect(0, 0, static_cast<float>(_width), static_cast<float>(_height)), Color4F(0, 0, 0, -1)); }

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    beginWithArea(Rect(0, 0, static_cast<float>(_width), static_cast<float>(_height)), Color4F(r, g, b, a));
}

// If the framebuffer is unusable, `_active` stays false and the matching visits and end() are
// ignored, so the renderer's target stack stays balanced.
void RenderTexture::beginWithArea(const Rect& area, const Color4F& clear, const Rect& viewport) {
    if (_active) {
        log("RenderTexture: begin while already begun");
        return;
    }
    if (!usable(_fbo, _generation)) return;
    _active = true;
    Renderer* r = Renderer::current();
    const Rect full(0, 0, static_cast<float>(_width), static_cast<float>(_height));
    const Rect vp = viewport.size.width > 0 && viewport.size.height > 0 ? viewport : full;
    // Done as a target of its own because glClear is limited by the scissor, which the renderer
    // sets to the target's viewport. It executes at its endTarget, before anything drawn into the
    // second target.
    if (clear.a >= 0) {
        // The clear covers the whole picture, outside the viewport too.
        r->beginTarget(_fbo, full, area);
        r->addCustom(0, [r, clear] { r->clearTarget(clear, true, true); });
        r->endTarget();
    }
    r->beginTarget(_fbo, vp, area);
}

void RenderTexture::visitNode(Node* node) { visitNode(node, AffineTransform::IDENTITY); }

void RenderTexture::visitNode(Node* node, const AffineTransform& parentTransform) {
    if (!node || !_active) return;
    node->visit(Renderer::current(), parentTransform, 0);
}

// Cleared before the renderer check, so the object can begin again even if the renderer has gone.
void RenderTexture::end() {
    if (!_active) return;
    _active = false;
    if (Renderer* r = Renderer::current()) r->endTarget();
}

void RenderTexture::clear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    end();
}

// Reads what has been drawn so far; commands still queued since begin are not in it until end().
Image* RenderTexture::newImage(bool flipImage) {
    Image* img = Image::create();
    img->initWithRawData(nullptr, _width, _height);
    if (usable(_fbo, _generation)) {
        // Read straight into the picture and flip it in place: a full-screen
        // capture is 8 MB at 1920x1080, and extra copies add to the peak.
        unsigned char* px = img->getData();
        const size_t bytes = img->getDataLen();
        GLint prevFb = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prevFb);
        glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, px);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(prevFb));
        if (flipImage) {
            const size_t row = static_cast<size_t>(_width) * 4;
            std::vector<unsigned char> line(row);
            // Swaps rows from the outside in; with an odd height the middle row stays where it is.
            for (int top = 0, bottom = _height - 1; top < bottom; ++top, --bottom) {
                unsigned char* a = px + top * row;
                unsigned char* b = px + bottom * row;
                std::memcpy(line.data(), a, row);
                std::memcpy(a, b, row);
                std::memcpy(b, line.data(), row);
            }
        }
        // Back to straight alpha.
        for (size_t i = 0; i < bytes; i += 4) {
            unsigned a = px[i + 3];
            if (a == 0 || a == 255) continue;
            // Divides the alpha out with rounding: 64 at alpha 128 becomes (64 * 255 + 64) / 128 =
            // 128. The limit of 255 matters where a colour exceeds its alpha, as additive blending
            // can leave it.
            for (int k = 0; k < 3; ++k) px[i + k] = static_cast<unsigned char>(std::min(255u, (px[i + k] * 255u + a / 2) / a));
        }
    }
    return img;
}

void RenderTexture::releaseBuffers() {
    // Closes an open begin first, so its commands are executed while the framebuffer still exists.
    end();
    if (usable(_fbo, _generation)) {
        glDeleteFramebuffers(1, &_fbo);
        if (_depthStencil) glDeleteRenderbuffers(1, &_depthStencil);
    }
    // Zeroed even when nothing was deleted, so the destructor does not delete the names again and
    // usable() stays false.
    _fbo = 0;
    _depthStencil = 0;
    if (_texture) _texture->releaseStorage();
}

bool RenderTexture::saveToFile(const std::string& fileName) {
    Image::Format f = Image::formatForPath(fileName);
    return saveToFile(fileName, f == Image::Format::UNKNOWN ? Image::Format::PNG : f);
}

bool RenderTexture::saveToFile(const std::string& fileName, Image::Format format) {
    FileUtils* fu = FileUtils::getInstance();
    std::string path = fu->isAbsolutePath(fileName) ? fileName : fu->getWritablePath() + fileName;
    Image* img = newImage(true);
    // A failed save leaves the last saved path at the previous success.
    if (!img->saveToFile(path, format)) return false;
    _lastSaved = path;
    return true;
}

}  // namespace eng
