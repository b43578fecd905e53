// The JNI host against a real JVM running a recording helper class.
#include <jni.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "BridgeFixture.h"
#include "engine/core/NotificationCenter.h"
#include "data/GameDataHelper.h"
#include "platform/ContactWithAndroid.h"
#include "engine/platform/JniHelper.h"
#include "platform/JniHost.h"
#include "util/LogicUtil.h"
#include "view/GrayDialog.h"
#include "view/ToastUtil.h"

namespace {

// Records every call as "name(args)". Its natives are the game's exports,
// found by name in the game's shared object that loadGame loads, the way the
// Android side loads the game; fire calls one of them from Java.
const char* kJavaSource = R"JAVA(
package com.qorvan.utils;
public class AndroidHelper {
    static final StringBuilder calls = new StringBuilder();
    static boolean answer = true;
    static void rec(String s) { calls.append(s).append('\n'); }
    public static String drain() { String s = calls.toString(); calls.setLength(0); return s; }
    public static void handlerMsg(int code) { rec("handlerMsg(" + code + ")"); }
    public static void evaluate() { rec("evaluate()"); }
    public static void onHomeReady() { rec("onHomeReady()"); }
    public static void event(String name) { rec("event(" + name + ")"); }
    public static void share(String text, String path, int flag, int target) {
        rec("share(" + text + "," + path + "," + flag + "," + target + ")");
    }
    public static void reportScore(int score) { rec("reportScore(" + score + ")"); }
    public static void reportScore(String board, int value) { rec("reportScore(" + board + "," + value + ")"); }
    public static void showappInStore(String app) { rec("showappInStore(" + app + ")"); }
    public static boolean isReady() { rec("isReady()"); return answer; }
    public static void pair(int a, int b) { rec("pair(" + a + "," + b + ")"); }
    public static void two(String a, String b) { rec("two(" + a + "," + b + ")"); }
    public static void withLong(String a, long v) { rec("withLong(" + a + "," + v + ")"); }
    public static void mixed(int a, int b, float f, String s) { rec("mixed(" + a + "," + b + "," + f + "," + s + ")"); }
    public static void thrower(int a) { throw new IllegalStateException("boom " + a); }
    public static String codePoints(String s) {
        StringBuilder b = new StringBuilder();
        s.codePoints().forEach(c -> b.append(Integer.toHexString(c)).append(' '));
        return b.toString().trim();
    }
    public static native void showadLayer(String url, String name, String app, boolean tap);
    public static native void resetGameInfo(int a, int b, String banner, String full, int c);
    public static native void shareSuccess();
    public static native void shareFailOrCancell();
    public static native void videoADFinished();
    public static native void videoADSkipped();
    public static native void videoADFailed();
    public static native void fullpageADClose();
    public static native void showTryAgainText();
    public static native void getPhotoFinish();
    public static native void fuck();
    public static native void notExported();
    public static void loadGame() { System.loadLibrary("veyrant"); }
    public static void fire(String name) {
        switch (name) {
            case "showadLayer":
                showadLayer("https://example.org/\uD83C\uDFAF.png", "promo.png", "com.example.app", true);
                break;
            case "resetGameInfo": resetGameInfo(4, 6, "20,30,50", "x%", 9); break;
            case "shareSuccess": shareSuccess(); break;
            case "shareFailOrCancell": shareFailOrCancell(); break;
            case "videoADFinished": videoADFinished(); break;
            case "videoADSkipped": videoADSkipped(); break;
            case "videoADFailed": videoADFailed(); break;
            case "fullpageADClose": fullpageADClose(); break;
            case "showTryAgainText": showTryAgainText(); break;
            case "getPhotoFinish": getPhotoFinish(); break;
            case "fuck": fuck(); break;
            case "notExported": notExported(); break;
            default: throw new IllegalArgumentException("no native " + name);
        }
    }
}
)JAVA";

// Outcome of the single attempt to start the VM: g_env is set only once everything has worked, and
// a non-empty g_jvmProblem marks a failure. A JNIEnv is valid only on its own thread, so the tests
// must stay on the one that created the VM.
JavaVM* g_vm = nullptr;
JNIEnv* g_env = nullptr;
std::string g_jvmProblem;

// The pending Java exception as text (cleared), or "" when there is none.
std::string takeException(JNIEnv* env) {
    jthrowable t = env->ExceptionOccurred();
    if (!t) return "";
    // Few JNI functions may be called while an exception is pending, so it is cleared before the
    // class lookup; the local reference t keeps the object alive.
    env->ExceptionClear();
    jclass cls = env->FindClass("java/lang/Throwable");
    // The method is looked up on Throwable but dispatched virtually, so the text names the real
    // class, as in "java.lang.IllegalStateException: boom 1".
    jmethodID toString = env->GetMethodID(cls, "toString", "()Ljava/lang/String;");
    jstring text = static_cast<jstring>(env->CallObjectMethod(t, toString));
    std::string out = text ? eng::JniHelper::jstringToString(env, text) : "an exception";
    // toString can throw as well. Then text is null, the fallback wording is returned and this
    // second clear leaves nothing pending.
    env->ExceptionClear();
    // The tests call in from native code and never return to a Java frame that would release local
    // references, so these are deleted by hand.
    if (text) env->DeleteLocalRef(text);
    env->DeleteLocalRef(cls);
    env->DeleteLocalRef(t);
    return out;
}

// One VM per process (the JNI allows no second one); its class path holds the
// compiled helper and its library path the game's shared object.
JNIEnv* jvm() {
    // Either outcome is final. After a failure g_env is still null, so later tests get null at
    // once and report the same stored problem instead of trying again.
    if (g_env || !g_jvmProblem.empty()) return g_env;
    // Static because the VM loads classes from this folder on demand, so it has to outlive every
    // test that uses the VM.
    static TempDir classes;
    // javac wants a public class in a file of the same name; the folders follow the package.
    std::string src = classes.write("src/com/qorvan/utils/AndroidHelper.java", kJavaSource);
    // Few compiler and collector threads: the suite runs many of these at once on small machines.
    std::string cmd = std::string("'") + VEYRANT_JAVAC + "' -J-XX:+UseSerialGC -J-XX:TieredStopAtLevel=1 -d '" +
                      classes.path() + "/out' '" + src + "' 2>&1";
    if (std::system(cmd.c_str()) != 0) {
        g_jvmProblem = "javac failed";
        return nullptr;
    }
    static std::string cp = "-Djava.class.path=" + classes.path() + "/out";
    static std::string libs = std::string("-Djava.library.path=") + VEYRANT_JNI_DIR;
    // optionString is a plain char*, so it only points into cp and libs, which must stay alive and
    // unchanged while the VM is being created.
    JavaVMOption options[5];
    options[0].optionString = cp.data();
    options[1].optionString = libs.data();
    options[2].optionString = const_cast<char*>("-Xrs");  // the test process keeps its signal handlers
    options[3].optionString = const_cast<char*>("-XX:+UseSerialGC");
    options[4].optionString = const_cast<char*>("-XX:TieredStopAtLevel=1");
    // Zeroing the struct leaves ignoreUnrecognized false, so an option the VM doesn't know makes
    // the creation fail instead of being passed over.
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    // Must match the number of options filled in above.
    args.nOptions = 5;
    args.options = options;
    void* env = nullptr;
    // The calling thread becomes the VM's main thread and env belongs to it, so no separate attach
    // is needed.
    if (JNI_CreateJavaVM(&g_vm, &env, &args) != JNI_OK) {
        g_jvmProblem = "JNI_CreateJavaVM failed";
        return nullptr;
    }
    JNIEnv* e = static_cast<JNIEnv*>(env);
    jclass cls = e->FindClass("com/qorvan/utils/AndroidHelper");
    if (!cls) {
        g_jvmProblem = "no helper class: " + takeException(e);
        return nullptr;
    }
    // The library is loaded from within the helper class because Java ties a native library to the
    // class loader of the caller. That is how the helper's native methods find the exports.
    e->CallStaticVoidMethod(cls, e->GetStaticMethodID(cls, "loadGame", "()V"));
    e->DeleteLocalRef(cls);
    // A failed load shows up as a pending UnsatisfiedLinkError, which has to be taken before any
    // further JNI work.
    const std::string loadProblem = takeException(e);
    if (!loadProblem.empty()) {
        g_jvmProblem = "System.loadLibrary(\"veyrant\") from " + std::string(VEYRANT_JNI_DIR) + ": " + loadProblem;
        return nullptr;
    }
    // Set only now, so a VM that started but could not load the library still counts as a failure
    // for every test.
    g_env = e;
    eng::JniHelper::setJavaVM(g_vm);
    return g_env;
}

// Java calls one of the game's exports; "" or what the VM threw (an
// UnsatisfiedLinkError when the name or signature is not exported).
std::string fire(JNIEnv* env, const char* native) {
    // With no Java code on the stack, FindClass uses the system class loader, which searches the
    // class path given to the VM.
    jclass cls = env->FindClass("com/qorvan/utils/AndroidHelper");
    jstring name = env->NewStringUTF(native);
    // The call is synchronous: when it returns, the export has run on this thread, so its effects
    // can be checked straight away.
    env->CallStaticVoidMethod(cls, env->GetStaticMethodID(cls, "fire", "(Ljava/lang/String;)V"), name);
    const std::string problem = takeException(env);
    env->DeleteLocalRef(name);
    env->DeleteLocalRef(cls);
    return problem;
}

// The signature has to agree with arg: with null the method is called without arguments, so a null
// Java string can't be passed this way. No exception is taken here, so it suits only methods that
// don't throw.
std::string callStaticString(JNIEnv* env, const char* method, const char* sig, jstring arg = nullptr) {
    jclass cls = env->FindClass("com/qorvan/utils/AndroidHelper");
    jmethodID id = env->GetStaticMethodID(cls, method, sig);
    jstring out = static_cast<jstring>(arg ? env->CallStaticObjectMethod(cls, id, arg)
                                           : env->CallStaticObjectMethod(cls, id));
    std::string text = eng::JniHelper::jstringToString(env, out);
    env->DeleteLocalRef(out);
    env->DeleteLocalRef(cls);
    return text;
}

// Returns the recorded calls, one per line and each ended by a newline, and empties the record, so
// two drains in a row never show the same call.
std::string drain(JNIEnv* env) { return callStaticString(env, "drain", "()Ljava/lang/String;"); }

class JvmBridgeTest : public bridgetest::BridgeTest {
protected:
    void SetUp() override {
        // The base fixture installs a desktop host and creates GameController with it; only
        // afterwards does the JNI host take its place.
        BridgeTest::SetUp();
        env = jvm();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use env
        // without checking it.
        ASSERT_NE(env, nullptr) << "no JVM: " << g_jvmProblem;
        PlatformUtil::getInstance()->setHost(std::make_unique<JniHost>());
        // The VM and its record outlive each test, so what earlier tests left there is thrown
        // away.
        drain(env);
    }
    // Borrowed from jvm() and owned by the VM, so the fixture doesn't release it.
    JNIEnv* env = nullptr;
};

}  // namespace

TEST_F(JvmBridgeTest, BridgeOperationsCallTheJavaMethods) {
    PlatformUtil* p = PlatformUtil::getInstance();
    // The expected text shows what reaches Java after conversion. The share flag true arrives as
    // 1, and the score 4294967296 + 77 arrives as 77, because that Java method takes an int and
    // only the low 32 bits are kept. The overload with a board name is told apart by its
    // signature.
    struct Row {
        std::function<bool()> call;
        const char* recorded;
    } rows[] = {
        {[&] { return p->quitGame(); }, "handlerMsg(3)"},
        {[&] { return p->removeBanner(); }, "handlerMsg(4)"},
        {[&] { return p->showInterstitial(2); }, "handlerMsg(202)"},
        {[&] { return p->evaluate(); }, "evaluate()"},
        {[&] { return p->onHomeReady(); }, "onHomeReady()"},
        {[&] { return p->eventNew("打开成绩记录表"); }, "event(打开成绩记录表)"},
        {[&] { return p->share("看 🎯", "/w/capture.jpg", true, 1); }, "share(看 🎯,/w/capture.jpg,1,1)"},
        {[&] { return p->reportScore(4294967296LL + 77); }, "reportScore(77)"},
        {[&] { return p->reportScore(std::string("board_1"), 1234LL); }, "reportScore(board_1,1234)"},
        {[&] { return p->showapp("com.example.app"); }, "showappInStore(com.example.app)"},
    };
    for (const Row& r : rows) {
        EXPECT_TRUE(r.call()) << r.recorded;
        // Comparing the whole record proves that each operation makes exactly one call, and
        // draining it clears the way for the next row.
        EXPECT_EQ(drain(env), std::string(r.recorded) + "\n");
    }
}

TEST_F(JvmBridgeTest, CallFormsPassTheirArguments) {
    ContactWithAndroid* c = ContactWithAndroid::getInstance();
    // The helper's answer is true, so this checks that the Java return value comes back, not just
    // that the call was made.
    EXPECT_TRUE(c->jniCommonBoolCall("isReady"));
    EXPECT_TRUE(c->jniCommonVoidCallII("pair", -1, 2));
    EXPECT_TRUE(c->jniCommonVoidCallStrStr("two", "a", "b"));
    // 1 << 40 is 1099511627776, too large for an int, so a value cut to 32 bits on its way would
    // show up in the record.
    EXPECT_TRUE(c->jniCommonVoidCallStrL("withLong", "t", 1LL << 40));
    // 0.5 is exact in binary, so Java prints it without rounding digits.
    EXPECT_TRUE(c->jniCommonVoidCallIIFStr("mixed", 1, 2, 0.5f, "s"));
    EXPECT_EQ(drain(env), "isReady()\npair(-1,2)\ntwo(a,b)\nwithLong(t,1099511627776)\nmixed(1,2,0.5,s)\n");
}

TEST_F(JvmBridgeTest, MissingMethodsAreNotCalled) {
    ContactWithAndroid* c = ContactWithAndroid::getInstance();
    EXPECT_FALSE(c->jniCommonVoidCall("noSuchMethod"));
    // handlerMsg exists but takes an int. JNI looks methods up by name and signature together, so
    // asking for a String parameter finds nothing.
    EXPECT_FALSE(c->jniCommonVoidCallStr("handlerMsg", "wrong signature"));
    EXPECT_FALSE(c->jniCommonBoolCall("evaluate"));  // exists as ()V only
    EXPECT_EQ(drain(env), "");
    // A failed method lookup leaves a NoSuchMethodError pending in JNI; it must be gone by now, or
    // the next JNI call would run with an exception pending.
    EXPECT_FALSE(env->ExceptionCheck());
    // A Java exception is cleared and the game goes on.
    EXPECT_TRUE(c->jniCommonVoidCallI("thrower", 1));
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_TRUE(c->jniCommonVoidCallI("handlerMsg", 9));
    EXPECT_EQ(drain(env), "handlerMsg(9)\n");
}

TEST_F(JvmBridgeTest, StringsSurviveBothWays) {
    // The broken input "a\xFF" "b" is split in two because a hex escape would otherwise swallow
    // the b. The explicit length 3 keeps the zero byte inside "x\0y". The bytes C0 80 are how
    // Java's modified UTF-8 writes a zero character, but here each counts as invalid and becomes
    // U+FFFD, so newStringUTF8 reads standard UTF-8.
    struct Row {
        std::string utf8;
        const char* codePoints;
    } rows[] = {{"abc", "61 62 63"}, {"训练", "8bad 7ec3"}, {"\xF0\x9F\x8E\xAF", "1f3af"},
                {"a\xFF" "b", "61 fffd 62"}, {std::string("x\0y", 3), "78 0 79"}, {"\xC0\x80", "fffd fffd"}};
    for (const Row& r : rows) {
        jstring s = eng::JniHelper::newStringUTF8(env, r.utf8);
        // Java counts code points, not chars, so a character stored as a surrogate pair must come
        // out as the single value 1f3af.
        EXPECT_EQ(callStaticString(env, "codePoints", "(Ljava/lang/String;)Ljava/lang/String;", s), r.codePoints);
        env->DeleteLocalRef(s);
    }
    // D83C is the first half of a surrogate pair, but 62 can't be its second half. The lone half
    // becomes U+FFFD, which is EF BF BD in UTF-8, and the b after it is kept.
    jchar lone[] = {0x61, 0xD83C, 0x62};
    jstring s = env->NewString(lone, 3);
    EXPECT_EQ(eng::JniHelper::jstringToString(env, s), "a\xEF\xBF\xBD" "b");
    env->DeleteLocalRef(s);
    // A null string reads as empty, so callers may pass on what Java returned without checking it
    // first.
    EXPECT_EQ(eng::JniHelper::jstringToString(env, nullptr), "");
}

TEST_F(JvmBridgeTest, JavaCallsTheExportedFunctions) {
    GameDataHelper::getInstance()->setValue(LaunchCount, 2);
    int promoted = 0;
    std::string url;
    // This lambda and the observer below refer to local variables, so both are taken off again at
    // the end of the test.
    PlatformUtil::setPromotionRequester([&](const std::string& u, const std::string&, const std::string&, bool tap) {
        ++promoted;
        url = u;
        EXPECT_TRUE(tap);
    });
    int completed = 0;
    eng::NotificationCenter::getInstance()->addObserver(this, [&](eng::Ref*) { ++completed; },
                                                        "EVENT_VIDEO_COMPLETED_FORCOINS");
    // The video type decides which completion event is posted; ForCoins gives the one observed
    // above.
    RvGLDataUtil::getInstance()->setVideoType(ForCoins);
    const std::vector<int> oldFullpage = GameController::getInstance()->getInterstitialWeights();
    // Toasts are compared with this earlier count, not with a fixed number.
    const int toastsBefore = ToastUtil::getInstance()->getCount("text_tryagain.png");

    // Moves the time away from its starting value, so that the check of the last ad time can't
    // pass on an untouched one.
    advance(100);
    for (const char* native :
         {"showadLayer", "resetGameInfo", "videoADFinished", "fullpageADClose", "showTryAgainText", "fuck"})
        ASSERT_EQ(fire(env, native), "") << native;

    EXPECT_EQ(promoted, 1);
    // Java holds the emoji as two surrogates, and it must arrive as one four-byte UTF-8 sequence.
    EXPECT_EQ(url, "https://example.org/\xF0\x9F\x8E\xAF.png");
    EXPECT_EQ(logLinesContaining(":urlstr:https://example.org/"), 1);
    GameController* gc = GameController::getInstance();
    // resetGameInfo was fired with 4, 6, "20,30,50", "x%" and 9: 4 becomes the ad turn, 6 the
    // comment turn, the list the banner weights and 9 the launch threshold.
    EXPECT_EQ(gc->getAdShowTurn(), 4);
    EXPECT_EQ(gc->getCommentTurn(), 6);
    EXPECT_EQ(GameDataHelper::getInstance()->getValue(GameInfoExtra), 0);
    EXPECT_EQ(GameDataHelper::getInstance()->getValue(BannerLaunchThreshold), 9);
    EXPECT_EQ(gc->getBannerWeights(), (std::vector<int>{20, 30, 50}));
    // "x%" is not a list of numbers, so the interstitial weights stay as they were before the
    // call.
    EXPECT_EQ(gc->getInterstitialWeights(), oldFullpage);
    EXPECT_EQ(gc->getVideoWeights(), (std::vector<int>{0, 100}));
    EXPECT_EQ(completed, 1);
    // Of the six natives fired, only the finished video makes a call back into Java.
    EXPECT_EQ(drain(env), "event(成功观看视频_金币)\n");
    // The manual clock has stood still since advance(100), so the two times can be compared for
    // exact equality.
    EXPECT_EQ(ADTimeChecker::getInstance()->getLastAdTime(), LogicUtil::getMicroSecond());
    EXPECT_EQ(ToastUtil::getInstance()->getCount("text_tryagain.png"), toastsBefore + 1);
    EXPECT_EQ(logLinesContaining("@ android fuck..."), 1);
    eng::NotificationCenter::getInstance()->removeAllObservers(this);
    PlatformUtil::setPromotionRequester(nullptr);
}

TEST_F(JvmBridgeTest, ShareAnswersFromJava) {
    int forGame = 0;
    eng::NotificationCenter::getInstance()->addObserver(this, [&](eng::Ref*) { ++forGame; }, "EVENT_SHARED_FORGAME_SUCCESS");
    RvGLDataUtil::getInstance()->setShareType(ForGame);
    ASSERT_EQ(fire(env, "shareSuccess"), "");
    EXPECT_EQ(forGame, 1);
    // A successful share uses up the share type. The second shareSuccess therefore finds NoShare
    // and posts nothing, which is why the count stays at 1.
    EXPECT_EQ(RvGLDataUtil::getInstance()->getShareType(), NoShare);
    ASSERT_EQ(fire(env, "shareSuccess"), "");
    EXPECT_EQ(forGame, 1);
    // Puts the controller into its waiting-for-comment state first; the failed share that follows
    // must leave the comment count at 0.
    GameController::getInstance()->readyForComment();
    ASSERT_EQ(fire(env, "shareFailOrCancell"), "");
    EXPECT_EQ(GameController::getInstance()->getCommentCount(), 0);
    eng::NotificationCenter::getInstance()->removeAllObservers(this);
}

// The answers about a rewarded video that did not finish, and the photo
// callback, which does nothing.
TEST_F(JvmBridgeTest, VideoSkipFailureAndPhotoAnswersFromJava) {
    int failed = 0, completed = 0;
    auto* center = eng::NotificationCenter::getInstance();
    center->addObserver(this, [&](eng::Ref*) { ++failed; }, "EVENT_VIDEO_FAILED_GLOBAL");
    center->addObserver(this, [&](eng::Ref*) { ++completed; }, "EVENT_VIDEO_COMPLETED_FORCOINS");
    RvGLDataUtil::getInstance()->setVideoType(ForCoins);
    struct Row {
        const char* native;
        bool overlayAfter;  // the grey waiting overlay, shown before the call
        // A running total over the rows, as the counter isn't reset between them, so the order of
        // the rows matters. A skipped video only hides the overlay, a failed one also posts the
        // event (0 becomes 1), and the photo callback changes neither.
        int failedAfter;
    } rows[] = {
        {"videoADSkipped", false, 0},
        {"videoADFailed", false, 1},
        {"getPhotoFinish", true, 1},
    };
    for (const Row& r : rows) {
        GrayDialog::show();
        ASSERT_TRUE(GrayDialog::isShowing());
        ASSERT_EQ(fire(env, r.native), "") << r.native;
        EXPECT_EQ(GrayDialog::isShowing(), r.overlayAfter) << r.native;
        EXPECT_EQ(failed, r.failedAfter) << r.native;
        // The completion event is observed as well, to prove that neither a skip nor a failure is
        // rewarded like a finished video.
        EXPECT_EQ(completed, 0) << r.native;
        EXPECT_EQ(drain(env), "") << r.native;  // nothing asked of the Java side
        // The photo callback leaves the overlay up, so it is hidden here for the next row or test
        // to start without one.
        GrayDialog::hide();
    }
    center->removeAllObservers(this);
}

// The VM finds natives by their exported names only: one the game does not
// export fails in Java, and the game goes on.
TEST_F(JvmBridgeTest, ANativeTheGameDoesNotExportFailsInJava) {
    // Java declares this native, so the call compiles and fails only when the VM looks for the
    // export. The name in the next check isn't known to the helper's switch and never gets as far
    // as a native call.
    EXPECT_NE(fire(env, "notExported").find("UnsatisfiedLinkError"), std::string::npos);
    EXPECT_NE(fire(env, "noSuchNative").find("IllegalArgumentException"), std::string::npos);
    EXPECT_FALSE(env->ExceptionCheck());
    // An exported native still runs after the two failures. The log file is new for each test, so
    // its line is found exactly once.
    ASSERT_EQ(fire(env, "fuck"), "");
    EXPECT_EQ(logLinesContaining("@ android fuck..."), 1);
}
