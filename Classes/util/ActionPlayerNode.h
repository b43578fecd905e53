#pragma once
// Entry and exit choreography of a screen: widgets slide in from (out to) an
// edge or fade, step by step 0.25 s apart; input is off while it plays.
#include <functional>
#include <map>
#include <vector>

#include "engine/core/Node.h"

enum MoveType { MoveTypeLeft = 0, MoveTypeRight = 1, MoveTypeTop = 2, MoveTypeBottom = 3 };

struct ActionNodeInfo {
    eng::Node* node = nullptr;  // not retained: the screen owns it
    int step = 0;
    bool bounce = false;
};

struct FunctionInfo {
    std::function<void()> function;
    int step = 0;
};

// Slides one node in or out; returns the move's duration (0.35 s).
float runMoveAction(eng::Node* node, float delay, int moveType, bool appear, bool bounce);

class ActionPlayerNode : public eng::Node {
public:
    static ActionPlayerNode* create();
    // A screen dropped before it came on stage never exits; it gives input back here.
    ~ActionPlayerNode() override;

    void runAppearAction(const std::function<void()>& completion);
    void runDisappearAction(const std::function<void()>& completion, float delay);
    // Returns when the last node finishes.
    float runNodesAction(bool appear, float delay, const std::function<void()>& completion);
    void setNodesVisible(bool visible);
    void clearAll();
    // A screen dropped in the middle of its animation gives input back.
    void onExit() override;

    std::map<int, std::vector<ActionNodeInfo>> moveNodes;
    std::vector<ActionNodeInfo> fadeNodes;
    std::vector<FunctionInfo> appearFunctions;
    std::vector<FunctionInfo> disappearFunctions;
    std::function<void()> appearCallback;
    std::function<void()> disappearCallback;

private:
    void holdInput();
    void releaseInput();
    bool holdingInput = false;
};
