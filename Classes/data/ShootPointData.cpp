/*
 * Turns a stored grid cell into a screen position: a centre derived from the window size plus the
 * cell's offset.
 */
#include "data/ShootPointData.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "data/UserData.h"

eng::Vec2 ShootPointData::cellOffset(int row, int column) {
    if (row < 0 || row > 4 || column < 0 || column > 4) return eng::Vec2::ZERO;
    // The centre cell (2, 2) gives zero; row 0, column 4 gives (240, -240).
    return eng::Vec2(120.f * column - 240.f, 120.f * row - 240.f);
}

eng::Vec2 ShootPointData::getShootPoint(int side) const {
    eng::Size win = eng::Director::getInstance()->getWinSize();
    eng::Vec2 left(win.width * 0.25f - 50.f, win.height * 0.5f - 120.f);
    UserData* data = UserData::getInstance();
    bool right = side == 1;
    // Mirrored across the width: 960 wide puts the centres at 190 and 770.
    eng::Vec2 centre = right ? eng::Vec2(win.width - left.x, left.y) : left;
    int row = data->getValue(right ? OldRightShootRow : OldLeftShootRow);
    int column = data->getValue(right ? OldRightShootColumn : OldLeftShootColumn);
    // The stored default of -1 ends here, and cellOffset then adds zero.
    if (row < 0 || row > 4 || column < 0 || column > 4)
        eng::log("@ShootPointData: side %d has no grid cell (%d, %d), using the centre", side, row, column);
    return centre + cellOffset(row, column);
}
