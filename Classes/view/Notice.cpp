/*
 * Shows one line of text on the running scene and lets it remove itself. The scene holds the only
 * record of it: current finds the notice by its node name, so no static pointer can go stale, and
 * show uses that to drop the old one before adding the new.
 */
#include "view/Notice.h"

#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "view/RvLabel.h"

using namespace eng;

namespace {
const char* const kName = "notice";
const float kFontSize = 36;
const float kPadding = 24;
}  // namespace

Notice* Notice::current() {
    Scene* scene = Director::getInstance()->getRunningScene();
    return scene ? dynamic_cast<Notice*>(scene->getChildByName(kName)) : nullptr;
}

Notice* Notice::show(const std::string& text) {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) {
        log("notice (no scene to show it on): %s", text.c_str());
        return nullptr;
    }
    if (Notice* old = current()) old->removeFromParent();
    Notice* n = createWith<Notice>(&Notice::initWithText, text);
    if (!n) return nullptr;
    scene->addChild(n, kZOrder);
    log("notice: %s", text.c_str());
    return n;
}

bool Notice::initWithText(const std::string& text) {
    if (!Node::init()) return false;
    setName(kName);
    const Size win = Director::getInstance()->getWinSize();
    // Long paths wrap inside the window rather than run off it.
    label = RvLabel::create(text, kFontSize, Size::ZERO, TextHAlignment::CENTER, TextVAlignment::CENTER,
                            RvLabel::getLanguageFontName());
    if (!label) return false;
    label->setMaxLineWidth(win.width * 0.8f);
    label->setTextColor(Color4B(255, 255, 255, 255));
    // Read after the width limit is set, so wrapped text gets a taller box. Text of 300 by 80
    // gives 348 by 128.
    const Size s(label->getContentSize().width + 2 * kPadding, label->getContentSize().height + 2 * kPadding);
    LayerColor* back = LayerColor::create(Color4B(30, 30, 30, 220), s.width, s.height);
    back->setPosition(-s.width / 2, -s.height / 2);
    addChild(back);
    addChild(label, 1);
    // The box's lower edge sits 60 above the bottom: a height of 128 puts the centre at 124.
    setPosition(win.width / 2, 60 + s.height / 2);
    // Without this the fades would change the node alone and not its box and label.
    setCascadeOpacityEnabled(true);
    setOpacity(0);
    runAction(Sequence::create({FadeIn::create(0.2f), DelayTime::create(kShowSeconds), FadeOut::create(0.4f),
                                RemoveSelf::create()}));
    return true;
}
