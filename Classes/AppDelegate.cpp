/*
 * Starts the game on an empty physics scene at 60 frames a second and pauses or resumes it with
 * the application. Launch runs bootGame first, with the language and the platform's host taken
 * from the options, and only then sets up the director. Going to the background stops the
 * animation before its notification is posted, and coming back starts it before posting the other.
 */
#include "AppDelegate.h"

#include "GameBoot.h"
#include "GameNotifications.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#ifdef __ANDROID__
#include "platform/JniHost.h"
#else
#include "platform/DesktopHost.h"
#endif

using namespace eng;

BootOptions AppDelegate::bootOptionsFor(const AppOptions& o) {
    BootOptions b;
    b.language = o.language;
#ifdef __ANDROID__
    // Only a factory is handed over here; the host itself is made when the factory is called.
    b.host = []() -> std::unique_ptr<Host> { return std::make_unique<JniHost>(); };
#else
    b.host = []() -> std::unique_ptr<Host> { return std::make_unique<DesktopHost>(); };
#endif
    return b;
}

bool AppDelegate::applicationDidFinishLaunching() {
    bootGame(bootOptionsFor(getOptions()));
    Director* d = Director::getInstance();
    // Without a view the name is skipped and the launch goes on.
    if (GLView* v = d->getOpenGLView()) v->setViewName("Tarnwick2018");
    d->setAnimationInterval(1.0 / 60.0);
    // The screens come with the scene manager; until then an empty scene runs.
    d->runWithScene(Scene::createWithPhysics());
    const AppOptions& o = getOptions();
    if (!o.mode.empty() || o.autoplay)
        log("--mode/--rank and --autoplay are not available yet in this build");
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    Director::getInstance()->stopAnimation();
    NotificationCenter::getInstance()->postNotification(GameNotification::EnterBackground);
}

void AppDelegate::applicationWillEnterForeground() {
    Director::getInstance()->startAnimation();
    NotificationCenter::getInstance()->postNotification(GameNotification::EnterForeground);
}
