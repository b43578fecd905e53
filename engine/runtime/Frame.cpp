/*
 * Settles the frame's length before anything else, so the clock, the director, the audio and the
 * caller all work from one dt, with the input tap told as each stage is reached.
 */
#include "engine/runtime/Frame.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/core/InputTap.h"

namespace eng {

namespace {
// Built on first use, so a source can be set even during another file's static initialisation.
FrameTimeSource& frameTimeSource() {
    static FrameTimeSource source;
    return source;
}
}  // namespace

void setFrameTimeSource(FrameTimeSource source) { frameTimeSource() = std::move(source); }

float runFrame(float dt) {
    InputTap* tap = InputTap::getInstance();
    tap->frameBegins();
    if (const FrameTimeSource& source = frameTimeSource()) dt = source(dt);
    Clock* clock = Clock::getInstance();
    if (clock->isManual()) clock->advance(dt);
    Director* d = Director::getInstance();
    if (GLView* v = d->getOpenGLView()) v->pollEvents();
    tap->inputRead();
    d->mainLoop(dt);
    if (d->isAnimating()) AudioEngine::getInstance()->update(dt);
    tap->frameEnds();
    return dt;
}

}  // namespace eng
