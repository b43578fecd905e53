#pragma once
// Dim layer over the running scene that swallows every touch and closes
// when tapped inside its close rectangle (the whole window by default).
#include "engine/core/Layer.h"

class SwallowLayer : public eng::Layer {
public:
    static SwallowLayer* create();
    bool init() override;

    virtual void show();
    virtual void hide();

    bool getTapCloses() const { return tapCloses; }
    void setTapCloses(bool v) { tapCloses = v; }
    const eng::Rect& getCloseRect() const { return closeRect; }
    void setCloseRect(const eng::Rect& r) { closeRect = r; }

    void onEnter() override;
    void onExit() override;

protected:
    bool tapCloses = true;
    eng::Rect closeRect;
};
