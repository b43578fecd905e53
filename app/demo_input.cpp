// Input demo: every touch, key and tilt reading is logged as it arrives;
// touches show as squares under the fingers, the tilt moves a marker from
// the centre, and every tap plays the shot sound.
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <deque>
#include <map>
#include <string>

#include "Demos.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/runtime/SdlInput.h"
#include "engine/render/Label.h"

namespace {

using namespace eng;

// A bare file name, found through the search paths that init() adds.
const char* kTapSound = "sound_shoot.mp3";
constexpr size_t kShownLines = 14;

// Builds its pictures in init() and listens for input between onEnter() and onExit(). The handlers
// send their text through report() or reportDebug() to showLine(), so the log and the screen tell
// the same story.
class InputDemoLayer : public Layer {
public:
    static InputDemoLayer* create() {
        return eng::createAutoreleased<InputDemoLayer>([&](InputDemoLayer* l) { return l->init(); });
    }

    bool init() override {
        if (!Layer::init()) return false;
        const Size win = Director::getInstance()->getWinSize();
        // The drawing order runs from the background at -1 through the tilt marker at 1 and the
        // touch squares at 2 to the text at 3, which stays readable above them.
        addChild(LayerColor::create(Color4B(24, 28, 40, 255), win.width, win.height), -1);
        _centre = Vec2(win.width / 2, win.height / 2);
        _tiltMarker = LayerColor::create(Color4B(240, 200, 60, 255), 24, 24);
        // Half of the 24-unit side is taken off so that the middle of the marker, not its corner,
        // sits on the centre.
        _tiltMarker->setPosition(_centre - Vec2(12, 12));
        addChild(_tiltMarker, 1);

        auto* title = Label::createWithSystemFont(
            "Input: touch or click, keys (Esc is back), arrows tilt", "Arial", 40);
        title->setAnchorPoint(Vec2(0, 1));
        title->setPosition(40, win.height - 30);
        title->setTextColor(Color4B(255, 255, 255, 255));
        addChild(title, 3);
        _events = Label::createWithSystemFont("", "Arial", 30);
        // Anchored at its top left corner, so the text grows downwards as lines are added.
        _events->setAnchorPoint(Vec2(0, 1));
        _events->setPosition(40, win.height - 100);
        _events->setTextColor(Color4B(200, 210, 230, 255));
        addChild(_events, 3);

        FileUtils* fu = FileUtils::getInstance();
        // These paths must be added before the lookup below, or the sound would be missed when it
        // lies in one of these folders.
        for (const char* dir : {"res/music", "res", "music"}) fu->addSearchPath(dir);
        _haveSound = fu->isFileExist(kTapSound);
        // Loaded ahead of time so that the first tap doesn't have to wait for the file.
        if (_haveSound) AudioEngine::getInstance()->preloadEffect(kTapSound);
        else log("input demo: %s not found; taps are silent", kTapSound);
        return true;
    }

    void onEnter() override {
        Layer::onEnter();
        EventDispatcher* d = Director::getInstance()->getEventDispatcher();

        auto* touches = EventListenerTouchOneByOne::create();
        // The handlers capture this as a plain pointer, which is why onExit() has to remove them
        // before the layer can go away.
        touches->onTouchBegan = [this](Touch* t, Event*) {
            report("touch %d began at (%.0f, %.0f)", t->getID(), t->getLocation().x, t->getLocation().y);
            if (_haveSound) AudioEngine::getInstance()->playEffect(kTapSound);
            // Touch 0 gets a light blue square and other touches a green one, so several fingers
            // can be told apart.
            auto* dot = LayerColor::create(t->getID() == 0 ? Color4B(90, 200, 255, 255) : Color4B(120, 255, 140, 255),
                                           40, 40);
            dot->setPosition(t->getLocation() - Vec2(20, 20));
            addChild(dot, 2);
            // Filed under the touch ID so that later moves find the right square. The layer owns
            // the square as its child; the map merely points to it.
            _dots[t->getID()] = dot;
            // Claiming the touch is what brings its later move, end and cancel events here;
            // without them the square would stay on screen.
            return true;
        };
        touches->onTouchMoved = [this](Touch* t, Event*) {
            report("touch %d moved to (%.0f, %.0f)", t->getID(), t->getLocation().x, t->getLocation().y);
            auto it = _dots.find(t->getID());
            if (it != _dots.end()) it->second->setPosition(t->getLocation() - Vec2(20, 20));
        };
        // Shared by the end and cancel handlers, which differ only in the word they report. Both
        // have to clear the square, since a touch finishes in one way or the other.
        auto finished = [this](const char* how, Touch* t) {
            report("touch %d %s at (%.0f, %.0f)", t->getID(), how, t->getLocation().x, t->getLocation().y);
            auto it = _dots.find(t->getID());
            if (it != _dots.end()) {
                // The square is taken off the layer while the iterator is still valid; erasing the
                // entry afterwards keeps the map free of a dangling pointer.
                it->second->removeFromParent();
                _dots.erase(it);
            }
        };
        touches->onTouchEnded = [finished](Touch* t, Event*) { finished("ended", t); };
        touches->onTouchCancelled = [finished](Touch* t, Event*) { finished("cancelled", t); };
        d->addEventListenerWithSceneGraphPriority(touches, this);

        auto* keys = EventListenerKeyboard::create();
        keys->onKeyPressed = [this](KeyCode k, Event*) {
            report("key %d pressed%s", static_cast<int>(k), k == KeyCode::KEY_BACK ? " (back)" : "");
        };
        keys->onKeyReleased = [this](KeyCode k, Event*) { report("key %d released", static_cast<int>(k)); };
        d->addEventListenerWithSceneGraphPriority(keys, this);

        auto* tilt = EventListenerAcceleration::create([this](Acceleration* a, Event*) { onTilt(*a); });
        d->addEventListenerWithSceneGraphPriority(tilt, this);
        // Tilt readings are switched on once their listener is in place, and off again in
        // onExit(), so they run only while the demo is showing.
        SdlInput::getInstance()->setAccelerometerEnabled(true);
    }

    void onExit() override {
        SdlInput::getInstance()->setAccelerometerEnabled(false);
        Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
        Layer::onExit();
    }

private:
    // Logged and shown on screen, newest last.
    void report(const char* fmt, ...) __attribute__((format(printf, 2, 3))) {
        // Longer text is cut to 255 characters plus the terminator. The format attribute counts
        // the hidden this as argument 1, which makes fmt number 2 and the first value number 3.
        char buf[256];
        va_list ap;
        va_start(ap, fmt);
        vsnprintf(buf, sizeof buf, fmt, ap);
        va_end(ap);
        log("input demo: %s", buf);
        showLine(buf);
    }
    // Shown on screen, logged only at the debug level.
    void reportDebug(const char* fmt, ...) __attribute__((format(printf, 2, 3))) {
        char buf[256];
        va_list ap;
        va_start(ap, fmt);
        vsnprintf(buf, sizeof buf, fmt, ap);
        va_end(ap);
        logDebug("input demo: %s", buf);
        showLine(buf);
    }
    // Drops the oldest lines and rebuilds the whole text each time: once 14 lines are showing, the
    // next one pushes out the first.
    void showLine(const char* buf) {
        _lines.emplace_back(buf);
        while (_lines.size() > kShownLines) _lines.pop_front();
        std::string text;
        for (const auto& l : _lines) text += l + "\n";
        if (_events) _events->setString(text);
    }

    // Every reading moves the marker, but only a noticeable change is printed. A reading of 0.5 on
    // x puts the marker 200 units right of the centre; z has no effect on its place.
    void onTilt(const Acceleration& a) {
        // Counted before the filter below, so the number printed includes the readings that were
        // skipped.
        ++_readings;
        _tiltMarker->setPosition(_centre + Vec2(static_cast<float>(a.x), static_cast<float>(a.y)) * 400.f -
                                 Vec2(12, 12));
        // Readings come 60 times a second: print the first, then changes.
        if (_readings > 1 && std::fabs(a.x - _printed.x) < 0.01 && std::fabs(a.y - _printed.y) < 0.01 &&
            std::fabs(a.z - _printed.z) < 0.01)
            return;
        // Later readings are compared with the last one printed, not the last one received, so a
        // slow drift still shows: steps of 0.004 are printed at the third, when they add up to
        // 0.012.
        _printed = a;
        // A tilted device changes its reading every frame: debug chatter.
        reportDebug("tilt (%.2f, %.2f, %.2f) g at %.3f s, reading %ld", a.x, a.y, a.z, a.timestamp, _readings);
    }

    Vec2 _centre;
    LayerColor* _tiltMarker = nullptr;
    // Squares of the touches now down, by touch ID; an entry lives from the began event to the
    // ended or cancelled one.
    std::map<int, LayerColor*> _dots;
    Label* _events = nullptr;
    std::deque<std::string> _lines;
    bool _haveSound = false;
    long _readings = 0;
    // Means nothing until the first reading has been printed, which is why onTilt() checks the
    // count before comparing with it.
    Acceleration _printed;
};

// Returns null when the scene or its layer can't be made, so a caller has to check the result.
Scene* makeInputDemo() {
    Scene* scene = Scene::create();
    if (!scene) return nullptr;
    InputDemoLayer* layer = InputDemoLayer::create();
    if (!layer) return nullptr;
    scene->addChild(layer);
    log("input demo: click or touch, press keys (Escape is back), hold arrows to tilt");
    return scene;
}

// The constructor of this object files the factory under "input" during static initialisation; the
// scene itself is not built until the factory is called.
DemoRegistrar reg("input", [] { return makeInputDemo(); });

}  // namespace
