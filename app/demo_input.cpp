// Input demo: every touch, key and tilt reading is logged as it arrives;
// touches show as squares under the fingers, the tilt moves a marker from
// the centre, and every tap plays the shot sound.
#include <cmath>
#include <map>

#include "Demos.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/EventDispatcher.h"
#include "core/Layer.h"
#include "core/Scene.h"
#include "platform/FileUtils.h"
#include "platform/SdlInput.h"

namespace {

using namespace eng;

const char* kTapSound = "sound_shoot.mp3";

class InputDemoLayer : public Layer {
public:
    static InputDemoLayer* create() {
        auto* l = new InputDemoLayer();
        if (!l->init()) {
            delete l;
            return nullptr;
        }
        l->autorelease();
        return l;
    }

    bool init() override {
        if (!Layer::init()) return false;
        const Size win = Director::getInstance()->getWinSize();
        addChild(LayerColor::create(Color4B(24, 28, 40, 255), win.width, win.height), -1);
        _centre = Vec2(win.width / 2, win.height / 2);
        _tiltMarker = LayerColor::create(Color4B(240, 200, 60, 255), 24, 24);
        _tiltMarker->setPosition(_centre - Vec2(12, 12));
        addChild(_tiltMarker, 1);

        FileUtils* fu = FileUtils::getInstance();
        for (const char* dir : {"res/music", "res", "music"}) fu->addSearchPath(dir);
        _haveSound = fu->isFileExist(kTapSound);
        if (_haveSound) AudioEngine::getInstance()->preloadEffect(kTapSound);
        else log("input demo: %s not found; taps are silent", kTapSound);
        return true;
    }

    void onEnter() override {
        Layer::onEnter();
        EventDispatcher* d = Director::getInstance()->getEventDispatcher();

        auto* touches = EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](Touch* t, Event*) {
            log("input demo: touch %d began at (%.0f, %.0f)", t->getID(), t->getLocation().x, t->getLocation().y);
            if (_haveSound) AudioEngine::getInstance()->playEffect(kTapSound);
            auto* dot = LayerColor::create(t->getID() == 0 ? Color4B(90, 200, 255, 255) : Color4B(120, 255, 140, 255),
                                           40, 40);
            dot->setPosition(t->getLocation() - Vec2(20, 20));
            addChild(dot, 2);
            _dots[t->getID()] = dot;
            return true;
        };
        touches->onTouchMoved = [this](Touch* t, Event*) {
            log("input demo: touch %d moved to (%.0f, %.0f)", t->getID(), t->getLocation().x, t->getLocation().y);
            auto it = _dots.find(t->getID());
            if (it != _dots.end()) it->second->setPosition(t->getLocation() - Vec2(20, 20));
        };
        auto finished = [this](const char* how, Touch* t) {
            log("input demo: touch %d %s at (%.0f, %.0f)", t->getID(), how, t->getLocation().x, t->getLocation().y);
            auto it = _dots.find(t->getID());
            if (it != _dots.end()) {
                it->second->removeFromParent();
                _dots.erase(it);
            }
        };
        touches->onTouchEnded = [finished](Touch* t, Event*) { finished("ended", t); };
        touches->onTouchCancelled = [finished](Touch* t, Event*) { finished("cancelled", t); };
        d->addEventListenerWithSceneGraphPriority(touches, this);

        auto* keys = EventListenerKeyboard::create();
        keys->onKeyPressed = [](KeyCode k, Event*) {
            log("input demo: key %d pressed%s", static_cast<int>(k), k == KeyCode::KEY_BACK ? " (back)" : "");
        };
        keys->onKeyReleased = [](KeyCode k, Event*) { log("input demo: key %d released", static_cast<int>(k)); };
        d->addEventListenerWithSceneGraphPriority(keys, this);

        auto* tilt = EventListenerAcceleration::create([this](Acceleration* a, Event*) { onTilt(*a); });
        d->addEventListenerWithSceneGraphPriority(tilt, this);
        SdlInput::getInstance()->setAccelerometerEnabled(true);
    }

    void onExit() override {
        SdlInput::getInstance()->setAccelerometerEnabled(false);
        Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
        Layer::onExit();
    }

private:
    void onTilt(const Acceleration& a) {
        ++_readings;
        _tiltMarker->setPosition(_centre + Vec2(static_cast<float>(a.x), static_cast<float>(a.y)) * 400.f -
                                 Vec2(12, 12));
        // Readings come 60 times a second: print the first, then changes.
        if (_readings > 1 && std::fabs(a.x - _printed.x) < 0.01 && std::fabs(a.y - _printed.y) < 0.01 &&
            std::fabs(a.z - _printed.z) < 0.01)
            return;
        _printed = a;
        log("input demo: tilt (%.2f, %.2f, %.2f) g at %.3f s, reading %ld", a.x, a.y, a.z, a.timestamp, _readings);
    }

    Vec2 _centre;
    LayerColor* _tiltMarker = nullptr;
    std::map<int, LayerColor*> _dots;
    bool _haveSound = false;
    long _readings = 0;
    Acceleration _printed;
};

Scene* makeInputDemo() {
    Scene* scene = Scene::create();
    if (!scene) return nullptr;
    InputDemoLayer* layer = InputDemoLayer::create();
    if (!layer) return nullptr;
    scene->addChild(layer);
    log("input demo: click or touch, press keys (Escape is back), hold arrows to tilt");
    return scene;
}

DemoRegistrar reg("input", [] { return makeInputDemo(); });

}  // namespace
