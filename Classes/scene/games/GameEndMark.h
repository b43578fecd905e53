#pragma once
// The mark that closes a run (time over, life lost, a miss): pops in, holds
// and shrinks away, then calls its callback 1.45 s after it was shown.
#include <functional>

#include "view/GLNode.h"

enum GameEndType { TimeOver = 0, LifeOver = 1, Miss = 2 };

namespace eng {
class Sprite;
}

class GameEndMark : public GLNode {
public:
    static GameEndMark* create(GameEndType type, const std::function<void()>& callback);
    bool initWithType(GameEndType type, const std::function<void()>& callback);

    // Adds the mark to the running scene, above the session, at the window centre.
    void show();

    eng::Sprite* getTextSprite() const { return textSprite; }
    eng::Sprite* getLogoSprite() const { return logoSprite; }

    static constexpr float kDuration = 1.45f;

private:
    eng::Sprite* textSprite = nullptr;  // child
    eng::Sprite* logoSprite = nullptr;  // child
    std::function<void()> callback;
};
