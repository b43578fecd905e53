#pragma once
// The 3-2-1-GO countdown of the main mode: numbers 0.7 s apart, then the
// run starts (2.8 s after creation) and the effect removes itself.
#include <functional>

#include "engine/core/Node.h"

class GameReadyEffect : public eng::Node {
public:
    // `go` starts the run when the countdown is over.
    static GameReadyEffect* create(std::function<void()> go = nullptr);
    bool init() override;

    static constexpr float kNumberInterval = 0.7f;

private:
    void showNumber();

    int readyNumber = 3;
    std::function<void()> go;
};
