#pragma once
// Calls into static Java methods by class, name and JNI signature, with
// string conversion that survives characters outside the BMP and malformed
// input from either side.
#include <jni.h>

#include <string>

namespace eng {

class JniHelper {
public:
    struct MethodInfo {
        JNIEnv* env = nullptr;
        jclass classID = nullptr;
        jmethodID methodID = nullptr;
    };

    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();
    // The calling thread's environment, attaching the thread when needed;
    // null without a VM.
    static JNIEnv* getEnv();

    // Looks the static method up; on failure clears the pending Java
    // exception and leaves info empty. On success the caller deletes
    // info.classID (a local reference).
    static bool getStaticMethodInfo(MethodInfo& info, const char* className, const char* methodName,
                                    const char* signature);
    // Logs and clears an exception the last call left behind; true if there was one.
    static bool clearException(JNIEnv* env);

    // Standard UTF-8 in, a new Java string out (invalid bytes become U+FFFD).
    static jstring newStringUTF8(JNIEnv* env, const std::string& text);
    // Java string to standard UTF-8 (unpaired surrogates become U+FFFD);
    // a null reference gives "".
    static std::string jstringToString(JNIEnv* env, jstring text);

    // Pure conversions, exposed for tests.
    static std::u16string utf8ToUtf16(const std::string& text);
    static std::string utf16ToUtf8(const std::u16string& text);
};

}  // namespace eng
