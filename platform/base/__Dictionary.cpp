/*
 * Maps text keys to objects and holds one reference per entry. Changes reach the map before the
 * old value is released, since that release may run a destructor that uses this dictionary again.
 */
#include "base/__Dictionary.h"

namespace fw {

__Dictionary::~__Dictionary() { removeAllObjects(); }

__Dictionary* __Dictionary::create() {
    auto* d = new __Dictionary();
    d->autorelease();
    return d;
}

void __Dictionary::setObject(Ref* object, const std::string& key) {
    if (!object) return;
    // Retaining comes before the release below: if the same object is set again under its key and
    // the map holds its only reference, releasing first would delete it.
    object->retain();
    auto it = _elements.find(key);
    if (it == _elements.end()) {
        _elements.emplace(key, object);
        return;
    }
    Ref* old = it->second;
    it->second = object;
    old->release();
}

Ref* __Dictionary::objectForKey(const std::string& key) const {
    const auto it = _elements.find(key);
    return it == _elements.end() ? nullptr : it->second;
}

const __String* __Dictionary::valueForKey(const std::string& key) const {
    // One shared empty text answers every miss; it is never released.
    static const __String* const empty = new __String("");
    // The cast gives null both for a missing key and for a value of another type, so both get the
    // shared empty text.
    const auto* s = dynamic_cast<const __String*>(objectForKey(key));
    return s ? s : empty;
}

void __Dictionary::removeObjectForKey(const std::string& key) {
    const auto it = _elements.find(key);
    if (it == _elements.end()) return;
    // Erasing invalidates the iterator, so the pointer is saved first.
    Ref* old = it->second;
    _elements.erase(it);
    old->release();
}

void __Dictionary::removeAllObjects() {
    std::map<std::string, Ref*> old;
    old.swap(_elements);
    for (auto& [key, object] : old) object->release();
}

std::vector<std::string> __Dictionary::allKeys() const {
    std::vector<std::string> keys;
    // std::map iterates in key order, so the result is sorted. The keys are copies, so a caller
    // may remove entries while walking through them.
    for (const auto& [key, object] : _elements) keys.push_back(key);
    return keys;
}

}  // namespace fw
