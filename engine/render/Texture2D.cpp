/*
 * Holds a picture as a GL texture whose name counts only in the context generation that made it.
 * Pixels that arrive with a context are uploaded at once; earlier ones wait in memory until the
 * name is first asked for. After a change of context, a texture with a file path can be read from
 * that file again. Code here that binds a texture directly then invalidates the renderer's state,
 * as the binding has changed behind its back.
 */
#include "engine/render/Texture2D.h"

#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/GL.h"
#include "engine/render/Image.h"

namespace eng {

bool Texture2D::s_keepPixels = true;

bool bgraTexturesSupported() {
    // Asked of the current context; remembered for the renderer's context.
    if (!Renderer::current()) return glHasExtension("GL_EXT_texture_format_BGRA8888");
    static bool supported = false;
    static uint32_t generation = 0;
    if (generation != Renderer::contextGeneration()) {
        generation = Renderer::contextGeneration();
        supported = glHasExtension("GL_EXT_texture_format_BGRA8888");
    }
    return supported;
}

Texture2D* Texture2D::create() {
    return createAutoreleased<Texture2D>();
}

Texture2D* Texture2D::createWithImage(Image* image) {
    return createAutoreleased<Texture2D>([&](Texture2D* t) { return t->initWithImage(image); });
}

Texture2D::~Texture2D() {
    // A name from an earlier generation is not deleted: the same number may belong to another
    // texture in the current context.
    if (_name && Renderer::current() && _generation == Renderer::contextGeneration()) glDeleteTextures(1, &_name);
}

bool Texture2D::initWithImage(Image* image) {
    if (!image || image->isEmpty()) {
        log("Texture2D: no picture to make a texture from");
        return false;
    }
    // The path lets uploadPending read the picture again in a later context.
    _path = image->getFilePath();
    return initWithData(image->getData(), image->getWidth(), image->getHeight(), false);
}

// Scales colour by alpha with rounding, adding 127 before the division by 255. Colour 200 at alpha
// 128 gives (25600 + 127) / 255 = 100; alpha 255 leaves colour unchanged and alpha 0 makes it 0.
static void premultiply(const unsigned char* src, unsigned char* dst, size_t pixels) {
    for (size_t i = 0; i < pixels; ++i) {
        unsigned a = src[i * 4 + 3];
        dst[i * 4 + 0] = static_cast<unsigned char>((src[i * 4 + 0] * a + 127) / 255);
        dst[i * 4 + 1] = static_cast<unsigned char>((src[i * 4 + 1] * a + 127) / 255);
        dst[i * 4 + 2] = static_cast<unsigned char>((src[i * 4 + 2] * a + 127) / 255);
        dst[i * 4 + 3] = static_cast<unsigned char>(a);
    }
}

bool Texture2D::initWithData(const unsigned char* rgba, int width, int height, bool premultiplied) {
    if (width <= 0 || height <= 0) {
        log("Texture2D: bad size %dx%d", width, height);
        return false;
    }
    // With the size set first, updateWithData sees no change of size, so a name already held is
    // reused and upload gives it new storage.
    _width = width;
    _height = height;
    return updateWithData(rgba, width, height, premultiplied);
}

bool Texture2D::updateWithData(const unsigned char* rgba, int width, int height, bool premultiplied) {
    if (width <= 0 || height <= 0) return false;
    if (width != _width || height != _height) {
        // A new size needs new storage.
        if (_name && Renderer::current() && _generation == Renderer::contextGeneration()) glDeleteTextures(1, &_name);
        _name = 0;
        _width = width;
        _height = height;
    }
    if (!Renderer::current() && !s_keepPixels) {
        // Nothing will ever draw: the pixels are not needed, only the size.
        _name = 0;
        _generation = 0;
        return true;
    }
    const size_t pixels = static_cast<size_t>(width) * height;
    // Zero-filled, so null input yields a fully transparent picture.
    std::vector<unsigned char> buf(pixels * 4, 0);
    if (rgba) {
        if (premultiplied) std::memcpy(buf.data(), rgba, buf.size());
        else premultiply(rgba, buf.data(), pixels);
    }
    if (!Renderer::current()) {
        // No GL yet: keep the pixels for later, unless nothing will ever draw.
        if (s_keepPixels) _pending.swap(buf);
        // A zero name sends the next getName to uploadPending, which uploads the kept pixels once
        // a context exists.
        _name = 0;
        _generation = 0;
        return true;
    }
    // Older pixels still waiting are superseded and must not be uploaded later.
    _pending.clear();
    upload(buf.data());
    return true;
}

void Texture2D::releaseStorage() {
    if (_name && Renderer::current() && _generation == Renderer::contextGeneration()) glDeleteTextures(1, &_name);
    _name = 0;
    // Swapping with an empty vector frees the memory, which clear alone would keep.
    std::vector<unsigned char>().swap(_pending);
    // With neither pixels nor a path left, uploadPending returns 0 instead of reading the file
    // back in.
    _path.clear();
}

bool Texture2D::initEmpty(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    _width = width;
    _height = height;
    if (!Renderer::current()) return true;
    upload(nullptr);
    return true;
}

// Takes premultiplied RGBA, top or bottom row first as the caller has it; null allocates storage
// with undefined contents. It needs a current renderer. It is const because getName may have to
// upload, hence the mutable name and generation.
void Texture2D::upload(const unsigned char* data) const {
    static GLint maxSize = 0;
    static uint32_t maxSizeGeneration = 0;
    // The limit belongs to the context, so it is asked for once per generation.
    if (maxSizeGeneration != Renderer::contextGeneration()) {
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
        maxSizeGeneration = Renderer::contextGeneration();
    }
    // Either side alone can exceed the limit: with 4096, a 5000x100 picture is refused. Returning
    // before glGenTextures leaves a new texture with name 0, which batches skip.
    if (maxSize > 0 && (_width > maxSize || _height > maxSize)) {
        log("Texture2D: %dx%d is larger than this GL allows (%d); '%s' is not drawn", _width, _height, maxSize,
            _path.c_str());
        return;
    }
    if (!_name || _generation != Renderer::contextGeneration()) {
        glGenTextures(1, &_name);
        _generation = Renderer::contextGeneration();
    }
    glBindTexture(GL_TEXTURE_2D, _name);
    GLint filter = _linear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Rows follow each other without padding. A larger alignment left set elsewhere, such as 8,
    // would misread rows of odd width.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (bgraTexturesSupported()) {
        // BGRA keeps Mesa's software rasteriser on its fast span path (it
        // samples BGRA only there); the pixels are swapped once, here.
        static std::vector<unsigned char> swapped;  // GL runs on one thread
        const unsigned char* pixels = nullptr;
        if (data) {
            const size_t bytes = static_cast<size_t>(_width) * _height * 4;
            // The buffer is shared by all uploads to save allocations. It is freed below once its
            // capacity passes 4 MiB, the size of a 1024x1024 picture.
            swapped.resize(bytes);
            for (size_t i = 0; i < bytes; i += 4) {
                swapped[i] = data[i + 2];
                swapped[i + 1] = data[i + 1];
                swapped[i + 2] = data[i];
                swapped[i + 3] = data[i + 3];
            }
            pixels = swapped.data();
        }
        glTexImage2D(GL_TEXTURE_2D, 0, GL_BGRA_EXT, _width, _height, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, pixels);
        // Large pictures are rare; do not hold their size for good.
        if (swapped.capacity() > (4u << 20)) std::vector<unsigned char>().swap(swapped);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, _width, _height, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
    }
    Renderer::current()->invalidateState();
}

// Tries in turn the name already valid here, the waiting pixels, then the file; 0 means there is
// nothing to draw with.
uint32_t Texture2D::uploadPending() const {
    if (!Renderer::current() || _width <= 0) return 0;
    if (_generation == Renderer::contextGeneration() && _name) return _name;
    if (_pending.empty()) {
        // Made in an earlier context: a picture file can be read again.
        if (_path.empty() || _reloadTried == Renderer::contextGeneration()) return 0;
        // Marked before reading, so a missing or unsuitable file is tried once per context and not
        // at each getName call.
        _reloadTried = Renderer::contextGeneration();
        Image* img = Image::createWithFile(_path);
        // The file may have changed since; another size would no longer fit the texture rects
        // computed from the old one.
        if (!img || img->getWidth() != _width || img->getHeight() != _height) return 0;
        _pending.resize(img->getDataLen());
        premultiply(img->getData(), _pending.data(), static_cast<size_t>(_width) * _height);
    }
    upload(_pending.data());
    // GL has its own copy now, so the memory is given back.
    _pending.clear();
    _pending.shrink_to_fit();
    return _name;
}

void Texture2D::setAntiAliasTexParameters() {
    // Set before getName, which may upload waiting pixels with this filter. Without a name the
    // choice is kept for the later upload.
    _linear = true;
    if (uint32_t n = getName()) {
        glBindTexture(GL_TEXTURE_2D, n);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        Renderer::current()->invalidateState();
    }
}

void Texture2D::setAliasTexParameters() {
    _linear = false;
    if (uint32_t n = getName()) {
        glBindTexture(GL_TEXTURE_2D, n);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        Renderer::current()->invalidateState();
    }
}

}  // namespace eng
