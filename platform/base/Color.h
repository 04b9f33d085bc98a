/*
 * Three colour structs that hold plain channel values, compare them exactly and convert into one
 * another only through explicit constructors, so a change of range or a dropped alpha shows at the
 * call. The constructors with bodies here copy channels as given, without clamping or scaling.
 * Each type also declares a few shared named constants.
 */
#pragma once
// Colour value types. Color3B and Color4B hold bytes; Color4F holds floats, which callers fill
// either with fractions 0..1 or with 0..255 values. Converting bytes to Color4F divides by 255.
#include <cstdint>

namespace fw {

// Declared ahead because Color3B's constructors refer to both types before their definitions.
struct Color4B;
struct Color4F;

struct Color3B {
    uint8_t r = 0, g = 0, b = 0;

    constexpr Color3B() = default;
    constexpr Color3B(uint8_t rr, uint8_t gg, uint8_t bb) : r(rr), g(gg), b(bb) {}
    explicit Color3B(const Color4B& c);
    explicit Color3B(const Color4F& c);
    constexpr bool operator==(const Color3B& c) const { return r == c.r && g == c.g && b == c.b; }
    constexpr bool operator!=(const Color3B& c) const { return !(*this == c); }

    static const Color3B WHITE, BLACK, RED, GREEN, BLUE, YELLOW, GRAY;
};

struct Color4B {
    // A default Color4B is fully transparent black (alpha 0), while one built from a Color3B is
    // opaque unless aa is passed.
    uint8_t r = 0, g = 0, b = 0, a = 0;

    constexpr Color4B() = default;
    constexpr Color4B(uint8_t rr, uint8_t gg, uint8_t bb, uint8_t aa) : r(rr), g(gg), b(bb), a(aa) {}
    explicit Color4B(const Color3B& c, uint8_t aa = 255) : r(c.r), g(c.g), b(c.b), a(aa) {}
    // Fractions 0..1 scaled to bytes.
    explicit Color4B(const Color4F& c);
    constexpr bool operator==(const Color4B& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
    constexpr bool operator!=(const Color4B& c) const { return !(*this == c); }

    static const Color4B WHITE, BLACK, RED, GREEN, BLUE;
};

struct Color4F {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;

    constexpr Color4F() = default;
    constexpr Color4F(float rr, float gg, float bb, float aa) : r(rr), g(gg), b(bb), a(aa) {}
    // Bytes / 255, alpha 1.
    explicit Color4F(const Color3B& c);
    explicit Color4F(const Color4B& c);
    // Exact float comparison: a channel that went through arithmetic can differ in its last bit
    // and compare unequal.
    constexpr bool operator==(const Color4F& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
    constexpr bool operator!=(const Color4F& c) const { return !(*this == c); }

    static const Color4F WHITE, BLACK, RED, GREEN, BLUE;
};

}  // namespace fw
