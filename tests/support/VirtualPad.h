#pragma once
// A game controller made with SDL's virtual joystick: plugged in and pulled
// out at will, its sticks, triggers and buttons set by the test. SDL's own
// game-controller layer maps it, so the input backend sees a real pad. What it
// does reaches the game when SDL's queue is read (pump()).
#include <cstdint>

class VirtualPad {
public:
    VirtualPad();
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    // False (with SDL's reason in the test log) when SDL cannot make one.
    bool attach();
    void detach();
    bool attached() const { return _joystick != nullptr; }
    // The SDL instance id of the pad while attached.
    int32_t id() const { return _id; }

    // Sticks in -1..1 as SDL has them (y down); triggers 0..1.
    void axis(int sdlAxis, float value);
    void button(int sdlButton, bool pressed);
    // A gyroscope reading (rad/s), as SDL sends one for a controller.
    void gyro(float x, float y, float z);

    // Reads SDL's queue into the input backend.
    static void pump();

private:
    void* _joystick = nullptr;  // SDL_Joystick*
    int32_t _id = -1;
    bool _subsystem = false;
};
