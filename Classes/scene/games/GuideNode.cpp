/*
 * Draws two hint pictures with captions, a dividing line and, above them, a row of text with an
 * icon, and closes on a touch. init places the node at the window's centre, so its children use
 * offsets from there; refreshLogoPosition then decides which hint goes left. The touch listener is
 * added in onEnter and removed in onExit, and a touch leads to the layer's hideGuide.
 */
#include "scene/games/GuideNode.h"

#include <vector>

#include "GameCommon.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "data/GlobalData.h"
#include "data/LanguageService.h"
#include "data/UserData.h"
#include "engine/render/Sprite.h"
#include "scene/games/GameLayerBase.h"
#include "view/RvLabel.h"

using namespace eng;

namespace {

RvLabel* guideLabel(const std::string& key, float size) {
    RvLabel* l = RvLabel::create(LanguageService::getInstance()->getText(key), size, Size::ZERO,
                                 TextHAlignment::CENTER, TextVAlignment::CENTER, RvLabel::getLanguageFontName());
    if (!l) return nullptr;
    l->setTextColor(GlobalData::getInstance()->getTextColor());
    return l;
}

}  // namespace

GuideNode* GuideNode::create() {
    return createAutoreleased<GuideNode>([](GuideNode* g) { return g->init(); });
}

bool GuideNode::init() {
    if (!Node::init()) return false;
    const Size win = Director::getInstance()->getWinSize();
    setPosition(win.width * 0.5f, win.height * 0.5f);

    slideSprite = Sprite::create("guide_slide.png");
    touchSprite = Sprite::create("guide_touch.png");
    addChild(slideSprite);
    addChild(touchSprite);
    slideLabel = guideLabel("滑动瞄准", 50);
    touchLabel = guideLabel("点击开火", 50);
    if (slideLabel) {
        // The caption is a child of the sprite, so it is measured from the sprite's corner: half
        // the width centres it, -80 puts it below the picture, and it moves along with the sprite.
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
    // Scales the icon to a height of 60, so one 120 high gets 0.5; the test avoids a division by
    // zero when it has no height.
    if (iconHeight > 0) icon->setScale(60 / iconHeight);
    row.push_back(icon);
    if (RvLabel* after = guideLabel("中可切换操作方式", 40)) row.push_back(after);
    for (Node* n : row) addChild(n);
    // A little air around the icon, or the words run into it.
    GameCommon::adjustNodesPointWithCenter(row, std::vector<float>(row.size() > 1 ? row.size() - 1 : 0, 14.f),
                                           Vec2(0, 350));

    Sprite* line = Sprite::create("guide_splitline.png");
    line->setPosition(0, 0);
    addChild(line);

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
    // hideGuide removes this node; keep it alive until the handler returns.
    RefPtr<GuideNode> self(this);
    if (GameLayerBase* layer = GameLayerBase::instance) layer->hideGuide();
    // Claims the touch even without a layer, so it stays swallowed.
    return true;
}
