/*
 * Queues objects whose release is put off until the pool is drained. The first call of
 * getInstance() fixes the owning thread, which the asserts check in debug builds.
 */
#include "base/AutoreleasePool.h"

#include <algorithm>
#include <cassert>

#include "base/Ref.h"

namespace fw {

AutoreleasePool& AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return pool;
}

AutoreleasePool::AutoreleasePool() : _owner(std::this_thread::get_id()) { _objects.reserve(256); }

void AutoreleasePool::addObject(Ref* object) {
    assert(std::this_thread::get_id() == _owner && "autorelease off the main thread");
    assert(object);
    _objects.push_back(object);
}

void AutoreleasePool::clear() {
    assert(std::this_thread::get_id() == _owner && "autorelease pool drained off the main thread");
    std::vector<Ref*> draining;
    // Emptying the list first lets a release queue further objects without disturbing the loop
    // over this batch.
    draining.swap(_objects);
    _clearing = true;
    for (Ref* object : draining) object->release();
    _clearing = false;
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

}  // namespace fw
