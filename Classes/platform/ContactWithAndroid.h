/*
 * Offers one member for each argument shape, so the caller picks the one whose parameters match
 * the Java method it names.
 */
#pragma once
// Calls static methods of the Android side's helper class by name and JNI signature.
#include <cstdint>
#include <memory>
#include <string>
#include "util/Singleton.h"

class ContactWithAndroid : public Singleton<ContactWithAndroid> {
public:
    // JNI writes class names with slashes; the dotted Java form would not be found by a class
    // lookup.
    static constexpr const char* kHelperClass = "com/qorvan/utils/AndroidHelper";

    bool jniCommonVoidCall(const char* method);
    bool jniCommonBoolCall(const char* method);
    bool jniCommonVoidCallI(const char* method, int a);
    bool jniCommonVoidCallII(const char* method, int a, int b);
    bool jniCommonVoidCallStr(const char* method, const std::string& s);
    bool jniCommonVoidCallStrStr(const char* method, const std::string& s1, const std::string& s2);
    bool jniCommonVoidCallStrStrII(const char* method, const std::string& s1, const std::string& s2, int a, int b);
    bool jniCommonVoidCallStrI(const char* method, const std::string& s, int a);
    bool jniCommonVoidCallStrL(const char* method, const std::string& s, int64_t value);
    bool jniCommonVoidCallIIFStr(const char* method, int a, int b, float f, const std::string& s);

private:
    // Private, with the singleton template as a friend, so other code cannot construct a second
    // bridge by accident.
    ContactWithAndroid() = default;
    friend class Singleton<ContactWithAndroid>;
};
