// What the page (web/pre.js) hands the engine as device input: the
// accelerometer from devicemotion and the back gesture, as the SDL events a
// phone's sensor and back key make, so SdlInput takes them the same way.
#include <SDL.h>
#include <emscripten.h>

#include <cstring>
#include <initializer_list>

extern "C" EMSCRIPTEN_KEEPALIVE void veyrant_device_motion(double x, double y, double z) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_SENSORUPDATE;
    e.sensor.timestamp = SDL_GetTicks();
    e.sensor.which = -1;  // no SDL sensor: taken as an accelerometer
    e.sensor.data[0] = static_cast<float>(x);
    e.sensor.data[1] = static_cast<float>(y);
    e.sensor.data[2] = static_cast<float>(z);
    SDL_PushEvent(&e);
}

extern "C" EMSCRIPTEN_KEEPALIVE void veyrant_back_key() {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = type;
        e.key.timestamp = SDL_GetTicks();
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = SDLK_AC_BACK;
        e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
        SDL_PushEvent(&e);
    }
}
