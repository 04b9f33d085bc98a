/*
 * Creates autoreleased text objects, converts text to numbers and booleans, and parses points
 * written as {x,y}. The numeric conversions read a leading number, ignore what follows and give 0
 * when there is none. PointFromString is stricter: malformed input gives (0, 0), the same answer
 * as for {0,0}.
 */
#include "base/__String.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace fw {

__String* __String::create(const std::string& text) {
    auto* s = new __String(text);
    s->autorelease();
    return s;
}

__String* __String::createWithFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // The first vsnprintf only measures, but it uses up its argument list, so it gets the copy and
    // args stays fresh for the second.
    va_copy(copy, args);
    const int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    // A length of 0 is an empty result and a negative one a formatting error; both give an empty
    // text.
    if (needed > 0) {
        // The extra byte holds the terminator, which assign leaves out.
        std::vector<char> buffer(static_cast<size_t>(needed) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        text.assign(buffer.data(), static_cast<size_t>(needed));
    }
    va_end(args);
    return create(text);
}

int __String::intValue() const { return std::atoi(_string.c_str()); }

unsigned int __String::uintValue() const { return static_cast<unsigned int>(std::atoi(_string.c_str())); }

float __String::floatValue() const { return static_cast<float>(std::atof(_string.c_str())); }

double __String::doubleValue() const { return std::atof(_string.c_str()); }

// The match is exact, so "False" and "0.0" count as true.
bool __String::boolValue() const { return !(_string.empty() || _string == "0" || _string == "false"); }

Vec2 PointFromString(const std::string& text) {
    const size_t open = text.find('{');
    const size_t close = text.rfind('}');
    // Empty text must fail on the first test: in the second, npos and the wrapped size() - 1 would
    // be equal.
    if (open != 0 || close != text.size() - 1 || text.size() < 3) return Vec2::ZERO;
    const std::string inner = text.substr(1, text.size() - 2);
    if (inner.find_first_of("{}") != std::string::npos) return Vec2::ZERO;
    const size_t comma = inner.find(',');
    // Exactly one comma is allowed, so {1} and {1,2,3} are both rejected.
    if (comma == std::string::npos || inner.find(',', comma + 1) != std::string::npos) return Vec2::ZERO;
    auto number = [](const std::string& part, float* out) {
        const char* begin = part.c_str();
        char* end = nullptr;
        *out = std::strtof(begin, &end);
        if (end == begin) return false;
        while (*end == ' ' || *end == '\t') ++end;
        // strtof skips leading blanks itself, so { 1 , 2 } gives (1, 2), while {1x,2} fails here
        // on the x.
        return *end == '\0';
    };
    float x = 0.0f;
    float y = 0.0f;
    if (!number(inner.substr(0, comma), &x) || !number(inner.substr(comma + 1), &y)) return Vec2::ZERO;
    return {x, y};
}

}  // namespace fw
