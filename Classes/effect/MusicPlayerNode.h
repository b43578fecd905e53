#pragma once
// Added by a screen to make sure its music really starts: checks every
// 0.5 s, retries up to six times, and removes itself when done.
#include "engine/core/Node.h"
#include "effect/MusicManager.h"

class MusicPlayerNode : public eng::Node {
public:
    static MusicPlayerNode* create(MusicType type);
    bool initWithType(MusicType type);

    MusicType getMusicType() const { return musicType; }
    int getUpdateTimes() const { return updateTimes; }

private:
    void check(float dt);

    MusicType musicType = MusicNone;
    int updateTimes = 0;
};
