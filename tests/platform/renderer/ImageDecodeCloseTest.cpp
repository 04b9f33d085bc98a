// A close gives a long decode up: requested from another thread (a close signal's request) in the
// middle of a JPEG file's scans or a PNG file's rows or passes, and the window's close button when
// the decode runs in a frame of the main thread. A picture given up logs one plain line.
#include <gtest/gtest.h>

#include <malloc.h>
#include <pthread.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/Application.h"
#include "app/Director.h"
#include "app/HeadlessDriver.h"
#include "label/BMFontConfiguration.h"
#include "label/Label.h"
#include "os/WindowsStandIns.h"
#include "platform/fixtures/CapturedLog.h"
#include "platform/fixtures/FreshDirector.h"
#include "platform/fixtures/GLTestSupport.h"
#include "platform/fixtures/ImageFiles.h"
#include "renderer/Image.h"
#include "renderer/ImageDecoder.h"
#include "renderer/TextureCache.h"
#include "scene/SpriteFrameCache.h"

namespace {

// Counts the rows it is handed and keeps none, so that a long decode costs little memory beside
// libjpeg's coefficients.
class RowCount : public fw::ImageRows {
public:
    bool start(const fw::ImageHeader& header) override
    {
        _row.assign(static_cast<size_t>(header.width) * 4, 0);
        height = header.height;
        started = true;
        return true;
    }
    int bandRows() const override { return 1; }
    unsigned char* row(int) override { return _row.data(); }
    void done(int, int count) override { rows += count; }
    void keep(int) override {}
    void restore(int) override {}

    std::atomic<bool> started{false};
    std::atomic<int> rows{0};
    int height = 0;

private:
    std::vector<unsigned char> _row;
};

bool decodeInto(const std::string& file, fw::ImageRows& target, std::string* why)
{
    return fw::ImageDecoder::decode(reinterpret_cast<const unsigned char*>(file.data()), file.size(), target, why);
}

struct LongDecode {
    const char* name;
    std::string file;
};

// Each takes one to two seconds of processor time in the optimised build when nothing stops it:
// 500 scans over every block of a progressive 4:4:4 JPEG, or the inflation of 128 MB of PNG rows.
std::vector<LongDecode> longDecodes()
{
    return {
        // Of a size whose blocks a JPEG file can hold.
        {"progressive 4:4:4 JPEG of 500 scans", fwtest::jpegProgressiveWithoutData(4096, 4096, 500, 100000)},
        {"PNG", fwtest::pngOfOneColour(16384, 2048, 0x336699ffu)},
        {"interlaced PNG", fwtest::pngOfOneColour(16384, 2048, 0x336699ffu, true)},
    };
}

// The processor time a thread has used, in seconds, read through its clock.
double processorSeconds(clockid_t clock)
{
    timespec time{};
    clock_gettime(clock, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

// What the decode does after the request is counted in the processor time of its thread, which a
// busy machine does not stretch as it stretches the wall time: one row, or one row of blocks of a
// scan, and letting the decode's memory go (which AddressSanitizer makes cost a fifth of a second
// when processes compete for memory) take less than the half second allowed, the rest of the
// decode more than a second.
TEST(ImageDecodeClose, ACloseRequestedFromAnotherThreadGivesALongDecodeUpAtOnce)
{
    clockid_t decodingThread{};
    ASSERT_EQ(pthread_getcpuclockid(pthread_self(), &decodingThread), 0);
    for (const LongDecode& decode : longDecodes()) {
        SCOPED_TRACE(decode.name);
        RowCount rows;
        std::atomic<bool> ended{false};
        double requestedAt = 0;
        // The request comes once the decode is well under way: a tenth of a second after its rows
        // were asked for, when a JPEG file's scans are being read.
        std::thread closer([&] {
            while (!rows.started && !ended) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            requestedAt = processorSeconds(decodingThread);
            fw::win::requestClose(nullptr);
        });
        fwtest::CapturedLog log;
        std::string why;
        const bool decoded = decodeInto(decode.file, rows, &why);
        const double endedAt = processorSeconds(decodingThread);
        ended = true;
        closer.join();
        fw::win::clearCloseRequest();
        EXPECT_FALSE(decoded);
        EXPECT_EQ(why, fw::ImageDecoder::kClosing);
        EXPECT_LT(rows.rows.load(), rows.height) << "given up before its last row";
        EXPECT_LT(endedAt - requestedAt, 0.5);
        EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    }
}

// glibc's allocator filling every block it hands out with a byte, as MALLOC_PERTURB_ makes it, for
// the life of the object.
class FilledAllocations {
public:
    FilledAllocations() { mallopt(M_PERTURB, 165); }
    ~FilledAllocations() { mallopt(M_PERTURB, 0); }
    FilledAllocations(const FilledAllocations&) = delete;
    FilledAllocations& operator=(const FilledAllocations&) = delete;
};

// Requests the close as the decode asks for its rows, before the scans are read.
class CloseAtStart : public RowCount {
public:
    bool start(const fw::ImageHeader& header) override
    {
        fw::win::requestClose(nullptr);
        return RowCount::start(header);
    }
};

// An allocator that fills what it hands out (a debugging allocator, or glibc's under
// MALLOC_PERTURB_) makes the memory a decode takes in one block cost time in proportion to it,
// with no close checked meanwhile. A close requested as a progressive JPEG file's rows are asked
// for gives it up in less than a quarter of the time the allocator takes to fill one block of its
// coefficients (6 bytes a pixel) in the same conditions.
TEST(ImageDecodeClose, AnAllocatorThatFillsWhatItHandsOutDoesNotHoldACloseBack)
{
    const std::string file = fwtest::jpegProgressiveWithoutData(4096, 4096, 10, 100000);
    clockid_t thisThread{};
    ASSERT_EQ(pthread_getcpuclockid(pthread_self(), &thisThread), 0);
    const FilledAllocations filled;
    // Through a volatile pointer: the compiler leaves out an allocation it can see unused.
    void* (*volatile allocate)(size_t) = std::malloc;
    const double fillStart = processorSeconds(thisThread);
    std::free(allocate(size_t{6} * 4096 * 4096));
    const double fillSeconds = processorSeconds(thisThread) - fillStart;
    if (fillSeconds < 0.02) GTEST_SKIP() << "the allocator does not fill what it hands out";
    CloseAtStart rows;
    std::string why;
    const double decodeStart = processorSeconds(thisThread);
    const bool decoded = decodeInto(file, rows, &why);
    const double decodeSeconds = processorSeconds(thisThread) - decodeStart;
    fw::win::clearCloseRequest();
    EXPECT_FALSE(decoded);
    EXPECT_EQ(why, fw::ImageDecoder::kClosing);
    EXPECT_LT(decodeSeconds, fillSeconds / 4) << "filling one block took " << fillSeconds << " s";
}

// The window's close button as the frame driver of a window reports it once asked: the Application
// asks a frame that has stalled for kStalledFrameNs. The clock moves a millisecond at each reading,
// so the frame stalls after fifty. Without a close the loop ends after three frames.
class ClosedWindowDriver : public fw::HeadlessDriver {
public:
    ClosedWindowDriver() : fw::HeadlessDriver(3) {}
    int64_t nowNs() override { return _clockNs += 1'000'000; }
    void pollCloseOnly() override
    {
        ++closeOnlyPolls;
        requestClose();
    }

    int closeOnlyPolls = 0;

private:
    int64_t _clockNs = 0;
};

// Decodes the file in its first frame.
class DecodingApp : public fw::Application {
public:
    explicit DecodingApp(const std::string& file) : _file(file) {}
    bool applicationDidFinishLaunching() override
    {
        fw::Director::getInstance()->getScheduler()->schedulePerFrame(
            [this](float) {
                if (++frames == 1) decoded = decodeInto(_file, rows, &why);
            },
            this, 0, false);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

    int frames = 0;
    RowCount rows;
    bool decoded = true;
    std::string why;

private:
    const std::string& _file;
};

TEST(ImageDecodeClose, TheWindowsCloseButtonGivesUpADecodeInAFrameOfTheMainThread)
{
    const LongDecode cases[] = {
        {"progressive JPEG", fwtest::jpegProgressiveWithoutData(256, 256, 100, 0)},
        {"PNG", fwtest::pngOfOneColour(256, 1024, 0x336699ffu)},
    };
    for (const LongDecode& decode : cases) {
        SCOPED_TRACE(decode.name);
        fwtest::freshDirector();
        DecodingApp app(decode.file);
        ClosedWindowDriver driver;
        fw::Director::getInstance()->setFrameDriver(&driver);
        EXPECT_EQ(app.run(), 0);
        EXPECT_EQ(app.frames, 1) << "the loop ends after the frame of the decode";
        EXPECT_EQ(driver.closeOnlyPolls, 1);
        EXPECT_FALSE(app.decoded);
        EXPECT_EQ(app.why, fw::ImageDecoder::kClosing);
        EXPECT_LT(app.rows.rows.load(), app.rows.height);
        // The close button seen from the stuck frame stands as a close request until the run's end.
        EXPECT_TRUE(fw::win::isCloseRequested());
        fw::win::clearCloseRequest();
    }
}

// With a close pending, every load of a picture gives it up: the texture cache or the image says
// so in one plain line, and neither the atlas nor the font that wanted it adds a line of its own.
TEST(ImageDecodeClose, APictureGivenUpForACloseLogsOnePlainLine)
{
    if (!fwtest::offscreenView(16, 16)) GTEST_SKIP() << "no EGL offscreen context";
    const fwtest::TempDir dir;
    const std::string picture = dir.file("page.png");
    ASSERT_TRUE(fwtest::writePng(picture, 8, 8, [](int, int) { return fw::Color4B(255, 0, 0, 255); }));
    fwtest::writeText(dir.file("atlas.plist"), fwtest::atlasFrameList("page.png", "red_ID1", 8));
    const char* font = "common lineHeight=16\npage id=0 file=\"page.png\"\n"
                       "char id=65 x=0 y=0 width=8 height=8 xoffset=0 yoffset=0 xadvance=9 page=0\n";
    fwtest::writeText(dir.file("font.fnt"), font);
    fwtest::writeText(dir.file("label.fnt"), font);  // a font of its own: a failed font is not read again
    const std::string textureLine = "[TextureCache] texture " + picture + " not loaded: the player is closing";
    struct Case {
        const char* name;
        std::function<bool()> load;
        std::string line;
    };
    const Case cases[] = {
        {"texture", [&] { return fw::TextureCache::getInstance()->addImage(picture) != nullptr; }, textureLine},
        {"image",
         [&] {
             fw::Image image;
             return image.initWithImageFile(picture);
         },
         "[Image] image file " + picture + " not decoded: the player is closing"},
        {"atlas", [&] { return fw::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(dir.file("atlas.plist")); },
         textureLine},
        {"font page", [&] { return fw::BMFontConfiguration::getOrLoad(dir.file("font.fnt")) != nullptr; }, textureLine},
        // The label that asked for the font adds no line of its own to the texture cache's.
        {"label", [&] { return fw::Label::createWithBMFont(dir.file("label.fnt"), "A") != nullptr; }, textureLine},
    };
    fw::win::requestClose(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fwtest::CapturedLog log;
        EXPECT_FALSE(c.load());
        EXPECT_EQ(log.lines, std::vector<std::string>{c.line});
    }
    fw::win::clearCloseRequest();
}

}  // namespace
