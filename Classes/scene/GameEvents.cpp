#include "scene/GameEvents.h"

#include <utility>
#include <vector>

namespace {

struct Subscription {
    int id;
    GameEvents::Listener listener;
};

// Built on first use: listeners may subscribe from static initialisers.
std::vector<Subscription>& subscriptions() {
    static std::vector<Subscription> list;
    return list;
}

int nextId = 1;

}  // namespace

namespace GameEvents {

int subscribe(Listener listener) {
    const int id = nextId++;
    subscriptions().push_back({id, std::move(listener)});
    return id;
}

void unsubscribe(int id) {
    auto& list = subscriptions();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->id == id) {
            list.erase(it);
            return;
        }
    }
}

void post(const GameEvent& event) {
    // A copy: a listener may subscribe or unsubscribe while it is told.
    const std::vector<Subscription> list = subscriptions();
    for (const Subscription& s : list) s.listener(event);
}

void postRunEnded(const GameData& figures) {
    GameEvent e(GameEventKind::RunEnded);
    e.figures = &figures;
    post(e);
}

}  // namespace GameEvents
