#pragma once
// The game's singletons: `class X : public Singleton<X>` (the constructor private,
// `friend class Singleton<X>;`). getInstance() makes the instance on first use and
// enters it in the list of live instances; resetAll() drops that list newest first.
// An instance made while another is being built, or later, is dropped before it,
// so users go before what they use without a hand-kept order.
#include <cstddef>
#include <type_traits>

#include "engine/base/Ref.h"

namespace singletons {

// Drops every live instance, newest first. One that a destructor makes again
// on the way is dropped too, so none is left.
void resetAll();
// Instances made by getInstance() and not dropped since.
std::size_t liveCount();

namespace detail {
void enter(void (*drop)());
void leave(void (*drop)());
}  // namespace detail

}  // namespace singletons

enum class SingletonLife {
    // Dropped by resetAll().
    Resettable,
    // Kept for the whole process: something outside the game may still call it.
    Process,
};

template <class T, SingletonLife Life = SingletonLife::Resettable>
class Singleton {
public:
    static T* getInstance() {
        if (!s_instance) {
            T* made = new T();
            // Published before onCreated(), so what it does finds the instance.
            s_instance = made;
            if constexpr (Life == SingletonLife::Resettable) singletons::detail::enter(&destroyInstance);
            made->onCreated();
        }
        return s_instance;
    }

    // Drops the instance; the next getInstance() makes a new one. A Ref-counted
    // one is released: a scene still holding it keeps it until it lets go.
    static void destroyInstance() {
        static_assert(Life == SingletonLife::Resettable, "a process-long singleton is never dropped");
        T* gone = s_instance;
        if (!gone) return;
        s_instance = nullptr;
        singletons::detail::leave(&destroyInstance);
        if constexpr (std::is_base_of_v<eng::Ref, T>)
            gone->release();
        else
            delete gone;
    }

protected:
    Singleton() = default;
    ~Singleton() = default;
    // Runs once right after the instance is made; a class hides it with its own.
    void onCreated() {}

private:
    static inline T* s_instance = nullptr;
};
