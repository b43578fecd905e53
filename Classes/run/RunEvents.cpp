#include "run/RunEvents.h"

#include <algorithm>

int RunEvents::subscribe(Listener listener) {
    const int id = nextId++;
    listeners.push_back(Entry{id, std::move(listener)});
    return id;
}

void RunEvents::unsubscribe(int id) {
    listeners.erase(std::remove_if(listeners.begin(), listeners.end(), [id](const Entry& e) { return e.id == id; }),
                    listeners.end());
}

void RunEvents::push(const RunEvent& event) {
    frameEvents.push_back(event);
    // A listener may subscribe or unsubscribe others while it runs: walk the
    // ids present now and look each up again before calling it.
    std::vector<int> ids;
    ids.reserve(listeners.size());
    for (const Entry& e : listeners) ids.push_back(e.id);
    for (int id : ids) {
        auto it = std::find_if(listeners.begin(), listeners.end(), [id](const Entry& e) { return e.id == id; });
        if (it == listeners.end()) continue;
        Listener call = it->listener;
        call(event);
    }
}
