// Native methods of the host's helper class, called on the engine's thread.
#include <jni.h>

#include "engine/base/Log.h"
#include "platform/GameController.h"
#include "engine/platform/JniHelper.h"
#include "platform/PlatformUtil.h"
#include "view/ToastUtil.h"

using eng::JniHelper;

extern "C" {

// The JVM finds this function by its name, which spells out the Java package, class and method, so
// renaming either side breaks the link. The strings become std::string here, and nothing past this
// point handles a JNI reference.
JNIEXPORT void JNICALL Java_com_qorvan_utils_AndroidHelper_showadLayer(JNIEnv* env, jclass, jstring imageUrl,
                                                                       jstring imageName, jstring app,
                                                                       jboolean tapToOpen) {
    const std::string url = JniHelper::jstringToString(env, imageUrl);
    eng::log(":urlstr:%s", url.c_str());
    PlatformUtil::getInstance()->showadLayer(url, JniHelper::jstringToString(env, imageName),
                                             JniHelper::jstringToString(env, app), tapToOpen == JNI_TRUE);
}

// The host supplies five of the seven arguments; the second is fixed at 0 and the last at "0,100".
JNIEXPORT void JNICALL Java_com_qorvan_utils_AndroidHelper_resetGameInfo(JNIEnv* env, jclass, jint a, jint b,
                                                                         jstring bannerWeights,
                                                                         jstring interstitialWeights, jint c) {
    GameController::getInstance()->resetGameInfos(a, 0, b, JniHelper::jstringToString(env, bannerWeights),
                                                  JniHelper::jstringToString(env, interstitialWeights), c, "0,100");
}

JNIEXPORT void JNICALL Java_com_qorvan_utils_AndroidHelper_shareSuccess(JNIEnv*, jclass) {
    GameController::getInstance()->shareSuccess();
}

// Has no counterpart to shareSuccess() to call; it only has the controller clear its count data.
JNIEXPORT void JNICALL Java_com_qorvan_utils_AndroidHelper_shareFailOrCancell(JNIEnv*, jclass) {
    GameController::getInstance()->clearCountDatas();
}

// The three video results each go to a PlatformUtil method of their own, so the game can tell a
// finished video from a skipped or failed one.
JNIEXPORT void JNICALL Java_com_qorvan_utils_AndroidHelper_videoADFinished(JNIEnv*, jclass) {
    PlatformUtil::getInstance()->videoADFinished();
}

JNIEXPORT void JNICALL Java_com_qorvan_utils_AndroidHelper_videoADSkipped(JNIEnv*, jclass) {
    PlatformUtil::getInstance()->videoADSkipped();
}

JNIEXPORT void JNICALL Java_com_qorvan_utils_AndroidHelper_videoADFailed(JNIEnv*, jclass) {
    PlatformUtil::getInstance()->videoADFailed();
}

// Reaches the game as the end of an interstitial.
JNIEXPORT void JNICALL Java_com_qorvan_utils_AndroidHelper_fullpageADClose(JNIEnv*, jclass) {
    PlatformUtil::getInstance()->onInterstitialFinished();
}

// The message is a picture file, not a string, so the host passes no text.
JNIEXPORT void JNICALL Java_com_qorvan_utils_AndroidHelper_showTryAgainText(JNIEnv*, jclass) {
    ToastUtil::getInstance()->showTextWithFileName("text_tryagain.png");
}

// Empty on purpose of linking: a Java native method without a matching symbol throws
// UnsatisfiedLinkError when it is called.
JNIEXPORT void JNICALL Java_com_qorvan_utils_AndroidHelper_getPhotoFinish(JNIEnv*, jclass) {}

// Only writes a log line, but the symbol has to exist for the same reason as the one above.
JNIEXPORT void JNICALL Java_com_qorvan_utils_AndroidHelper_fuck(JNIEnv*, jclass) { eng::log("@ android fuck..."); }

}  // extern "C"
