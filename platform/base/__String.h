#pragma once
// The framework's reference-counted text object, kept for the code that stores texts in the
// legacy containers.
#include <string>

#include "base/Ref.h"
#include "base/Vec2.h"

namespace fw {

class __String : public Ref {
public:
    explicit __String(std::string text = "") : _string(std::move(text)) {}

    // Autoreleased.
    static __String* create(const std::string& text);
    static __String* createWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

    const char* getCString() const { return _string.c_str(); }
    size_t length() const { return _string.size(); }
    int intValue() const;        // atoi
    unsigned int uintValue() const;
    float floatValue() const;    // atof
    double doubleValue() const;  // atof
    // False for "", "0" and "false"; true otherwise.
    bool boolValue() const;
    int compare(const char* text) const { return _string.compare(text ? text : ""); }
    bool isEqual(const __String* other) const { return other && _string == other->_string; }

    std::string _string;
};

// Reads "{x,y}" (spaces allowed around the numbers); (0, 0) for any other text.
Vec2 PointFromString(const std::string& text);

}  // namespace fw
