/*
 * Defines the named colours and converts between byte and float channels, where 255 corresponds to
 * 1.0. Alpha is copied, dropped or set to opaque, and never multiplied into the other channels.
 */
#include "base/Color.h"

namespace fw {

const Color3B Color3B::WHITE{255, 255, 255};
const Color3B Color3B::BLACK{0, 0, 0};
const Color3B Color3B::RED{255, 0, 0};
const Color3B Color3B::GREEN{0, 255, 0};
const Color3B Color3B::BLUE{0, 0, 255};
const Color3B Color3B::YELLOW{255, 255, 0};
const Color3B Color3B::GRAY{166, 166, 166};

const Color4B Color4B::WHITE{255, 255, 255, 255};
const Color4B Color4B::BLACK{0, 0, 0, 255};
const Color4B Color4B::RED{255, 0, 0, 255};
const Color4B Color4B::GREEN{0, 255, 0, 255};
const Color4B Color4B::BLUE{0, 0, 255, 255};

const Color4F Color4F::WHITE{1.0f, 1.0f, 1.0f, 1.0f};
const Color4F Color4F::BLACK{0.0f, 0.0f, 0.0f, 1.0f};
const Color4F Color4F::RED{1.0f, 0.0f, 0.0f, 1.0f};
const Color4F Color4F::GREEN{0.0f, 1.0f, 0.0f, 1.0f};
const Color4F Color4F::BLUE{0.0f, 0.0f, 1.0f, 1.0f};

namespace {

// Cuts off the fraction, so 0.5 becomes 127.5 and then 127. The limits come before the cast
// because converting an out-of-range float to a byte is undefined.
uint8_t toByte(float f) {
    const float v = f * 255.0f;
    // Written as a negation so that NaN, which fails every comparison, also gives 0.
    if (!(v > 0.0f)) return 0;
    if (v >= 255.0f) return 255;
    return static_cast<uint8_t>(v);
}

}  // namespace

Color3B::Color3B(const Color4B& c) : r(c.r), g(c.g), b(c.b) {}

Color3B::Color3B(const Color4F& c) : r(toByte(c.r)), g(toByte(c.g)), b(toByte(c.b)) {}

Color4B::Color4B(const Color4F& c) : r(toByte(c.r)), g(toByte(c.g)), b(toByte(c.b)), a(toByte(c.a)) {}

Color4F::Color4F(const Color3B& c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(1.0f) {}

Color4F::Color4F(const Color4B& c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

}  // namespace fw
