/*
 * Throws random player and system events at a running app, one per step(), to see whether it keeps
 * a scene on stage. Each step draws a kind from rng, sends it through the harness or as a raw SDL
 * event, counts it in n and runs a closing frame. The background flag carries over between steps,
 * because a lost focus lasts until a later step or settle() gives it back. Call settle() after the
 * storm to restore focus and window size before checking anything else.
 */
#include "support/Storm.h"

#include <SDL.h>

#include <cmath>
#include <limits>

#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/core/Scene.h"
#include "engine/runtime/SdlInput.h"
#include "scene/games/GameOperation.h"
#include "support/AppHarness.h"

namespace testsupport {

std::string StormCounts::summary() const {
    return std::to_string(events) + " events in " + std::to_string(frames) + " frames (" + std::to_string(taps) +
           " taps, " + std::to_string(drags) + " drags, " + std::to_string(multiTouches) + " multi-touches, " +
           std::to_string(backKeys) + " back keys, " + std::to_string(shootTaps) + " shoot-button taps, " +
           std::to_string(tilts) + " tilts, " + std::to_string(resizes) + " resizes, " +
           std::to_string(fullscreens) + " fullscreen toggles, " + std::to_string(backgrounds) +
           " background trips)";
}

namespace {

// Searches depth first, testing a node before its children, and returns the first match or null
// for an empty tree.
GameOperation* findOperation(eng::Node* n) {
    if (!n) return nullptr;
    if (auto* op = dynamic_cast<GameOperation*>(n)) return op;
    for (eng::Node* c : n->getChildren())
        if (GameOperation* op = findOperation(c)) return op;
    return nullptr;
}

// SDL finger positions are fractions of the window, not design points, so they skip the harness's
// conversion. The shared touchId makes one device, and `id` tells its fingers apart.
void fingers(int type, int id, float x, float y) {
    SDL_Event e{};
    e.type = static_cast<Uint32>(type);
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    eng::SdlInput::getInstance()->handleEvent(e, eng::Director::getInstance()->getOpenGLView());
}

void windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    eng::SdlInput::getInstance()->handleEvent(e, eng::Director::getInstance()->getOpenGLView());
}

}  // namespace

void Storm::settle() {
    if (background) windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    background = false;
    // The window as the player left it before the storm.
    if (eng::GLView* view = eng::Director::getInstance()->getOpenGLView()) {
        view->setFrameSize(1920, 1080);
        if (view->onFrameResized) view->onFrameResized(1920, 1080);
    }
    // One frame lets the game take in the regained focus and size before the caller looks at it.
    h.frames(1);
}

bool Storm::step() {
    eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
    const eng::Size design = view ? view->getDesignResolutionSize() : eng::Size(1920, 1080);
    // Reaches a tenth beyond each edge, so some touches land off the design area: for a width of
    // 1920, x runs from -192 to 2112.
    std::uniform_real_distribution<float> fx(-0.1f * design.width, 1.1f * design.width);
    std::uniform_real_distribution<float> fy(-0.1f * design.height, 1.1f * design.height);
    std::uniform_real_distribution<float> unit(-0.2f, 1.2f);
    // The thresholds below are percentages: 30 taps, 15 drags, 10 multi-touches, 7 back keys, 10
    // shoot taps, 12 tilts, 8 resizes, 3 fullscreen toggles and 5 background trips. Moving one
    // threshold changes the share of both its neighbours.
    const int kind = std::uniform_int_distribution<int>(0, 99)(rng);
    ++n.events;
    // Kinds 60 to 99 leave the app in the background, so later back keys, shoot taps, tilts and
    // resizes can reach it there.
    if (background && kind < 60) {
        // Back from the background before most events; some land while away.
        windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        background = false;
    }
    if (kind < 30) {
        h.tap(eng::Vec2(fx(rng), fy(rng)));
        ++n.taps;
    } else if (kind < 45) {
        h.drag(eng::Vec2(fx(rng), fy(rng)), eng::Vec2(fx(rng), fy(rng)),
               std::uniform_int_distribution<int>(1, 8)(rng));
        ++n.drags;
    } else if (kind < 55) {
        const int count = std::uniform_int_distribution<int>(2, 5)(rng);
        for (int i = 0; i < count; ++i) fingers(SDL_FINGERDOWN, i, unit(rng), unit(rng));
        for (int i = 0; i < count; ++i) fingers(SDL_FINGERMOTION, i, unit(rng), unit(rng));
        h.frames(1);
        // Fingers lift in the reverse of the order they went down: with three, ids 2, 1, 0.
        for (int i = count - 1; i >= 0; --i) fingers(SDL_FINGERUP, i, unit(rng), unit(rng));
        ++n.multiTouches;
    } else if (kind < 62) {
        h.key(SDLK_ESCAPE);
        ++n.backKeys;
    } else if (kind < 72) {
        if (GameOperation* op = findOperation(h.scene())) {
            // The button where the free layout has one, else the shooting half of the split layout.
            if (eng::Node* b = op->getRightShootButton()) h.tapNode(b);
            else h.tap(eng::Vec2(design.width * 0.75f, design.height * 0.5f));
            ++n.shootTaps;
        } else {
            // Without a GameOperation in the scene this is an ordinary tap and is counted as one.
            h.tap(eng::Vec2(design.width * 0.9f, design.height * 0.2f));
            ++n.taps;
        }
    } else if (kind < 84) {
        static const float kOdd[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                     -std::numeric_limits<float>::infinity(), 1e30f, -1e30f, 0.f};
        std::uniform_real_distribution<float> g(-2.f, 2.f);
        auto pick = [&] {
            // About one axis in five gets a value from kOdd, the rest a reading within 2 g. The
            // upper index 5 must follow the length of kOdd.
            return std::uniform_int_distribution<int>(0, 4)(rng) == 0
                       ? kOdd[std::uniform_int_distribution<int>(0, 5)(rng)]
                       : g(rng);
        };
        h.tilt(pick(), pick(), pick());
        ++n.tilts;
    } else if (kind < 92) {
        static const float kSizes[][2] = {{1, 1}, {1, 1080}, {1920, 1}, {4000, 64}, {64, 4000}, {800, 600},
                                          {1920, 1080}, {1280, 720}, {3840, 2160}};
        const auto& s = kSizes[std::uniform_int_distribution<int>(0, 8)(rng)];
        if (view) {
            view->setFrameSize(s[0], s[1]);
            // The size is set on the view first, so a handler that reads it back sees the new one.
            if (view->onFrameResized) view->onFrameResized(s[0], s[1]);
        }
        ++n.resizes;
    } else if (kind < 95) {
        h.key(SDLK_F11);
        ++n.fullscreens;
    } else {
        windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        background = true;
        ++n.backgrounds;
    }
    h.frames(1);
    n.frames += 1;
    eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    // False once no scene is running, which tells the caller that the app has left the stage.
    return running != nullptr && h.scene() == running;
}

}  // namespace testsupport
