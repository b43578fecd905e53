#pragma once
// The crosshair at the window centre. It fires: the run resolves the shot
// against its targets and books it; the crosshair shows what the run tells
// it (the remark and combo banner of a hit, the bullet mark of a miss).
#include "run/RunSession.h"
#include "view/GLNode.h"

namespace eng {
class DrawNode;
class Sprite;
}
struct CrosshairOptions;
class GameMap;

class AimNode : public GLNode {
public:
    // What the crosshair needs of its run.
    class Context {
    public:
        virtual ~Context() = default;
        // The targets' answer to a shot at a world point, booked by the rules.
        virtual void shootAt(const eng::Vec2& worldPoint) = 0;
        // Where a miss leaves its mark; null for none.
        virtual GameMap* getGameMap() = 0;
        // The run whose events the crosshair shows.
        virtual RunSessionPtr getRunSession() = 0;
        // A paused run takes no shot, not even its sound and recoil.
        virtual bool isPaused() const { return false; }
    };

    // Without a context the crosshair only recoils and sounds.
    static AimNode* create(Context* context = nullptr);
    bool init() override;
    ~AimNode() override;

    void shoot();
    // Keeps the crosshair at least kEdgeMargin inside every window edge.
    void move(const eng::Vec2& delta);

    eng::Sprite* getAimSprite() const { return aimSprite; }
    // The drawn arms and dot of the player's options; null when there are none.
    eng::DrawNode* getShapes() const { return shapes; }

    static constexpr int kRecoilTag = 1;
    static constexpr float kEdgeMargin = 75.f;
    // How long a bullet mark stays on the map.
    static constexpr float kBulletMarkTime = 0.25f;

private:
    void onRunEvent(const RunEvent& e);
    void showBulletMark();
    void drawOptions(const CrosshairOptions& options);

    Context* context = nullptr;
    // Kept so the crosshair can leave the events after its run's layer has gone.
    RunSessionPtr session;
    int subscription = 0;
    eng::Sprite* aimSprite = nullptr;  // child
    eng::DrawNode* shapes = nullptr;   // child
};
