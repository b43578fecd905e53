#pragma once
// Input lock around full-page adverts. show/hide switch the whole event
// dispatcher and tell the music to pause or resume; they create no node.
#include "engine/core/Layer.h"

class GrayDialog : public eng::Layer {
public:
    // A window-sized dim layer that swallows every touch.
    static GrayDialog* create();
    bool init() override;
    ~GrayDialog() override;

    // The argument is not used.
    static void show(float seconds = 0);
    static void hide();
    static bool isShowing() { return s_showing; }

    void onEnter() override;
    void onExit() override;

private:
    static bool s_showing;
};
