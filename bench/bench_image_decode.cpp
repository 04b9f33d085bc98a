// What one large image costs a player: a fresh process that loads one image file as the player
// loads a sprite's picture (into a texture through the texture cache, on an offscreen view) or
// into an Image, and exits. Time and peak memory are the whole process's, read from outside
// (/usr/bin/time -v, for instance); each run also prints its own peak resident memory.
//
//   bench_image_decode --write DIR      writes the large files of bench/README.md into DIR:
//                                       16,384 x 16,384 pixels each, a progressive 4:4:4 JPEG of
//                                       534,000 bytes (mostly a comment) with 499 and with 501
//                                       scans, and a one-colour PNG, interlaced (Adam7) and plain;
//                                       and an accepted progressive 4:4:4 JPEG of 8,192 x 8,192
//                                       pixels, 10 scans and 400,000 bytes (256 MiB of pixels and
//                                       384 MiB of coefficients); and the largest accepted
//                                       progressive 4:4:4 JPEG of 500 scans, 10,350 x 10,350
//                                       pixels in 723,000 bytes (1,071 MB of pixels and
//                                       coefficients), whose scans take tens of seconds
//   bench_image_decode --texture FILE   loads FILE into a texture; exit status 0 when it loaded
//   bench_image_decode --image FILE     decodes FILE into an Image; exit status 0 when it decoded
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Director.h"
#include "gl/GLViewEGL.h"
#include "platform/fixtures/ImageFiles.h"
#include "renderer/Image.h"
#include "renderer/TextureCache.h"

namespace {

constexpr uint16_t kSide = 16384;

long long peakResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stoll(line.substr(6));
    }
    return -1;
}

int writeFiles(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    const auto write = [&folder](const char* name, const std::string& bytes) {
        std::ofstream(folder / name, std::ios::binary) << bytes;
        std::printf("%s: %zu bytes\n", (folder / name).c_str(), bytes.size());
    };
    write("progressive_499_scans.jpg", fwtest::jpegProgressiveWithoutData(kSide, kSide, 499, 534000));
    write("progressive_501_scans.jpg", fwtest::jpegProgressiveWithoutData(kSide, kSide, 501, 534000));
    write("adam7.png", fwtest::pngOfOneColour(kSide, kSide, 0x336699ffu, true));
    write("plain.png", fwtest::pngOfOneColour(kSide, kSide, 0x336699ffu, false));
    write("progressive_8192.jpg", fwtest::jpegProgressiveWithoutData(kSide / 2, kSide / 2, 10, 400000));
    write("progressive_10350_500_scans.jpg", fwtest::jpegProgressiveWithoutData(10350, 10350, 500, 723000));
    return 0;
}

// Prints the outcome and the peak; the log's lines go to standard error as the player's do.
int finish(bool loaded, int width, int height)
{
    std::printf("%s %d x %d, peak resident %.0f MB\n", loaded ? "loaded" : "not loaded", width, height,
                static_cast<double>(peakResidentKiB()) * 1024.0 / 1e6);
    std::fflush(nullptr);
    // Leaving at once: tearing the texture and the view down is not part of a load.
    _exit(loaded ? 0 : 1);
}

int loadTexture(const std::string& path)
{
    fw::GLViewEGL* view = fw::GLViewEGL::create(64, 64);
    if (!view) {
        std::fprintf(stderr, "bench_image_decode: no EGL offscreen context\n");
        return 2;
    }
    fw::Director::getInstance()->setOpenGLView(view);
    fw::Texture2D* texture = fw::TextureCache::getInstance()->addImage(path);
    return finish(texture != nullptr, texture ? texture->getPixelsWide() : 0, texture ? texture->getPixelsHigh() : 0);
}

int loadImage(const std::string& path)
{
    fw::Image image;
    const bool loaded = image.initWithImageFile(path);
    return finish(loaded, image.getWidth(), image.getHeight());
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "--write") return writeFiles(args[1]);
    if (args.size() == 2 && args[0] == "--texture") return loadTexture(args[1]);
    if (args.size() == 2 && args[0] == "--image") return loadImage(args[1]);
    std::fprintf(stderr, "usage: bench_image_decode --write DIR | --texture FILE | --image FILE\n");
    return 2;
}
