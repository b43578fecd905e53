#include "scene/games/GuideNode.h"

#include <algorithm>
#include <vector>

#include "util/GameCommon.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "data/GlobalData.h"
#include "data/LanguageService.h"
#include "data/UserData.h"
#include "engine/render/Sprite.h"
#include "view/RvLabel.h"

using namespace eng;

namespace {

#ifdef __ANDROID__
const char* const kAimHint = "滑动瞄准";
const char* const kFireHint = "点击开火";
#else
// A mouse cannot swipe and tap at once: it drags with the left button and
// fires with the right one or the space bar.
const char* const kAimHint = "按住左键拖动瞄准";
const char* const kFireHint = "右键或空格键开火";
#endif
// The hints stand 1000 apart; longer texts wrap instead of running into each other.
const float kHintWidth = 760;

RvLabel* guideLabel(const std::string& key, float size, float width = 0) {
    RvLabel* l = RvLabel::create(LanguageService::getInstance()->getText(key), size, Size(width, 0),
                                 TextHAlignment::CENTER, TextVAlignment::CENTER, RvLabel::getLanguageFontName());
    if (!l) return nullptr;
    l->setTextColor(GlobalData::getInstance()->getTextColor());
    return l;
}

}  // namespace

GuideNode* GuideNode::create(std::function<void()> dismissed) {
    return createAutoreleased<GuideNode>([&](GuideNode* g) {
        g->dismissed = dismissed;
        return g->init();
    });
}

bool GuideNode::init() {
    if (!Node::init()) return false;
    const Size win = Director::getInstance()->getWinSize();
    setPosition(win.width * 0.5f, win.height * 0.5f);

    slideSprite = Sprite::create("guide_slide.png");
    touchSprite = Sprite::create("guide_touch.png");
    addChild(slideSprite);
    addChild(touchSprite);
    slideLabel = guideLabel(kAimHint, 50, kHintWidth);
    touchLabel = guideLabel(kFireHint, 50, kHintWidth);
    if (slideLabel) {
        slideLabel->setPosition(slideSprite->getContentSize().width * 0.5f, -80);
        slideSprite->addChild(slideLabel);
    }
    if (touchLabel) {
        touchLabel->setPosition(touchSprite->getContentSize().width * 0.5f, -80);
        touchSprite->addChild(touchLabel);
    }

    // "Switch the controls in the home screen's [controls button]."
    std::vector<Node*> row;
    if (RvLabel* before = guideLabel("主界面", 40)) row.push_back(before);
    Sprite* icon = Sprite::create("btn_operation.png");
    const float iconHeight = icon->getContentSize().height;
    if (iconHeight > 0) icon->setScale(60 / iconHeight);
    row.push_back(icon);
    if (RvLabel* after = guideLabel("中可切换操作方式", 40)) row.push_back(after);
    for (Node* n : row) addChild(n);
    // A little air around the icon, or the words run into it.
    GameCommon::adjustNodesPointWithCenter(row, std::vector<float>(row.size() > 1 ? row.size() - 1 : 0, 14.f),
                                           Vec2(0, 350));

    Sprite* splitLine = Sprite::create("guide_splitline.png");
    addChild(splitLine);
    // The line stops short of the hint row above it, keeping its bottom end
    // and its dashes (cut, not squeezed).
    float rowBottom = 350;
    for (Node* n : row)
        rowBottom = std::min(rowBottom, n->getPositionY() - n->getContentSize().height * n->getScaleY() *
                                                               n->getAnchorPoint().y);
    const Size lineSize = splitLine->getContentSize();
    const float top = std::min(lineSize.height / 2, rowBottom - 30);
    const float kept = top + lineSize.height / 2;
    if (kept > 0 && kept < lineSize.height) {
        const Rect r = splitLine->getTextureRect();
        splitLine->setTextureRect(Rect(r.origin.x, r.origin.y + (lineSize.height - kept), r.size.width, kept));
    }
    splitLine->setPosition(0, top - splitLine->getContentSize().height / 2);

    refreshLogoPosition();
    return true;
}

void GuideNode::refreshLogoPosition() {
    const bool shootOnLeft = UserData::getInstance()->getValue(ShootOnLeft) != 0;
    // With the shoot side on the left, the two hints swap places and both pictures are mirrored to
    // match.
    Sprite* left = shootOnLeft ? touchSprite : slideSprite;
    Sprite* right = shootOnLeft ? slideSprite : touchSprite;
    left->setPosition(-500, -150);
    right->setPosition(500, -150);
    slideSprite->setFlippedX(shootOnLeft);
    touchSprite->setFlippedX(shootOnLeft);
}

void GuideNode::onEnter() {
    Node::onEnter();
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void GuideNode::onExit() {
    Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    Node::onExit();
}

bool GuideNode::onTouchBegan(Touch*, Event*) {
    // Dismissing removes this node; keep it alive until the handler returns.
    RefPtr<GuideNode> self(this);
    if (dismissed) {
        std::function<void()> f = dismissed;
        f();
    }
    return true;
}
