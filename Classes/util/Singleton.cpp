#include "util/Singleton.h"

#include <algorithm>
#include <vector>

namespace {

// Never destroyed: an instance may be dropped late in a process's exit.
std::vector<void (*)()>& live() {
    static auto* list = new std::vector<void (*)()>();
    return *list;
}

}  // namespace

namespace singletons {

void resetAll() {
    auto& list = live();
    // Each drop takes itself off the list, and may add one it made again.
    while (!list.empty()) list.back()();
}

std::size_t liveCount() { return live().size(); }

namespace detail {

void enter(void (*drop)()) { live().push_back(drop); }

void leave(void (*drop)()) {
    auto& list = live();
    auto it = std::find(list.rbegin(), list.rend(), drop);
    if (it != list.rend()) list.erase(std::next(it).base());
}

}  // namespace detail

}  // namespace singletons
