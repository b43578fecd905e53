#pragma once
// A dialog with a framed 1300 x 750 panel in the window centre, a
// separator, a title and a back button that closes it.
#include "scene/KelDialog.h"

class RvLabel;

class BaseBoard : public KelDialog {
public:
    static BaseBoard* create();
    // The size is not used: boards are always 1300 x 750.
    virtual bool initWithSize(const eng::Size& size);

    const eng::Size& getBoardSize() const { return boardSize; }
    eng::Vec2 getBoardOrigin() const { return eng::Vec2(boardOriginX, boardOriginY); }
    RvLabel* getTitleLabel() const { return titleLabel; }

protected:
    eng::Size boardSize;
    float boardOriginX = 0, boardOriginY = 0;
    RvLabel* titleLabel = nullptr;
};
