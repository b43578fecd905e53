#pragma once
// Base of the boards that open over a screen: while it is on stage it
// takes every touch, the pointer's hovering and wheel, and the back key, which closes it when `backCloses` is set
// and otherwise does what the board's back button does (if it has one).
#include "scene/BaseLayer.h"

namespace eng {
class Scene;
}

class KelDialog : public BaseLayer {
public:
    static KelDialog* create();

    // Adds the dialog to the running scene / removes it from its parent.
    virtual void runEnter();
    virtual void runLeave();
    // A window-sized black layer at opacity 200.
    void addGrayLayer();
    virtual void onKeyBack();
    // The topmost board open on the scene; with `visibleOnly`, the topmost shown one.
    static KelDialog* topOn(eng::Scene* scene, bool visibleOnly = false);

    bool getBackCloses() const { return backCloses; }
    void setBackCloses(bool b) { backCloses = b; }

    void onEnter() override;
    void onExit() override;

protected:
    bool backCloses = false;
};
