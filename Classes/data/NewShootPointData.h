#pragma once
// Position and size step of the two shoot buttons of the free layout.
#include <memory>

#include "engine/base/Types.h"
#include "util/Singleton.h"

class NewShootPointData : public Singleton<NewShootPointData> {
public:
    // side 0 = left, 1 = right
    eng::Vec2 getShootPoint(int side);
    void changeShootPoint(int side, const eng::Vec2& point);
    int getShootButtonSizeIndex(int side);
    void changeShootButtonSizeIndex(int side, int step);
    static void calculateSizeRate(int step, float& scale, float& opacity);
    void getShootButtonSizeRate(int side, float& scale, float& opacity);
    void restoreDefault();

    static eng::Vec2 getDefaultShootPoint(int side);

private:
    NewShootPointData() = default;
    // Converts an old grid layout once.
    void restoreFromOldData();
    void onCreated() { restoreFromOldData(); }
    friend class Singleton<NewShootPointData>;
};
