#pragma once
// The one place GL is included from; only render/ makes GL calls (the views
// reach their framebuffers through ViewTarget.h).
#ifdef __EMSCRIPTEN__
// WebGL through emscripten's GLES headers (GLES 3 declares the fences the
// offscreen frame names; a WebGL 1 context never reaches them).
#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>
#include <cstring>
namespace eng {
inline bool glHasExtension(const char* name) {
    const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!all || !name || !*name) return false;
    const size_t n = std::strlen(name);
    for (const char* p = std::strstr(all, name); p; p = std::strstr(p + n, name))
        if ((p == all || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}
// WebGL 1 is GLES 2.0, WebGL 2 is GLES 3.0.
inline int glContextVersion() {
    const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return v && std::strstr(v, "WebGL 2") ? 30 : 20;
}
// WebGL takes one depth-stencil renderbuffer only at its combined attachment.
constexpr GLenum kDepthStencilFormat = GL_DEPTH_STENCIL;
inline void attachDepthStencil(GLuint renderbuffer) {
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, renderbuffer);
}
}  // namespace eng
#else
#include <epoxy/gl.h>
namespace eng {
inline bool glHasExtension(const char* name) { return epoxy_has_gl_extension(name); }
inline int glContextVersion() { return epoxy_gl_version(); }
constexpr GLenum kDepthStencilFormat = GL_DEPTH24_STENCIL8_OES;
inline void attachDepthStencil(GLuint renderbuffer) {
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, renderbuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, renderbuffer);
}
}  // namespace eng
#endif
