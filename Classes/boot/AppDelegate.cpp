#include "boot/AppDelegate.h"

#include <cstdlib>
#include <cstring>
#include <optional>

#include "boot/GameBoot.h"
#include "view/GameNotifications.h"
#include "data/RunModes.h"
#include "scene/SceneManager.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/core/NotificationCenter.h"
#include "data/UserData.h"
#include "engine/core/Scene.h"
#include "engine/core/Layer.h"
#include "engine/render/Label.h"
#include "engine/physics/PhysicsWorld.h"
#include "platform/GameController.h"
#include "platform/PlatformUtil.h"
#include "scene/games/GameData.h"
#include "scene/GameEvents.h"
#include "scene/KelDialog.h"
#include "view/FocusRing.h"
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
    b.host = []() -> std::unique_ptr<Host> { return std::make_unique<JniHost>(); };
#else
    b.host = []() -> std::unique_ptr<Host> { return std::make_unique<DesktopHost>(); };
#endif
    return b;
}

namespace {

// VEYRANT_STYLE=night|day: the style asked for (unset or another word: none).
std::optional<bool> styleFromEnvironment() {
    const char* style = std::getenv("VEYRANT_STYLE");
    if (!style || !*style) return std::nullopt;
    if (std::strcmp(style, "night") == 0) return true;
    if (std::strcmp(style, "day") == 0) return false;
    log("VEYRANT_STYLE=%s is neither day nor night; the stored style stays", style);
    return std::nullopt;
}

void applyRunOptions(const AppOptions& o) {
    RunSetup::DirectRun& run = RunSetup::directRun();
    GameData::getInstance()->autoPlay = o.autoplay;
    run = RunSetup::DirectRun();
    if (o.mode.empty()) return;
    EnemyModeType mode = Main;
    if (!RunSetup::modeFromName(o.mode, mode)) {
        // The command line refuses such names; a caller that skipped it gets the home screen.
        log("unknown mode '%s'; starting at home", o.mode.c_str());
        return;
    }
    run.requested = true;
    run.mode = mode;
    run.rank = o.rank;
}

}  // namespace

void AppDelegate::showMissingResources(const std::string& folder) {
    SceneManager::getInstance()->adaptScreen();
    Director* d = Director::getInstance();
    const Size win = d->getWinSize();
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(0, 0, 0, 255)));
    // Not from the language table, which lives in the missing folder; a system font, for the same reason.
    Label* text = Label::createWithSystemFont(missingResourceMessage(folder), "DejaVu Sans", 40,
                                              Size(win.width * 0.8f, 0), TextHAlignment::CENTER);
    text->setTextColor(Color4B(255, 255, 255, 255));
    text->setPosition(win.width / 2, win.height / 2);
    scene->addChild(text);
    d->runWithScene(scene);
}

bool AppDelegate::applicationDidFinishLaunching() {
    // The style asked for in the environment picks the folders at boot and is
    // stored after it, as the settings switch would. Storing it first made
    // the game data measure the target pictures before any folder was set.
    // Checked before the boot, whose first look-ups would each complain of a missing picture.
    const std::string missing = missingResourceFolder();
    if (!missing.empty()) {
        log("%s", missingResourceMessage(missing).c_str());
        // A tour or a run asked for cannot do its job without pictures; its caller must know.
        if (getOptions().tour || !getOptions().mode.empty()) return false;
        if (!Director::getInstance()->getOpenGLView()) return false;
        Director::getInstance()->setAnimationInterval(1.0 / 60.0);
        showMissingResources(missing);
        return true;
    }
    BootOptions boot = bootOptionsFor(getOptions());
    boot.night = styleFromEnvironment();
    bootGame(boot);
    if (boot.night) UserData::getInstance()->setValue(Night, *boot.night ? 1 : 0);
    Director* d = Director::getInstance();
    GLView* view = d->getOpenGLView();
    if (!view) {
        log("no display view; cannot start");
        return false;
    }
    // The window's title stays the product's; the view carries this name.
    view->setViewName("Tarnwick2018");
    d->setDisplayStats(getOptions().stats);
    d->setAnimationInterval(1.0 / 60.0);

    applyRunOptions(getOptions());
    // A run started from the command line is the seed's first: the same command line replays it.
    runLog.start(RunSetup::directRun().requested ? std::optional<long>(eng::getRandomSeed()) : std::nullopt);
    PlatformUtil::getInstance();
    GameController::getInstance();
    // Keyboard and pad focus over the buttons; an open board takes it from the screen below.
    FocusRing::getInstance()->install([](Scene* scene) -> Node* { return KelDialog::topOn(scene, true); });
    SceneManager* manager = SceneManager::getInstance();
    view->onFrameResized = [](float, float) { SceneManager::getInstance()->onWindowResized(); };
    manager->gotoScene(Loading);
    GameEvent launched(GameEventKind::Launched);
    launched.app = this;
    launched.options = &getOptions();
    GameEvents::post(launched);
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

void AppDelegate::applicationWillTerminate() {
    GameEvent terminating(GameEventKind::Terminating);
    terminating.app = this;
    GameEvents::post(terminating);
}
