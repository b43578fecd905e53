/*
 * Runs one step of the app; whether audio follows is asked after the director's loop, so a stop
 * made during that frame already counts.
 */
#include "engine/runtime/Frame.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"

namespace eng {

void runFrame(float dt) {
    Clock* clock = Clock::getInstance();
    if (clock->isManual()) clock->advance(dt);
    Director* d = Director::getInstance();
    if (GLView* v = d->getOpenGLView()) v->pollEvents();
    d->mainLoop(dt);
    if (d->isAnimating()) AudioEngine::getInstance()->update(dt);
}

}  // namespace eng
