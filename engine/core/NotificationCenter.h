#pragma once
// Named notifications, delivered synchronously inside post().
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

class NotificationCenter {
public:
    using Handler = std::function<void(Ref*)>;
    static NotificationCenter* getInstance();

    // `sender` filters posts by their object when non-null.
    void addObserver(void* target, const Handler& handler, const std::string& name, Ref* sender = nullptr);
    void removeObserver(void* target, const std::string& name);
    // Returns the number of observations removed.
    int removeAllObservers(void* target);
    void postNotification(const std::string& name, Ref* object = nullptr);
    bool hasObserver(void* target, const std::string& name) const;

private:
    struct Observer {
        void* target;
        Handler handler;
        std::string name;
        Ref* sender;
        bool removed;
    };
    std::vector<Observer> _observers;
    int _posting = 0;
    void purge();
};

}  // namespace eng
