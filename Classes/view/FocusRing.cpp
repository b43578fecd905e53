#include "view/FocusRing.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/render/DrawNode.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "view/RecycleScrollLayer.h"

using namespace eng;

namespace {

// What a screen said, as a child of the node it is about.
class FocusHint : public Node {
public:
    static FocusHint* of(Node* node) {
        for (Node* child : node->getChildren())
            if (auto* hint = dynamic_cast<FocusHint*>(child)) return hint;
        return nullptr;
    }
    static FocusHint* make(Node* node) {
        if (!node) return nullptr;
        if (FocusHint* hint = of(node)) return hint;
        auto* hint = createWith<FocusHint>(&Node::init);
        if (hint) node->addChild(hint);
        return hint;
    }

    bool stayOut = false;
    std::vector<KeyCode> kept;
    Node* first = nullptr;  // a descendant of the hint's parent
    Node* mark = nullptr;   // likewise
    bool stepper = false;
    MenuItem* less = nullptr;  // on the same screen as the parent, which outlives neither
    MenuItem* more = nullptr;
    // A button of a stepper: the stepper takes focus in its place.
    bool covered = false;

private:
    FocusHint() = default;
    ENG_CREATE_FRIEND;
};

// The ring, a child of the scene in front of everything.
class RingNode : public DrawNode {
public:
    static RingNode* in(Scene* scene) {
        for (Node* child : scene->getChildren())
            if (auto* ring = dynamic_cast<RingNode*>(child)) return ring;
        return nullptr;
    }

private:
    RingNode() = default;
    ENG_CREATE_FRIEND;
};

constexpr int kRingZ = std::numeric_limits<int>::max() / 2;
// Before the screens' listeners, so a key the ring uses is not also taken by them.
constexpr int kListenerPriority = -50;

bool isFocusKey(KeyCode code) {
    switch (code) {
        case KeyCode::KEY_LEFT_ARROW:
        case KeyCode::KEY_RIGHT_ARROW:
        case KeyCode::KEY_UP_ARROW:
        case KeyCode::KEY_DOWN_ARROW:
        case KeyCode::KEY_TAB:
        case KeyCode::KEY_BACK_TAB:
        case KeyCode::KEY_RETURN:
        case KeyCode::KEY_ENTER:
        case KeyCode::KEY_SPACE: return true;
        default: return false;
    }
}

bool isActivateKey(KeyCode code) {
    return code == KeyCode::KEY_RETURN || code == KeyCode::KEY_ENTER || code == KeyCode::KEY_SPACE;
}

Vec2 arrowDirection(KeyCode code) {
    switch (code) {
        case KeyCode::KEY_LEFT_ARROW: return Vec2(-1, 0);
        case KeyCode::KEY_RIGHT_ARROW: return Vec2(1, 0);
        case KeyCode::KEY_UP_ARROW: return Vec2(0, 1);
        case KeyCode::KEY_DOWN_ARROW: return Vec2(0, -1);
        default: return Vec2::ZERO;
    }
}

Rect worldRect(Node* node, const Rect& local) {
    const Vec2 corners[4] = {Vec2(local.getMinX(), local.getMinY()), Vec2(local.getMaxX(), local.getMinY()),
                             Vec2(local.getMinX(), local.getMaxY()), Vec2(local.getMaxX(), local.getMaxY())};
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    for (const Vec2& c : corners) {
        const Vec2 w = node->convertToWorldSpace(c);
        x0 = std::min(x0, w.x);
        y0 = std::min(y0, w.y);
        x1 = std::max(x1, w.x);
        y1 = std::max(y1, w.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

Rect unite(const Rect& a, const Rect& b) {
    const float x0 = std::min(a.getMinX(), b.getMinX()), y0 = std::min(a.getMinY(), b.getMinY());
    const float x1 = std::max(a.getMaxX(), b.getMaxX()), y1 = std::max(a.getMaxY(), b.getMaxY());
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// A carousel's stop is its centre item; a stepper's, the stepper with its buttons.
Rect focusRect(Node* node) {
    if (auto* carousel = dynamic_cast<RecycleScrollLayer*>(node)) {
        if (RecycleScrollNode* item = carousel->getItem(carousel->getCenterIndex()))
            return worldRect(item, item->getPickArea());
        return Rect();
    }
    Rect r = worldRect(node, Rect(Vec2::ZERO, node->getContentSize()));
    if (FocusHint* h = FocusHint::of(node); h && h->stepper)
        for (MenuItem* b : {h->less, h->more})
            if (b && b != node && b->isVisible()) r = unite(r, worldRect(b, Rect(Vec2::ZERO, b->getContentSize())));
    return r;
}

Vec2 centreOf(const Rect& r) { return Vec2(r.getMidX(), r.getMidY()); }

bool onWindow(const Rect& r) {
    const Size win = Director::getInstance()->getWinSize();
    const Vec2 c = centreOf(r);
    return r.size.width > 0 && r.size.height > 0 && c.x >= 0 && c.y >= 0 && c.x <= win.width && c.y <= win.height;
}

void collect(Node* node, bool inEnabledMenu, std::vector<Node*>& out) {
    if (!node->isVisible() || dynamic_cast<RingNode*>(node)) return;
    if (auto* item = dynamic_cast<MenuItem*>(node)) {
        FocusHint* hint = FocusHint::of(item);
        if (hint && hint->covered) return;
        if (inEnabledMenu && item->isEnabled() && onWindow(focusRect(item))) out.push_back(item);
        return;
    }
    if (auto* carousel = dynamic_cast<RecycleScrollLayer*>(node)) {
        if (carousel->getItemCount() > 0 && onWindow(focusRect(carousel))) out.push_back(carousel);
        return;
    }
    if (FocusHint* hint = FocusHint::of(node)) {
        if (hint->stepper && onWindow(focusRect(node))) {
            out.push_back(node);
            return;
        }
    }
    // Only a menu's own items answer clicks.
    const Menu* menu = dynamic_cast<Menu*>(node);
    const bool enabled = menu ? menu->isEnabled() : false;
    for (Node* child : node->getChildren()) collect(child, enabled, out);
}

// Rows from the top, each from the left: a node joins a row while its centre
// lies within the row's first node's height.
void readingOrder(std::vector<Node*>& list) {
    struct Entry {
        Node* node;
        Rect rect;
    };
    std::vector<Entry> entries;
    for (Node* n : list) entries.push_back({n, focusRect(n)});
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.rect.getMidY() > b.rect.getMidY(); });
    std::vector<Entry> ordered;
    size_t rowStart = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& head = entries[rowStart];
        if (i > rowStart &&
            head.rect.getMidY() - entries[i].rect.getMidY() > head.rect.size.height * 0.5f) {
            std::stable_sort(entries.begin() + static_cast<long>(rowStart), entries.begin() + static_cast<long>(i),
                             [](const Entry& a, const Entry& b) { return a.rect.getMidX() < b.rect.getMidX(); });
            rowStart = i;
        }
    }
    std::stable_sort(entries.begin() + static_cast<long>(rowStart), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.rect.getMidX() < b.rect.getMidX(); });
    for (size_t i = 0; i < entries.size(); ++i) list[i] = entries[i].node;
}

// The nearest node whose centre lies past the focused one's edge that way; a
// gap across the way counts three times (a button beside the line wins over
// one far along it, one half above it is not "to the right").
Node* nearest(Node* from, const Vec2& dir, const std::vector<Node*>& list) {
    const Rect a = focusRect(from);
    // The focused node's far edge that way.
    const float edge = dir.x > 0 ? a.getMaxX() : dir.x < 0 ? -a.getMinX() : dir.y > 0 ? a.getMaxY() : -a.getMinY();
    Node* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Node* n : list) {
        if (n == from) continue;
        const Rect b = focusRect(n);
        const Vec2 m = centreOf(b);
        const float along = m.x * dir.x + m.y * dir.y - edge;
        if (along <= 0.f) continue;
        // The gap between the two spans across the way, 0 when they overlap.
        float gap = 0;
        if (dir.x != 0)
            gap = std::max(0.f, std::max(b.getMinY() - a.getMaxY(), a.getMinY() - b.getMaxY()));
        else
            gap = std::max(0.f, std::max(b.getMinX() - a.getMaxX(), a.getMinX() - b.getMaxX()));
        // Among equals, the one whose centre is nearest the line.
        const Vec2 c = centreOf(a);
        const float off = dir.x != 0 ? std::fabs(m.y - c.y) : std::fabs(m.x - c.x);
        const float score = along + 3.f * gap + 0.1f * off;
        if (score < bestScore) {
            bestScore = score;
            best = n;
        }
    }
    return best;
}

// Whether an arrow runs along the carousel's list (it steps the list itself).
bool alongCarousel(Node* node, const Vec2& dir) {
    auto* carousel = dynamic_cast<RecycleScrollLayer*>(node);
    if (!carousel) return false;
    const Vec2 s = carousel->getStep();
    return std::fabs(s.x * dir.x + s.y * dir.y) > 0.f;
}

}  // namespace

bool FocusRing::Screen::keeps(KeyCode code) const {
    return std::find(kept.begin(), kept.end(), code) != kept.end();
}

FocusRing::~FocusRing() { uninstall(); }

void FocusRing::install(const FrontFinder& f) {
    uninstall();
    front = f;
    EventDispatcher* ed = Director::getInstance()->getEventDispatcher();
    keys = RefPtr<EventListenerKeyboard>(EventListenerKeyboard::create());
    keys->onKeyPressed = [this](KeyCode code, Event* e) {
        if (keyPressed(code) && e) e->stopPropagation();
    };
    keys->onKeyReleased = [this](KeyCode code, Event* e) {
        if (keyReleased(code) && e) e->stopPropagation();
    };
    ed->addEventListenerWithFixedPriority(keys.get(), kListenerPriority);
    touches = RefPtr<EventListenerTouchOneByOne>(EventListenerTouchOneByOne::create());
    // A touch or click hides the ring and goes on to the screen.
    touches->onTouchBegan = [this](Touch*, Event*) {
        hide();
        return false;
    };
    ed->addEventListenerWithFixedPriority(touches.get(), kListenerPriority);
    Director::getInstance()->getScheduler()->schedule([this](float) { frame(); }, this, 0, false, "focusRing");
    installed = true;
}

void FocusRing::uninstall() {
    if (!installed) return;
    installed = false;
    Director* d = Director::getInstance();
    if (keys) d->getEventDispatcher()->removeEventListener(keys.get());
    if (touches) d->getEventDispatcher()->removeEventListener(touches.get());
    keys.reset();
    touches.reset();
    d->getScheduler()->unschedule("focusRing", this);
    if (Scene* scene = d->getRunningScene()) removeRing(scene);
}

// --- hints -----------------------------------------------------------------------------

void FocusRing::setFirst(Node* screen, Node* item) {
    if (FocusHint* h = FocusHint::make(screen)) h->first = item;
}

void FocusRing::stayOut(Node* screen) {
    if (FocusHint* h = FocusHint::make(screen)) h->stayOut = true;
}

void FocusRing::keepKeys(Node* screen, std::initializer_list<KeyCode> codes) {
    if (FocusHint* h = FocusHint::make(screen)) h->kept.assign(codes.begin(), codes.end());
}

void FocusRing::setMark(Node* screen, Node* mark) {
    if (FocusHint* h = FocusHint::make(screen)) h->mark = mark;
}

void FocusRing::setStepper(Node* item, MenuItem* less, MenuItem* more) {
    FocusHint* h = FocusHint::make(item);
    if (!h) return;
    h->stepper = true;
    h->covered = false;
    h->less = less;
    h->more = more;
    for (MenuItem* b : {less, more})
        if (b && b != item)
            if (FocusHint* bh = FocusHint::make(b)) bh->covered = true;
}

// --- what is on screen ----------------------------------------------------------------

FocusRing::Screen FocusRing::currentScreen() {
    Screen s;
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return s;
    s.root = front ? front(scene) : nullptr;
    if (!s.root) s.root = scene;
    // The screen's hints sit on the root or on one of its layers.
    auto take = [&s](Node* n) {
        FocusHint* h = FocusHint::of(n);
        if (!h || h->stepper) return;
        s.stayOut = s.stayOut || h->stayOut;
        s.kept.insert(s.kept.end(), h->kept.begin(), h->kept.end());
        if (!s.first) s.first = h->first;
        if (!s.mark) s.mark = h->mark;
    };
    take(s.root);
    for (Node* child : s.root->getChildren()) take(child);
    return s;
}

std::vector<Node*> FocusRing::focusables() {
    const Screen s = currentScreen();
    std::vector<Node*> list;
    if (!s.root || s.stayOut) return list;
    collect(s.root, false, list);
    readingOrder(list);
    return list;
}

Node* FocusRing::validFocus(const std::vector<Node*>& list) const {
    return std::find(list.begin(), list.end(), focused) != list.end() ? focused : nullptr;
}

Node* FocusRing::pickFirst(const Screen& s, const std::vector<Node*>& list) const {
    if (s.first && std::find(list.begin(), list.end(), s.first) != list.end()) return s.first;
    return list.empty() ? nullptr : list.front();
}

Node* FocusRing::getFocused() {
    const Screen s = currentScreen();
    if (!s.root || s.stayOut) return nullptr;
    if (s.mark) return s.mark;
    return validFocus(focusables());
}

Rect FocusRing::getRingRect() {
    if (!shown) return Rect();
    Node* n = getFocused();
    if (!n) return Rect();
    const Rect r = focusRect(n);
    return Rect(r.getMinX() - kMargin, r.getMinY() - kMargin, r.size.width + 2 * kMargin,
                r.size.height + 2 * kMargin);
}

void FocusRing::hide() {
    shown = false;
    pressed = nullptr;
    if (Scene* scene = Director::getInstance()->getRunningScene()) removeRing(scene);
}

// --- keys -------------------------------------------------------------------------------

bool FocusRing::keyPressed(KeyCode code) {
    if (!isFocusKey(code)) return false;
    const Screen s = currentScreen();
    if (!s.root || s.stayOut) return false;
    if (s.mark || s.keeps(code)) {
        // The screen moves its own mark (or handles this key); the ring follows.
        shown = true;
        frame();
        return false;
    }
    std::vector<Node*> list = focusables();
    if (list.empty()) return false;
    Node* current = validFocus(list);
    const Vec2 dir = arrowDirection(code);
    if (!current || !shown) {
        // The first key shows where the focus is; it does not move it yet.
        focused = current ? current : pickFirst(s, list);
        shown = true;
        frame();
        // A carousel steps on its own arrows all the same.
        return !alongCarousel(focused, dir);
    }
    if (isActivateKey(code)) {
        pressed = current;
        pressedKey = code;
        return true;
    }
    if (code == KeyCode::KEY_TAB || code == KeyCode::KEY_BACK_TAB) {
        const long n = static_cast<long>(list.size());
        const long at = std::find(list.begin(), list.end(), current) - list.begin();
        focused = list[static_cast<size_t>(((at + (code == KeyCode::KEY_TAB ? 1 : -1)) % n + n) % n)];
        frame();
        return true;
    }
    if (FocusHint* h = FocusHint::of(current); h && h->stepper && dir.x != 0) {
        step(current, dir.x < 0 ? -1 : 1);
        return true;
    }
    if (alongCarousel(current, dir)) return false;
    if (Node* next = nearest(current, dir, list)) {
        focused = next;
        frame();
        return true;
    }
    return false;
}

bool FocusRing::keyReleased(KeyCode code) {
    if (!pressed || code != pressedKey) return false;
    Node* target = pressed;
    pressed = nullptr;
    // Still on screen and still the focus: a press on another screen does nothing here.
    const std::vector<Node*> list = focusables();
    if (std::find(list.begin(), list.end(), target) == list.end() || target != focused) return true;
    activate(target);
    return true;
}

void FocusRing::activate(Node* node) {
    RefPtr<Node> keep(node);
    // A stepper answers Left and Right only: Enter on its minus button would step it.
    if (FocusHint* h = FocusHint::of(node); h && h->stepper) return;
    if (auto* item = dynamic_cast<MenuItem*>(node)) item->activate();
}

void FocusRing::step(Node* node, int dir) {
    FocusHint* h = FocusHint::of(node);
    if (!h) return;
    MenuItem* button = dir < 0 ? h->less : h->more;
    if (button && button->isEnabled()) {
        RefPtr<MenuItem> keep(button);
        button->activate();
    }
}

// --- the ring ---------------------------------------------------------------------------

void FocusRing::frame() {
    // Nothing to do until a key is used: no cost in play.
    if (!shown && !drawn) return;
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return;
    if (!shown) {
        removeRing(scene);
        return;
    }
    const Screen s = currentScreen();
    if (s.stayOut) {
        removeRing(scene);
        return;
    }
    if (!s.mark) {
        // The focused node went away (a board closed, a screen changed): the screen's first takes it.
        const std::vector<Node*> list = focusables();
        if (!validFocus(list)) focused = pickFirst(s, list);
    }
    const Rect r = getRingRect();
    if (r.size.width <= 0 || r.size.height <= 0) {
        removeRing(scene);
        return;
    }
    drawRing(scene, r);
}

void FocusRing::drawRing(Scene* scene, const Rect& r) {
    RingNode* ring = RingNode::in(scene);
    if (!ring) {
        ring = createWith<RingNode>(&DrawNode::init);
        if (!ring) return;
        scene->addChild(ring, kRingZ);
    }
    drawn = true;
    ring->clear();
    const Vec2 p[4] = {Vec2(r.getMinX(), r.getMinY()), Vec2(r.getMaxX(), r.getMinY()),
                       Vec2(r.getMaxX(), r.getMaxY()), Vec2(r.getMinX(), r.getMaxY())};
    for (int i = 0; i < 4; ++i) ring->drawSegment(p[i], p[(i + 1) % 4], kEdgeWidth, edgeColour());
    for (int i = 0; i < 4; ++i) ring->drawSegment(p[i], p[(i + 1) % 4], kLineWidth, lineColour());
}

void FocusRing::removeRing(Scene* scene) {
    drawn = false;
    if (RingNode* ring = RingNode::in(scene)) ring->removeFromParent();
}
