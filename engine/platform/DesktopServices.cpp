/*
 * Passes clipboard text and URLs to SDL and turns its status codes into booleans.
 */
#include "engine/platform/DesktopServices.h"

#include <SDL.h>

namespace eng {

bool DesktopServices::setClipboardText(const std::string& text) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    return SDL_SetClipboardText(text.c_str()) == 0;
}

// SDL_OpenURL needs SDL 2.0.14; older builds report failure.
bool DesktopServices::openURL(const std::string& url) {
#if SDL_VERSION_ATLEAST(2, 0, 14)
    return SDL_OpenURL(url.c_str()) == 0;
#else
    (void)url;
    return false;
#endif
}

}  // namespace eng
