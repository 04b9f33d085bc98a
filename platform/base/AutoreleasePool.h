#pragma once
// The process's autorelease pool: the pending releases of autoreleased objects. The Director
// drains it once per frame as the last step of its main loop. Main thread only: the thread that
// first uses the pool owns it.
#include <thread>
#include <vector>

namespace fw {

class Ref;

class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();

    void addObject(Ref* object);
    // Releases every queued object once per time it was queued. Objects autoreleased while the
    // pool drains wait for the next drain.
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const { return _objects.size(); }
    bool isClearing() const { return _clearing; }

private:
    AutoreleasePool();

    std::vector<Ref*> _objects;
    std::thread::id _owner;
    bool _clearing = false;
};

}  // namespace fw
