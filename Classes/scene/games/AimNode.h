#pragma once
// The crosshair at the window centre. It resolves every shot against the
// spawner's targets (newest first), books it in GameData and awards the
// score with the main mode's lightning, fever and combo bonuses.
#include "view/GLNode.h"

namespace eng {
class Sprite;
}
class EnemyNode;

class AimNode : public GLNode {
public:
    static AimNode* create();
    bool init() override;

    void shoot();
    void shootSuccess(EnemyNode* target, int score, int remark, bool bullseye);
    void onHitCombo();
    void shootEmpty();
    // Keeps the crosshair at least kEdgeMargin inside every window edge.
    void move(const eng::Vec2& delta);

    eng::Sprite* getAimSprite() const { return aimSprite; }

    static constexpr int kRecoilTag = 1;
    static constexpr float kEdgeMargin = 75.f;
    // How long a bullet mark stays on the map.
    static constexpr float kBulletMarkTime = 0.25f;

private:
    // Util::getMicroSecond of the last successful main-mode shot; 0 before it.
    int lastHitTime = 0;
    eng::Sprite* aimSprite = nullptr;  // child
};
