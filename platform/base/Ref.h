#pragma once
// Intrusive reference count of framework objects. A new object holds one reference; the release
// that drops the count to 0 deletes it. autorelease() hands one reference to the autorelease
// pool, which releases it when the Director drains the pool at the end of the frame: a create()d
// object dies there unless someone retained it. Main thread only.
//
// Ref is an ordinary (non-virtual) base: a class that inherits it twice (a node that is also a
// listener) has two counts, and callers name the one they mean.

namespace fw {

class Ref {
public:
    virtual ~Ref();

    void retain();
    void release();
    // Queues one release for the end of the frame; returns this.
    Ref* autorelease();
    unsigned int getReferenceCount() const { return _referenceCount; }

protected:
    Ref() = default;
    Ref(const Ref&) : Ref() {}
    Ref& operator=(const Ref&) { return *this; }

private:
    unsigned int _referenceCount = 1;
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
