#pragma once
// Debug screen: one button that shows the life-lost end mark.
#include "scene/BaseLayer.h"

class TestLayer : public SceneBaseLayer {
public:
    static TestLayer* create();
    bool init() override;
    // Escape goes home, as from every screen.
    void onKeyReleased(eng::KeyCode code, eng::Event* event) override;
};
