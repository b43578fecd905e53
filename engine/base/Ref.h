#pragma once
// Intrusive reference counting. Objects made through create() start with one
// reference owned by the current frame's autorelease pool; parents, lists and
// RefPtr handles retain them.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

namespace eng {

class Ref {
public:
    void retain() { ++_refCount; }
    void release();
    Ref* autorelease();
    uint32_t getReferenceCount() const { return _refCount; }

protected:
    Ref() = default;
    Ref(const Ref&) : _refCount(1) {}
    Ref& operator=(const Ref&) { return *this; }

public:
    virtual ~Ref();

private:
    uint32_t _refCount = 1;
};

// Objects autoreleased during a frame are released once when the pool drains
// at the end of that frame.
class AutoreleasePool {
public:
    static AutoreleasePool* getInstance();
    void addObject(Ref* obj) { _objects.push_back(obj); }
    void clear();
    bool contains(const Ref* obj) const;
    size_t size() const { return _objects.size(); }

private:
    std::vector<Ref*> _objects;
    bool _clearing = false;
};

// Strong handle; retains on copy, releases on destruction.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : _p(p) { if (_p) _p->retain(); }  // NOLINT(google-explicit-constructor)
    RefPtr(const RefPtr& o) : _p(o._p) { if (_p) _p->retain(); }
    RefPtr(RefPtr&& o) noexcept : _p(o._p) { o._p = nullptr; }
    template <class U>
    RefPtr(const RefPtr<U>& o) : _p(o.get()) { if (_p) _p->retain(); }  // NOLINT
    ~RefPtr() { if (_p) _p->release(); }
    RefPtr& operator=(const RefPtr& o) { reset(o._p); return *this; }
    RefPtr& operator=(RefPtr&& o) noexcept {
        if (this != &o) { if (_p) _p->release(); _p = o._p; o._p = nullptr; }
        return *this;
    }
    RefPtr& operator=(T* p) { reset(p); return *this; }
    void reset(T* p = nullptr) {
        if (p) p->retain();
        if (_p) _p->release();
        _p = p;
    }
    // Takes over the one reference a new object starts with (no retain).
    static RefPtr adopt(T* p) {
        RefPtr r;
        r._p = p;
        return r;
    }

    T* get() const { return _p; }
    T* operator->() const { return _p; }
    T& operator*() const { return *_p; }
    explicit operator bool() const { return _p != nullptr; }
    operator T*() const { return _p; }  // NOLINT(google-explicit-constructor)

private:
    T* _p = nullptr;
};

// A new T held by the returned handle alone: its first reference is adopted,
// so it never enters the autorelease pool and goes when the last handle does.
template <class T, class... Args>
RefPtr<T> makeRef(Args&&... args) {
    return RefPtr<T>::adopt(new T(std::forward<Args>(args)...));
}

// new T, then init(obj); autoreleased when init succeeds, else deleted and null.
template <class T, class Init>
T* createAutoreleased(Init&& init) {
    T* p = new T();
    if (init(p)) {
        p->autorelease();
        return p;
    }
    delete p;
    return nullptr;
}

// new T, autoreleased: for types with nothing to initialise.
template <class T>
T* createAutoreleased() {
    return createAutoreleased<T>([](T*) { return true; });
}

// new T, then (obj->*init)(args...), as createAutoreleased: the usual create(),
// `return createWith<T>(&T::initWithSize, size);`.
template <class T, class C, class... Params, class... Args>
T* createWith(bool (C::*init)(Params...), Args&&... args) {
    static_assert(std::is_base_of_v<C, T>, "init must be a member of T or of a base of T");
    return createAutoreleased<T>([&](T* p) { return (p->*init)(std::forward<Args>(args)...); });
}

}  // namespace eng

// Lets createAutoreleased reach a class's private or protected constructor.
#define ENG_CREATE_FRIEND \
    template <class U_, class Init_>  \
    friend U_* ::eng::createAutoreleased(Init_&&)

// Declares `static T* create()` calling `bool init()`.
#define ENG_CREATE_FUNC(T) \
    static T* create() { return ::eng::createAutoreleased<T>([](T* p) { return p->init(); }); }
