/*
 * Feeds controller input to the game through a virtual SDL joystick. attach() creates and opens
 * the device, axis() and button() change its state, and gyro() puts a sensor event straight into
 * SDL's queue. The input backend sees the results when pump() drains that queue. The open handle
 * marks the pad as attached; the instance id finds it again for removal.
 */
#include "VirtualPad.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>

#include "engine/core/Director.h"
#include "engine/runtime/SdlInput.h"

VirtualPad::VirtualPad() {
    _subsystem = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!_subsystem) std::fprintf(stderr, "VirtualPad: no game controllers: %s\n", SDL_GetError());
}

VirtualPad::~VirtualPad() {
    // Detach first, then pump, so the backend handles the removal while the subsystem is still up.
    detach();
    pump();
    if (_subsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool VirtualPad::attach() {
    if (!_subsystem || _joystick) return _joystick != nullptr;
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
    desc.name = "Test Pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) {
        std::fprintf(stderr, "VirtualPad: cannot attach: %s\n", SDL_GetError());
        return false;
    }
    SDL_Joystick* j = SDL_JoystickOpen(index);
    if (!j) {
        std::fprintf(stderr, "VirtualPad: cannot open: %s\n", SDL_GetError());
        SDL_JoystickDetachVirtual(index);
        return false;
    }
    // Set before the axis() calls below, which do nothing while the handle is null.
    _joystick = j;
    _id = SDL_JoystickInstanceID(j);
    // Triggers rest at the bottom of their travel.
    axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    return true;
}

void VirtualPad::detach() {
    if (!_joystick) return;
    SDL_JoystickClose(static_cast<SDL_Joystick*>(_joystick));
    _joystick = nullptr;
    // Device indexes shift as pads come and go, so the pad is looked up by its instance id.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == _id) {
            SDL_JoystickDetachVirtual(i);
            break;
        }
    _id = -1;
}

void VirtualPad::axis(int sdlAxis, float value) {
    if (!_joystick) return;
    // A trigger at 0 gives -32768 and at 1 gives 32767, so a raw 0 would be a half pull.
    const bool trigger = sdlAxis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || sdlAxis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    // A trigger's raw axis runs the whole range; SDL maps it onto 0..1.
    const float raw = trigger ? -32768.f + value * 65535.f : value * 32767.f;
    // Clamped before the cast to Sint16: a stick value of 2 gives 65534, which becomes 32767.
    SDL_JoystickSetVirtualAxis(static_cast<SDL_Joystick*>(_joystick), sdlAxis,
                               static_cast<Sint16>(std::lround(std::fmax(-32768.f, std::fmin(32767.f, raw)))));
}

void VirtualPad::button(int sdlButton, bool pressed) {
    if (_joystick) SDL_JoystickSetVirtualButton(static_cast<SDL_Joystick*>(_joystick), sdlButton, pressed ? 1 : 0);
}

void VirtualPad::gyro(float x, float y, float z) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERSENSORUPDATE;
    e.csensor.which = _id;
    e.csensor.sensor = SDL_SENSOR_GYRO;
    e.csensor.data[0] = x;
    e.csensor.data[1] = y;
    e.csensor.data[2] = z;
    SDL_PushEvent(&e);
}

void VirtualPad::pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) eng::SdlInput::getInstance()->handleEvent(e, eng::Director::getInstance()->getOpenGLView());
}
