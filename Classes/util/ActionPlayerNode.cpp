/*
 * Plays the entry and exit of a screen from lists that the screen fills in beforehand.
 * runAppearAction and runDisappearAction take an input hold, then runNodesAction schedules moves,
 * fades and functions by their step, and the completion gives input back before it calls the
 * screen's callback. The nodes are plain pointers, so they must stay alive until the lists are
 * cleared or no longer played.
 */
#include "util/ActionPlayerNode.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"

using namespace eng;

namespace {
// Durations in seconds; kStep is the delay that one step adds.
constexpr float kMove = 0.35f;
constexpr float kBounceBack = 0.07f;
constexpr float kFade = 0.2f;
constexpr float kStep = 0.25f;
}  // namespace

float runMoveAction(Node* node, float delay, int type, bool appear, bool bounce) {
    // An entry reads the resting place from the node's current position before moving it off the
    // edge, so the node must already stand where it is to end up.
    const Vec2 home = node->getPosition();
    const Size win = Director::getInstance()->getWinSize();
    // At least 300, so small widgets also go well past the edge: a node 200 wide leaves to the
    // left at x = -300.
    const float w = std::max(300.f, node->getContentSize().width * node->getScaleX());
    const float h = std::max(300.f, node->getContentSize().height * node->getScaleY());
    Vec2 off = home;
    switch (type) {
        case MoveTypeLeft: off.x = -w; break;
        case MoveTypeRight: off.x = win.width + w; break;
        case MoveTypeTop: off.y = win.height + h; break;
        case MoveTypeBottom: off.y = -h; break;
        default: break;
    }
    node->setPosition(appear ? off : home);
    FiniteTimeAction* movement;
    if (!appear) {
        movement = MoveTo::create(kMove, off);
    } else if (!bounce) {
        movement = MoveTo::create(kMove, home);
    } else {
        const float d = std::atan2(home.y - off.y, home.x - off.x);
        // Overshoots 50 points along the direction of travel: coming from the left to x = 400, the
        // node runs to 450 and settles back at 400.
        const Vec2 past = home + Vec2(std::cos(d), std::sin(d)) * 50.f;
        movement = Sequence::create(MoveTo::create(kMove, past), MoveTo::create(kBounceBack, home));
    }
    // Clears whatever the node was running, so an exit started during an entry does not fight it
    // over the position.
    node->stopAllActions();
    node->runAction(Sequence::create(DelayTime::create(delay), movement));
    return kMove;
}

ActionPlayerNode* ActionPlayerNode::create() {
    return eng::createWith<ActionPlayerNode>(&ActionPlayerNode::init);
}

// An entry's step 2 with no delay starts at 2 * 0.25 = 0.5 s, and a plain move from there counts
// until 0.85 s. Null nodes are skipped.
float ActionPlayerNode::runNodesAction(bool appear, float delay, const std::function<void()>& completion) {
    float end = delay;
    for (auto& kv : moveNodes) {
        for (const ActionNodeInfo& info : kv.second) {
            if (!info.node) continue;
            const float start = info.step * kStep + delay;
            runMoveAction(info.node, start, kv.first, appear, info.bounce);
            end = std::max(end, start + kMove);
        }
    }
    // Fades start after the loop above, whose stopAllActions would otherwise cancel the fade of a
    // node that is in both lists.
    for (const ActionNodeInfo& info : fadeNodes) {
        if (!info.node) continue;
        const float start = info.step * kStep + delay;
        FiniteTimeAction* fade;
        if (appear) {
            // Made transparent at once, so the node does not show during its delay.
            info.node->setOpacity(0);
            fade = FadeIn::create(kFade);
        } else {
            fade = FadeOut::create(kFade);
        }
        info.node->runAction(Sequence::create(DelayTime::create(start), fade));
        end = std::max(end, start + kFade);
    }
    // Functions run on the same step clock but do not push back the end time, so one with a late
    // step can run after the completion.
    for (const FunctionInfo& f : appear ? appearFunctions : disappearFunctions) {
        // Copied, so the pending action still holds the function if clearAll empties the list
        // meanwhile.
        auto fn = f.function;
        runAction(Sequence::create(DelayTime::create(f.step * kStep + delay), CallFunc::create([fn] {
                                       if (fn) fn();
                                   })));
    }
    if (completion) runAction(Sequence::create(DelayTime::create(end + 0.01f), CallFunc::create(completion)));
    return end;
}

// One hold per player at most, so it lets go only of what it took.
void ActionPlayerNode::holdInput() {
    if (holdingInput) return;
    holdingInput = true;
    Director::getInstance()->getEventDispatcher()->holdInput();
}

void ActionPlayerNode::releaseInput() {
    if (!holdingInput) return;
    holdingInput = false;
    Director::getInstance()->getEventDispatcher()->releaseInput();
}

// Harmless after onExit, since releaseInput does nothing once the hold is gone.
ActionPlayerNode::~ActionPlayerNode() { releaseInput(); }

void ActionPlayerNode::onExit() {
    releaseInput();
    Node::onExit();
}

void ActionPlayerNode::runAppearAction(const std::function<void()>& completion) {
    appearCallback = completion;
    holdInput();
    runNodesAction(true, 0, [this] {
        // Input is released before the callback: if the callback starts another animation, that
        // one takes a fresh hold, which a later release would drop.
        releaseInput();
        if (appearCallback) appearCallback();
    });
}

void ActionPlayerNode::runDisappearAction(const std::function<void()>& completion, float delay) {
    disappearCallback = completion;
    holdInput();
    runNodesAction(false, delay, [this] {
        releaseInput();
        if (disappearCallback) disappearCallback();
    });
}

void ActionPlayerNode::setNodesVisible(bool visible) {
    for (auto& kv : moveNodes)
        for (auto& info : kv.second)
            if (info.node) info.node->setVisible(visible);
    for (auto& info : fadeNodes)
        if (info.node) info.node->setVisible(visible);
}

// Empties the lists only; actions already started keep running, and so does an input hold.
void ActionPlayerNode::clearAll() {
    moveNodes.clear();
    fadeNodes.clear();
    appearFunctions.clear();
    disappearFunctions.clear();
}
