#pragma once
// Desktop conveniences behind the windowing library: the clipboard and the
// system's URL opener.
#include <string>

namespace eng {

class DesktopServices {
public:
    // False when there is no video subsystem (headless) or the call failed.
    static bool setClipboardText(const std::string& text);
    static bool openURL(const std::string& url);
};

}  // namespace eng
