#pragma once
// Intrusive reference count of framework objects. A new object holds one reference; the release
// that drops the count to 0 deletes it. autorelease() hands one reference to the autorelease
// pool, which releases it when the Director drains the pool at the end of the frame: a create()d
// object dies there unless someone retained it. Main thread only.
//
// Ref is an ordinary (non-virtual) base: a class that inherits it twice (a node that is also a
// listener) has two counts, and callers name the one they mean.
//
// WeakRef<T> is a handle that does not count: it reads the object while it lives and null once
// it has been freed, for holders that must not keep an object alive but may outlive it.
#include <memory>

namespace fw {

class Ref {
public:
    virtual ~Ref();

    void retain();
    void release();
    // Queues one release for the end of the frame; returns this.
    Ref* autorelease();
    unsigned int getReferenceCount() const { return _referenceCount; }
    // The cell every weak handle of this object shares: it holds the object until the object is
    // freed, then null. Made on first request.
    const std::shared_ptr<Ref*>& weakAnchor();

protected:
    Ref() = default;
    Ref(const Ref&) : Ref() {}
    Ref& operator=(const Ref&) { return *this; }

private:
    unsigned int _referenceCount = 1;
    std::shared_ptr<Ref*> _weakAnchor;  // not copied with the object
};

template <typename T>
class WeakRef {
public:
    WeakRef() = default;
    explicit WeakRef(T* object)
        : _object(object), _anchor(object ? static_cast<Ref*>(object)->weakAnchor() : nullptr) {}

    // The object, or null when it was never set or has been freed.
    T* get() const { return _anchor && *_anchor ? _object : nullptr; }
    void reset() {
        _object = nullptr;
        _anchor.reset();
    }

private:
    T* _object = nullptr;
    std::shared_ptr<Ref*> _anchor;
};

// Retain/release helpers for members that hold a Ref or null.
template <typename T>
void safeRetain(T* p) {
    if (p) static_cast<Ref*>(p)->retain();
}

template <typename T>
void safeRelease(T*& p) {
    if (p) static_cast<Ref*>(p)->release();
    p = nullptr;
}

}  // namespace fw
