/*
 * Keeps a vector of raw pointers in step with the reference counts: each entry stands for one
 * reference, taken before the pointer goes in. On removal the entry leaves the vector first,
 * because the release may delete the object and run code that comes back to this array. Null
 * objects are ignored on insertion.
 */
#include "base/__Array.h"

#include <algorithm>
#include <climits>

namespace fw {

__Array::~__Array() { removeAllObjects(); }

__Array* __Array::create() {
    auto* a = new __Array();
    a->autorelease();
    return a;
}

__Array* __Array::createWithCapacity(unsigned int capacity) {
    __Array* a = create();
    a->_data.reserve(capacity);
    return a;
}

void __Array::addObject(Ref* object) {
    if (!object) return;
    object->retain();
    _data.push_back(object);
}

void __Array::insertObject(Ref* object, unsigned int index) {
    if (!object) return;
    object->retain();
    // An index past the end appends; without the limit the iterator would be out of range.
    _data.insert(_data.begin() + std::min<size_t>(index, _data.size()), object);
}

void __Array::removeObject(Ref* object, bool releaseObject) {
    const auto it = std::find(_data.begin(), _data.end(), object);
    if (it == _data.end()) return;
    _data.erase(it);
    // With releaseObject false the array's reference is not dropped but passes to the caller, who
    // must release it in time.
    if (releaseObject) object->release();
}

void __Array::removeObjectAtIndex(unsigned int index, bool releaseObject) {
    // An index out of range is ignored, so the lookup and erase below are valid.
    if (index >= _data.size()) return;
    Ref* object = _data[index];
    _data.erase(_data.begin() + index);
    if (releaseObject) object->release();
}

void __Array::removeAllObjects() {
    // Releasing may run destructors that touch this array: empty it first.
    std::vector<Ref*> old;
    old.swap(_data);
    for (Ref* object : old) object->release();
}

Ref* __Array::getObjectAtIndex(unsigned int index) const { return index < _data.size() ? _data[index] : nullptr; }

bool __Array::containsObject(Ref* object) const { return std::find(_data.begin(), _data.end(), object) != _data.end(); }

unsigned int __Array::getIndexOfObject(Ref* object) const {
    // Compares addresses, not contents, and finds the first occurrence.
    const auto it = std::find(_data.begin(), _data.end(), object);
    return it == _data.end() ? UINT_MAX : static_cast<unsigned int>(it - _data.begin());
}

}  // namespace fw
