// What images cost: the process's peak resident memory while one is decoded, measured from a reset
// of the kernel's peak counter (Linux's /proc/self/clear_refs). Damaged and lying files cost next
// to nothing and one log line; a decode holds one copy of the pixels; a texture made from a file
// holds no decoded copy beside its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "fs/FileUtils.h"
#include "platform/fixtures/CapturedLog.h"
#include "platform/fixtures/GLTestSupport.h"
#include "platform/fixtures/ImageFiles.h"
#include "platform/fixtures/TextureStorageChecks.h"
#include "renderer/Image.h"
#include "renderer/TextureCache.h"

namespace {

constexpr long long kMiB = 1024 * 1024;

long long statusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0) return std::stoll(line.substr(key.size()));
    }
    return -1;
}

// Resident memory the process reached above what it held at reset(), in bytes.
class PeakGrowth {
public:
    // False when the kernel offers no reset of the peak.
    bool reset()
    {
        std::ofstream clear("/proc/self/clear_refs");
        clear << "5";
        clear.flush();
        if (!clear) return false;
        _startKiB = statusKiB("VmRSS");
        return _startKiB >= 0 && statusKiB("VmHWM") >= 0;
    }
    long long bytes() const { return (statusKiB("VmHWM") - _startKiB) * 1024; }

private:
    long long _startKiB = 0;
};

TEST(ImageMemory, DamagedAndLyingFilesAreRefusedWithOneLineAndNoPixelMemory)
{
    struct Case {
        const char* name;
        std::string bytes;
        const char* why;
    };
    const Case cases[] = {
        {"25-byte JPEG without tables", fwtest::jpegWithoutTables(8, 8), "damaged image data"},
        {"25-byte JPEG claiming 8192 x 8192 pixels", fwtest::jpegWithoutTables(8192, 8192), "can hold"},
        {"130-byte PNG claiming a 1.16 GB chunk", fwtest::pngClaimingAHugeChunk(), "damaged image data"},
        {"68-byte PNG claiming 16384 x 16384 pixels", fwtest::pngHeaderOnly(16384, 16384), "can hold"},
        // Enough bytes for the pixels it claims, not for the coefficients of their blocks that a
        // progressive decode keeps beside them (1.5 GiB).
        {"534,000-byte progressive JPEG claiming 16384 x 16384 pixels at 4:4:4, 499 scans",
         fwtest::jpegProgressiveWithoutData(16384, 16384, 499, 534000), "can hold"},
        {"the same of 501 scans", fwtest::jpegProgressiveWithoutData(16384, 16384, 501, 534000), "more than 500 scans"},
        // Enough bytes for every block, but the pixels and the coefficients take 2.7 GB.
        {"1.6 MB progressive JPEG claiming 16384 x 16384 pixels at 4:4:4",
         fwtest::jpegProgressiveWithoutData(16384, 16384, 10, 1600000), "MB one image may"},
        // Within every bound but the scans': refused before its pixels and coefficients (40 MiB)
        // are taken, not after its 500 scans were read.
        {"progressive JPEG of 501 scans at 2048 x 2048", fwtest::jpegProgressiveWithoutData(2048, 2048, 501, 32768),
         "more than 500 scans"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PeakGrowth growth;
        if (!growth.reset()) GTEST_SKIP() << "no reset of the peak resident memory here";
        fwtest::CapturedLog log;
        fw::Image image;
        EXPECT_FALSE(image.initWithImageData(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size()));
        EXPECT_EQ(image.getDataLen(), 0u);
        EXPECT_LT(growth.bytes(), 8 * kMiB);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].rfind("[Image] cannot decode image data: ", 0), 0u) << log.lines[0];
        EXPECT_NE(log.lines[0].find(c.why), std::string::npos) << log.lines[0];
    }
}

// 4096 x 4096 RGBA: 64 MiB decoded, a few kilobytes as a file.
constexpr int kSide = 4096;
constexpr long long kDecodedBytes = 4LL * kSide * kSide;

TEST(ImageMemory, ADecodeHoldsOneCopyOfThePixels)
{
    const std::string png = fwtest::pngOfOneColour(kSide, kSide, 0x336699ffu);
    PeakGrowth growth;
    if (!growth.reset()) GTEST_SKIP() << "no reset of the peak resident memory here";
    fw::Image image;
    ASSERT_TRUE(image.initWithImageData(reinterpret_cast<const unsigned char*>(png.data()), png.size()));
    EXPECT_EQ(image.getDataLen(), static_cast<size_t>(kDecodedBytes));
    // One copy, with room for the sanitizers' shadow memory (an eighth), not two.
    EXPECT_LT(growth.bytes(), kDecodedBytes * 3 / 2);
    EXPECT_EQ(image.getData()[0], 0x33);
    EXPECT_EQ(image.getData()[kDecodedBytes - 2], 0x99);
}

TEST(ImageMemory, ATextureMadeFromAFileHoldsNoDecodedCopyBesideItsOwn)
{
    if (!fwtest::offscreenView(32, 32)) GTEST_SKIP() << "no EGL offscreen context";
    // The storage of a texture this large is made on the storage thread, whose context is made
    // with the first such texture: made first, its memory is not counted as the decode's.
    {
        const fwtest::StorageCalls everyTexture(false);
        fw::Texture2D* first = fwtest::textureOf(fwtest::pngOfOneColour(8, 8, 0x336699ffu));
        ASSERT_NE(first, nullptr);
        first->release();
    }
    // An interlaced file's seven passes add to rows kept in the texture itself.
    for (const bool interlaced : {false, true}) {
        SCOPED_TRACE(interlaced ? "interlaced" : "plain");
        const std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("jx_image_memory_" + std::to_string(getpid()) + ".png");
        std::ofstream(path, std::ios::binary) << fwtest::pngOfOneColour(kSide, kSide, 0x336699ffu, interlaced);
        fw::TextureCache* cache = fw::TextureCache::getInstance();
        PeakGrowth growth;
        if (!growth.reset()) GTEST_SKIP() << "no reset of the peak resident memory here";
        fw::Texture2D* texture = cache->addImage(path.string());
        const long long grown = growth.bytes();
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->getPixelsWide(), kSide);
        EXPECT_EQ(texture->getPixelsHigh(), kSide);
        // The texture's own pixels (the software driver keeps them in the process), not a decoded
        // image beside them.
        EXPECT_LT(grown, kDecodedBytes * 3 / 2);
        cache->removeTexture(texture);
        std::filesystem::remove(path);
    }
}

}  // namespace
