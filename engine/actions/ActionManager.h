/*
 * Bookkeeping that ties actions to the nodes they run on. Callers add, remove, look up or pause by
 * target, and update moves time on by dt.
 */
#pragma once
// Runs the actions of every target once per frame, in the order they were added.
#include <unordered_map>
#include <vector>

#include "actions/Action.h"

namespace eng {

class ActionManager {
public:
    ActionManager();
    ~ActionManager();

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(Node* target) const;

    void update(float dt);

private:
    // Only declared here, so the map must hold pointers and users of this header don't depend on
    // its layout.
    struct Entry;
    std::unordered_map<const Node*, Entry*> _targets;
    // Keeps a sequence of targets, since an unordered_map promises no iteration order.
    std::vector<const Node*> _order;
    bool _updating = false;
    Entry* find(const Node* t) const;
    void purge();
};

}  // namespace eng
