/*
 * Forwards the host requests to Java on Android. Each method hands a Java method name and its
 * arguments to a ContactWithAndroid helper and returns the helper's answer unchanged. The helper's
 * suffix gives the argument types in order, so StrStrII takes two strings and two ints.
 */
#include "platform/JniHost.h"

#include "platform/ContactWithAndroid.h"

namespace {
ContactWithAndroid* jni() { return ContactWithAndroid::getInstance(); }
}  // namespace

bool JniHost::handlerMsg(int code) { return jni()->jniCommonVoidCallI("handlerMsg", code); }
bool JniHost::evaluate() { return jni()->jniCommonVoidCall("evaluate"); }
bool JniHost::onHomeReady() { return jni()->jniCommonVoidCall("onHomeReady"); }
bool JniHost::event(const std::string& name) { return jni()->jniCommonVoidCallStr("event", name); }
bool JniHost::share(const std::string& text, const std::string& imagePath, int flag, int target) {
    return jni()->jniCommonVoidCallStrStrII("share", text, imagePath, flag, target);
}
bool JniHost::reportScore(int score) { return jni()->jniCommonVoidCallI("reportScore", score); }
bool JniHost::reportScore(const std::string& boardId, int value) {
    return jni()->jniCommonVoidCallStrI("reportScore", boardId, value);
}
bool JniHost::showappInStore(const std::string& app) { return jni()->jniCommonVoidCallStr("showappInStore", app); }
