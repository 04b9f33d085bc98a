/*
 * Implements the count's lifetime rules and the cell through which weak handles learn that the
 * object is gone.
 */
#include "base/Ref.h"

#include <cassert>

#include "base/AutoreleasePool.h"

namespace fw {

Ref::~Ref() {
    // Handles share ownership of the cell, so it outlives this object and they can still read the
    // null.
    if (_weakAnchor) *_weakAnchor = nullptr;
}

const std::shared_ptr<Ref*>& Ref::weakAnchor() {
    if (!_weakAnchor) _weakAnchor = std::make_shared<Ref*>(this);
    return _weakAnchor;
}

void Ref::retain() {
    assert(_referenceCount > 0 && "retain of a dead object");
    ++_referenceCount;
}

void Ref::release() {
    assert(_referenceCount > 0 && "release of a dead object");
    // The object may be gone after this line, so nothing may touch a member afterwards.
    if (--_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

}  // namespace fw
