// Heap allocations in steady frames, in two settings: a real main run
// played by the auto-player and drawn offscreen at 1920x1080 (hit effects,
// remarks, combos, fever, level-ups, attacks, then the result screen), and a
// made-up busy scene that exercises the engine's parts one by one: a sprite
// batch and loose sprites with mixed z-order under running actions,
// system-font, TrueType and character-map labels (the last one changing its
// text every frame), a frame animation, shapes redrawn every frame, moving
// physics bodies, a finger dragging a sprite and tilt readings every frame,
// clipping nodes (plain, inverted, alpha-tested), a progress bar, particles,
// timers and per-frame updates, music and an effect mixed, and a picture
// drawn offscreen every frame. Each setting runs in a child process of its own.
//
// malloc, calloc, realloc, memalign/aligned_alloc/posix_memalign/valloc and
// every operator new are interposed in this binary (they forward to glibc's
// own __libc_* entry points), so allocations of every thread and every shared
// object are seen. The GL driver's are left out, told apart by the shared
// object on the stack (dladdr on a backtrace): on any thread, an allocation
// whose stack reaches a driver object (libEGL*, libGLES*, libGLdispatch,
// libglapi, libgallium*, *_dri.so, libLLVM*, libgbm, libdrm*) before it
// reaches this binary is the driver's (the engine and game are linked into
// this binary); a thread whose start routine lies in a driver object (Mesa's
// own workers) is the driver's altogether. Everything else counts, the audio
// and loader threads included.
//
// The last line is the figure. VEYRANT_ALLOC_TRACE=1 also prints the call
// sites of the counted allocations, most frequent first, resolved with
// addr2line. VEYRANT_BENCH_SHOT=file.png saves the made-up scene as it stands
// at the end, VEYRANT_BENCH_RUN_SHOT=file.png the main run's last counted
// frame (the result screen).
#include <dlfcn.h>
#include <errno.h>
#include <execinfo.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "MainRun.h"
#include "boot/AppDelegate.h"
#include "devtools/RunSetup.h"
#include "engine/runtime/Frame.h"
#include "scene/games/GameData.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/GLView.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/runtime/Application.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/FileUtils.h"
#include "engine/runtime/SdlInput.h"
#include "engine/runtime/ViewFactory.h"
#include "engine/render/Animation.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/DrawNode.h"
#include "engine/render/FontCache.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Screenshots.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"

// --- counting allocator ---------------------------------------------------------
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace {
std::atomic<bool> g_counting{false};
std::atomic<unsigned long long> g_allocations{0};
std::atomic<unsigned long long> g_driverAllocations{0};
std::vector<int>* volatile g_probe = nullptr;  // keeps the check's allocation from being optimised away
bool g_trace = false;
uintptr_t g_selfBase = 0;

// Set while the hook itself runs: the unwinder and dladdr may allocate.
thread_local bool t_inHook = false;
// 0 not looked at yet, 1 the driver's own thread, 2 any other.
thread_local int t_threadKind = 0;

enum ObjectKind : uintptr_t { kSelf = 1, kDriver = 2, kLibc = 3, kOther = 4 };

bool isDriverObject(const char* path) {
    const char* base = std::strrchr(path, '/');
    base = base ? base + 1 : path;
    static const char* const prefixes[] = {"libEGL", "libGLES", "libGLdispatch", "libGLX", "libGL.", "libglapi",
                                           "libgallium", "libLLVM", "libgbm", "libdrm", "libvulkan"};
    for (const char* p : prefixes)
        if (std::strncmp(base, p, std::strlen(p)) == 0) return true;
    return std::strstr(base, "_dri.so") != nullptr;
}

// Object kinds by code address, cached: dladdr takes the loader's lock.
constexpr size_t kKindSlots = 1 << 14;
std::atomic<uintptr_t> g_kindCache[kKindSlots];

ObjectKind objectKind(void* address) {
    const uintptr_t a = reinterpret_cast<uintptr_t>(address);
    std::atomic<uintptr_t>& slot = g_kindCache[(a >> 2) % kKindSlots];
    const uintptr_t cached = slot.load(std::memory_order_relaxed);
    if (cached >> 3 == a) return static_cast<ObjectKind>(cached & 7);
    Dl_info info{};
    ObjectKind kind = kOther;
    if (dladdr(address, &info) && info.dli_fname) {
        const char* base = std::strrchr(info.dli_fname, '/');
        base = base ? base + 1 : info.dli_fname;
        if (reinterpret_cast<uintptr_t>(info.dli_fbase) == g_selfBase) kind = kSelf;
        else if (isDriverObject(info.dli_fname)) kind = kDriver;
        else if (std::strncmp(base, "libc.so", 7) == 0) kind = kLibc;
    }
    slot.store(a << 3 | kind, std::memory_order_relaxed);
    return kind;
}

// The hooks' own code: frames in it are skipped.
extern "C" char __start_veyrant_alloc_hooks[], __stop_veyrant_alloc_hooks[];
#define HOOK __attribute__((section("veyrant_alloc_hooks"), noinline))

bool inHooks(void* address) {
    const char* a = static_cast<const char*>(address);
    return a >= __start_veyrant_alloc_hooks && a < __stop_veyrant_alloc_hooks;
}

// Call sites: the first frames past the hooks, counted in a fixed table so
// that recording never allocates.
constexpr int kSiteDepth = 16;
struct Site {
    void* frames[kSiteDepth];
    int depth;
    unsigned long long count;
};
constexpr size_t kSiteSlots = 4096;
Site g_sites[kSiteSlots];
std::atomic_flag g_siteLock = ATOMIC_FLAG_INIT;
unsigned long long g_sitesLost = 0;

void recordSite(void* const* frames, int n) {
    const int depth = std::min(n, kSiteDepth);
    uintptr_t h = 1469598103934665603ull;
    for (int i = 0; i < depth; ++i) h = (h ^ reinterpret_cast<uintptr_t>(frames[i])) * 1099511628211ull;
    while (g_siteLock.test_and_set(std::memory_order_acquire)) {
    }
    bool placed = false;
    for (size_t probe = 0; probe < kSiteSlots && !placed; ++probe) {
        Site& s = g_sites[(h + probe) % kSiteSlots];
        if (s.count == 0) {
            std::copy(frames, frames + depth, s.frames);
            s.depth = depth;
        } else if (s.depth != depth || !std::equal(frames, frames + depth, s.frames)) {
            continue;
        }
        ++s.count;
        placed = true;
    }
    if (!placed) ++g_sitesLost;
    g_siteLock.clear(std::memory_order_release);
}

// Whether the thread was started by the driver: its outermost frame past libc.
bool driverThread(void* const* frames, int n) {
    for (int i = n - 1; i >= 0; --i) {
        const ObjectKind k = objectKind(frames[i]);
        if (k == kLibc) continue;
        return k == kDriver;
    }
    return false;
}

HOOK void noteAllocation(void* caller) {
    if (!g_counting.load(std::memory_order_relaxed) || t_inHook) return;
    t_inHook = true;
    const ObjectKind direct = objectKind(caller);
    bool driver = direct == kDriver;
    if (!driver && (direct != kSelf || g_trace || t_threadKind == 0)) {
        void* frames[64];
        const int n = backtrace(frames, 64);
        int first = 0;
        while (first < n && inHooks(frames[first])) ++first;
        if (t_threadKind == 0)
            t_threadKind = getpid() != static_cast<pid_t>(syscall(SYS_gettid)) && driverThread(frames + first, n - first)
                               ? 1
                               : 2;
        driver = t_threadKind == 1;
        for (int i = first; i < n && !driver && direct != kSelf; ++i) {
            const ObjectKind k = objectKind(frames[i]);
            if (k == kSelf) break;
            driver = k == kDriver;
        }
        if (!driver && g_trace) recordSite(frames + first, n - first);
    }
    if (driver) ++g_driverAllocations;
    else ++g_allocations;
    t_inHook = false;
}
}  // namespace

extern "C" {
HOOK void* malloc(size_t size) {
    noteAllocation(__builtin_return_address(0));
    return __libc_malloc(size);
}
HOOK void* calloc(size_t n, size_t size) {
    noteAllocation(__builtin_return_address(0));
    return __libc_calloc(n, size);
}
HOOK void* realloc(void* p, size_t size) {
    noteAllocation(__builtin_return_address(0));
    return __libc_realloc(p, size);
}
void free(void* p) { __libc_free(p); }
HOOK void* memalign(size_t align, size_t size) {
    noteAllocation(__builtin_return_address(0));
    return __libc_memalign(align, size);
}
HOOK void* aligned_alloc(size_t align, size_t size) {
    noteAllocation(__builtin_return_address(0));
    return __libc_memalign(align, size);
}
HOOK void* valloc(size_t size) {
    noteAllocation(__builtin_return_address(0));
    return __libc_memalign(static_cast<size_t>(sysconf(_SC_PAGESIZE)), size);
}
HOOK int posix_memalign(void** out, size_t align, size_t size) {
    noteAllocation(__builtin_return_address(0));
    if (align < sizeof(void*) || (align & (align - 1)) != 0) return EINVAL;
    void* p = __libc_memalign(align, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
}

namespace {
HOOK void* allocate(std::size_t size, void* caller) {
    noteAllocation(caller);
    void* p = __libc_malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    return p;
}
HOOK void* allocateAligned(std::size_t size, std::align_val_t align, void* caller) {
    noteAllocation(caller);
    void* p = __libc_memalign(static_cast<std::size_t>(align), size ? size : 1);
    if (!p) throw std::bad_alloc();
    return p;
}
}  // namespace

#define CALLER __builtin_return_address(0)
HOOK void* operator new(std::size_t size) { return allocate(size, CALLER); }
HOOK void* operator new[](std::size_t size) { return allocate(size, CALLER); }
HOOK void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try { return allocate(size, CALLER); } catch (...) { return nullptr; }
}
HOOK void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try { return allocate(size, CALLER); } catch (...) { return nullptr; }
}
HOOK void* operator new(std::size_t size, std::align_val_t a) { return allocateAligned(size, a, CALLER); }
HOOK void* operator new[](std::size_t size, std::align_val_t a) { return allocateAligned(size, a, CALLER); }
HOOK void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    try { return allocateAligned(size, a, CALLER); } catch (...) { return nullptr; }
}
HOOK void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    try { return allocateAligned(size, a, CALLER); } catch (...) { return nullptr; }
}
void operator delete(void* p) noexcept { __libc_free(p); }
void operator delete[](void* p) noexcept { __libc_free(p); }
void operator delete(void* p, std::size_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::size_t) noexcept { __libc_free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { __libc_free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { __libc_free(p); }
void operator delete(void* p, std::align_val_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { __libc_free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { __libc_free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { __libc_free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { __libc_free(p); }

namespace {

void startCounting() {
    g_allocations = 0;
    g_driverAllocations = 0;
    for (Site& s : g_sites) s.count = 0;
    g_sitesLost = 0;
    g_counting = true;
}

void stopCounting() { g_counting = false; }

// The counter must see an allocation, or a 0 below would mean nothing.
bool counterWorks() {
    startCounting();
    auto* probe = new std::vector<int>(16);
    void* raw = std::malloc(40);
    stopCounting();
    g_probe = probe;
    delete probe;
    std::free(raw);
    const unsigned long long seen = g_allocations;
    if (seen != 3) {
        std::fprintf(stderr, "the counting allocator is not in use (%llu of 3 allocations seen)\n", seen);
        return false;
    }
    return true;
}

// One frame resolved by addr2line: its (inlined) functions joined, and the
// first of them that is the game's own code (under Classes/), if any.
struct Resolved {
    std::string text, gameFrame;
};

// Resolves all the frames at once, one addr2line per shared object.
std::map<void*, Resolved> resolveAll(const std::vector<void*>& frames) {
    std::map<void*, Resolved> out;
    std::map<std::string, std::vector<std::pair<void*, uintptr_t>>> byObject;
    for (void* f : frames) {
        if (out.count(f)) continue;
        Resolved& r = out[f];
        Dl_info info{};
        char buf[32];
        std::snprintf(buf, sizeof buf, "%p", f);
        r.text = buf;
        if (!dladdr(f, &info) || !info.dli_fname) continue;
        byObject[info.dli_fname].emplace_back(
            f, reinterpret_cast<uintptr_t>(f) - reinterpret_cast<uintptr_t>(info.dli_fbase) - 1);
    }
    for (const auto& [object, list] : byObject) {
        const std::string addresses = (std::filesystem::temp_directory_path() / "veyrant-alloc-sites.txt").string();
        if (FILE* f = std::fopen(addresses.c_str(), "w")) {
            for (const auto& e : list) std::fprintf(f, "0x%lx\n", static_cast<unsigned long>(e.second));
            std::fclose(f);
        }
        const std::string cmd = "addr2line -a -f -C -i -e '" + object + "' < '" + addresses + "' 2>/dev/null";
        std::vector<std::string> lines;
        if (FILE* p = popen(cmd.c_str(), "r")) {
            char line[2048];
            while (std::fgets(line, sizeof line, p)) {
                std::string l(line);
                if (!l.empty() && l.back() == '\n') l.pop_back();
                lines.push_back(l);
            }
            pclose(p);
        }
        std::remove(addresses.c_str());
        const size_t slash = object.rfind('/');
        const std::string objectName = slash == std::string::npos ? object : object.substr(slash + 1);
        // Per address: its line, then name and place in pairs, innermost inlined frame first.
        size_t i = 0, k = 0;
        while (i < lines.size() && k < list.size()) {
            ++i;  // the address
            Resolved r;
            while (i + 1 < lines.size() && lines[i].rfind("0x", 0) != 0) {
                std::string name = lines[i];
                if (name.size() > 90) name = name.substr(0, 87) + "...";
                const std::string& place = lines[i + 1];
                const size_t s2 = place.rfind('/');
                const std::string where = s2 == std::string::npos ? place : place.substr(s2 + 1);
                r.text += (r.text.empty() ? "" : " <- ") + name + " (" + where + ")";
                if (r.gameFrame.empty() && place.find("/Classes/") != std::string::npos)
                    r.gameFrame = name + " (" + where + ")";
                i += 2;
            }
            r.text = (r.text.empty() ? std::string("?") : r.text) + " [" + objectName + "]";
            out[list[k++].first] = r;
        }
    }
    return out;
}

// The stacks of the most frequent call sites, then the counts by the game's
// innermost frame on the stack (where a fix would go).
void printSites(FILE* out, size_t top) {
    std::vector<const Site*> sites;
    for (const Site& s : g_sites)
        if (s.count) sites.push_back(&s);
    std::sort(sites.begin(), sites.end(), [](const Site* a, const Site* b) { return a->count > b->count; });
    std::vector<void*> frames;
    for (const Site* s : sites) frames.insert(frames.end(), s->frames, s->frames + s->depth);
    const std::map<void*, Resolved> resolved = resolveAll(frames);
    std::vector<std::pair<std::string, unsigned long long>> byGame;
    for (size_t k = 0; k < sites.size(); ++k) {
        const Site* s = sites[k];
        if (k < top) std::fprintf(out, "-- %llu allocations from\n", s->count);
        std::string game;
        for (int i = 0; i < s->depth && (k < top || game.empty()); ++i) {
            const Resolved& r = resolved.at(s->frames[i]);
            if (k < top) std::fprintf(out, "   %s\n", r.text.c_str());
            if (game.empty()) game = r.gameFrame;
        }
        if (game.empty()) game = "(no game frame in the first " + std::to_string(kSiteDepth) + ")";
        auto it = std::find_if(byGame.begin(), byGame.end(), [&](const auto& e) { return e.first == game; });
        if (it == byGame.end()) byGame.emplace_back(game, s->count);
        else it->second += s->count;
    }
    std::sort(byGame.begin(), byGame.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::fprintf(out, "-- by the game's innermost frame:\n");
    for (const auto& [where, count] : byGame) std::fprintf(out, "%10llu  %s\n", count, where.c_str());
    if (g_sitesLost) std::fprintf(out, "(%llu allocations from sites past the table)\n", g_sitesLost);
}

}  // namespace

using namespace eng;

namespace {

constexpr float kFrame = 1.f / 60;
constexpr int kWarmUpFrames = 240;  // actions cycle, particles fill up, buffers reach their size
constexpr int kSteadyFrames = 600;
unsigned long g_dragMoves = 0, g_tilts = 0;
const Vec2 kDragCentre(600, 800);  // design points

// A mouse event as SDL delivers it, in window pixels (y down).
void mouse(Uint32 type, const Vec2& at) {
    SDL_Event e{};
    e.type = type;
    const float x = at.x, y = 1080 - at.y;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = static_cast<Sint32>(x);
        e.motion.y = static_cast<Sint32>(y);
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = static_cast<Sint32>(x);
        e.button.y = static_cast<Sint32>(y);
    }
    SdlInput::getInstance()->handleEvent(e, Director::getInstance()->getOpenGLView());
}

Texture2D* squareTexture(int s, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<unsigned char> px(static_cast<size_t>(s) * s * 4);
    for (int i = 0; i < s * s; ++i) {
        int x = i % s, y = i / s;
        bool edge = x < 2 || y < 2 || x >= s - 2 || y >= s - 2;
        px[i * 4 + 0] = edge ? 255 : r;
        px[i * 4 + 1] = edge ? 255 : g;
        px[i * 4 + 2] = edge ? 255 : b;
        px[i * 4 + 3] = 255;
    }
    Texture2D* t = Texture2D::create();
    t->initWithData(px.data(), s, s);
    return t;
}

// A soft round dot: the alpha-tested stencil keeps only its inner part.
Texture2D* dotTexture(int s) {
    std::vector<unsigned char> px(static_cast<size_t>(s) * s * 4);
    for (int i = 0; i < s * s; ++i) {
        float dx = (i % s + 0.5f) / s - 0.5f, dy = (i / s + 0.5f) / s - 0.5f;
        float a = clampf(1.f - 2.f * std::sqrt(dx * dx + dy * dy), 0.f, 1.f);
        auto v = static_cast<unsigned char>(a * 255);
        px[i * 4 + 0] = px[i * 4 + 1] = px[i * 4 + 2] = px[i * 4 + 3] = v;
    }
    Texture2D* t = Texture2D::create();
    t->initWithData(px.data(), s, s, true);
    return t;
}

// Glyphs '0'..'9' as blocks of growing height, 16 x 24 each.
Texture2D* digitStrip() {
    const int w = 16 * 10, h = 24;
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4, 0);
    for (int d = 0; d < 10; ++d)
        for (int y = h - 2 - 2 * d; y < h - 1; ++y)
            for (int x = d * 16 + 2; x < d * 16 + 14; ++x) {
                unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 4];
                p[0] = p[1] = p[2] = p[3] = 255;
            }
    Texture2D* t = Texture2D::create();
    t->initWithData(px.data(), w, h, true);
    return t;
}

void runForever(Node* n, ActionInterval* a) { n->runAction(RepeatForever::create(a)); }

// Updated every frame and on a timer, as game screens do.
class Ticker : public Node {
public:
    static Ticker* create(Label* counter, Node* blinker, Node* climber, DrawNode* sketch, RenderTexture* rt,
                          Node* captured) {
        return createAutoreleased<Ticker>([&](Ticker* t) {
            t->_counter = counter;
            t->_blinker = blinker;
            t->_climber = climber;
            t->_sketch = sketch;
            t->_rt = rt;
            t->_captured = captured;
            return t->init();
        });
    }
    void onEnter() override {
        Node::onEnter();
        scheduleUpdate();
        schedule([this](float) { ++_ticks; }, 0.25f, "tick");
        schedule([this](float) { _blinker->setVisible(!_blinker->isVisible()); }, 1.f, "blink");
    }
    void update(float) override {
        ++_frames;
        char text[16];
        std::snprintf(text, sizeof(text), "%07lu", _frames * 37 % 10000000);
        _counter->setString(text);
        // A sprite that changes its place among its siblings every frame.
        _climber->setLocalZOrder(static_cast<int>(_frames % 7) - 3);
        // Shapes drawn anew every frame (aim lines, rings).
        const float a = static_cast<float>(_frames) * 0.05f;
        const Vec2 tip(std::cos(a) * 120, std::sin(a) * 120);
        _sketch->clear();
        _sketch->drawSegment(Vec2::ZERO, tip, 4, Color4F(1, 0.8f, 0.2f, 1));
        _sketch->drawCircle(Vec2::ZERO, 130, a, 40, true, Color4F(0.4f, 1, 0.6f, 1));
        _sketch->drawSolidCircle(tip, 14, 0, 24, Color4F(1, 0.3f, 0.3f, 0.8f));
        const Vec2 star[10] = {{0, 60}, {14, 20}, {57, 19}, {23, -7}, {35, -49},
                               {0, -24}, {-35, -49}, {-23, -7}, {-57, 19}, {-14, 20}};
        _sketch->drawPolygon(star, 10, Color4F(0.3f, 0.5f, 1, 0.7f), 2, Color4F(1, 1, 1, 1));
        // A picture of part of the scene, every frame.
        _rt->beginWithClear(0.1f, 0.1f, 0.2f, 1.f);
        _rt->visitNode(_captured);
        _rt->end();
    }
    unsigned long ticks() const { return _ticks; }

private:
    Label* _counter = nullptr;
    Node* _blinker = nullptr;
    Node* _climber = nullptr;
    DrawNode* _sketch = nullptr;
    RenderTexture* _rt = nullptr;
    Node* _captured = nullptr;
    unsigned long _frames = 0, _ticks = 0;
};

Scene* buildScene(Ticker*& tickerOut) {
    Scene* scene = Scene::createWithPhysics();
    const float W = 1920, H = 1080;
    Texture2D* tex[3] = {squareTexture(32, 80, 120, 255), squareTexture(24, 255, 120, 60),
                         squareTexture(40, 90, 220, 120)};

    // Background squares in one batch.
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(tex[0], 200);
    scene->addChild(batch, -1);
    for (int i = 0; i < 200; ++i) {
        Sprite* s = Sprite::createWithTexture(tex[0]);
        s->setPosition(random01() * W, random01() * H);
        float t = 0.5f + random01();
        Vec2 d(random01() * 60 - 30, random01() * 60 - 30);
        runForever(s, Sequence::create(MoveBy::create(t, d), MoveBy::create(t, -d)));
        batch->addChild(s);
    }

    // Loose sprites with mixed local and global z-order.
    Sprite* climber = nullptr;
    for (int i = 0; i < 60; ++i) {
        Sprite* s = Sprite::createWithTexture(tex[1 + i % 2]);
        s->setPosition(random01() * W, random01() * H);
        if (i % 3 == 0) s->setGlobalZOrder(static_cast<float>(i % 5) - 2.f);
        scene->addChild(s, i % 7 - 3);
        if (i == 30) climber = s;
        float t = 0.4f + random01();
        runForever(s, Spawn::create(RotateBy::create(t, 90),
                                    Sequence::create(FadeTo::create(t / 2, 120), FadeTo::create(t / 2, 255))));
        if (i % 4 == 0)
            runForever(s, Sequence::create(ScaleTo::create(t, 1.4f), EaseOut::create(ScaleTo::create(t, 1.f), 2.f),
                                           TintTo::create(t, 255, 200, 200), TintTo::create(t, 255, 255, 255)));
    }

    // Labels: static text in two kinds of font, and a counter in a character map.
    Label* title = Label::createWithSystemFont("Steady frame", "DejaVu Sans", 40);
    title->enableOutline(Color4B(0, 0, 0, 255), 2);
    title->setPosition(W / 2, H - 60);
    scene->addChild(title, 5);
    runForever(title, Sequence::create(ScaleTo::create(0.7f, 1.1f), ScaleTo::create(0.7f, 1.f)));
    FontFace face = FontCache::getInstance()->resolveSystemFont("DejaVu Sans");
    if (Label* ttf = Label::createWithTTF("TrueType 0123", face.path, 30)) {
        ttf->setPosition(W / 2, H - 120);
        ttf->setTextColor(Color4B(255, 230, 120, 255));
        scene->addChild(ttf, 5);
    }
    Label* counter = Label::createWithCharMap(digitStrip(), 16, 24, '0');
    counter->setPosition(W / 2, H - 170);
    counter->setScale(2);
    scene->addChild(counter, 5);

    // Clipping: a moving field seen through a round hole, an alpha-tested
    // dot and an inverted clip; the stencils move too.
    const struct {
        Vec2 pos;
        bool inverted;
        float threshold;
    } clips[3] = {{Vec2(400, 400), false, 1.f}, {Vec2(900, 400), false, 0.5f}, {Vec2(1400, 400), true, 1.f}};
    for (const auto& c : clips) {
        Node* stencil;
        if (c.threshold < 1.f) {
            Sprite* dot = Sprite::createWithTexture(dotTexture(128));
            dot->setScale(2);
            stencil = dot;
        } else {
            DrawNode* hole = DrawNode::create();
            hole->drawSolidCircle(Vec2::ZERO, 110, 0, 48, Color4F(1, 1, 1, 1));
            stencil = hole;
        }
        runForever(stencil, Sequence::create(MoveBy::create(0.8f, Vec2(40, 0)), MoveBy::create(0.8f, Vec2(-40, 0))));
        ClippingNode* clip = ClippingNode::create(stencil);
        clip->setInverted(c.inverted);
        clip->setAlphaThreshold(c.threshold);
        clip->setPosition(c.pos);
        for (int i = 0; i < 12; ++i) {
            Sprite* s = Sprite::createWithTexture(tex[2]);
            s->setPosition(static_cast<float>(i % 4) * 60 - 90, static_cast<float>(i / 4) * 60 - 60);
            runForever(s, RotateBy::create(1.f + 0.1f * i, 180));
            clip->addChild(s);
        }
        scene->addChild(clip, 2);
    }

    // A frame animation over the cells of the digit strip, looping.
    Texture2D* strip = counter->getTexture();
    std::vector<SpriteFrame*> cells;
    for (int d = 0; d < 10; ++d) cells.push_back(SpriteFrame::createWithTexture(strip, Rect(d * 16.f, 0, 16, 24)));
    Sprite* flipbook = Sprite::createWithSpriteFrame(cells[0]);
    flipbook->setScale(3);
    flipbook->setPosition(W / 2 + 200, H - 170);
    scene->addChild(flipbook, 5);
    runForever(flipbook, Animate::create(Animation::createWithSpriteFrames(cells, 0.05f)));

    // Nine-slice panel, a radial progress bar, particles.
    Scale9Sprite* panel =
        Scale9Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(tex[1], Rect(0, 0, 24, 24)), Rect(8, 8, 8, 8));
    panel->setPreferredSize(Size(300, 120));
    panel->setPosition(300, 900);
    scene->addChild(panel, 1);
    ProgressTimer* bar = ProgressTimer::create(Sprite::createWithTexture(tex[2]));
    bar->setType(ProgressTimer::Type::RADIAL);
    bar->setScale(3);
    bar->setPosition(1600, 900);
    scene->addChild(bar, 1);
    runForever(bar, Sequence::create(ProgressTo::create(1.f, 100), ProgressTo::create(1.f, 0)));
    const std::string plist = std::string(VEYRANT_RES_ROOT) + "/res/plist/energy_drop.plist";
    if (FileUtils::getInstance()->isFileExist(plist)) {
        if (ParticleSystemQuad* sparks = ParticleSystemQuad::create(plist)) {
            sparks->setPosition(W / 2, 700);
            scene->addChild(sparks, 3);
        }
    }

    // Offscreen: a copy of the first clip, drawn every frame and shown small.
    RenderTexture* rt = RenderTexture::create(256, 256);
    rt->setPosition(W - 200, 200);
    scene->addChild(rt, 4);
    // On stage so its actions run, under a hidden parent so only the picture shows it.
    Node* hidden = Node::create();
    hidden->setVisible(false);
    scene->addChild(hidden);
    Node* captured = Node::create();
    captured->setPosition(128, 128);
    hidden->addChild(captured);
    Sprite* spinner = Sprite::createWithTexture(tex[1]);
    spinner->setScale(4);
    runForever(spinner, RotateBy::create(2.f, 360));
    captured->addChild(spinner);
    Label* rtLabel = Label::createWithSystemFont("offscreen", "DejaVu Sans", 26);
    captured->addChild(rtLabel);

    // Physics: bodies driving across the screen and round again, and a
    // spinning one; nothing touches, so no contact events.
    for (int i = 0; i < 8; ++i) {
        Sprite* car = Sprite::createWithTexture(tex[i % 3]);
        car->setPosition(100 + 200 * i, 480 + 45 * i);  // a row each
        PhysicsBody* body = PhysicsBody::createBox(car->getContentSize());
        body->setGravityEnable(false);
        body->setVelocity(Vec2(i % 2 ? 120.f : -120.f, 0));
        if (i == 0) body->setAngularVelocity(90);
        car->setPhysicsBody(body);
        scene->addChild(car, 1);
        runForever(car, Sequence::create(DelayTime::create(2.f), CallFunc::create([car] {
            if (car->getPositionX() < 0) car->setPositionX(1900);
            if (car->getPositionX() > 1920) car->setPositionX(20);
        })));
    }

    // Input: a sprite dragged by the finger, two more touch listeners in the
    // scene (so they are ordered by the scene graph) and one with a fixed
    // priority, and a tilt listener.
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    Sprite* handle = Sprite::createWithTexture(tex[1]);
    handle->setScale(3);
    handle->setPosition(kDragCentre + Vec2(80, 0));
    scene->addChild(handle, 6);
    auto* drag = EventListenerTouchOneByOne::create();
    drag->setSwallowTouches(true);
    drag->onTouchBegan = [handle](Touch* t, Event*) {
        return handle->getBoundingBox().containsPoint(t->getLocation());
    };
    drag->onTouchMoved = [handle](Touch* t, Event*) {
        handle->setPosition(t->getLocation());
        ++g_dragMoves;
    };
    events->addEventListenerWithSceneGraphPriority(drag, handle);
    for (Node* n : {static_cast<Node*>(panel), static_cast<Node*>(bar)}) {
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [n](Touch* t, Event*) { return n->getBoundingBox().containsPoint(t->getLocation()); };
        events->addEventListenerWithSceneGraphPriority(l, n);
    }
    auto* watcher = EventListenerTouchOneByOne::create();
    watcher->onTouchBegan = [](Touch*, Event*) { return false; };
    events->addEventListenerWithFixedPriority(watcher, -1);
    auto* tilt = EventListenerAcceleration::create([handle](Acceleration* a, Event*) {
        handle->setRotation(static_cast<float>(a->x * 30));
        ++g_tilts;
    });
    events->addEventListenerWithSceneGraphPriority(tilt, handle);

    DrawNode* sketch = DrawNode::create(3);
    sketch->setPosition(W / 2, 250);
    scene->addChild(sketch, 3);

    Ticker* ticker = Ticker::create(counter, panel, climber, sketch, rt, captured);
    scene->addChild(ticker);
    tickerOut = ticker;
    return scene;
}

}  // namespace

namespace {

struct Counted {
    bool ok = false;
    long frames = 0;
    unsigned long long allocations = 0, driverAllocations = 0;
    long resultFrames = 0;
    unsigned long long resultAllocations = 0;
    int kills = 0;
};

double perFrame(unsigned long long n, long frames) { return frames ? static_cast<double>(n) / frames : 0; }

void printTrace(const char* what) {
    if (!g_trace) return;
    std::fprintf(stderr, "== call sites of the counted allocations, %s\n", what);
    printSites(stderr, 25);
}

// The real game: steady frames from kRunWarmUp seconds into the run to its
// end, then the settled result screen.
constexpr double kRunWarmUp = 5;
constexpr double kResultSettle = 12, kResultFrames = 4;

Counted countMainRun() {
    Counted c;
    const AppOptions o = benchMainRun(true);
    AppDelegate app;
    if (!app.setUp(o) || !app.applicationDidFinishLaunching()) return c;
    RunDriver* driver = RunDriver::getInstance();
    driver->runScreenshots = false;
    // The result screen is measured too: the bench ends the process itself.
    driver->quitAfterRun = false;
    Director* d = Director::getInstance();
    const float dt = 1.f / 60;
    long frame = 0, runStart = -1, reported = -1;
    const long warmUp = static_cast<long>(kRunWarmUp * 60);
    const long settle = static_cast<long>(kResultSettle * 60), resultFrames = static_cast<long>(kResultFrames * 60);
    while (!d->isEndRequested() && frame < 150 * 60) {
        ++frame;
        if (runStart < 0 && driver->isRunInProgress()) runStart = frame;
        if (reported < 0 && driver->getRunsReported() > 0) {
            stopCounting();
            c.allocations = g_allocations;
            c.driverAllocations = g_driverAllocations;
            c.frames = frame - (runStart + warmUp);
            reported = frame;
            printTrace("main run");
        }
        if (runStart > 0 && frame == runStart + warmUp) startCounting();
        if (reported > 0 && frame == reported + settle) startCounting();
        if (reported > 0 && frame == reported + settle + resultFrames) {
            stopCounting();
            c.resultAllocations = g_allocations;
            c.resultFrames = resultFrames;
            printTrace("result screen");
            if (const char* shot = std::getenv("VEYRANT_BENCH_RUN_SHOT")) saveScreenshot(shot);
            c.ok = c.frames > 0;
            break;
        }
        eng::runFrame(dt);
    }
    stopCounting();
    c.kills = GameData::getInstance()->killCount;
    std::printf("main run: %ld steady frames from %.0f s into the run to its end, %d kills; %llu allocations "
                "(%.2f per frame), the GL driver's %llu left out (%.1f per frame); settled result screen: %llu "
                "in %ld frames\n",
                c.frames, kRunWarmUp, c.kills, c.allocations, perFrame(c.allocations, c.frames), c.driverAllocations,
                perFrame(c.driverAllocations, c.frames), c.resultAllocations, c.resultFrames);
    std::fflush(stdout);
    app.tearDown();
    std::error_code ec;
    std::filesystem::remove_all(o.dataDir, ec);
    return c;
}

Counted countScene() {
    Counted c;
    AppOptions o;
    o.headless = true;
    GLView* view = createGLViewForOptions(o);
    if (!view || !Renderer::current()) {
        std::fprintf(stderr, "no offscreen GL context; nothing measured\n");
        return c;
    }
    Director* d = Director::getInstance();
    d->setOpenGLView(view);
    seedRandom(5);

    // Music and a looping effect mixed at game pace, as headless runs do.
    AudioEngine* audio = AudioEngine::getInstance();
    audio->setNullOutput(true);
    // Mixed as a listener would hear it, so the sound's own work is counted.
    audio->setOutputMeasured(true);
    const std::string music = std::string(VEYRANT_RES_ROOT) + "/res/music/music_game.mp3";
    const std::string effect = std::string(VEYRANT_RES_ROOT) + "/res/music/sound_fevering.mp3";
    if (FileUtils::getInstance()->isFileExist(music)) audio->playBackgroundMusic(music, true);
    if (FileUtils::getInstance()->isFileExist(effect)) audio->playEffect(effect, true);
    audio->finishPendingLoads();

    Ticker* ticker = nullptr;
    Scene* scene = buildScene(ticker);
    d->runWithScene(scene);
    // What the application's loop does for one frame, with a finger that
    // circles and a tilt reading.
    unsigned long frameNo = 0;
    auto frame = [&] {
        const float a = static_cast<float>(++frameNo) * 0.04f;
        // The press comes once the scene is on stage.
        if (frameNo == 2) mouse(SDL_MOUSEBUTTONDOWN, kDragCentre + Vec2(80, 0));
        if (frameNo > 2) mouse(SDL_MOUSEMOTION, kDragCentre + Vec2(std::cos(a) * 80, std::sin(a) * 80));
        Acceleration acc;
        acc.x = std::sin(a) * 0.5;
        acc.y = std::cos(a) * 0.5;
        acc.z = -0.8;
        EventAcceleration tiltEvent(acc);
        d->getEventDispatcher()->dispatchEvent(&tiltEvent);
        view->pollEvents();
        d->mainLoop(kFrame);
        audio->update(kFrame);
    };
    for (int i = 0; i < kWarmUpFrames; ++i) frame();

    const RenderStats stats = d->getRenderer()->getLastFrameStats();
    startCounting();
    for (int i = 0; i < kSteadyFrames; ++i) frame();
    stopCounting();
    c.allocations = g_allocations;
    c.driverAllocations = g_driverAllocations;
    c.frames = kSteadyFrames;
    printTrace("made-up scene");
    mouse(SDL_MOUSEBUTTONUP, kDragCentre);
    if (const char* shot = std::getenv("VEYRANT_BENCH_SHOT")) saveScreenshot(shot);
    std::printf("steady scene: %u draw calls, %u quads, %u triangles per frame; %lu timer ticks, %lu drag moves, "
                "%lu tilt readings; sound %s\n",
                stats.drawCalls, stats.quads, stats.triangles, ticker->ticks(), g_dragMoves, g_tilts,
                audio->getLastOutputPeak(0) > 0 ? "mixed" : "silent");
    std::printf("made-up scene: %llu allocations in %d steady frames, the GL driver's %llu left out\n", c.allocations,
                kSteadyFrames, c.driverAllocations);
    std::fflush(stdout);
    c.ok = true;
    return c;
}

// Each setting in a child process: a GL context and the engine's
// singletons of its own.
Counted inChild(Counted (*count)()) {
    Counted c;
    int fds[2];
    if (pipe(fds) != 0) return c;
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const Counted mine = counterWorks() ? count() : Counted{};
        if (write(fds[1], &mine, sizeof mine) != static_cast<ssize_t>(sizeof mine)) _exit(1);
        _exit(0);
    }
    close(fds[1]);
    if (read(fds[0], &c, sizeof c) != static_cast<ssize_t>(sizeof c)) c.ok = false;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return c;
}

}  // namespace

int main() {
    g_trace = std::getenv("VEYRANT_ALLOC_TRACE") != nullptr;
    Dl_info self{};
    if (dladdr(reinterpret_cast<void*>(&countScene), &self)) g_selfBase = reinterpret_cast<uintptr_t>(self.dli_fbase);
    void* warm[2];
    backtrace(warm, 2);  // loads the unwinder before counting starts
    const Counted run = inChild(countMainRun);
    const Counted scene = inChild(countScene);
    if (!run.ok || !scene.ok) {
        std::printf("steady allocations: %s did not complete\n", !run.ok ? "the main run" : "the made-up scene");
        return 1;
    }
    std::printf("allocations per steady frame: main run %.2f, result screen %.2f, made-up scene %.2f\n",
                perFrame(run.allocations, run.frames), perFrame(run.resultAllocations, run.resultFrames),
                perFrame(scene.allocations, scene.frames));
    return 0;
}
