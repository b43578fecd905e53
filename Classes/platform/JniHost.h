/*
 * Declares the Host that PlatformUtil creates on Android; it keeps no state of its own, and other
 * platforms get DesktopHost in its place.
 */
#pragma once
// The Android side reached through JNI.
#include "platform/Host.h"

class JniHost : public Host {
public:
    bool handlerMsg(int code) override;
    bool evaluate() override;
    bool onHomeReady() override;
    bool event(const std::string& name) override;
    bool share(const std::string& text, const std::string& imagePath, int flag, int target) override;
    bool reportScore(int score) override;
    bool reportScore(const std::string& boardId, int value) override;
    bool showappInStore(const std::string& app) override;
};
