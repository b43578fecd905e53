#pragma once
// First screen: the loading picture covering the window; half a second
// later the resources load and the home screen (or, from the command line,
// the asked-for run) follows.
#include "scene/BaseLayer.h"

class LoadingScene : public BaseLayer {
public:
    static LoadingScene* create();
    bool init() override;

    static constexpr float kDelay = 0.5f;
};
