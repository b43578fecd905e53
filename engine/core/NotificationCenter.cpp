/*
 * Delivers named notifications synchronously to a flat list of observers, in the order they were
 * added. Removal only flags an observer; purge() erases the flagged ones once no post is running,
 * so a handler can add or remove observers, or post again, without shifting the indices in use.
 */
#include "engine/core/NotificationCenter.h"

#include <algorithm>

namespace eng {

NotificationCenter* NotificationCenter::getInstance() {
    static NotificationCenter* c = new NotificationCenter();
    return c;
}

bool NotificationCenter::hasObserver(void* target, const std::string& name) const {
    for (auto& o : _observers)
        if (!o.removed && o.target == target && o.name == name) return true;
    return false;
}

// Target and name alone make a duplicate: a second call with another handler or sender changes
// nothing.
void NotificationCenter::addObserver(void* target, const Handler& handler, const std::string& name, Ref* sender) {
    if (hasObserver(target, name)) return;
    _observers.push_back(Observer{target, handler, name, sender, false});
}

void NotificationCenter::removeObserver(void* target, const std::string& name) {
    for (auto& o : _observers)
        if (o.target == target && o.name == name) o.removed = true;
    purge();
}

int NotificationCenter::removeAllObservers(void* target) {
    int n = 0;
    for (auto& o : _observers)
        if (o.target == target && !o.removed) {
            o.removed = true;
            ++n;
        }
    purge();
    return n;
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    ++_posting;
    // Observers added during the post wait for the next one.
    const size_t n = _observers.size();
    for (size_t i = 0; i < n; ++i) {
        if (_observers[i].removed || _observers[i].name != name) continue;
        if (_observers[i].sender && _observers[i].sender != object) continue;
        // Copied, since the handler may add an observer and so reallocate the vector that holds
        // the original.
        Handler h = _observers[i].handler;
        if (h) h(object);
    }
    --_posting;
    purge();
}

void NotificationCenter::purge() {
    if (_posting > 0) return;
    _observers.erase(std::remove_if(_observers.begin(), _observers.end(), [](const Observer& o) { return o.removed; }),
                     _observers.end());
}

}  // namespace eng
