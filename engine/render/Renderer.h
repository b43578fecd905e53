#pragma once
// Per-frame command queue. Nodes submit geometry (already in world space)
// while the scene is visited; render() sorts each queue by global z-order
// (stable, so scene order breaks ties) and sends consecutive commands that
// share texture, blend function and program as one draw call from a
// streamed vertex buffer. Groups keep a clipping node's commands together;
// custom commands run arbitrary GL between batches.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/render/RenderTypes.h"

namespace eng {

class GLProgram;
class GLView;
class Texture2D;

struct RenderStats {
    uint32_t drawCalls = 0;
    uint32_t quads = 0;
    uint32_t triangles = 0;  // triangles from non-quad geometry
    uint32_t vertices = 0;
};

class Renderer {
public:
    // Needs a current GL context. There is at most one renderer at a time;
    // its owner (the view factory) holds it alone.
    static std::unique_ptr<Renderer> create();
    ~Renderer();
    // The renderer of the live GL context, or null (no context, --no-render).
    static Renderer* current() { return s_current; }
    // Changes every time a context is made; GL objects of an older one are dead.
    static uint32_t contextGeneration() { return s_generation; }

    // --- frame ------------------------------------------------------------
    // Binds the view's framebuffer and maps the design area onto the view's
    // viewport. The frame is cleared when render() first runs: a frame whose
    // first command is one opaque plain-colour quad over all of it (a
    // screen's background) is cleared to that colour instead of drawing it,
    // the same pixels without shading and blending every one of them.
    void beginFrame(GLView* view);
    // Executes the main queue; overlays pass false to keep the frame's figures.
    void render(bool countStats = true);
    const RenderStats& getLastFrameStats() const { return _lastStats; }
    const RenderStats& getCurrentStats() const { return _stats; }
    void setClearColor(const Color4F& c) { _clearColor = c; }

    // --- submission (during visit) ---------------------------------------------
    // `quads` must stay alive until render(); texture null means plain colour.
    void addQuads(const Quad* quads, uint32_t count, Texture2D* texture, const BlendFunc& blend,
                  float globalZ, GLProgram* program = nullptr);
    void addQuads(const Quad* quads, uint32_t count, uint32_t textureName, const BlendFunc& blend,
                  float globalZ, GLProgram* program = nullptr);
    // Quads are cut to this rectangle when drawn (empty: not cut). A node
    // that writes its quads anew every frame may cut them as it writes them
    // (QuadCrop's cropQuadToRect) and send them with addCutQuads: the
    // renderer then leaves them as they are instead of going over them again.
    const Rect& getCropRect() const { return _queues[_stack.back()].crop; }
    void addCutQuads(const Quad* quads, uint32_t count, uint32_t textureName, const BlendFunc& blend,
                     float globalZ);
    // Indexed triangles; indices are relative to `verts`.
    void addTriangles(const V2F_C4B_T2F* verts, uint32_t vertexCount, const uint16_t* indices,
                      uint32_t indexCount, Texture2D* texture, const BlendFunc& blend, float globalZ,
                      GLProgram* program = nullptr);
    // Scratch memory valid until the frame (or the offscreen pass) is drawn,
    // for geometry a node does not keep itself.
    Quad* allocQuads(size_t count) { return reinterpret_cast<Quad*>(allocVertices(count * 4)); }
    V2F_C4B_T2F* allocVertices(size_t count);
    uint16_t* allocIndices(size_t count);
    // Runs `fn()` at its place in the queue, between batches. The callable is
    // kept inline, not on the heap (commands are submitted every frame), so it
    // must be small and trivially copyable: a lambda capturing a few pointers
    // and values.
    template <class F>
    void addCustom(float globalZ, const F& fn) {
        static_assert(sizeof(F) <= kCustomBytes && alignof(F) <= alignof(std::max_align_t),
                      "custom command captures too much");
        static_assert(std::is_trivially_copyable_v<F> && std::is_trivially_destructible_v<F>,
                      "custom command captures must be plain values");
        Custom& c = newCustom(globalZ);
        ::new (static_cast<void*>(c.storage)) F(fn);
        c.call = [](const void* p) { (*static_cast<const F*>(p))(); };
    }
    // Commands added until popGroup() sort among themselves and stay together.
    void pushGroup(float globalZ);
    void popGroup();
    // Program used instead of the node's own while set (stencil drawing).
    void setProgramOverride(GLProgram* p) { _programOverride = p; }
    GLProgram* getProgramOverride() const { return _programOverride; }

    // --- stencil (called from custom commands, at render time) ---------------
    void stencilBeginMask(bool inverted);
    void stencilBeginContent();
    void stencilEnd();
    // Called while visiting by whatever will clip with the stencil this
    // frame. A view without a stencil buffer of its own then has the frame
    // drawn into its twin that has one: one framebuffer all frame long, as a
    // software rasteriser makes every switch a pass of its own. (Clipping
    // not asked for still works, switching when it starts.)
    void requestStencil() { _frameClips = true; }
    int getStencilDepth() const { return _stencilDepth; }

    // --- offscreen targets ----------------------------------------------------
    // Commands submitted between beginTarget and endTarget are drawn at
    // endTarget into `framebuffer`, viewport (x, y, w, h) in pixels, with the
    // design rectangle `area` mapped onto it. Nests.
    void beginTarget(uint32_t framebuffer, const Rect& viewport, const Rect& area);
    void endTarget();
    // The design-space rectangle that commands submitted now end up in: the
    // frame's design area, or the area of the innermost offscreen target.
    // Nodes may leave out what lies wholly outside it. Empty before the
    // first frame: nothing may be left out then.
    const Rect& getVisibleArea() const { return _targets.empty() ? _frameArea : _targets.back().area; }
    // Clears the current target (inside beginTarget or at render time).
    void clearTarget(const Color4F& c, bool color, bool stencil);
    bool isInsideTarget() const { return !_targets.empty(); }
    // The framebuffer the main frame draws into.
    uint32_t getDefaultFramebuffer() const { return _defaultFramebuffer; }

    // --- shared GL objects --------------------------------------------------------
    GLProgram* getDefaultProgram() const { return _defaultProgram; }
    GLProgram* getAlphaTestProgram() const { return _alphaTestProgram; }
    uint32_t getWhiteTexture() const { return _whiteTexture; }
    // Forget cached GL state (after outside code touched GL).
    void invalidateState();

private:
    Renderer() = default;
    bool init();

    enum Kind : uint8_t { QUADS, TRIANGLES, CUSTOM, GROUP };
    struct Command {
        Kind kind;
        bool cut;  // quads already cut to their queue's crop rectangle
        float z;
        uint32_t texture;
        BlendFunc blend;
        GLProgram* program;
        const V2F_C4B_T2F* verts;
        uint32_t vertexCount;
        const uint16_t* indices;
        uint32_t indexCount;
        uint32_t extra;  // custom function or group queue index
        uint32_t seq;    // position in its queue: ties keep scene order
    };
    struct Queue {
        std::vector<Command> commands;
        bool needsSort = false;
        Rect crop;  // what its quads are cut to when drawn
    };
    struct Target {
        uint32_t framebuffer;
        Rect viewport;
        Rect area;
        float projection[4];
        Rect crop;
        int stencilDepth;
        uint32_t queue;
    };

    uint32_t allocQueue();
    void resetScratch();
    struct Chunk {
        std::vector<unsigned char> data;
        size_t used = 0;
    };
    void* allocScratch(size_t bytes);
    std::vector<Chunk> _scratch;
    size_t _scratchChunk = 0;
    Queue& currentQueue() { return _queues[_stack.back()]; }
    void push(const Command& c);
    void sortQueue(uint32_t queueIndex);
    void execute(uint32_t queueIndex, size_t first = 0);
    bool coversFrameOpaquely(const Command& c, Color4F& color) const;
    void clearFrame(const Color4F& c);
    void flush();
    void applyTarget(uint32_t framebuffer, const Rect& viewport, const float proj[4]);
    static void projectionFor(const Rect& area, float out[4]);
    static Rect cropRectFor(const Rect& viewport, const float proj[4]);

    static Renderer* s_current;
    static uint32_t s_generation;

    std::vector<Queue> _queues;
    uint32_t _queueCount = 0;
    std::vector<uint32_t> _stack;
    static constexpr size_t kCustomBytes = 48;
    struct Custom {
        alignas(std::max_align_t) unsigned char storage[kCustomBytes];
        void (*call)(const void*);
    };
    Custom& newCustom(float globalZ);
    std::vector<Custom> _customs;
    GLProgram* _programOverride = nullptr;

    void materialize();
    // Batch being collected. A batch of one quad command is sent from the
    // command's own memory (no copy) until a second command joins it.
    const V2F_C4B_T2F* _directVerts = nullptr;
    uint32_t _directCount = 0;
    std::vector<V2F_C4B_T2F> _vertices;
    std::vector<uint16_t> _indices;
    std::vector<V2F_C4B_T2F> _cropped;  // a batch cut to the viewport
    Rect _cropRect;                      // what quads are cut to (set with the target)
    bool _batchAllQuads = true;
    bool _batchCut = false;  // every quad of the batch already cut to _cropRect
    uint32_t _batchQuads = 0;
    uint32_t _batchTexture = 0;
    BlendFunc _batchBlend{1, 0};
    GLProgram* _batchProgram = nullptr;

    // GL state cache.
    GLProgram* _boundProgram = nullptr;
    uint32_t _boundTexture = ~0u;
    BlendFunc _boundBlend{~0u, ~0u};
    bool _blendEnabled = false;
    bool _stateValid = false;

    uint32_t _vbo = 0, _quadIbo = 0, _dynIbo = 0;
    uint32_t _whiteTexture = 0;
    GLProgram* _defaultProgram = nullptr;
    GLProgram* _alphaTestProgram = nullptr;

    float _projection[4] = {1, 1, 0, 0};
    uint64_t _projectionVersion = 1;
    uint32_t _framebuffer = 0;
    Rect _viewport;
    Rect _frameArea;
    Rect _frameRect, _frameViewport;
    float _frameProjection[4] = {1, 1, 0, 0};
    bool _clearPending = false;
    uint32_t _defaultFramebuffer = 0;
    // The view's twin with a stencil buffer (0: its own has one), the frame's
    // target once something asked for clipping. Asked of the view only then:
    // an offscreen view makes the twin's storage when first asked.
    uint32_t stencilFramebuffer();
    GLView* _frameView = nullptr;
    bool _stencilAsked = false;
    uint32_t _stencilFramebuffer = 0;
    bool _frameClips = false;
    int _stencilDepth = 0;
    std::vector<Target> _targets;
    Color4F _clearColor{0, 0, 0, 1};

    RenderStats _stats, _lastStats;
};

}  // namespace eng
