/*
 * Collects draw commands while the scene is visited and later turns them into as few GL draws as
 * possible. Between beginFrame and render, commands go to the queue on top of `_stack`; groups and
 * render targets push queues of their own. Executing a queue sorts it by z and merges neighbouring
 * commands with the same texture, blend and program into one batch, which flush uploads and draws.
 * Targets are executed at endTarget, the frame itself in render. Vertex data is referenced, not
 * copied, on submission, so it must stay alive and unchanged until its queue has been executed.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/core/GLView.h"
#include "engine/render/GL.h"
#include "engine/render/GLProgram.h"
#include "engine/render/LayerColorDraw.h"
#include "engine/render/QuadCrop.h"
#include "engine/render/Texture2D.h"

namespace eng {

// flush compares against this value to switch blending off altogether.
const BlendFunc BlendFunc::DISABLE{blend::ONE, blend::ZERO};
const BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{blend::ONE, blend::ONE_MINUS_SRC_ALPHA};
const BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{blend::SRC_ALPHA, blend::ONE_MINUS_SRC_ALPHA};
const BlendFunc BlendFunc::ADDITIVE{blend::SRC_ALPHA, blend::ONE};

Renderer* Renderer::s_current = nullptr;
// The first renderer gets generation 1, so an object still holding 0 matches none.
uint32_t Renderer::s_generation = 0;

// 16-bit indices: a batch holds at most this many vertices.
static constexpr uint32_t kMaxBatchVertices = 65536;
// 16384 quads; the last one uses vertices 65532 to 65535, the highest a 16-bit index can name.
static constexpr uint32_t kMaxBatchQuads = kMaxBatchVertices / 4;

std::unique_ptr<Renderer> Renderer::create() {
    if (s_current) {
        log("Renderer: a renderer already exists");
        return nullptr;
    }
    std::unique_ptr<Renderer> r(new Renderer());
    // Set before init, which needs it in place for its own cleanup: when init fails, `r` is
    // destroyed, and the destructor frees what was made and resets `s_current`, so create can be
    // tried again.
    s_current = r.get();
    ++s_generation;
    installLayerColorDrawing();
    if (!r->init()) return nullptr;
    return r;
}

bool Renderer::init() {
    const GLubyte* version = glGetString(GL_VERSION);
    if (!version) {
        log("Renderer: no current GL context");
        return false;
    }
    glGenBuffers(1, &_vbo);
    glGenBuffers(1, &_quadIbo);
    glGenBuffers(1, &_dynIbo);
    // The index pattern is the same for each quad batch, so it is built once. Quad 1 gets 4, 5, 6,
    // 6, 5, 7: two triangles sharing the edge from bottom right to top left.
    std::vector<uint16_t> idx(kMaxBatchQuads * 6);
    for (uint32_t q = 0; q < kMaxBatchQuads; ++q) {
        uint16_t b = static_cast<uint16_t>(q * 4);
        uint16_t* o = &idx[q * 6];
        o[0] = b; o[1] = b + 1; o[2] = b + 2;
        o[3] = b + 2; o[4] = b + 1; o[5] = b + 3;
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _quadIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, idx.size() * sizeof(uint16_t), idx.data(), GL_STATIC_DRAW);

    // Commands without a texture are given this one, so coloured shapes can share the default
    // program and merge with each other.
    const uint8_t white[16] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    glGenTextures(1, &_whiteTexture);
    glBindTexture(GL_TEXTURE_2D, _whiteTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);

    _defaultProgram = GLProgram::createWithSource(GLProgram::DEFAULT_VERTEX_SHADER, GLProgram::DEFAULT_FRAGMENT_SHADER);
    _alphaTestProgram =
        GLProgram::createWithSource(GLProgram::DEFAULT_VERTEX_SHADER, GLProgram::ALPHA_TEST_FRAGMENT_SHADER);
    if (!_defaultProgram || !_alphaTestProgram) {
        log("Renderer: built-in programs failed");
        return false;
    }
    _defaultProgram->retain();
    _alphaTestProgram->retain();
    // Room for a full batch, so collecting vertices does not reallocate.
    _vertices.reserve(kMaxBatchVertices);
    _indices.reserve(kMaxBatchVertices * 2);
    _queues.resize(4);
    // Queue 0 belongs to the frame and is never handed out by allocQueue.
    _queueCount = 1;
    _stack.assign(1, 0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DITHER);
    invalidateState();
    return true;
}

// init may have stopped halfway, so each object is checked before it is freed.
Renderer::~Renderer() {
    if (s_current == this) {
        if (_defaultProgram) _defaultProgram->release();
        if (_alphaTestProgram) _alphaTestProgram->release();
        if (_vbo) glDeleteBuffers(1, &_vbo);
        if (_quadIbo) glDeleteBuffers(1, &_quadIbo);
        if (_dynIbo) glDeleteBuffers(1, &_dynIbo);
        if (_whiteTexture) glDeleteTextures(1, &_whiteTexture);
        s_current = nullptr;
    }
}

// To be called after GL state was changed behind the renderer's back. The ~0u values match no real
// texture or blend factor, so the next flush sets everything again.
void Renderer::invalidateState() {
    _stateValid = false;
    _boundProgram = nullptr;
    _boundTexture = ~0u;
    _boundBlend = BlendFunc{~0u, ~0u};
}

// Gives scale and offset per axis, so that clip = p * scale + offset. For an area from x = 100
// with width 200 the scale is 0.01 and the offset -2: 100 maps to -1 and 300 to 1. An empty side
// counts as 1 to avoid dividing by zero.
void Renderer::projectionFor(const Rect& area, float out[4]) {
    float w = area.size.width > 0 ? area.size.width : 1;
    float h = area.size.height > 0 ? area.size.height : 1;
    out[0] = 2.f / w;
    out[1] = 2.f / h;
    out[2] = -1.f - area.origin.x * out[0];
    out[3] = -1.f - area.origin.y * out[1];
}

void Renderer::applyTarget(uint32_t framebuffer, const Rect& viewport, const float proj[4]) {
    _framebuffer = framebuffer;
    _viewport = viewport;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    const GLint x = static_cast<GLint>(viewport.origin.x), y = static_cast<GLint>(viewport.origin.y);
    const GLsizei w = static_cast<GLsizei>(viewport.size.width), h = static_cast<GLsizei>(viewport.size.height);
    glViewport(x, y, w, h);
    // Nothing lands outside the viewport (letterbox bars), whatever the driver's clipping.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    // The version rises only on a real change; flush passes it to the program along with the
    // projection.
    if (std::memcmp(proj, _projection, sizeof(_projection)) != 0) {
        std::memcpy(_projection, proj, sizeof(_projection));
        ++_projectionVersion;
    }
    // Depends on viewport and projection alike, so it is renewed with each target.
    _cropRect = cropRectFor(viewport, proj);
}

// Quads are cut to the viewport in drawing units, less 1/64 pixel on each
// side so that rounding in the vertex shader cannot put a cut edge outside
// it (no pixel centre lies that close to the viewport's edges).
Rect Renderer::cropRectFor(const Rect& viewport, const float proj[4]) {
    // Truncated the same way as in applyTarget, so the margin is measured in the pixels GL really
    // uses.
    const GLsizei w = static_cast<GLsizei>(viewport.size.width), h = static_cast<GLsizei>(viewport.size.height);
    // The empty rectangle means no cutting: flush tests its width.
    if (!(proj[0] > 0 && proj[1] > 0 && w > 0 && h > 0)) return Rect();
    // Inverts projectionFor by solving p * scale + offset = -1 and 1. A 1920 wide area on 960
    // pixels gives a margin of 1920 / 960 / 64 = 0.03125 units, so the rectangle runs from 0.03125
    // to 1919.96875.
    const float x0 = (-1.f - proj[2]) / proj[0], x1 = (1.f - proj[2]) / proj[0];
    const float y0 = (-1.f - proj[3]) / proj[1], y1 = (1.f - proj[3]) / proj[1];
    const float ex = (x1 - x0) / w / 64.f, ey = (y1 - y0) / h / 64.f;
    return Rect(x0 + ex, y0 + ey, x1 - x0 - 2 * ex, y1 - y0 - 2 * ey);
}

// --- frame -------------------------------------------------------------------

uint32_t Renderer::stencilFramebuffer() {
    // The view is asked at most once a frame, and only if something clips; 0 means there is no
    // such framebuffer.
    if (!_stencilAsked) {
        _stencilAsked = true;
        _stencilFramebuffer = _frameView ? _frameView->getStencilFramebuffer() : 0;
    }
    return _stencilFramebuffer;
}

// Starts a frame by dropping what is left of the last one, scratch memory included, so pointers
// from allocVertices or allocIndices must not be carried over.
void Renderer::beginFrame(GLView* view) {
    // Must precede the query below, which takes the framebuffer bound in the view's context as the
    // frame's own.
    if (view) view->makeCurrent();
    GLint fb = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &fb);
    _defaultFramebuffer = static_cast<uint32_t>(fb);
    _frameView = view;
    _stencilAsked = false;
    _stencilFramebuffer = 0;
    _frameClips = false;
    _queueCount = 1;
    _queues[0].commands.clear();
    _queues[0].needsSort = false;
    _stack.assign(1, 0);
    _customs.clear();
    _targets.clear();
    resetScratch();
    _stencilDepth = 0;
    _programOverride = nullptr;
    _stats = RenderStats();

    Size frame = view ? view->getFrameSize() : Size(1920, 1080);
    Rect vp = view ? view->getViewportRect() : Rect(0, 0, frame.width, frame.height);
    Size design = view ? view->getDesignResolutionSize() : frame;
    _frameArea = Rect(0, 0, design.width, design.height);
    projectionFor(_frameArea, _frameProjection);
    _frameRect = Rect(0, 0, frame.width, frame.height);
    _frameViewport = vp;
    // The clear waits until render, when it is known whether clipping needs the other framebuffer
    // and whether the first quad can replace the clear.
    _clearPending = true;
    applyTarget(_defaultFramebuffer, vp, _frameProjection);
    // Only correct after applyTarget has computed the new rectangle.
    _queues[0].crop = _cropRect;
    invalidateState();
}

// Widens the target to the whole frame and then goes back to the viewport, because glClear obeys
// the scissor.
void Renderer::clearFrame(const Color4F& c) {
    // The whole frame, letterbox bars included.
    applyTarget(_defaultFramebuffer, _frameRect, _frameProjection);
    glDisable(GL_STENCIL_TEST);
    // glClear also obeys the colour mask, which a clipping mask may have left off.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(c.r, c.g, c.b, c.a);
    // Colour only: every clipping level clears its own stencil bit before
    // use and compares no others, so stencil left from the last frame is
    // never read (and depth is never used).
    glClear(GL_COLOR_BUFFER_BIT);
    applyTarget(_defaultFramebuffer, _frameViewport, _frameProjection);
    invalidateState();
}

// Tells whether a command is one opaque, single-coloured rectangle over the whole design area. Its
// colour can then be the clear colour and the quad need not be drawn. `color` is written only on
// success, so the caller's default survives a false.
bool Renderer::coversFrameOpaquely(const Command& c, Color4F& color) const {
    if (c.kind != QUADS || c.vertexCount != 4 || c.texture != _whiteTexture || c.program != _defaultProgram) return false;
    if (!(c.blend == BlendFunc::ALPHA_PREMULTIPLIED || c.blend == BlendFunc::DISABLE)) return false;
    // Bars outside the viewport keep the clear colour.
    if (!(_frameViewport.origin == _frameRect.origin && _frameViewport.size == _frameRect.size)) return false;
    const V2F_C4B_T2F* v = c.verts;
    // With alpha 255 in all four corners the premultiplied colour equals the plain one.
    const Color4B k = v[0].color;
    float minX = v[0].pos.x, maxX = minX, minY = v[0].pos.y, maxY = minY;
    for (int i = 0; i < 4; ++i) {
        if (v[i].color.r != k.r || v[i].color.g != k.g || v[i].color.b != k.b || v[i].color.a != 255) return false;
        minX = std::min(minX, v[i].pos.x);
        maxX = std::max(maxX, v[i].pos.x);
        minY = std::min(minY, v[i].pos.y);
        maxY = std::max(maxY, v[i].pos.y);
    }
    // Upright: every corner on the bounding box's corners.
    for (int i = 0; i < 4; ++i) {
        if (v[i].pos.x != minX && v[i].pos.x != maxX) return false;
        if (v[i].pos.y != minY && v[i].pos.y != maxY) return false;
    }
    if (minX == maxX || minY == maxY) return false;
    if (minX > _frameArea.getMinX() || maxX < _frameArea.getMaxX() || minY > _frameArea.getMinY() ||
        maxY < _frameArea.getMaxY())
        return false;
    color = Color4F(k.r / 255.f, k.g / 255.f, k.b / 255.f, 1.f);
    return true;
}

// Draws the queued frame. The queue is emptied and the clear happens once per beginFrame, so a
// second call in the same frame draws only newer commands, on top of the first.
void Renderer::render(bool countStats) {
    _stack.assign(1, 0);
    size_t first = 0;
    if (_clearPending) {
        _clearPending = false;
        // Chosen before the clear, so that clear and drawing go to the same framebuffer.
        if (_frameClips && stencilFramebuffer()) _defaultFramebuffer = _stencilFramebuffer;
        // Needed before looking at command 0, which must be the lowest in z, not merely the first
        // submitted. execute will not sort again, so `first` still skips the right one.
        sortQueue(0);
        Color4F c = _clearColor;
        const auto& cmds = _queues[0].commands;
        if (!cmds.empty() && coversFrameOpaquely(cmds[0], c)) first = 1;
        clearFrame(c);
    }
    execute(0, first);
    flush();
    // An unfinished clip must not reach into the next frame.
    if (_stencilDepth != 0) {
        glDisable(GL_STENCIL_TEST);
        _stencilDepth = 0;
    }
    _queues[0].commands.clear();
    _queueCount = 1;
    _customs.clear();
    resetScratch();
    // Without counting, the statistics of the previous counted call stay readable.
    if (countStats) _lastStats = _stats;
    _stats = RenderStats();
}

// --- submission --------------------------------------------------------------

void* Renderer::allocScratch(size_t bytes) {
    // Rounds up to a multiple of 16, so 20 bytes take 32 and the next block starts at an aligned
    // offset within the chunk.
    bytes = (bytes + 15) & ~size_t(15);
    constexpr size_t kChunk = 256 * 1024;
    while (_scratchChunk < _scratch.size()) {
        Chunk& c = _scratch[_scratchChunk];
        if (c.used + bytes <= c.data.size()) {
            void* p = c.data.data() + c.used;
            c.used += bytes;
            return p;
        }
        // A chunk that was too full is not revisited until resetScratch, even if a smaller block
        // would fit.
        ++_scratchChunk;
    }
    // Chunks never move once made, so earlier pointers stay valid.
    _scratch.emplace_back();
    Chunk& c = _scratch.back();
    // A request above 256 KB gets a chunk of exactly its own size.
    c.data.resize(std::max(kChunk, bytes));
    c.used = bytes;
    _scratchChunk = _scratch.size() - 1;
    return c.data.data();
}

V2F_C4B_T2F* Renderer::allocVertices(size_t count) {
    return static_cast<V2F_C4B_T2F*>(allocScratch(count * sizeof(V2F_C4B_T2F)));
}

uint16_t* Renderer::allocIndices(size_t count) { return static_cast<uint16_t*>(allocScratch(count * sizeof(uint16_t))); }

// Keeps the memory and only marks it free, so later frames need few allocations. Earlier blocks
// may then be overwritten; commands pointing to them must be gone first.
void Renderer::resetScratch() {
    for (auto& c : _scratch) c.used = 0;
    _scratchChunk = 0;
}

uint32_t Renderer::allocQueue() {
    // Growing may move all queues, so references to a queue must not be held across this call.
    if (_queueCount >= _queues.size()) _queues.resize(_queues.size() * 2);
    uint32_t i = _queueCount++;
    // Slots are reused; clearing keeps their capacity.
    _queues[i].commands.clear();
    _queues[i].needsSort = false;
    _queues[i].crop = Rect();
    return i;
}

// Appends to the queue on top of the stack. Only a non-zero z asks for sorting, since a queue with
// z 0 throughout is already in order.
void Renderer::push(const Command& c) {
    Queue& q = currentQueue();
    q.commands.push_back(c);
    Command& added = q.commands.back();
    // The position in the queue, used to break ties between equal z.
    added.seq = static_cast<uint32_t>(q.commands.size() - 1);
    if (std::isnan(added.z)) added.z = 0.f;  // the sort needs a strict order
    if (added.z != 0.f) q.needsSort = true;
}

void Renderer::addQuads(const Quad* quads, uint32_t count, Texture2D* texture, const BlendFunc& blend, float z,
                        GLProgram* program) {
    addQuads(quads, count, texture ? texture->getName() : 0u, blend, z, program);
}

// Only the pointer is stored. The quads are read later as a flat run of vertices in the order
// bottom-left, bottom-right, top-left, top-right, which the shared index buffer relies on.
void Renderer::addQuads(const Quad* quads, uint32_t count, uint32_t tex, const BlendFunc& blend, float z,
                        GLProgram* program) {
    if (!count || !quads) return;
    // An override in force wins over the caller's program.
    if (_programOverride) program = _programOverride;
    push(Command{QUADS, false, z, tex ? tex : _whiteTexture, blend, program ? program : _defaultProgram,
                 reinterpret_cast<const V2F_C4B_T2F*>(quads), count * 4, nullptr, 0, 0, 0});
}

// For quads the caller has already cut to the current crop rectangle. The `true` below lets flush
// leave them alone, provided execute finds the rectangle unchanged.
void Renderer::addCutQuads(const Quad* quads, uint32_t count, uint32_t tex, const BlendFunc& blend, float z) {
    if (!count || !quads) return;
    push(Command{QUADS, true, z, tex ? tex : _whiteTexture, blend, _programOverride ? _programOverride : _defaultProgram,
                 reinterpret_cast<const V2F_C4B_T2F*>(quads), count * 4, nullptr, 0, 0, 0});
}

void Renderer::addTriangles(const V2F_C4B_T2F* verts, uint32_t vertexCount, const uint16_t* indices,
                            uint32_t indexCount, Texture2D* texture, const BlendFunc& blend, float z,
                            GLProgram* program) {
    if (!vertexCount || !indexCount || !verts || !indices) return;
    // Triangles cannot be divided at an arbitrary vertex, so they must fit in one batch; long runs
    // of quads are divided in execute.
    if (vertexCount > kMaxBatchVertices) {
        log("Renderer: %u vertices in one command is more than a batch holds; dropped", vertexCount);
        return;
    }
    if (_programOverride) program = _programOverride;
    uint32_t tex = texture ? texture->getName() : 0u;
    push(Command{TRIANGLES, false, z, tex ? tex : _whiteTexture, blend, program ? program : _defaultProgram, verts,
                 vertexCount, indices, indexCount, 0, 0});
}

// The command holds an index, because `_customs` may move as it grows. For the same reason the
// returned reference is good only until the next custom is added.
Renderer::Custom& Renderer::newCustom(float z) {
    _customs.emplace_back();
    push(Command{CUSTOM, false, z, 0, BlendFunc::DISABLE, nullptr, nullptr, 0, nullptr, 0,
                 static_cast<uint32_t>(_customs.size() - 1), 0});
    return _customs.back();
}

// Makes a queue whose commands sort among themselves, while the group as a whole takes one place,
// at z, in its parent.
void Renderer::pushGroup(float z) {
    const uint32_t q = allocQueue();
    _queues[q].crop = getCropRect();
    // Before the stack grows, so the command lands in the parent's queue and not in the group
    // itself.
    push(Command{GROUP, false, z, 0, BlendFunc::DISABLE, nullptr, nullptr, 0, nullptr, 0, q, 0});
    _stack.push_back(q);
}

// The bottom entry is kept, so there is always a queue to submit to.
void Renderer::popGroup() {
    if (_stack.size() > 1) _stack.pop_back();
    else log("Renderer: popGroup without pushGroup");
}

// --- execution ---------------------------------------------------------------

void Renderer::sortQueue(uint32_t qi) {
    if (_queues[qi].needsSort) {
        auto& cmds = _queues[qi].commands;
        // Stable by the submission index; std::stable_sort would take a buffer off the heap every frame.
        std::sort(cmds.begin(), cmds.end(), [](const Command& a, const Command& b) {
            // Commands with z 0, -1, 0 come out as the second, the first, the third.
            return a.z < b.z || (a.z == b.z && a.seq < b.seq);
        });
        // Lets render sort queue 0 early without execute repeating the work.
        _queues[qi].needsSort = false;
    }
}

// Draws a queue in order, merging where it can. The last batch is left open on return, so a
// group's commands can merge with those around it; the outermost caller has to flush.
void Renderer::execute(uint32_t qi, size_t first) {
    sortQueue(qi);
    // Index-based: custom commands may add queues (and move the vector).
    const size_t n = _queues[qi].commands.size();
    // Quads cut while submitted were cut to the queue's rectangle; they are
    // left alone only if that is still what this batch is cut to.
    const bool cutFits = _queues[qi].crop == _cropRect;
    for (size_t i = first; i < n; ++i) {
        // A copy, because the vector may move while a custom command runs.
        const Command c = _queues[qi].commands[i];
        switch (c.kind) {
            case QUADS:
            case TRIANGLES: {
                // An open batch is either a pointer to one command's own vertices or a copy in
                // `_vertices`, not both at once.
                const bool open = _directVerts || !_vertices.empty();
                const uint32_t held = _directVerts ? _directCount : static_cast<uint32_t>(_vertices.size());
                bool same = open && c.texture == _batchTexture && c.blend == _batchBlend && c.program == _batchProgram;
                // Both a change of state and too many vertices close the batch: 65000 held and 600
                // more would pass 65536.
                if (!same || held + c.vertexCount > kMaxBatchVertices) flush();
                const bool cut = c.cut && cutFits;
                // Nothing is open at this point, so this command defines the new batch.
                if (!_directVerts && _vertices.empty()) {
                    _batchTexture = c.texture;
                    _batchBlend = c.blend;
                    _batchProgram = c.program;
                    _batchAllQuads = true;
                    _batchCut = cut;
                    _batchQuads = 0;
                    // A first run of quads is only pointed at. If nothing joins it, flush uploads
                    // it straight from the caller's memory without a copy.
                    if (c.kind == QUADS && c.vertexCount <= kMaxBatchVertices) {
                        _directVerts = c.verts;
                        _directCount = c.vertexCount;
                        _batchQuads = c.vertexCount / 4;
                        break;
                    }
                }
                // A second command is joining, or this one cannot be held by pointer, so the
                // vertices must be in `_vertices`.
                materialize();
                // One uncut command is enough to have flush cut the whole batch.
                _batchCut = _batchCut && cut;
                if (c.kind == QUADS) {
                    uint32_t left = c.vertexCount;
                    const V2F_C4B_T2F* src = c.verts;
                    // A long run of quads may span several batches.
                    while (left) {
                        uint32_t room = kMaxBatchVertices - static_cast<uint32_t>(_vertices.size());
                        if (room < 4) {
                            // A command of 70000 vertices fills one batch with 65536 and continues
                            // here with 4464. flush resets the batch fields, so they are set again
                            // for the rest.
                            flush();
                            _batchTexture = c.texture;
                            _batchBlend = c.blend;
                            _batchProgram = c.program;
                            _batchAllQuads = true;
                            _batchCut = cut;
                            _batchQuads = 0;
                            room = kMaxBatchVertices;
                        }
                        // Whole quads only: with room for 6 vertices it takes 4.
                        uint32_t take = std::min(left, room & ~3u);
                        size_t base = _vertices.size();
                        // Once triangles have joined, the shared quad indices no longer fit and
                        // each quad must add its own six, offset by the vertices before it.
                        if (!_batchAllQuads) {
                            for (uint32_t q = 0; q < take / 4; ++q) {
                                uint16_t b = static_cast<uint16_t>(base + q * 4);
                                _indices.insert(_indices.end(), {b, uint16_t(b + 1), uint16_t(b + 2), uint16_t(b + 2),
                                                                 uint16_t(b + 1), uint16_t(b + 3)});
                            }
                        }
                        _vertices.insert(_vertices.end(), src, src + take);
                        _batchQuads += take / 4;
                        src += take;
                        left -= take;
                    }
                } else {
                    // The first triangles in a batch: the quads collected so far get written-out
                    // indices, so that all can go in a single draw.
                    if (_batchAllQuads) {
                        // Switch the batch to explicit indices.
                        _indices.clear();
                        for (uint32_t q = 0; q < _batchQuads; ++q) {
                            uint16_t b = static_cast<uint16_t>(q * 4);
                            _indices.insert(_indices.end(), {b, uint16_t(b + 1), uint16_t(b + 2), uint16_t(b + 2),
                                                             uint16_t(b + 1), uint16_t(b + 3)});
                        }
                        _batchAllQuads = false;
                    }
                    uint16_t base = static_cast<uint16_t>(_vertices.size());
                    _vertices.insert(_vertices.end(), c.verts, c.verts + c.vertexCount);
                    // Indices count from the command's first vertex; with 8 vertices held before
                    // it, index 2 becomes 10.
                    for (uint32_t k = 0; k < c.indexCount; ++k) _indices.push_back(static_cast<uint16_t>(base + c.indices[k]));
                    _stats.triangles += c.indexCount / 3;
                }
                break;
            }
            case CUSTOM:
                // Earlier commands must be drawn before the function runs, to keep the order on
                // screen.
                flush();
                {
                    // Copied out: the function may submit more customs (and move the vector).
                    const Custom fn = _customs[c.extra];
                    fn.call(fn.storage);
                }
                // The function may have changed any GL state.
                invalidateState();
                break;
            case GROUP:
                // Runs the group's queue at this very place in the parent's order.
                execute(c.extra);
                break;
        }
    }
}

// Turns a batch held by pointer into a copied one, so that more vertices can follow.
void Renderer::materialize() {
    if (!_directVerts) return;
    _vertices.insert(_vertices.end(), _directVerts, _directVerts + _directCount);
    _directVerts = nullptr;
    _directCount = 0;
}

// Uploads and draws the open batch, setting only the GL state that differs from the last one, then
// resets the batch. With nothing open it does nothing. Call it before changing stencil, target or
// masks, or pending vertices would be drawn under the new state.
void Renderer::flush() {
    if (_vertices.empty() && !_directVerts) return;
    GLProgram* prog = _batchProgram ? _batchProgram : _defaultProgram;
    if (!prog->isValid()) prog = _defaultProgram;
    if (!_stateValid) {
        glBindBuffer(GL_ARRAY_BUFFER, _vbo);
        glEnableVertexAttribArray(GLProgram::ATTRIB_POSITION);
        glEnableVertexAttribArray(GLProgram::ATTRIB_COLOR);
        glEnableVertexAttribArray(GLProgram::ATTRIB_TEXCOORD);
        glActiveTexture(GL_TEXTURE0);
        _stateValid = true;
    }
    // A program already bound is bound again when its uniforms have changed.
    if (prog != _boundProgram || prog->hasDirtyUniforms()) {
        prog->bind();
        _boundProgram = prog;
    }
    prog->applyProjection(_projection, _projectionVersion);
    if (_batchTexture != _boundTexture) {
        glBindTexture(GL_TEXTURE_2D, _batchTexture);
        _boundTexture = _batchTexture;
    }
    if (_batchBlend != _boundBlend) {
        if (_batchBlend == BlendFunc::DISABLE) {
            // A source of ~0u marks the state as unknown after invalidateState; GL is then told
            // even if `_blendEnabled` seems to agree.
            if (_blendEnabled || _boundBlend.src == ~0u) glDisable(GL_BLEND);
            _blendEnabled = false;
        } else {
            if (!_blendEnabled || _boundBlend.src == ~0u) glEnable(GL_BLEND);
            _blendEnabled = true;
            glBlendFunc(_batchBlend.src, _batchBlend.dst);
        }
        _boundBlend = _batchBlend;
    }
    const V2F_C4B_T2F* data = _directVerts ? _directVerts : _vertices.data();
    const size_t count = _directVerts ? _directCount : _vertices.size();
    // Only pure quad batches are cut; batches with triangles are left to GL's clipping. The buffer
    // only ever grows, and it is used only if cropQuadsToRect changed something.
    if (_batchAllQuads && !_batchCut && _cropRect.size.width > 0) {
        if (_cropped.size() < count) _cropped.resize(count);
        if (cropQuadsToRect(data, static_cast<uint32_t>(count / 4), _cropRect, _cropped.data())) data = _cropped.data();
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(V2F_C4B_T2F)), data, GL_STREAM_DRAW);
    const GLsizei stride = sizeof(V2F_C4B_T2F);
    // The offsets within the 20-byte vertex are 0, 8 and 12. Colour bytes are normalised, so 255
    // reaches the shader as 1.0.
    glVertexAttribPointer(GLProgram::ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(V2F_C4B_T2F, pos)));
    glVertexAttribPointer(GLProgram::ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(V2F_C4B_T2F, color)));
    glVertexAttribPointer(GLProgram::ATTRIB_TEXCOORD, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(V2F_C4B_T2F, uv)));
    if (_batchAllQuads) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _quadIbo);
        // Mesa's software rasteriser cuts longer draws into pieces of 1023
        // indices, halving a quad at each cut and losing its rectangle fast
        // path for the rest; 170 quads (1020 indices) go through whole.
        constexpr uint32_t kQuadsPerDraw = 170;
        // 400 quads go out as 170, 170 and 60; the second draw starts at byte 170 * 6 * 2 = 2040
        // of the index buffer.
        for (uint32_t first = 0; first < _batchQuads; first += kQuadsPerDraw) {
            const uint32_t n = std::min(kQuadsPerDraw, _batchQuads - first);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_SHORT,
                           reinterpret_cast<void*>(static_cast<uintptr_t>(first) * 6 * sizeof(uint16_t)));
        }
    } else {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _dynIbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_indices.size() * sizeof(uint16_t)),
                     _indices.data(), GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(_indices.size()), GL_UNSIGNED_SHORT, nullptr);
    }
    // Counts one per batch, even where the loop above issued several draws.
    ++_stats.drawCalls;
    _stats.quads += _batchQuads;
    _stats.vertices += static_cast<uint32_t>(count);
    _directVerts = nullptr;
    _directCount = 0;
    _vertices.clear();
    _indices.clear();
    _batchQuads = 0;
    _batchAllQuads = true;
    _batchCut = false;
}

// --- stencil -----------------------------------------------------------------
// Bit k of the stencil buffer belongs to nesting level k + 1; a pixel is
// inside the clip when every bit up to the current level is set.

static GLuint maskUpTo(int depth) { return depth <= 0 ? 0u : ((1u << depth) - 1u); }

// Opens a nesting level: what is submitted from here until stencilBeginContent marks the clip
// shape in this level's bit and leaves the colours alone. Each call needs a matching stencilEnd.
void Renderer::stencilBeginMask(bool inverted) {
    flush();
    if (_stencilDepth >= 8) {
        log("Renderer: more than 8 nested clipping nodes; clipping ignored");
        // Still counted, so that the matching stencilEnd stays paired.
        ++_stencilDepth;
        return;
    }
    ++_stencilDepth;
    GLuint bit = 1u << (_stencilDepth - 1);
    // Applies only when drawing to the frame itself; a render target keeps its own framebuffer.
    if (_framebuffer == _defaultFramebuffer && stencilFramebuffer() && _defaultFramebuffer != _stencilFramebuffer) {
        // Not asked for while visiting: the twin from here to the frame's end
        // (same colour; one extra pass for a software rasteriser).
        _defaultFramebuffer = _stencilFramebuffer;
        _framebuffer = _stencilFramebuffer;
        glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    }
    glEnable(GL_STENCIL_TEST);
    // The starting value is outside the clip normally and inside when inverted; the shape then
    // writes the opposite.
    glClearStencil(inverted ? 0xFF : 0);
    if (_stencilDepth == 1) {
        // The outermost level may set every bit (the others are not compared
        // at this level and are cleared by their own levels), and depth along
        // with it: a plain fill of the shared buffer rather than a masked
        // write to every pixel.
        glStencilMask(0xFF);
        glDepthMask(GL_TRUE);
        glClearDepthf(1.f);
        glClear(GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        // Limits the clear to this level's bit, so the outer levels survive: level 3 clears only
        // bit value 4.
        glStencilMask(bit);
        glClear(GL_STENCIL_BUFFER_BIT);
    }
    glStencilMask(bit);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // GL_NEVER rejects each fragment, and the first operation below, the one for a failed stencil
    // test, writes the reference value into the bit. No colour is produced.
    glStencilFunc(GL_NEVER, inverted ? 0 : bit, bit);
    glStencilOp(GL_REPLACE, GL_KEEP, GL_KEEP);
}

void Renderer::stencilBeginContent() {
    // Draws the pending clip shape while the mask state is still in force.
    flush();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (_stencilDepth > 8) return;
    // At level 2 the mask is 3, so a pixel must lie inside both shapes. Writing is off, so the
    // content cannot alter the clip.
    GLuint m = maskUpTo(_stencilDepth);
    glStencilMask(0);
    glStencilFunc(GL_EQUAL, m, m);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

// Closes a level and goes back to the enclosing level's test, or to no test at all at depth 0.
void Renderer::stencilEnd() {
    flush();
    if (_stencilDepth <= 0) return;
    --_stencilDepth;
    if (_stencilDepth > 8) return;
    if (_stencilDepth == 0) {
        glDisable(GL_STENCIL_TEST);
        // Lets later stencil clears reach all bits again.
        glStencilMask(0xFF);
    } else {
        GLuint m = maskUpTo(_stencilDepth);
        glStencilMask(0);
        glStencilFunc(GL_EQUAL, m, m);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    }
}

// --- targets -----------------------------------------------------------------

void Renderer::beginTarget(uint32_t framebuffer, const Rect& viewport, const Rect& area) {
    // Nothing is sent to GL here; the target is only recorded and its queue collects commands
    // until endTarget.
    Target t;
    t.framebuffer = framebuffer;
    t.viewport = viewport;
    t.area = area;
    projectionFor(area, t.projection);
    t.crop = cropRectFor(viewport, t.projection);
    t.stencilDepth = 0;
    t.queue = allocQueue();
    // Known before the target is applied, so nodes can cut their quads while submitting. The same
    // function computes `_cropRect` later, so the two compare equal in execute.
    _queues[t.queue].crop = t.crop;
    _targets.push_back(t);
    _stack.push_back(t.queue);
}

// Executes the innermost target at once, so its picture is finished before the surrounding queue,
// which may show it, is drawn.
void Renderer::endTarget() {
    if (_targets.empty()) {
        log("Renderer: endTarget without beginTarget");
        return;
    }
    Target t = _targets.back();
    _targets.pop_back();
    if (_stack.size() > 1) _stack.pop_back();

    // What was being drawn around us (nothing, during visit) is kept aside.
    GLint prevFb = 0;
    // Asks GL for the real binding rather than relying on the stored one, as targets may also be
    // used outside a frame.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prevFb);
    const uint32_t prevFramebuffer = static_cast<uint32_t>(prevFb);
    const Rect prevViewport = _viewport;
    float prevProj[4];
    std::memcpy(prevProj, _projection, sizeof(prevProj));
    const int prevStencil = _stencilDepth;
    const bool hadStencil = prevStencil > 0;

    applyTarget(t.framebuffer, t.viewport, t.projection);
    glDisable(GL_STENCIL_TEST);
    // The clipping levels around the target do not apply within it; the depth is restored below.
    _stencilDepth = 0;
    invalidateState();
    execute(t.queue);
    flush();
    if (_stencilDepth) glDisable(GL_STENCIL_TEST);

    _stencilDepth = prevStencil;
    if (hadStencil) glEnable(GL_STENCIL_TEST);
    // Also restores the crop rectangle, which applyTarget derives from viewport and projection.
    applyTarget(prevFramebuffer, prevViewport, prevProj);
    invalidateState();
    // Queues made for the target (and its groups) are free again.
    if (t.queue < _queueCount && _stack.back() < t.queue) _queueCount = t.queue;
    // Outside a frame nothing else points into the scratch memory.
    if (_targets.empty() && _stack.size() == 1 && _queues[0].commands.empty()) {
        _customs.clear();
        resetScratch();
    }
}

// Clears within the current viewport only, since the scissor is on. The masks are opened first
// because glClear obeys them; with both flags false nothing is cleared.
void Renderer::clearTarget(const Color4F& c, bool color, bool stencil) {
    // Vertices collected earlier are drawn first, so the clear covers them instead of being drawn
    // over.
    flush();
    GLbitfield bits = 0;
    if (color) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(c.r, c.g, c.b, c.a);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (stencil) {
        glStencilMask(0xFF);
        glClearStencil(0);
        // With depth, which nothing uses, the shared buffer is filled, not masked.
        glDepthMask(GL_TRUE);
        glClearDepthf(1.f);
        bits |= GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
    }
    if (bits) glClear(bits);
}

}  // namespace eng
