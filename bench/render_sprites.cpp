// Drawing N = 1,000, 5,000 and 20,000 sprites in 4 batches of one picture
// each (like the game's background squares) through the engine, against a
// minimal program that sends the same quads in the same 4 draw calls
// straight to GL. Both wait for the GPU at the end of a frame; the time
// reported is the CPU time of the drawing thread. The last line is the
// worst ratio engine / minimal (medians of 5 runs) over the three sizes.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/ViewFactory.h"
#include "engine/render/FrameDrawer.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/Texture2D.h"

using namespace eng;

namespace {

constexpr int kBatches = 4;
constexpr int kSize[kBatches] = {40, 34, 28, 22};

GLView* g_view = nullptr;
Texture2D* g_textures[kBatches];

void setUpView() {
    if (g_view) return;
    AppOptions o;
    o.headless = true;
    g_view = createGLViewForOptions(o);
    g_view->retain();
    Director::getInstance()->setOpenGLView(g_view);
    seedRandom(7);
    for (int k = 0; k < kBatches; ++k) {
        int s = kSize[k];
        std::vector<unsigned char> px(static_cast<size_t>(s) * s * 4);
        for (int i = 0; i < s * s; ++i) {
            int x = i % s, y = i / s;
            bool edge = x < 3 || y < 3 || x >= s - 3 || y >= s - 3;
            px[i * 4 + 0] = edge ? 255 : 80;
            px[i * 4 + 1] = edge ? 255 : 120;
            px[i * 4 + 2] = 255;
            px[i * 4 + 3] = edge ? 255 : 150;
        }
        g_textures[k] = Texture2D::create();
        g_textures[k]->initWithData(px.data(), s, s);
        g_textures[k]->retain();
    }
}

struct Placement {
    Vec2 pos;
    float scale;
    uint8_t opacity;
};

// The same sprites for both programs: batch k holds n / 4 squares.
std::vector<Placement> placements(int n) {
    seedRandom(11);
    std::vector<Placement> out;
    for (int i = 0; i < n; ++i)
        out.push_back({Vec2(random01() * 1920, random01() * 1080), 0.7f + 0.3f * random01(),
                       static_cast<uint8_t>(150 + 100 * random01())});
    return out;
}

Scene* engineScene(int n) {
    static std::map<int, Scene*> scenes;
    auto it = scenes.find(n);
    if (it != scenes.end()) return it->second;
    Scene* s = Scene::create();
    s->retain();
    std::vector<Placement> p = placements(n);
    for (int k = 0; k < kBatches; ++k) {
        SpriteBatchNode* b = SpriteBatchNode::createWithTexture(g_textures[k], n / kBatches);
        s->addChild(b, kBatches - k);
        for (int i = k; i < n; i += kBatches) {
            Sprite* sp = Sprite::createWithTexture(g_textures[k]);
            sp->setPosition(p[i].pos);
            sp->setScale(p[i].scale);
            sp->setOpacity(p[i].opacity);
            b->addChild(sp);
        }
    }
    scenes[n] = s;
    return s;
}

void BM_Engine(benchmark::State& state) {
    setUpView();
    const int n = static_cast<int>(state.range(0));
    Scene* s = engineScene(n);
    for (auto _ : state) {
        drawSceneFrame(s);
        glFinish();
    }
    const RenderStats& st = Director::getInstance()->getRenderer()->getLastFrameStats();
    state.counters["draw_calls"] = st.drawCalls;
    state.counters["quads"] = st.quads;
}

// The minimal program: its own shader, buffers and the same quads, built once.
struct Minimal {
    GLuint program = 0, vbo = 0, ibo = 0;
    GLint proj = -1;
    std::vector<std::vector<V2F_C4B_T2F>> batches;
};

GLuint compileShader(GLenum type, const char* src) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    return s;
}

Minimal& minimal(int n) {
    static std::map<int, Minimal> all;
    auto it = all.find(n);
    if (it != all.end()) return it->second;
    Minimal& m = all[n];
    GLuint vs = compileShader(GL_VERTEX_SHADER, GLProgram::DEFAULT_VERTEX_SHADER);
    GLuint fs = compileShader(GL_FRAGMENT_SHADER, GLProgram::DEFAULT_FRAGMENT_SHADER);
    m.program = glCreateProgram();
    glAttachShader(m.program, vs);
    glAttachShader(m.program, fs);
    glBindAttribLocation(m.program, 0, "a_position");
    glBindAttribLocation(m.program, 1, "a_color");
    glBindAttribLocation(m.program, 2, "a_texCoord");
    glLinkProgram(m.program);
    m.proj = glGetUniformLocation(m.program, "u_projection");
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    std::vector<uint16_t> idx;
    for (int q = 0; q < 16384; ++q) {
        uint16_t b = static_cast<uint16_t>(q * 4);
        idx.insert(idx.end(), {b, uint16_t(b + 1), uint16_t(b + 2), uint16_t(b + 2), uint16_t(b + 1), uint16_t(b + 3)});
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, idx.size() * 2, idx.data(), GL_STATIC_DRAW);
    std::vector<Placement> p = placements(n);
    m.batches.resize(kBatches);
    for (int k = 0; k < kBatches; ++k)
        for (int i = k; i < n; i += kBatches) {
            float h = kSize[k] * p[i].scale / 2;
            uint8_t a = p[i].opacity;
            Color4B c(a, a, a, a);
            Vec2 o = p[i].pos;
            m.batches[k].push_back({Vec2(o.x - h, o.y - h), c, Vec2(0, 1)});
            m.batches[k].push_back({Vec2(o.x + h, o.y - h), c, Vec2(1, 1)});
            m.batches[k].push_back({Vec2(o.x - h, o.y + h), c, Vec2(0, 0)});
            m.batches[k].push_back({Vec2(o.x + h, o.y + h), c, Vec2(1, 0)});
        }
    Renderer::current()->invalidateState();
    return m;
}

void minimalFrame(Minimal& m) {
    g_view->makeCurrent();
    glViewport(0, 0, 1920, 1080);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glUseProgram(m.program);
    glUniform4f(m.proj, 2.f / 1920, 2.f / 1080, -1, -1);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    for (int i = 0; i < 3; ++i) glEnableVertexAttribArray(i);
    // Back to front, as the engine's z-orders put them.
    for (int k = kBatches - 1; k >= 0; --k) {
        const auto& v = m.batches[k];
        glBindTexture(GL_TEXTURE_2D, g_textures[k]->getName());
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(V2F_C4B_T2F)), v.data(), GL_STREAM_DRAW);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 20, reinterpret_cast<void*>(0));
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, 20, reinterpret_cast<void*>(8));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 20, reinterpret_cast<void*>(12));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(v.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
    }
    g_view->swapBuffers();
    glFinish();
}

void BM_Minimal(benchmark::State& state) {
    setUpView();
    const int n = static_cast<int>(state.range(0));
    Minimal& m = minimal(n);
    for (auto _ : state) minimalFrame(m);
    Renderer::current()->invalidateState();
    state.counters["draw_calls"] = kBatches;
    state.counters["quads"] = n;
}

// Interleaved and repeated: the machine may be busy with other work, so
// each pair runs close together and the medians are compared.
void registerAll() {
    for (int n : {1000, 5000, 20000}) {
        benchmark::RegisterBenchmark("BM_Engine", BM_Engine)->Arg(n)->Unit(benchmark::kMicrosecond)
            ->Repetitions(5)->ReportAggregatesOnly(true);
        benchmark::RegisterBenchmark("BM_Minimal", BM_Minimal)->Arg(n)->Unit(benchmark::kMicrosecond)
            ->Repetitions(5)->ReportAggregatesOnly(true);
    }
}

// Keeps the per-iteration CPU times to compare the two programs.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, std::map<int64_t, double>> cpu;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Aggregate || r.aggregate_name != "median") continue;
            std::string name = r.run_name.function_name;
            int64_t n = std::stoll(r.run_name.args);
            cpu[name][n] = r.GetAdjustedCPUTime();
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    registerAll();
    benchmark::Initialize(&argc, argv);
    // Steady state first: the allocator and the driver settle during the
    // first frames of a process, whichever program draws them.
    setUpView();
    for (int n : {1000, 5000, 20000}) {
        Scene* s = engineScene(n);
        Minimal& m = minimal(n);
        for (int i = 0; i < 60; ++i) {
            drawSceneFrame(s);
            glFinish();
            minimalFrame(m);
        }
        Renderer::current()->invalidateState();
    }
    RatioReporter rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    double worst = 0;
    for (auto& kv : rep.cpu["BM_Engine"]) {
        double minimalTime = rep.cpu["BM_Minimal"][kv.first];
        if (minimalTime <= 0) continue;
        double ratio = kv.second / minimalTime;
        worst = std::max(worst, ratio);
        std::printf("N=%lld: engine %.1f us, minimal %.1f us, ratio %.2f\n", static_cast<long long>(kv.first),
                    kv.second, minimalTime, ratio);
    }
    std::printf("engine/minimal CPU time ratio (worst of N): %.2f\n", worst);
    return 0;
}
