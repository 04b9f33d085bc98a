// Images decoded ahead of their use: the texture cache takes the same pixels its own load would
// give, and a file that is missing, damaged or replaced meanwhile is loaded (and its failure
// logged) exactly as without a prefetch.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "base/AutoreleasePool.h"
#include "platform/fixtures/CapturedLog.h"
#include "platform/fixtures/GLTestSupport.h"
#include "platform/fixtures/ImageFiles.h"
#include "renderer/Image.h"
#include "renderer/ImagePrefetch.h"
#include "renderer/TextureCache.h"

namespace {

namespace fs = std::filesystem;

// Checks that decoding an image ahead changes neither what a load returns nor what it logs. The
// fixture gives each test a scratch folder, and its two writers put a real picture or arbitrary
// bytes there and return the path. A test builds a prefetch over such paths, then asks for the
// image directly through take or by way of the texture cache. The cache is not handed the
// prefetch, so the prefetch has to be alive when the cache loads.
class ImagePrefetchTest : public ::testing::Test {
public:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder = fs::temp_directory_path() / ("jx_image_prefetch_" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // A PNG of 3 x 2 pixels with partly transparent texels (the decode premultiplies them); the
    // seed changes every texel.
    std::string writePng(const std::string& name, unsigned char seed) const {
        std::vector<unsigned char> texels;
        for (int i = 0; i < 3 * 2; ++i) {
            // The cast wraps past 255: seed 90 gives 90, 130, 170, 210, 250, then 290 becomes 34.
            // Alpha runs from 60 to 210, so no texel is opaque.
            const auto value = static_cast<unsigned char>(seed + 40 * i);
            texels.insert(texels.end(), {value, static_cast<unsigned char>(255 - value), 200,
                                         static_cast<unsigned char>(60 + 30 * i)});
        }
        fw::Image image;
        // EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a value.
        EXPECT_TRUE(image.initWithRawData(texels.data(), texels.size(), 3, 2, 8));
        const std::string path = (folder / name).string();
        EXPECT_TRUE(image.saveToFile(path));
        return path;
    }
    std::string writeBytes(const std::string& name, const std::string& bytes) const {
        const std::string path = (folder / name).string();
        // The temporary stream closes at the end of the statement, so the file is complete before
        // its path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    fs::path folder;
};

TEST_F(ImagePrefetchTest, GivesTheSamePixelsAsALoadOfTheFileOnce) {
    const std::string path = writePng("splash.png", 10);
    fw::Image loaded;
    ASSERT_TRUE(loaded.initWithImageFile(path));

    // The path is listed twice, yet the second take below must find nothing: a duplicate does not
    // yield a second image.
    fw::ImagePrefetch prefetch({path, path});
    const std::unique_ptr<fw::Image> decoded = prefetch.take(path);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->getWidth(), 3);
    EXPECT_EQ(decoded->getHeight(), 2);
    EXPECT_TRUE(decoded->isPremultipliedAlpha());
    EXPECT_EQ(std::vector<unsigned char>(decoded->getData(), decoded->getData() + decoded->getDataLen()),
              std::vector<unsigned char>(loaded.getData(), loaded.getData() + loaded.getDataLen()));
    EXPECT_EQ(prefetch.take(path), nullptr) << "an image is handed over once";
}

// Each case: the file the prefetch is given, and what happens to it before the image is taken.
// None of them keeps an image, and the texture cache then logs what it logs without a prefetch.
TEST_F(ImagePrefetchTest, KeepsNothingForAFileThatCannotBeUsedAndLogsNothingItself) {
    struct Case {
        const char* what;
        std::string path;
        // A plain function pointer, so its lambdas capture nothing and get the fixture as an
        // argument.
        void (*meanwhile)(const std::string& path, const ImagePrefetchTest& test);
    };
    const auto nothing = [](const std::string&, const ImagePrefetchTest&) {};
    std::string endsEarly = fwtest::jpegProgressiveWithoutData(8, 8, 2, 0);
    endsEarly.resize(endsEarly.size() - 2);  // no end-of-image marker after the last scan
    // The cut PNG's length is given as 16 because the literal holds zero bytes, at the first of
    // which the string would otherwise end.
    const Case cases[] = {
        {"missing", (folder / "missing.png").string(), nothing},
        {"not an image", writeBytes("text.png", "not a picture"), nothing},
        {"damaged after its header", writeBytes("cut.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16)), nothing},
        {"a JPEG that ends early (decoded in part)", writeBytes("cut.jpg", endsEarly), nothing},
        {"replaced after the decode", writePng("replaced.png", 20),
         [](const std::string& path, const ImagePrefetchTest& test) {
             const std::string other = test.writePng("other.png", 90);
             // Renaming within one folder swaps in a finished file under the old path, with the
             // same size in pixels but other texels.
             std::rename(other.c_str(), path.c_str());
         }},
        {"removed after the decode", writePng("removed.png", 30),
         [](const std::string& path, const ImagePrefetchTest&) { std::remove(path.c_str()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fwtest::CapturedLog log;
        fw::ImagePrefetch prefetch({c.path});
        c.meanwhile(c.path, *this);
        EXPECT_EQ(prefetch.take(c.path), nullptr);
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    }
}

TEST_F(ImagePrefetchTest, TheTextureCacheLoadsAFileThePrefetchCouldNotDecodeAsWithoutOne) {
    const std::string damaged = writeBytes("damaged.png", std::string("\x89PNG\r\n\x1a\n garbage", 16));
    std::vector<std::string> without;
    {
        fwtest::CapturedLog log;
        EXPECT_EQ(fw::TextureCache::getInstance()->addImage(damaged), nullptr);
        without = log.lines;
    }
    // Without this, two silent failures would compare as equal.
    ASSERT_FALSE(without.empty());
    fw::ImagePrefetch prefetch({damaged});
    fwtest::CapturedLog log;
    EXPECT_EQ(fw::TextureCache::getInstance()->addImage(damaged), nullptr);
    EXPECT_EQ(log.lines, without);
}

TEST_F(ImagePrefetchTest, TheTextureCacheTakesTheDecodedImage) {
    fw::GLView* view = fwtest::offscreenView(16, 16);
    if (!view) GTEST_SKIP() << "no EGL offscreen context";
    const std::string path = writePng("taken.png", 40);
    fw::ImagePrefetch prefetch({path});
    fw::TextureCache* cache = fw::TextureCache::getInstance();
    fw::Texture2D* texture = cache->addImage(path);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 3);
    EXPECT_EQ(texture->getPixelsHigh(), 2);
    EXPECT_TRUE(texture->hasPremultipliedAlpha());
    EXPECT_EQ(prefetch.take(path), nullptr) << "the cache did not take the image decoded ahead";
    // The cache is shared by the whole process, so the texture is taken out before the folder
    // goes.
    cache->removeTextureForKey(path);
    fw::AutoreleasePool::getInstance().clear();
}

}  // namespace
