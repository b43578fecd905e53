/*
 * Compiles and links a shader pair against fixed attribute slots, and keeps uniform values on the
 * CPU until the program is bound. The setters only record a value and mark it dirty; bind makes
 * the program current and uploads what changed, and applyProjection has to follow while the
 * program is still current. The handle is stored with the context generation it was made in, which
 * is how a program that outlived its context is recognised.
 */
#include "engine/render/GLProgram.h"

#include "engine/base/Log.h"
#include "engine/render/GL.h"
#include "engine/render/Renderer.h"

namespace eng {

// Full precision where the GPU has it: Mesa's software rasteriser takes its
// fast span path only for shaders without half-float conversions.
#define FRAGMENT_PRECISION \
    "#ifdef GL_FRAGMENT_PRECISION_HIGH\n" \
    "precision highp float;\n" \
    "precision highp sampler2D;\n" \
    "#else\n" \
    "precision mediump float;\n" \
    "#endif\n"

// The projection is one scale and one offset per axis: with u_projection.x = 0.0025 and z = -1, an
// x of 400 lands at 0, the middle of clip space.
const char* const GLProgram::DEFAULT_VERTEX_SHADER = R"(
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform vec4 u_projection;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
    gl_Position = vec4(a_position * u_projection.xy + u_projection.zw, 0.0, 1.0);
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

const char* const GLProgram::DEFAULT_FRAGMENT_SHADER = FRAGMENT_PRECISION R"(
uniform sampler2D u_texture;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

// The test uses the alpha after the vertex colour is multiplied in, so fading a node also pushes
// its pixels under the threshold. A pixel exactly at the threshold is dropped.
const char* const GLProgram::ALPHA_TEST_FRAGMENT_SHADER = FRAGMENT_PRECISION R"(
uniform sampler2D u_texture;
uniform float u_alphaThreshold;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
    vec4 c = texture2D(u_texture, v_texCoord) * v_color;
    if (c.a <= u_alphaThreshold) discard;
    gl_FragColor = c;
}
)";

// Returns 0 on failure, which GL never uses as a shader name. The caller owns the returned shader.
static GLuint compile(GLenum type, const std::string& src) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[1024] = {0};
        glGetShaderInfoLog(s, sizeof(buf) - 1, nullptr, buf);
        log("GLProgram: %s shader does not compile: %s", type == GL_VERTEX_SHADER ? "vertex" : "fragment", buf);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLProgram* GLProgram::createWithSource(const std::string& vs, const std::string& fs) {
    if (!Renderer::current()) {
        log("GLProgram: no GL context, program not created");
        return nullptr;
    }
    return createAutoreleased<GLProgram>([&](GLProgram* p) { return p->init(vs, fs); });
}

bool GLProgram::init(const std::string& vsSrc, const std::string& fsSrc) {
    GLuint vs = compile(GL_VERTEX_SHADER, vsSrc);
    if (!vs) return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fsSrc);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    GLuint prog = glCreateProgram();
    glAttachShader(prog, vs);
    glAttachShader(prog, fs);
    // Attribute slots take effect at link time, so they have to be bound before glLinkProgram.
    glBindAttribLocation(prog, ATTRIB_POSITION, "a_position");
    glBindAttribLocation(prog, ATTRIB_COLOR, "a_color");
    glBindAttribLocation(prog, ATTRIB_TEXCOORD, "a_texCoord");
    glLinkProgram(prog);
    // Shaders attached to a program are only marked for deletion here; GL frees them together with
    // the program, so both the success and the failure path are covered.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buf[1024] = {0};
        glGetProgramInfoLog(prog, sizeof(buf) - 1, nullptr, buf);
        log("GLProgram: program does not link: %s", buf);
        glDeleteProgram(prog);
        return false;
    }
    _handle = prog;
    _generation = Renderer::contextGeneration();
    _projLoc = glGetUniformLocation(prog, "u_projection");
    _texLoc = glGetUniformLocation(prog, "u_texture");
    // glUniform writes to the current program, so it must be in use first. The sampler reads
    // texture unit 0.
    glUseProgram(prog);
    if (_texLoc >= 0) glUniform1i(_texLoc, 0);
    // glUseProgram was called without going through the renderer, so what it remembers of the GL
    // state no longer holds.
    Renderer::current()->invalidateState();
    return true;
}

GLProgram::~GLProgram() {
    // After a context change the same number may name another program, so the handle is deleted
    // only in the generation that created it.
    if (_handle && Renderer::current() && _generation == Renderer::contextGeneration()) glDeleteProgram(_handle);
}

bool GLProgram::isValid() const { return _handle && _generation == Renderer::contextGeneration(); }

uint32_t GLProgram::getHandle() const { return isValid() ? _handle : 0; }

int GLProgram::getUniformLocation(const std::string& name) {
    if (!isValid()) return -1;
    return glGetUniformLocation(_handle, name.c_str());
}

// By view: set every frame with a literal, which as a std::string may not fit inline.
GLProgram::Uniform* GLProgram::findUniform(std::string_view name) {
    // The returned pointer goes into the vector and is good only until the next new name is added;
    // the setters finish with it at once.
    for (auto& u : _uniforms)
        if (u.name == name) return &u;
    std::string owned(name);
    const int location = getUniformLocation(owned);
    // A name the shader does not have is stored too, with location -1, so it is looked up once and
    // bind passes over it.
    _uniforms.push_back({std::move(owned), location, 0, {0, 0, 0, 0}, false});
    return &_uniforms.back();
}

void GLProgram::setUniform1f(std::string_view name, float v) {
    Uniform* u = findUniform(name);
    u->count = 1;
    u->v[0] = v;
    u->dirty = true;
    _uniformsDirty = true;
}

void GLProgram::setUniform4f(std::string_view name, float a, float b, float c, float d) {
    Uniform* u = findUniform(name);
    u->count = 4;
    u->v[0] = a;
    u->v[1] = b;
    u->v[2] = c;
    u->v[3] = d;
    u->dirty = true;
    _uniformsDirty = true;
}

void GLProgram::bind() {
    glUseProgram(_handle);
    // GL keeps uniform values in the program object, so a bind with nothing changed has nothing to
    // send.
    if (!_uniformsDirty) return;
    for (auto& u : _uniforms) {
        if (!u.dirty || u.location < 0) continue;
        if (u.count == 1) glUniform1f(u.location, u.v[0]);
        else glUniform4f(u.location, u.v[0], u.v[1], u.v[2], u.v[3]);
        u.dirty = false;
    }
    _uniformsDirty = false;
}

void GLProgram::applyProjection(const float proj[4], uint64_t version) {
    // _projVersion starts at 0, so a caller has to number its projections from 1 for the first one
    // to be uploaded.
    if (version == _projVersion) return;
    _projVersion = version;
    if (_projLoc >= 0) glUniform4f(_projLoc, proj[0], proj[1], proj[2], proj[3]);
}

}  // namespace eng
