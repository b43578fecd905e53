#pragma once
// Plays one effect now and again every `interval` seconds, for `duration`
// seconds or (duration -1) until stopped.
#include "engine/core/Node.h"
#include "effect/MusicManager.h"

class RepeatSoundPlayer : public eng::Node {
public:
    // `flag` is accepted for callers' sake and changes nothing.
    static RepeatSoundPlayer* create(int effectType, float interval, float duration, int flag);
    bool initWithEffect(int effectType, float interval, float duration);

    // Adds the player to `parent`, or to the running scene when there is none.
    void show(eng::Node* parent);
    void stop();

    int getEffectType() const { return effectType; }

private:
    void replay(float dt);
    int effectType = 0;
};
