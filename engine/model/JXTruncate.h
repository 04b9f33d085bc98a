#pragma once
// The one conversion of a number from game data or a script to an integer: toward zero, NaN gives
// 0, values beyond the integer's range saturate. A plain conversion is undefined for a value the
// integer cannot hold, and a float from the data or a script can hold anything (FLT_MAX in a
// field whose range allows it, an infinity, a NaN).
#include <cmath>
#include <cstdint>
#include <limits>

template <typename Int>
Int truncateTo(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= static_cast<double>(std::numeric_limits<Int>::max())) {
        return std::numeric_limits<Int>::max();
    }
    if (value <= static_cast<double>(std::numeric_limits<Int>::min())) {
        return std::numeric_limits<Int>::min();
    }
    return static_cast<Int>(value);
}

// The low 8 bits of the truncated int: the byte an opacity or a colour channel outside 0..255
// (300 gives 44, -1 gives 255) ends up as, as the integer conversion and its low byte give it.
inline std::uint8_t truncateToLowByte(double value) { return static_cast<std::uint8_t>(truncateTo<int>(value) & 0xFF); }
