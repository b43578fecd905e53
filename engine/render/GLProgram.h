#pragma once
// A linked GLSL ES 1.00 program with the engine's fixed vertex layout:
// attribute a_position (vec2, design points), a_color (vec4, premultiplied),
// a_texCoord (vec2); uniforms u_projection (vec4: clip = pos * xy + zw) and
// u_texture (sampler2D).
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

class GLProgram : public Ref {
public:
    enum : uint32_t { ATTRIB_POSITION = 0, ATTRIB_COLOR = 1, ATTRIB_TEXCOORD = 2 };

    // Null (with a log line) when there is no GL context or the sources fail.
    static GLProgram* createWithSource(const std::string& vertexSrc, const std::string& fragmentSrc);
    ~GLProgram() override;

    uint32_t getHandle() const;
    int getUniformLocation(const std::string& name);
    // Values are applied the next time the renderer binds the program.
    void setUniform1f(std::string_view name, float v);
    void setUniform4f(std::string_view name, float a, float b, float c, float d);

    // Renderer side.
    void bind();
    void applyProjection(const float proj[4], uint64_t version);
    bool isValid() const;
    bool hasDirtyUniforms() const { return _uniformsDirty; }

    static const char* const DEFAULT_VERTEX_SHADER;
    static const char* const DEFAULT_FRAGMENT_SHADER;
    static const char* const ALPHA_TEST_FRAGMENT_SHADER;  // uniform u_alphaThreshold

private:
    GLProgram() = default;
    ENG_CREATE_FRIEND;
    bool init(const std::string& vs, const std::string& fs);
    struct Uniform {
        std::string name;
        int location;
        int count;
        float v[4];
        bool dirty;
    };
    Uniform* findUniform(std::string_view name);
    uint32_t _handle = 0;
    uint32_t _generation = 0;
    int _projLoc = -1;
    int _texLoc = -1;
    uint64_t _projVersion = 0;
    std::vector<Uniform> _uniforms;
    bool _uniformsDirty = false;
};

}  // namespace eng
