/*
 * Puts a single waiting text on the scene that is running at the time of the call. The static
 * pointer does not own the node: the scene keeps it alive, and the destructor clears the pointer
 * if the scene goes first.
 */
#include "view/LoadingActivity.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "view/UiHooks.h"
#include "view/RvLabel.h"

using namespace eng;

LoadingActivity* LoadingActivity::s_instance = nullptr;

LoadingActivity::~LoadingActivity() {
    if (s_instance == this) s_instance = nullptr;
}

bool LoadingActivity::init() {
    if (!Node::init()) return false;
    const std::string text = UiHooks::language() == UiHooks::Language::Chinese ? "请稍候..." : "Wait...";
    RvLabel* label = RvLabel::create(text, 100, Size::ZERO, TextHAlignment::LEFT, TextVAlignment::TOP,
                                     RvLabel::getLanguageFontName());
    if (!label) return false;
    label->setTextColor(Color4B(0, 0, 0, 255));
    const Size win = Director::getInstance()->getWinSize();
    label->setPosition(win.width * 0.5f, win.height * 0.5f);
    addChild(label);
    return true;
}

void LoadingActivity::show() {
    if (s_instance) return;
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) {
        log("LoadingActivity: no running scene to show on");
        return;
    }
    LoadingActivity* a = eng::createWith<LoadingActivity>(&LoadingActivity::init);
    if (!a) return;
    s_instance = a;
    scene->addChild(a);
}

void LoadingActivity::hide() {
    if (!s_instance) return;
    LoadingActivity* a = s_instance;
    // Cleared before the removal, which may destroy the node. The destructor then finds no match
    // and leaves the pointer alone.
    s_instance = nullptr;
    a->removeFromParent();
}
