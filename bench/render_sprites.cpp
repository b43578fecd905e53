// The engine's drawing against a minimal GL program that sends the same
// vertices in the same order and the same draws: its quads are cut to the
// viewport once, up front, as the renderer cuts them every frame, and go in
// draws of the renderer's size (what keeps Mesa's rasteriser on its fast
// path), so that only the engine's own work tells the two apart:
// - batch N: N = 1,000, 5,000 and 20,000 sprites in 4 batch nodes of one
//   picture each (like the game's background squares);
// - mixed: 1,000 sprites of 4 pictures and 24 labels, each drawn on its own
//   with mixed local and global z-order, so the engine sorts and batches.
// The two sides run frame by frame in turn (ABBA, so neither always goes
// first), each frame ending with glFinish. Three clocks per frame: the
// drawing thread's CPU time, the process's CPU time (llvmpipe rasterises on
// its own threads) and wall time. Medians per side; the ratio is engine /
// minimal. Both sides' pictures are compared pixel for pixel. The headline
// line is the worst thread-CPU ratio over the batch sizes.
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/ViewFactory.h"
#include "engine/render/FrameDrawer.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Label.h"
#include "engine/render/QuadCrop.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/Texture2D.h"

using namespace eng;

namespace {

constexpr int kTextures = 4;
constexpr int kSize[kTextures] = {40, 34, 28, 22};
constexpr int kMaxQuads = 16384;  // of the minimal program's index buffer
// The renderer's draw size for quads.
constexpr uint32_t kQuadsPerDraw = 170;
constexpr int kWidth = 1920, kHeight = 1080;

GLView* g_view = nullptr;
Texture2D* g_textures[kTextures];

void setUpView() {
    AppOptions o;
    o.headless = true;
    g_view = createGLViewForOptions(o);
    g_view->retain();
    Director::getInstance()->setOpenGLView(g_view);
    for (int k = 0; k < kTextures; ++k) {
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

// --- the minimal program ----------------------------------------------------------

struct Run {
    GLuint texture;
    uint32_t firstQuad, quads;
};

// Its own shader and buffers; a frame is a list of runs of quads sharing a
// texture, drawn in order.
struct Minimal {
    GLuint program = 0, vbo = 0, ibo = 0;
    GLint proj = -1;
    std::vector<V2F_C4B_T2F> verts;
    std::vector<Run> runs;
    bool uploadPerRun = true;  // as the engine does per batch; else one upload per frame
};

GLuint compileShader(GLenum type, const char* src) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    return s;
}

void initMinimal(Minimal& m) {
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
    for (int q = 0; q < kMaxQuads; ++q) {
        uint16_t b = static_cast<uint16_t>(q * 4);
        idx.insert(idx.end(), {b, uint16_t(b + 1), uint16_t(b + 2), uint16_t(b + 2), uint16_t(b + 1), uint16_t(b + 3)});
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 2), idx.data(), GL_STATIC_DRAW);
    Renderer::current()->invalidateState();
}

// The quad the engine makes of a node (a child of an untransformed parent): the
// minimal program starts from the very same vertices.
Quad quadOf(const Sprite* sp) {
    Quad q;
    sp->fillQuad(q, sp->getNodeToParentTransform());
    return q;
}

Quad quadOf(Label* l) {
    Quad q;
    const Size box = l->getContentSize();
    transformQuad(q, l->getNodeToParentTransform(), 0, 0, box.width, box.height);
    setQuadColor(q, premultipliedColor(l->getDisplayedColor(), l->getDisplayedOpacity()));
    q.tl.uv = Vec2(0, 0);
    q.tr.uv = Vec2(1, 0);
    q.bl.uv = Vec2(0, 1);
    q.br.uv = Vec2(1, 1);
    return q;
}

void addQuad(Minimal& m, GLuint texture, const Quad& quad) {
    const uint32_t q = static_cast<uint32_t>(m.verts.size() / 4);
    m.verts.insert(m.verts.end(), {quad.bl, quad.br, quad.tl, quad.tr});
    if (!m.runs.empty() && m.runs.back().texture == texture) ++m.runs.back().quads;
    else m.runs.push_back({texture, q, 1});
}

// Cuts the quads to the viewport as the renderer does: the viewport less
// 1/64 pixel on each side, in the renderer's float steps from its projection.
void cropToViewport(Minimal& m) {
    const float w = kWidth, h = kHeight;
    const float p0 = 2.f / w, p1 = 2.f / h, p2 = -1.f - 0.f * p0, p3 = -1.f - 0.f * p1;
    const float x0 = (-1.f - p2) / p0, x1 = (1.f - p2) / p0;
    const float y0 = (-1.f - p3) / p1, y1 = (1.f - p3) / p1;
    const float ex = (x1 - x0) / w / 64.f, ey = (y1 - y0) / h / 64.f;
    const Rect keep(x0 + ex, y0 + ey, x1 - x0 - 2 * ex, y1 - y0 - 2 * ey);
    std::vector<V2F_C4B_T2F> out(m.verts.size());
    if (cropQuadsToRect(m.verts.data(), static_cast<uint32_t>(m.verts.size() / 4), keep, out.data())) m.verts.swap(out);
}

void setPointers(size_t firstVertex) {
    const size_t base = firstVertex * sizeof(V2F_C4B_T2F);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 20, reinterpret_cast<void*>(base + 0));
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, 20, reinterpret_cast<void*>(base + 8));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 20, reinterpret_cast<void*>(base + 12));
}

void minimalFrame(const Minimal& m) {
    g_view->makeCurrent();
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glUseProgram(m.program);
    glUniform4f(m.proj, 2.f / kWidth, 2.f / kHeight, -1, -1);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    for (int i = 0; i < 3; ++i) glEnableVertexAttribArray(i);
    if (!m.uploadPerRun) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.verts.size() * sizeof(V2F_C4B_T2F)), m.verts.data(),
                     GL_STREAM_DRAW);
        setPointers(0);
    }
    for (const Run& r : m.runs) {
        glBindTexture(GL_TEXTURE_2D, r.texture);
        size_t base = 0;
        if (m.uploadPerRun) {
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(r.quads * 4 * sizeof(V2F_C4B_T2F)),
                         &m.verts[r.firstQuad * 4], GL_STREAM_DRAW);
            setPointers(0);
        } else {
            base = r.firstQuad;
        }
        for (uint32_t first = 0; first < r.quads; first += kQuadsPerDraw) {
            const uint32_t n = std::min(kQuadsPerDraw, r.quads - first);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_SHORT,
                           reinterpret_cast<void*>((base + first) * 6 * sizeof(uint16_t)));
        }
    }
    g_view->swapBuffers();
    glFinish();
}

// --- the cases -------------------------------------------------------------------

struct Case {
    std::string name;
    Scene* scene = nullptr;
    Minimal minimal;
    int frames = 0;
};

struct Placement {
    Vec2 pos;
    float scale;
    uint8_t opacity;
};

std::vector<Placement> placements(int n) {
    seedRandom(11);
    std::vector<Placement> out;
    for (int i = 0; i < n; ++i)
        out.push_back({Vec2(random01() * kWidth, random01() * kHeight), 0.7f + 0.3f * random01(),
                       static_cast<uint8_t>(150 + 100 * random01())});
    return out;
}

// Batch k holds the sprites i = k, k + 4, ...; the batches are drawn back to front.
void buildBatchCase(Case& c, int n) {
    c.name = "batch N=" + std::to_string(n);
    Scene* s = Scene::create();
    s->retain();
    std::vector<Placement> p = placements(n);
    std::vector<Quad> quads(static_cast<size_t>(n));
    for (int k = 0; k < kTextures; ++k) {
        SpriteBatchNode* b = SpriteBatchNode::createWithTexture(g_textures[k], n / kTextures);
        s->addChild(b, kTextures - k);
        for (int i = k; i < n; i += kTextures) {
            Sprite* sp = Sprite::createWithTexture(g_textures[k]);
            sp->setPosition(p[i].pos);
            sp->setScale(p[i].scale);
            sp->setOpacity(p[i].opacity);
            b->addChild(sp);
            quads[static_cast<size_t>(i)] = quadOf(sp);
        }
    }
    c.scene = s;
    initMinimal(c.minimal);
    for (int k = kTextures - 1; k >= 0; --k)
        for (int i = k; i < n; i += kTextures) addQuad(c.minimal, g_textures[k]->getName(), quads[static_cast<size_t>(i)]);
    cropToViewport(c.minimal);
    c.frames = n >= 20000 ? 150 : n >= 5000 ? 300 : 600;
}

// Loose sprites and labels, children of the scene with local z-orders and a
// few global ones; the minimal program draws them in the order the engine's
// rules give (global z, then local z, then order of adding).
void buildMixedCase(Case& c) {
    constexpr int kSprites = 1000, kLabels = 24;
    c.name = "mixed z";
    Scene* s = Scene::create();
    s->retain();
    std::vector<Placement> p = placements(kSprites + kLabels);
    struct Item {
        GLuint texture;
        Quad quad;
        float globalZ;
        int localZ;
        int arrival;
    };
    std::vector<Item> items;
    seedRandom(23);
    for (int i = 0; i < kSprites + kLabels; ++i) {
        // Mostly grouped by picture, as a game's layers are; some stray.
        const bool label = i % ((kSprites + kLabels) / kLabels) == 0 && i / ((kSprites + kLabels) / kLabels) < kLabels;
        const int k = (i / 5) % kTextures;
        const int localZ = random01() < 0.8f ? k : static_cast<int>(random01() * 9) - 4;
        const float globalZ = random01() < 0.1f ? static_cast<float>(static_cast<int>(random01() * 5) - 2) : 0.f;
        Node* node;
        Item it{};
        if (label) {
            Label* l = Label::createWithSystemFont("label " + std::to_string(i), "DejaVu Sans", 24);
            l->updateContent();
            l->setPosition(p[i].pos);
            it.texture = l->getTexture() ? l->getTexture()->getName() : 0;
            node = l;
        } else {
            Sprite* sp = Sprite::createWithTexture(g_textures[k]);
            sp->setPosition(p[i].pos);
            sp->setScale(p[i].scale);
            sp->setOpacity(p[i].opacity);
            it.texture = g_textures[k]->getName();
            node = sp;
        }
        if (!it.texture) continue;
        node->setGlobalZOrder(globalZ);
        s->addChild(node, localZ);
        it.quad = label ? quadOf(static_cast<Label*>(node)) : quadOf(static_cast<Sprite*>(node));
        it.globalZ = globalZ;
        it.localZ = localZ;
        it.arrival = i;
        items.push_back(it);
    }
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.globalZ != b.globalZ) return a.globalZ < b.globalZ;
        if (a.localZ != b.localZ) return a.localZ < b.localZ;
        return a.arrival < b.arrival;
    });
    c.scene = s;
    initMinimal(c.minimal);
    // One upload and a draw per run, which is the least GL this order allows.
    c.minimal.uploadPerRun = false;
    for (const Item& it : items) addQuad(c.minimal, it.texture, it.quad);
    cropToViewport(c.minimal);
    c.frames = 600;
}

// --- timing ----------------------------------------------------------------------

struct Times {
    double thread, process, wall;  // microseconds
};

double cpuClock(clockid_t id) {
    timespec ts{};
    clock_gettime(id, &ts);
    return ts.tv_sec * 1e6 + ts.tv_nsec / 1e3;
}

template <class F>
Times timed(F&& frame) {
    const double t0 = cpuClock(CLOCK_THREAD_CPUTIME_ID), p0 = cpuClock(CLOCK_PROCESS_CPUTIME_ID);
    const auto w0 = std::chrono::steady_clock::now();
    frame();
    const auto w1 = std::chrono::steady_clock::now();
    const double t1 = cpuClock(CLOCK_THREAD_CPUTIME_ID), p1 = cpuClock(CLOCK_PROCESS_CPUTIME_ID);
    return {t1 - t0, p1 - p0, std::chrono::duration<double, std::micro>(w1 - w0).count()};
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

struct Result {
    Times engine, minimal;
    uint32_t engineCalls, minimalCalls;
    double ratio(double Times::*m) const { return minimal.*m > 0 ? engine.*m / minimal.*m : 0; }
};

void engineFrame(Scene* s) {
    drawSceneFrame(s);
    glFinish();
}

// The pixels that differ between the two sides' pictures: both must draw
// exactly the same thing for the times to compare.
size_t pictureDifference(Case& c) {
    std::vector<unsigned char> a(static_cast<size_t>(kWidth) * kHeight * 4), b(a.size());
    engineFrame(c.scene);
    g_view->makeCurrent();
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, a.data());
    minimalFrame(c.minimal);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, b.data());
    Renderer::current()->invalidateState();
    size_t differ = 0;
    for (size_t i = 0; i < a.size(); i += 4)
        if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) ++differ;
    return differ;
}

Result measure(Case& c) {
    auto both = [&](int i, std::vector<Times>* e, std::vector<Times>* m) {
        // ABBA: each side goes first every other frame.
        Times te, tm;
        if (i % 2 == 0) {
            te = timed([&] { engineFrame(c.scene); });
            tm = timed([&] { minimalFrame(c.minimal); });
        } else {
            tm = timed([&] { minimalFrame(c.minimal); });
            te = timed([&] { engineFrame(c.scene); });
        }
        if (e) {
            e->push_back(te);
            m->push_back(tm);
        }
        Renderer::current()->invalidateState();
    };
    // Warm-up: the allocator and the driver settle during the first frames.
    for (int i = 0; i < 30; ++i) both(i, nullptr, nullptr);
    std::vector<Times> e, m;
    for (int i = 0; i < c.frames; ++i) both(i, &e, &m);
    auto med = [](const std::vector<Times>& v) {
        std::vector<double> t, p, w;
        for (const Times& x : v) t.push_back(x.thread), p.push_back(x.process), w.push_back(x.wall);
        return Times{median(t), median(p), median(w)};
    };
    Result r;
    r.engine = med(e);
    r.minimal = med(m);
    r.engineCalls = Director::getInstance()->getRenderer()->getLastFrameStats().drawCalls;
    r.minimalCalls = static_cast<uint32_t>(c.minimal.runs.size());
    return r;
}

}  // namespace

int main() {
    setUpView();
    std::vector<Case> cases(4);
    buildBatchCase(cases[0], 1000);
    buildBatchCase(cases[1], 5000);
    buildBatchCase(cases[2], 20000);
    buildMixedCase(cases[3]);

    std::printf("%-14s %6s %6s | %-25s | %-25s | %-24s | %s\n", "case", "frames", "calls",
                "engine thread/proc/wall us", "minimal thread/proc/wall", "ratio thread  proc  wall", "pixels differing");
    double worstThread = 0, worstProcess = 0, worstWall = 0;
    size_t differing = 0;
    for (size_t i = 0; i < cases.size(); ++i) {
        Case& c = cases[i];
        Result r = measure(c);
        const size_t diff = pictureDifference(c);
        differing = std::max(differing, diff);
        if (r.engineCalls != r.minimalCalls)
            std::printf("(%s: the engine made %u draw calls, the minimal program %u)\n", c.name.c_str(), r.engineCalls,
                        r.minimalCalls);
        std::printf("%-14s %6d %6u | %7.0f %7.0f %7.0f   | %7.0f %7.0f %7.0f   |      %5.2f %5.2f %5.2f | %zu\n",
                    c.name.c_str(), c.frames, r.engineCalls, r.engine.thread, r.engine.process, r.engine.wall,
                    r.minimal.thread, r.minimal.process, r.minimal.wall, r.ratio(&Times::thread),
                    r.ratio(&Times::process), r.ratio(&Times::wall), diff);
        if (i < 3) {
            worstThread = std::max(worstThread, r.ratio(&Times::thread));
            worstProcess = std::max(worstProcess, r.ratio(&Times::process));
            worstWall = std::max(worstWall, r.ratio(&Times::wall));
        }
        std::fflush(stdout);
    }
    std::printf("engine/minimal ratio, worst of the batch sizes: thread CPU %.2f, process CPU %.2f, wall %.2f\n",
                worstThread, worstProcess, worstWall);
    std::printf("headline: engine/minimal thread CPU ratio, worst of the batch sizes: %.2f (pixels differing: %zu)\n",
                worstThread, differing);
    return 0;
}
