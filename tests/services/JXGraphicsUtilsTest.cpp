/*
 * Checks how PCF shadow support is decided, first from given vendor and renderer strings, then
 * through the call that takes neither.
 */
#include <gtest/gtest.h>

#include "JXGraphicsUtils.h"

// Both strings have to match, whatever their case: an "NVS 3100M" renderer under an NVIDIA vendor
// stays supported, as does a null string.
TEST(PcfShadows, OnlyIntelWithNvs3100mLacksThem) {
    const struct {
        const char* vendor;
        const char* renderer;
        bool supported;
    } cases[] = {
        {"Intel", "NVS 3100M", false},
        {"INTEL CORPORATION", "Quadro nvs 3100m/PCIe", false},
        {"NVIDIA Corporation", "NVS 3100M/PCIe/SSE2", true},
        {"Intel", "Mesa Intel(R) UHD Graphics 620", true},
        {"Mesa", "llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {nullptr, nullptr, true},
        {"Intel", nullptr, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pcfShadowsSupportedBy(c.vendor, c.renderer), c.supported)
            << (c.vendor ? c.vendor : "null") << " / " << (c.renderer ? c.renderer : "null");
    }
}

TEST(PcfShadows, WithoutAGlContextTheAnswerIsSupportedAndKept) {
    EXPECT_TRUE(supportsPcfShadows());
    EXPECT_TRUE(supportsPcfShadows());
}
