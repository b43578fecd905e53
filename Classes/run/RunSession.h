#pragma once
// One run: its rules, its state and its events together. The session layer
// owns it; the run's parts share it (they may outlive the layer's members
// while the scene graph takes them down).
#include <memory>
#include <utility>

#include "run/RunEvents.h"
#include "run/RunRules.h"
#include "run/RunState.h"

struct RunSession {
    explicit RunSession(RunConfig config) : rules(std::move(config)), state(rules.start()) {}

    RunRules rules;
    RunState state;
    RunEvents events;
};

using RunSessionPtr = std::shared_ptr<RunSession>;
