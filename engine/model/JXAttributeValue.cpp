#include "JXAttributeValue.h"

#include "base/Crt.h"

namespace jxvalue {

float randomized(float value, float variance, int draw)
{
    return value + variance * (static_cast<float>(draw) / static_cast<float>(fw::kCrtRandMax) * 2.0f - 1.0f);
}

}  // namespace jxvalue
