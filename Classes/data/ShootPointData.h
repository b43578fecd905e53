#pragma once
// The 5 x 5 grid older versions placed the shoot buttons on; kept only to
// carry old layouts over.
#include <memory>

#include "engine/base/Types.h"
#include "util/Singleton.h"

class ShootPointData : public Singleton<ShootPointData> {
public:
    // Old position of side 0 (left) or 1 (right) from the stored grid cell.
    eng::Vec2 getShootPoint(int side) const;
    // Offset of grid cell (row, column); cells outside the grid have none.
    static eng::Vec2 cellOffset(int row, int column);

private:
    ShootPointData() = default;
    friend class Singleton<ShootPointData>;
};
