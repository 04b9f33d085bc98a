// PNG and JPEG decoding: every colour layout of libpng's and libjpeg's own writers arrives as
// RGBA, banded targets (and textures) receive the same rows as whole ones, headers larger than a
// texture and files of too many scans are refused before any pixel memory is asked for, and a
// JPEG file cut short or damaged inside is shown with one line saying so.
#include <gtest/gtest.h>

#include <png.h>
// jpeglib.h needs size_t and FILE declared before it.
#include <cstdio>
#include <jpeglib.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/fixtures/CapturedLog.h"
#include "platform/fixtures/GLTestSupport.h"
#include "platform/fixtures/ImageFiles.h"
#include "renderer/Image.h"
#include "renderer/ImageDecoder.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace {

using Rgba = std::array<unsigned char, 4>;

// 32 x 32 in quarters (red, green / blue, white), aligned to JPEG's 16 x 16 colour blocks.
Rgba quarterColour(int x, int y)
{
    static const Rgba kColours[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    return kColours[(y < 16 ? 0 : 2) + (x < 16 ? 0 : 1)];
}

void appendToString(png_structp png, png_bytep data, size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void noFlush(png_structp) {}

// A 32 x 32 PNG written by libpng in one of its colour layouts, with the quarters' colours (grey
// layouts take the red channel; the palette makes the first colour transparent).
std::string pngByLibpng(int colorType, int bitDepth, bool interlaced)
{
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, appendToString, noFlush);
    png_set_IHDR(png, info, 32, 32, bitDepth, colorType, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        png_color palette[4];
        png_byte alpha[4] = {0, 255, 255, 255};
        for (int i = 0; i < 4; ++i) {
            const Rgba c = quarterColour(i % 2 * 16, i / 2 * 16);
            palette[i] = {c[0], c[1], c[2]};
        }
        png_set_PLTE(png, info, palette, 4);
        png_set_tRNS(png, info, alpha, 4, nullptr);
    }
    png_write_info(png, info);
    const int samples = colorType == PNG_COLOR_TYPE_RGB_ALPHA ? 4 : colorType == PNG_COLOR_TYPE_RGB ? 3 : 1;
    const int bytesPerSample = bitDepth / 8;
    std::vector<png_byte> pixels(32 * 32 * static_cast<size_t>(samples * bytesPerSample));
    std::vector<png_bytep> rows(32);
    for (int y = 0; y < 32; ++y) {
        png_bytep row = pixels.data() + static_cast<size_t>(y) * 32 * samples * bytesPerSample;
        rows[static_cast<size_t>(y)] = row;
        for (int x = 0; x < 32; ++x) {
            const Rgba c = quarterColour(x, y);
            for (int s = 0; s < samples; ++s) {
                const int value = colorType == PNG_COLOR_TYPE_PALETTE ? (y < 16 ? 0 : 2) + (x < 16 ? 0 : 1) : c[s];
                for (int b = 0; b < bytesPerSample; ++b) row[(x * samples + s) * bytesPerSample + b] = static_cast<png_byte>(value);
            }
        }
    }
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// An 8-bit RGBA PNG written by libpng in which every pixel has a colour and alpha of its own.
std::string rgbaPngByLibpng(int width, int height, bool interlaced)
{
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, appendToString, noFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        rows[static_cast<size_t>(y)] = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
        for (int x = 0; x < width; ++x) {
            png_bytep p = rows[static_cast<size_t>(y)] + static_cast<size_t>(x) * 4;
            p[0] = static_cast<png_byte>(x * 5);
            p[1] = static_cast<png_byte>(y * 3);
            p[2] = static_cast<png_byte>(x ^ y);
            p[3] = static_cast<png_byte>(64 + (x + y) % 192);
        }
    }
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// A JPEG written by libjpeg: setUp sets the options over libjpeg's defaults, fillRow(y, row) gives
// row y's samples, components to a pixel.
template <typename SetUp, typename FillRow>
std::string jpegWrittenByLibjpeg(int width, int height, J_COLOR_SPACE space, int components, SetUp setUp,
                                 FillRow fillRow)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = space;
    jpeg_set_defaults(&info);
    setUp(info);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(width) * static_cast<size_t>(components));
    while (info.next_scanline < info.image_height) {
        fillRow(static_cast<unsigned>(info.next_scanline), row);
        JSAMPROW rowPointer = row.data();
        jpeg_write_scanlines(&info, &rowPointer, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string out(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return out;
}

// A 32 x 32 JPEG written by libjpeg with the quarters' colours: RGB, grey (the red channel) or
// CMYK (as Adobe stores it, inks inverted, which libjpeg marks with an Adobe marker); with a
// restart marker after every restartInterval blocks of 16 x 16 pixels when that is not 0.
std::string jpegByLibjpeg(J_COLOR_SPACE space, bool progressive, unsigned restartInterval = 0)
{
    const int components = space == JCS_GRAYSCALE ? 1 : space == JCS_CMYK ? 4 : 3;
    return jpegWrittenByLibjpeg(
        32, 32, space, components,
        [&](jpeg_compress_struct& info) {
            jpeg_set_quality(&info, 95, TRUE);
            info.restart_interval = restartInterval;
            if (progressive) jpeg_simple_progression(&info);
        },
        [&](unsigned y, std::vector<unsigned char>& row) {
            for (int x = 0; x < 32; ++x) {
                const Rgba c = quarterColour(x, static_cast<int>(y));
                for (int s = 0; s < components; ++s) {
                    // Inverted CMYK: no ink is 255, so the colour's channels are the inks and black is 255.
                    row[static_cast<size_t>(x * components + s)] = s < 3 ? c[static_cast<size_t>(s)] : 255;
                }
            }
        });
}

// Hands every band on into a whole image of its own, checking the bands come in order; keeps
// the rows of an interlaced image's passes in a copy of its own.
class BandCopy : public fw::ImageRows {
public:
    explicit BandCopy(int rows) : _rows(rows) {}
    bool start(const fw::ImageHeader& header) override
    {
        _stride = static_cast<size_t>(header.width) * 4;
        whole.assign(_stride * static_cast<size_t>(header.height), 0);
        _kept.assign(_stride * static_cast<size_t>(header.height), 0);
        _band.assign(_stride * static_cast<size_t>(_rows), 0);
        return true;
    }
    void keep(int y) override { std::memcpy(_kept.data() + static_cast<size_t>(y) * _stride, row(y), _stride); }
    void restore(int y) override { std::memcpy(row(y), _kept.data() + static_cast<size_t>(y) * _stride, _stride); }
    int bandRows() const override { return _rows; }
    unsigned char* row(int y) override { return _band.data() + static_cast<size_t>(y % _rows) * _stride; }
    void done(int first, int count) override
    {
        inOrder = inOrder && first == _next && count > 0 && count <= _rows;
        _next = first + count;
        std::memcpy(whole.data() + static_cast<size_t>(first) * _stride, _band.data(), static_cast<size_t>(count) * _stride);
    }

    std::vector<unsigned char> whole;
    bool inOrder = true;

private:
    int _rows;
    int _next = 0;
    size_t _stride = 0;
    std::vector<unsigned char> _band;
    std::vector<unsigned char> _kept;
};

struct FileCase {
    const char* name;
    std::string bytes;
    bool hasAlpha;
    int tolerance;
};

std::vector<FileCase> filesOfEveryLayout()
{
    return {
        {"png rgba", pngByLibpng(PNG_COLOR_TYPE_RGB_ALPHA, 8, false), true, 0},
        {"png rgb interlaced", pngByLibpng(PNG_COLOR_TYPE_RGB, 8, true), false, 0},
        {"png grey 16-bit", pngByLibpng(PNG_COLOR_TYPE_GRAY, 16, false), false, 0},
        {"png palette with transparency, interlaced", pngByLibpng(PNG_COLOR_TYPE_PALETTE, 8, true), true, 0},
        {"jpeg rgb", jpegByLibjpeg(JCS_RGB, false), false, 12},
        {"jpeg rgb progressive", jpegByLibjpeg(JCS_RGB, true), false, 12},
        {"jpeg grey", jpegByLibjpeg(JCS_GRAYSCALE, false), false, 12},
        {"jpeg cmyk", jpegByLibjpeg(JCS_CMYK, false), false, 12},
    };
}

// The quarter's colour as the case's layout keeps it (grey takes red; the palette's first colour
// is transparent).
Rgba expectedColour(const FileCase& file, int x, int y)
{
    Rgba c = quarterColour(x, y);
    const std::string name = file.name;
    if (name.find("grey") != std::string::npos) c = {c[0], c[0], c[0], 255};
    if (name.find("palette") != std::string::npos && x < 16 && y < 16) c[3] = 0;
    return c;
}

TEST(ImageDecode, EveryLayoutOfTheLibrariesOwnWritersArrivesAsRgba)
{
    for (const FileCase& file : filesOfEveryLayout()) {
        SCOPED_TRACE(file.name);
        fw::WholeImageRows rows;
        std::string why;
        ASSERT_TRUE(fw::ImageDecoder::decode(reinterpret_cast<const unsigned char*>(file.bytes.data()), file.bytes.size(),
                                             rows, &why))
            << why;
        ASSERT_EQ(rows.header.width, 32);
        ASSERT_EQ(rows.header.height, 32);
        EXPECT_EQ(rows.header.hasAlpha, file.hasAlpha);
        ASSERT_EQ(rows.pixels.size(), 32u * 32u * 4u);
        for (const auto& [x, y] : {std::pair{8, 8}, {24, 8}, {8, 24}, {24, 24}}) {
            const Rgba want = expectedColour(file, x, y);
            const unsigned char* got = rows.pixels.data() + (static_cast<size_t>(y) * 32 + static_cast<size_t>(x)) * 4;
            for (size_t c = 0; c < 4; ++c) {
                EXPECT_NEAR(got[c], want[c], file.tolerance) << "pixel " << x << ", " << y << " channel " << c;
            }
        }
    }
}

TEST(ImageDecode, BandsReceiveTheRowsAWholeImageDoes)
{
    for (const FileCase& file : filesOfEveryLayout()) {
        SCOPED_TRACE(file.name);
        const auto* data = reinterpret_cast<const unsigned char*>(file.bytes.data());
        fw::WholeImageRows whole;
        BandCopy bands(3);
        std::string why;
        ASSERT_TRUE(fw::ImageDecoder::decode(data, file.bytes.size(), whole, &why)) << why;
        ASSERT_TRUE(fw::ImageDecoder::decode(data, file.bytes.size(), bands, &why)) << why;
        EXPECT_TRUE(bands.inOrder);
        EXPECT_EQ(bands.whole, whole.pixels);
    }
}

TEST(ImageDecode, APngWithAlphaIsPremultipliedAndAJpegIsNot)
{
    for (const FileCase& file : filesOfEveryLayout()) {
        SCOPED_TRACE(file.name);
        fw::Image image;
        ASSERT_TRUE(image.initWithImageData(reinterpret_cast<const unsigned char*>(file.bytes.data()), file.bytes.size()));
        const bool pngWithAlpha = file.hasAlpha && image.getFileType() == fw::Image::Format::PNG;
        EXPECT_EQ(image.isPremultipliedAlpha(), pngWithAlpha);
        EXPECT_EQ(image.getFileType(), std::string(file.name).rfind("png", 0) == 0 ? fw::Image::Format::PNG
                                                                                 : fw::Image::Format::JPG);
    }
}

// A colour picture of detail everywhere, written by libjpeg as a progressive file with its colour
// sampled at 1 (4:4:4) or 2 (4:2:0) on each side.
std::string detailedProgressiveJpeg(int width, int height, int colourSampling)
{
    return jpegWrittenByLibjpeg(
        width, height, JCS_RGB, 3,
        [&](jpeg_compress_struct& info) {
            info.comp_info[0].h_samp_factor = colourSampling;
            info.comp_info[0].v_samp_factor = colourSampling;
            jpeg_simple_progression(&info);
        },
        [&](unsigned y, std::vector<unsigned char>& row) {
            for (unsigned x = 0; x < static_cast<unsigned>(width); ++x) {
                row[x * 3] = static_cast<unsigned char>(x * 7 + y * 3 + ((x * y) >> 6));
                row[x * 3 + 1] = static_cast<unsigned char>((x ^ y) + (y >> 3));
                row[x * 3 + 2] = static_cast<unsigned char>(x * y >> 4);
            }
        });
}

// The RGBA pixels libjpeg decodes from a file with no help.
std::vector<unsigned char> rgbaByLibjpeg(const std::string& file)
{
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(file.data()), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    const size_t stride = static_cast<size_t>(info.output_width) * 4;
    std::vector<unsigned char> pixels(stride * info.output_height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels.data() + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return pixels;
}

// The coefficients of a progressive file are kept in pieces of about 1 MB taken as the scans reach
// them; libjpeg reads and smooths rows of blocks across the pieces' edges. Sides that are not
// whole blocks leave partial blocks at the right and bottom.
TEST(ImageDecode, AProgressiveJpegOfManyPiecesOfCoefficientsDecodesAsLibjpegAloneDoes)
{
    for (const int sampling : {1, 2}) {
        SCOPED_TRACE(sampling == 1 ? "4:4:4" : "4:2:0");
        const std::string file = detailedProgressiveJpeg(1677, 1301, sampling);
        fw::WholeImageRows rows;
        std::string why;
        ASSERT_TRUE(fw::ImageDecoder::decode(reinterpret_cast<const unsigned char*>(file.data()), file.size(), rows, &why))
            << why;
        EXPECT_EQ(why, "");
        EXPECT_TRUE(rows.pixels == rgbaByLibjpeg(file));
    }
}

TEST(ImageDecode, AHeaderLargerThanATextureIsRefusedBeforeDecoding)
{
    for (const auto& [width, height] : {std::pair<uint32_t, uint32_t>{23000, 23000}, {16385, 1}, {1, 16385}}) {
        const std::string png = fwtest::pngHeaderOnly(width, height);
        fw::Image image;
        EXPECT_FALSE(image.initWithImageData(reinterpret_cast<const unsigned char*>(png.data()), png.size()))
            << width << " x " << height;
        EXPECT_EQ(image.getDataLen(), 0u);
    }
}

TEST(ImageDecode, AnInterlacedPngReachesATextureAsAWholeDecodeHoldsIt)
{
    if (!fwtest::offscreenView(32, 32)) GTEST_SKIP() << "no EGL offscreen context";
    // Taller than the texture's band of rows, so that passes add to rows the texture keeps; in
    // images one or a few pixels wide some passes add nothing.
    for (const auto& [width, height] : {std::pair{97, 150}, {1, 130}, {6, 71}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        const std::string png = rgbaPngByLibpng(width, height, true);
        const auto* data = reinterpret_cast<const unsigned char*>(png.data());
        fw::Image whole;
        ASSERT_TRUE(whole.initWithImageData(data, png.size()));
        auto* texture = new fw::Texture2D();
        std::string why;
        ASSERT_TRUE(texture->initWithEncodedImage(data, png.size(), &why)) << why;
        EXPECT_TRUE(texture->hasPremultipliedAlpha());
        EXPECT_EQ(fwtest::texturePixels(*texture), std::vector<unsigned char>(whole.getData(), whole.getData() + whole.getDataLen()));
        texture->release();
    }
}

TEST(ImageDecode, AJpegIsReadUpToItsScanLimitAndRefusedBeyondIt)
{
    // A comment may hold bytes that look like start-of-scan markers: they are not scans.
    std::string commented = fwtest::jpegProgressiveWithoutData(64, 64, 500, 0);
    std::string comment;
    for (int i = 0; i < 600; ++i) comment += "\xff\xda";
    std::string segment;
    fwtest::appendJpegSegment(segment, 0xfe, comment);
    commented.insert(2, segment);
    struct Case {
        const char* name;
        std::string bytes;
        bool decoded;
    };
    const Case cases[] = {
        {"500 scans", fwtest::jpegProgressiveWithoutData(64, 64, 500, 0), true},
        {"501 scans", fwtest::jpegProgressiveWithoutData(64, 64, 501, 0), false},
        {"500 scans and a comment of 600 start-of-scan markers", commented, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fw::WholeImageRows rows;
        std::string why;
        EXPECT_EQ(fw::ImageDecoder::decode(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size(), rows, &why),
                  c.decoded)
            << why;
        if (!c.decoded) {
            EXPECT_EQ(why, "a JPEG file of more than 500 scans");
        }
    }
}

// The file cut a quarter into the coded data of its first scan.
std::string cutInFirstScan(const std::string& jpeg)
{
    const size_t scan = jpeg.find("\xff\xda");
    const size_t data = scan + 2 + (static_cast<unsigned char>(jpeg[scan + 2]) << 8 | static_cast<unsigned char>(jpeg[scan + 3]));
    const size_t next = jpeg.find("\xff\xda", data);
    return jpeg.substr(0, data + ((next == std::string::npos ? jpeg.size() : next) - data) / 4);
}

const std::string kEndOfImage("\xff\xd9", 2);

// Where restart marker n (0 to 7) of the first scan begins.
size_t restartMarker(const std::string& jpeg, int n)
{
    const size_t at = jpeg.find(std::string{'\xff', static_cast<char>(0xd0 + n)}, jpeg.find("\xff\xda"));
    EXPECT_NE(at, std::string::npos) << "no restart marker " << n;
    return at;
}

// The coded data of restart interval n + 1 and its closing marker taken out: the marker after
// restart marker n is one too far.
std::string withoutRestartInterval(const std::string& jpeg, int n)
{
    const size_t from = restartMarker(jpeg, n) + 2;
    return jpeg.substr(0, from) + jpeg.substr(restartMarker(jpeg, n + 1) + 2);
}

// The file cut just after restart marker n, ending with the end-of-image marker.
std::string cutAtRestartMarker(const std::string& jpeg, int n)
{
    return jpeg.substr(0, restartMarker(jpeg, n) + 2) + kEndOfImage;
}

// The quarters written as a baseline JPEG by stb (through Image::saveToFile).
std::string jpegByStb(const fwtest::TempDir& dir)
{
    std::vector<unsigned char> pixels;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const Rgba c = quarterColour(x, y);
            pixels.insert(pixels.end(), c.begin(), c.end());
        }
    }
    fw::Image image;
    EXPECT_TRUE(image.initWithRawData(pixels.data(), pixels.size(), 32, 32, 8));
    const std::string path = dir.file("stb.jpg");
    EXPECT_TRUE(image.saveToFile(path));
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// libjpeg decodes what it can of a damaged file and warns of the rest, as often as it meets it;
// the player says so in one line naming the file. Lower left is the third block of 16 x 16 pixels.
TEST(ImageDecode, AJpegCutShortOrDamagedInsideIsShownWithOneLineSayingSo)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool damaged;
        // The damage lies before the lower left quarter's coded data, which libjpeg then shows grey.
        bool greyBelow;
    };
    const fwtest::TempDir dir;
    const std::string baseline = jpegByLibjpeg(JCS_RGB, false);
    const std::string progressive = jpegByLibjpeg(JCS_RGB, true);
    const std::string restarts = jpegByLibjpeg(JCS_RGB, false, 1);
    const std::string kLine = "the JPEG data are cut short or damaged: part of the picture may be missing (grey)";
    const Case cases[] = {
        {"whole", baseline, false, false},
        {"whole, with restart markers", restarts, false, false},
        {"cut in its one scan", cutInFirstScan(baseline), true, true},
        {"progressive, cut in its first scan", cutInFirstScan(progressive), true, false},
        {"cut in its one scan, still ending with its end marker", cutInFirstScan(baseline) + kEndOfImage, true, true},
        {"cut at its second restart marker", cutAtRestartMarker(restarts, 1), true, true},
        {"an interval between restart markers lost", withoutRestartInterval(restarts, 0), true, true},
        {"written by stb, cut in its one scan, still ending with its end marker",
         cutInFirstScan(jpegByStb(dir)) + kEndOfImage, true, true},
    };
    fw::GLView* view = fwtest::offscreenView(32, 32);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            fwtest::CapturedLog log;
            fw::Image image;
            ASSERT_TRUE(image.initWithImageData(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size()));
            ASSERT_EQ(log.lines.size(), c.damaged ? 1u : 0u);
            if (c.damaged) {
                EXPECT_EQ(log.lines[0], "[Image] image data: " + kLine);
            }
            const unsigned char* lowerLeft = image.getData() + (24 * 32 + 8) * 4;
            // Grey of some brightness in place of blue: the block's colour is missing.
            if (c.greyBelow) {
                EXPECT_NEAR(lowerLeft[0], lowerLeft[2], 12);
                EXPECT_NEAR(lowerLeft[1], lowerLeft[2], 12);
            }
        }
        if (!view) continue;
        const std::string path = dir.file("cut.jpg");
        fwtest::writeText(path, c.bytes);
        fwtest::CapturedLog log;
        fw::Texture2D* texture = fw::TextureCache::getInstance()->addImage(path);
        ASSERT_NE(texture, nullptr);
        ASSERT_EQ(log.lines.size(), c.damaged ? 1u : 0u);
        if (c.damaged) {
            EXPECT_EQ(log.lines[0], "[TextureCache] texture " + path + ": " + kLine);
        }
        fw::TextureCache::getInstance()->removeTexture(texture);
    }
}

}  // namespace
