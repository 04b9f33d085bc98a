#pragma once
// The framework's legacy dictionary from text keys to Ref objects; holds one reference to each
// value.
#include <map>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/__String.h"

namespace fw {

class __Dictionary : public Ref {
public:
    __Dictionary() = default;
    ~__Dictionary() override;

    // Autoreleased.
    static __Dictionary* create();

    // Retains the object and replaces (releases) any object under the key.
    void setObject(Ref* object, const std::string& key);
    // Null when absent.
    Ref* objectForKey(const std::string& key) const;
    // The __String under the key; an empty __String when absent or not a text.
    const __String* valueForKey(const std::string& key) const;
    void removeObjectForKey(const std::string& key);
    void removeAllObjects();
    unsigned int count() const { return static_cast<unsigned int>(_elements.size()); }
    std::vector<std::string> allKeys() const;

private:
    std::map<std::string, Ref*> _elements;
};

}  // namespace fw
