/*
 * Connects native code to Java: it stores the VM, finds the calling thread's environment, looks up
 * static methods and converts strings. JNI_OnLoad() supplies the VM, and until then getEnv()
 * returns null and method lookups fail. Strings cross the border as UTF-16, with the two pure
 * converters doing the work on either side. Failed lookups and string calls clear the pending Java
 * exception, because most JNI functions must not be called while one is pending.
 */
#include "engine/platform/JniHelper.h"

#include <atomic>
#include <cstdint>

#include "engine/base/Log.h"

namespace eng {

namespace {
// Atomic because the thread that loads the library sets it while other threads may read it.
std::atomic<JavaVM*> g_vm{nullptr};
}

void JniHelper::setJavaVM(JavaVM* vm) { g_vm = vm; }
JavaVM* JniHelper::getJavaVM() { return g_vm; }

// A JNIEnv belongs to one thread, so it is requested on each call rather than stored. A thread
// unknown to the VM is attached on its first call, and later calls then succeed through GetEnv().
JNIEnv* JniHelper::getEnv() {
    JavaVM* vm = g_vm;
    if (!vm) return nullptr;
    void* env = nullptr;
    jint rc = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (rc == JNI_OK) return static_cast<JNIEnv*>(env);
    if (rc == JNI_EDETACHED && vm->AttachCurrentThread(&env, nullptr) == JNI_OK) return static_cast<JNIEnv*>(env);
    log("JniHelper: no JNI environment for this thread (%d)", static_cast<int>(rc));
    return nullptr;
}

bool JniHelper::clearException(JNIEnv* env) {
    if (!env || !env->ExceptionCheck()) return false;
    env->ExceptionDescribe();
    env->ExceptionClear();
    return true;
}

bool JniHelper::getStaticMethodInfo(MethodInfo& info, const char* className, const char* methodName,
                                    const char* signature) {
    // Reset first, so that no failure path leaves values from an earlier lookup in info.
    info = MethodInfo{};
    JNIEnv* env = getEnv();
    if (!env) return false;
    jclass cls = env->FindClass(className);
    if (!cls) {
        env->ExceptionClear();
        log("JniHelper: class %s not found", className);
        return false;
    }
    jmethodID id = env->GetStaticMethodID(cls, methodName, signature);
    if (!id) {
        env->ExceptionClear();
        // On failure the caller receives no class reference to delete, so it is released here.
        env->DeleteLocalRef(cls);
        log("JniHelper: static method %s.%s%s not found", className, methodName, signature);
        return false;
    }
    info.env = env;
    info.classID = cls;
    info.methodID = id;
    return true;
}

// Decodes one sequence per pass. For E2 82 AC the length is 3, the lead byte gives 2, and the next
// two bytes make it 0x82 and then 0x20AC, the euro sign.
std::u16string JniHelper::utf8ToUtf16(const std::string& text) {
    std::u16string out;
    // Enough in all cases: a sequence never yields more UTF-16 units than it has bytes.
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        unsigned c = s[i];
        uint32_t cp = 0xFFFD;
        size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if (c >= 0xC2 && c <= 0xF4) {
            // The lead byte gives the length. C0 and C1 could only start overlong forms, and F5
            // and above would pass U+10FFFF, so they are not accepted as lead bytes.
            len = c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            uint32_t v = c & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
            // Checked before the continuation bytes are read, so a sequence cut off at the end
            // never reads past the buffer.
            bool ok = i + len <= n;
            for (size_t k = 1; ok && k < len; ++k) {
                if ((s[i + k] & 0xC0) != 0x80) ok = false;
                else v = (v << 6) | (s[i + k] & 0x3F);
            }
            // Overlong forms, surrogates and values past U+10FFFF are refused.
            static const uint32_t minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
            if (ok && v >= minimum[len] && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF)) cp = v;
            else len = 1;
        }
        i += len;
        if (cp >= 0x10000) {
            // Splits into a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose upper ten bits
            // give D83D and lower ten DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string JniHelper::utf16ToUtf8(const std::u16string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // The reverse of the split above: D83D DE00 gives U+1F600. The extra step of i skips
            // the second half, which would otherwise count as unpaired.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

// Goes through NewString() because NewStringUTF() expects Java's modified UTF-8, which encodes
// characters beyond U+FFFF differently. Returns a local reference, or null with the exception
// cleared.
jstring JniHelper::newStringUTF8(JNIEnv* env, const std::string& text) {
    if (!env) return nullptr;
    std::u16string wide = utf8ToUtf16(text);
    jstring s = env->NewString(reinterpret_cast<const jchar*>(wide.data()), static_cast<jsize>(wide.size()));
    if (!s) clearException(env);
    return s;
}

std::string JniHelper::jstringToString(JNIEnv* env, jstring text) {
    if (!env || !text) return "";
    jsize len = env->GetStringLength(text);
    std::u16string wide(static_cast<size_t>(len), u'\0');
    // Copies into our own buffer, so there is no string memory to release afterwards. The length
    // counts UTF-16 units, not characters.
    env->GetStringRegion(text, 0, len, reinterpret_cast<jchar*>(wide.data()));
    if (clearException(env)) return "";
    return utf16ToUtf8(wide);
}

}  // namespace eng

// The VM that loads the game library hands itself over here.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    eng::JniHelper::setJavaVM(vm);
    // Tells the VM which JNI version is needed, the same one getEnv() asks for.
    return JNI_VERSION_1_6;
}
