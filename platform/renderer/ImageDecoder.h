#pragma once
// Decodes PNG and JPEG files, which come from outside the player, into 8-bit RGBA rows (straight
// alpha, top row first) through libpng and libjpeg-turbo.
//
// The header is checked before any pixel memory is asked for. Refused are: a side longer than a
// texture can be (kMaxSide), and more pixels than the file's bytes could encode: a PNG's pixel
// data inflate at most 1032 bytes per byte of the file (deflate's largest ratio), and a JPEG
// spends at least one bit on every 8 x 8 block, so holds at most 512 pixels per byte. Decoding
// time and memory therefore grow with the file, whatever its header claims.
//
// Everything a decode holds is counted then too, and refused beyond kMaxImageBytes: the image's
// pixels (held by the target, or by the texture it fills) and, for a JPEG of several scans
// (progressive, or components in scans of their own), libjpeg's buffer of every block's coefficients,
// 128 bytes a block: 6 bytes a pixel at 4:4:4, 3 at 4:2:0. Such a file must also code each of
// those blocks with at least one bit. An interlaced PNG is decoded into the rows of the target
// itself, pass after pass, never into a copy of its own. JPEG files coded with arithmetic coding,
// or with more than kMaxJpegScans scans (counted in the file before any is decoded), are refused
// as well.
//
// Rows go to an ImageRows target, either the whole image at once or in bands that the target
// passes on (to a texture) as they complete.
//
// A decode gives its picture up when the player is closing (ImageDecoder::closing), checked before
// the target takes the picture's memory, after every row and, in a JPEG file of several scans,
// after every row of blocks of each scan: a large picture takes tens of seconds, and a close must
// not wait for it. A target that stops while it takes the memory because the player is closing (a
// texture whose storage the driver makes on the storage thread) gives the picture up too. libjpeg's
// coefficient buffer is taken in pieces as the scans first reach them, so that an allocator that
// fills the memory it hands out (a debugging allocator) fills it between those checks.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fw {

struct ImageHeader {
    enum class Format { PNG, JPEG, UNKNOWN };
    Format format = Format::UNKNOWN;
    int width = 0;
    int height = 0;
    // An alpha channel or a transparent colour (PNG only).
    bool hasAlpha = false;

    // PNG images with alpha are premultiplied when they are loaded for drawing.
    bool premultipliedOnLoad() const { return format == Format::PNG && hasAlpha; }
};

// Where decoded rows go: width x 4 bytes each, RGBA.
class ImageRows {
public:
    virtual ~ImageRows() = default;
    // The header passed the checks; no row has been asked for yet. False stops the decode.
    virtual bool start(const ImageHeader& header) = 0;
    // How many consecutive rows the target holds at once; rows beyond it reuse the memory of the
    // rows before, so every band is handed on (done) before the next is written.
    virtual int bandRows() const = 0;
    // The memory of row y; rows are asked for in order from 0 (by band), except during an
    // interlaced image's passes (keep).
    virtual unsigned char* row(int y) = 0;
    // Rows first to first + count - 1 are complete.
    virtual void done(int first, int count) = 0;
    // An interlaced PNG writes its rows in seven passes, each adding pixels to rows an earlier
    // pass began. A banded target (bandRows() below the height) takes such rows one at a time:
    // keep(y) keeps row y as row(y) now holds it, restore(y) puts what keep(y) kept back into
    // row(y). After the last pass every row is restored once more and handed on (done) in bands.
    virtual void keep(int y) = 0;
    virtual void restore(int y) = 0;
};

class ImageDecoder {
public:
    static constexpr int kMaxSide = 16384;
    static constexpr int kMaxJpegScans = 500;
    // What one image's decode may hold in all: the pixels of the largest texture.
    static constexpr uint64_t kMaxImageBytes = uint64_t{4} * kMaxSide * kMaxSide;

    // The *why of a decode given up because the player is closing.
    static constexpr const char* kClosing = "the player is closing";

    static ImageHeader::Format formatOf(const unsigned char* data, size_t size);
    // Decodes into the target. False with *why (a phrase for a log line) when the data are not a
    // PNG or JPEG file, the header is refused, the data are damaged, the target stopped it, or
    // the player is closing (*why is then kClosing). True when the image was decoded, with *why
    // empty, or a phrase for a log line when libjpeg met missing or corrupt data in a JPEG file
    // (cut short, or damaged inside) and decoded the rest as it could (grey where data are
    // missing).
    static bool decode(const unsigned char* data, size_t size, ImageRows& target, std::string* why);

    // Whether a decode on this thread gives its picture up now: the player is closing. Any thread
    // sees a close request (win::requestClose: a close signal, the game's exit); the main thread,
    // while the application loop runs, also the window's close button, which
    // Application::pollStalledFrameForClose asks the frame driver for once the frame has stalled.
    static bool closing();
};

// The target that keeps the whole image: pixels holds width x height x 4 bytes after a decode.
// An image larger than maxBytes is not taken (the decode stops before its rows).
class WholeImageRows : public ImageRows {
public:
    bool start(const ImageHeader& header) override;
    int bandRows() const override;
    unsigned char* row(int y) override;
    void done(int, int) override {}
    // Every row stays where it was written.
    void keep(int) override {}
    void restore(int) override {}

    size_t maxBytes = SIZE_MAX;
    ImageHeader header;
    std::vector<unsigned char> pixels;
};

// Multiplies the colour of RGBA pixels by their alpha, in place.
void premultiplyAlpha(unsigned char* rgba, size_t pixelCount);

}  // namespace fw
