#pragma once
// The framework's legacy array of Ref objects: keeps insertion order and holds one reference to
// each element (an object added twice is held twice).
#include <vector>

#include "base/Ref.h"

namespace fw {

class __Array : public Ref {
public:
    __Array() = default;
    ~__Array() override;

    // Autoreleased.
    static __Array* create();
    static __Array* createWithCapacity(unsigned int capacity);

    void addObject(Ref* object);
    void insertObject(Ref* object, unsigned int index);
    // Removes the first occurrence; releases it when releaseObject.
    void removeObject(Ref* object, bool releaseObject = true);
    void removeObjectAtIndex(unsigned int index, bool releaseObject = true);
    void removeAllObjects();
    unsigned int count() const { return static_cast<unsigned int>(_data.size()); }
    // Null when index >= count().
    Ref* getObjectAtIndex(unsigned int index) const;
    Ref* getLastObject() const { return _data.empty() ? nullptr : _data.back(); }
    bool containsObject(Ref* object) const;
    // UINT_MAX when absent.
    unsigned int getIndexOfObject(Ref* object) const;

private:
    std::vector<Ref*> _data;
};

}  // namespace fw
