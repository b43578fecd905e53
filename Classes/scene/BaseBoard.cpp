/*
 * Builds a dialog with a grey layer, a back button, a centred panel, a separator line and a title
 * label that starts empty and is filled through getTitleLabel. Inner parts are placed from the
 * panel's lower left corner, kept as the board origin.
 */
#include "scene/BaseBoard.h"

#include "engine/core/Director.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "util/GLShapeDrawer.h"
#include "view/RvLabel.h"

using namespace eng;

BaseBoard* BaseBoard::create() {
    return eng::createWith<BaseBoard>(&BaseBoard::initWithSize, Size(1300, 750));
}

bool BaseBoard::initWithSize(const Size&) {
    if (!KelDialog::init()) return false;
    boardSize = Size(1300, 750);
    addGrayLayer();
    createBackButton(nullptr);

    const Size win = Director::getInstance()->getWinSize();
    const Vec2 centre(win.width * 0.5f, win.height * 0.5f);
    Scale9Sprite* panel = Scale9Sprite::create("btn_empty.png");
    panel->setPreferredSize(boardSize);
    panel->setPosition(centre);
    addChild(panel);

    // Half of 1300 and half of 750, so a new board size must change these too. A 1920 x 1080
    // window gives the origin (310, 165).
    boardOriginX = centre.x - 650.f;
    boardOriginY = centre.y - 375.f;
    const Vec2 origin(boardOriginX, boardOriginY);
    addChild(GLShapeDrawer::drawLine(origin + Vec2(25, 600), origin + Vec2(1275, 600), 2));

    titleLabel = RvLabel::create("", 60, Size::ZERO, TextHAlignment::LEFT, TextVAlignment::TOP,
                                 RvLabel::getLanguageFontName());
    if (titleLabel) {
        // Anchored at the middle of its left edge, so a title of any length starts at the same x
        // and grows to the right.
        titleLabel->setAnchorPoint(Vec2(0, 0.5f));
        titleLabel->setPosition(origin + Vec2(100, 660));
        // The panel is dark in both styles.
        titleLabel->setTextColor(Color4B(255, 255, 255, 255));
        addChild(titleLabel);
    }
    return true;
}
