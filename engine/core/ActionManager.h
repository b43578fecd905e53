#pragma once
// Runs the actions of every target once per frame, in the order they were added.
// Retains each action while it runs and each target while it has actions.
// Adding or removing actions (of any target, or the target itself) from inside
// an action's step is safe; actions added during update() first step next frame.
#include <unordered_map>
#include <vector>

#include "engine/core/Action.h"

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
    struct Entry;
    void removeSlot(Entry* e, size_t index);
    void finishRemoved(Action* a);
    void markDirty(Entry* e);
    void unlink(Entry* e);
    void compactOrder();
    Entry* find(const Node* t) const;
    void purge();
    Entry* newEntry(Node* target, bool paused);
    void recycle(Entry* e);

    std::unordered_map<const Node*, Entry*> _targets;
    // Targets in order of arrival; removed ones leave a hole until compaction.
    std::vector<Entry*> _order;
    size_t _holes = 0;
    // Entries whose lists changed during update(), tidied afterwards.
    std::vector<Entry*> _dirty;
    // The action being stepped: removing it defers its stop() and release.
    Action* _current = nullptr;
    bool _currentRemoved = false;
    bool _updating = false;
    // Entries and map nodes of targets whose actions are over, for the next
    // targets: steady play runs actions without allocating.
    std::vector<Entry*> _spareEntries;
    std::vector<std::unordered_map<const Node*, Entry*>::node_type> _spareNodes;
    std::vector<std::vector<Action*>> _removing;
    size_t _removingDepth = 0;
    std::vector<Entry*> _purging;
    std::vector<Node*> _released;
};

}  // namespace eng
