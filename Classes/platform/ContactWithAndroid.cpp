/*
 * Calls static methods of one Java helper class by name through JNI. Each member function fixes a
 * signature and gives withMethod a lambda that converts the arguments and makes the call;
 * withMethod does the lookup before it and the cleanup after it. The void variants return whether
 * the method was found, not whether it ran without an exception, while the bool variant returns
 * Java's own answer.
 */
#include "platform/ContactWithAndroid.h"

#include "engine/base/Log.h"
#include "engine/platform/JniHelper.h"

using eng::JniHelper;

namespace {

// Finds the method, runs `call` with the environment, then drops the class
// reference and any exception the Java side threw.
template <typename F>
bool withMethod(const char* method, const char* signature, bool logFound, F call) {
    JniHelper::MethodInfo info;
    bool found = JniHelper::getStaticMethodInfo(info, ContactWithAndroid::kHelperClass, method, signature);
    if (logFound) eng::log("*jni %s%s %s", method, signature, found ? "found" : "not found");
    // Returning before `call` lets the lambdas rely on a class and method that were found.
    if (!found) return false;
    call(info);
    // A Java exception stays pending after the call returns, and most JNI functions must not be
    // used while one is, so it is dropped before the caller can make another call.
    JniHelper::clearException(info.env);
    // Local references are otherwise freed only when native code returns to Java, so repeated
    // calls from a long-running native loop could fill the reference table.
    info.env->DeleteLocalRef(info.classID);
    return true;
}

}  // namespace

bool ContactWithAndroid::jniCommonVoidCall(const char* method) {
    return withMethod(method, "()V", true, [](JniHelper::MethodInfo& m) {
        m.env->CallStaticVoidMethod(m.classID, m.methodID);
    });
}

bool ContactWithAndroid::jniCommonBoolCall(const char* method) {
    // Stays false when the method is not found, which is why withMethod's own result can be
    // ignored.
    jboolean result = JNI_FALSE;
    withMethod(method, "()Z", true, [&](JniHelper::MethodInfo& m) {
        result = m.env->CallStaticBooleanMethod(m.classID, m.methodID);
        // The value returned by a call that threw is meaningless. This must be tested here,
        // because withMethod clears the exception afterwards.
        if (m.env->ExceptionCheck()) result = JNI_FALSE;
    });
    return result == JNI_TRUE;
}

bool ContactWithAndroid::jniCommonVoidCallI(const char* method, int a) {
    // The signature must match the Java declaration exactly: a method of this name that takes a
    // long instead of an int counts as not found.
    return withMethod(method, "(I)V", true, [&](JniHelper::MethodInfo& m) {
        m.env->CallStaticVoidMethod(m.classID, m.methodID, static_cast<jint>(a));
    });
}

bool ContactWithAndroid::jniCommonVoidCallII(const char* method, int a, int b) {
    // The lookup is not logged here, so a missing method shows only in the returned false.
    return withMethod(method, "(II)V", false, [&](JniHelper::MethodInfo& m) {
        m.env->CallStaticVoidMethod(m.classID, m.methodID, static_cast<jint>(a), static_cast<jint>(b));
    });
}

bool ContactWithAndroid::jniCommonVoidCallStr(const char* method, const std::string& s) {
    return withMethod(method, "(Ljava/lang/String;)V", false, [&](JniHelper::MethodInfo& m) {
        jstring j = JniHelper::newStringUTF8(m.env, s);
        m.env->CallStaticVoidMethod(m.classID, m.methodID, j);
        // DeleteLocalRef is one of the few JNI functions allowed while an exception is pending, so
        // it can run before withMethod clears one.
        m.env->DeleteLocalRef(j);
    });
}

bool ContactWithAndroid::jniCommonVoidCallStrStr(const char* method, const std::string& s1, const std::string& s2) {
    return withMethod(method, "(Ljava/lang/String;Ljava/lang/String;)V", false, [&](JniHelper::MethodInfo& m) {
        jstring j1 = JniHelper::newStringUTF8(m.env, s1);
        jstring j2 = JniHelper::newStringUTF8(m.env, s2);
        m.env->CallStaticVoidMethod(m.classID, m.methodID, j1, j2);
        m.env->DeleteLocalRef(j1);
        m.env->DeleteLocalRef(j2);
    });
}

bool ContactWithAndroid::jniCommonVoidCallStrStrII(const char* method, const std::string& s1, const std::string& s2,
                                                   int a, int b) {
    return withMethod(method, "(Ljava/lang/String;Ljava/lang/String;II)V", true, [&](JniHelper::MethodInfo& m) {
        jstring j1 = JniHelper::newStringUTF8(m.env, s1);
        jstring j2 = JniHelper::newStringUTF8(m.env, s2);
        // Arguments are matched to the signature by position alone, so their order must follow it:
        // two strings, then two ints.
        m.env->CallStaticVoidMethod(m.classID, m.methodID, j1, j2, static_cast<jint>(a), static_cast<jint>(b));
        m.env->DeleteLocalRef(j1);
        m.env->DeleteLocalRef(j2);
    });
}

bool ContactWithAndroid::jniCommonVoidCallStrI(const char* method, const std::string& s, int a) {
    return withMethod(method, "(Ljava/lang/String;I)V", false, [&](JniHelper::MethodInfo& m) {
        jstring j = JniHelper::newStringUTF8(m.env, s);
        m.env->CallStaticVoidMethod(m.classID, m.methodID, j, static_cast<jint>(a));
        m.env->DeleteLocalRef(j);
    });
}

bool ContactWithAndroid::jniCommonVoidCallStrL(const char* method, const std::string& s, int64_t value) {
    return withMethod(method, "(Ljava/lang/String;J)V", false, [&](JniHelper::MethodInfo& m) {
        jstring j = JniHelper::newStringUTF8(m.env, s);
        // J stands for Java's 64-bit long. Variadic arguments are not converted to the declared
        // type, so the cast has to supply the right width.
        m.env->CallStaticVoidMethod(m.classID, m.methodID, j, static_cast<jlong>(value));
        m.env->DeleteLocalRef(j);
    });
}

bool ContactWithAndroid::jniCommonVoidCallIIFStr(const char* method, int a, int b, float f, const std::string& s) {
    return withMethod(method, "(IIFLjava/lang/String;)V", false, [&](JniHelper::MethodInfo& m) {
        jstring j = JniHelper::newStringUTF8(m.env, s);
        // The float is promoted to double in the variadic call, which is what JNI expects for an F
        // parameter. The string comes last, as in the signature.
        m.env->CallStaticVoidMethod(m.classID, m.methodID, static_cast<jint>(a), static_cast<jint>(b),
                                    static_cast<jfloat>(f), j);
        m.env->DeleteLocalRef(j);
    });
}
