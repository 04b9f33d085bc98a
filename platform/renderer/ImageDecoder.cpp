#include "renderer/ImageDecoder.h"

#include <png.h>
#include <unistd.h>
// jpeglib.h needs size_t and FILE declared before it.
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "app/Application.h"
#include "os/WindowsStandIns.h"

// libpng and libjpeg report errors by a long jump back to where the decode started, and a decode
// that gives its picture up for a close jumps back the same way (from libpng's row callback and
// libjpeg's progress monitor). The functions that set the jump point (runPng, runJpeg) hold no
// object with a destructor and read nothing after the jump but what their callers own; every C++
// object of a decode lives in the caller.

namespace fw {

namespace {

// Deflate's largest expansion: 258 bytes from a 2-bit match.
constexpr uint64_t kDeflateMaxRatio = 1032;
// A JPEG codes each 8 x 8 block with at least one bit.
constexpr uint64_t kJpegPixelsPerByte = 512;

std::string pixelsOf(const ImageHeader& header) {
    return std::to_string(header.width) + " x " + std::to_string(header.height) + " pixels";
}

// Why the header's size is refused; empty when it is accepted. leastBytes: what the pixel data
// take at the least, in the units the format's bound is stated in (inflated bytes for PNG,
// pixels for JPEG); mostBytes: the most the file can hold of them.
std::string sizeRefusal(const ImageHeader& header, uint64_t least, uint64_t most, const char* formatName,
                        size_t fileSize) {
    if (header.width <= 0 || header.height <= 0) return "an image of no pixels";
    if (header.width > ImageDecoder::kMaxSide || header.height > ImageDecoder::kMaxSide) {
        return pixelsOf(header) + " refused: larger than " + std::to_string(ImageDecoder::kMaxSide) + " on a side";
    }
    if (least > most) {
        return pixelsOf(header) + " refused: more than a " + formatName + " file of " + std::to_string(fileSize) +
               " bytes can hold";
    }
    return {};
}

static_assert(JMSG_LENGTH_MAX <= 256, "libjpeg's messages fit the error text");

// What a decode left for the log line, whether the target stopped it and whether it was given up
// for a close. note: said of an image that was decoded, but in part.
struct DecodeOutcome {
    std::string refusal;
    char error[256] = {};
    bool stopped = false;
    bool givenUp = false;
    std::string note;
};

// The process's first thread, which runs the application loop: its thread id is the process id.
bool onMainThread() {
    static thread_local const bool main = gettid() == getpid();
    return main;
}

// Why a decode holding `held` bytes in all is refused; empty when it is accepted.
std::string memoryRefusal(const ImageHeader& header, uint64_t held) {
    if (held <= ImageDecoder::kMaxImageBytes) return {};
    return pixelsOf(header) + " refused: decoding them would hold " + std::to_string(held / 1000000) +
           " MB, more than the " + std::to_string(ImageDecoder::kMaxImageBytes / 1000000) + " MB one image may";
}

// The image's pixels as the target (or the texture it fills) holds them: 8-bit RGBA.
uint64_t pixelBytes(const ImageHeader& header) {
    return uint64_t{4} * static_cast<uint64_t>(header.width) * static_cast<uint64_t>(header.height);
}

// Hands the accepted header to the target, unless the player is closing: a picture given up then
// takes none of its memory (a texture's storage is taken whole, in one call of the driver). A
// target that stops while the player closes (a texture whose storage was being made) gave the
// picture up for the close.
bool startTarget(ImageRows& target, const ImageHeader& header, DecodeOutcome& outcome) {
    if (ImageDecoder::closing()) {
        outcome.givenUp = true;
        return false;
    }
    if (!target.start(header)) {
        (ImageDecoder::closing() ? outcome.givenUp : outcome.stopped) = true;
        return false;
    }
    return true;
}

// Hands rows [first, first + count) on when they end a band or the image.
void finishRows(ImageRows& target, int y, int height, int band) {
    const int next = y + 1;
    if (next % band == 0 || next == height) {
        const int count = next % band == 0 ? band : next % band;
        target.done(next - count, count);
    }
}

// ---- PNG ----

struct PngDecode {
    const unsigned char* data = nullptr;
    size_t size = 0;
    size_t offset = 0;
    DecodeOutcome outcome;
    ImageHeader header;
};

void pngReadBytes(png_structp png, png_bytep out, size_t count) {
    auto* decode = static_cast<PngDecode*>(png_get_io_ptr(png));
    if (count > decode->size - decode->offset) png_error(png, "the file ends inside the image");
    std::memcpy(out, decode->data + decode->offset, count);
    decode->offset += count;
}

void pngFail(png_structp png, png_const_charp message) {
    auto* decode = static_cast<PngDecode*>(png_get_error_ptr(png));
    std::snprintf(decode->outcome.error, sizeof decode->outcome.error, "%s", message);
    png_longjmp(png, 1);
}

// Warnings are about ancillary chunks the player does not use.
void pngIgnoreWarning(png_structp, png_const_charp) {}

// Called by libpng after each row it has read (in every pass of an interlaced image).
void pngCheckClose(png_structp png, png_uint_32, int) {
    if (!ImageDecoder::closing()) return;
    static_cast<PngDecode*>(png_get_io_ptr(png))->outcome.givenUp = true;
    png_longjmp(png, 1);
}

// Every format to 8-bit RGBA: palettes and grey expanded, a transparent colour made alpha,
// 16-bit samples cut to their high byte, opaque images given alpha 255.
void setPngTransforms(png_structp png, png_infop info) {
    const int colorType = png_get_color_type(png, info);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0 && png_get_bit_depth(png, info) < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (png_get_bit_depth(png, info) == 16) png_set_strip_16(png);
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
    if ((colorType & PNG_COLOR_MASK_ALPHA) == 0) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
}

// Whether Adam7 pass `pass` (0 to 6) writes pixels into row y of an image of that width.
bool adam7Writes(int pass, int y, png_uint_32 width) {
    return PNG_ROW_IN_INTERLACE_PASS(y, pass) && PNG_PASS_COLS(width, pass) > 0;
}

// Interlaced rows arrive in seven passes over the whole image; libpng merges each pass's pixels
// into the row it is handed. That row is the target's own: a target holding every row keeps them
// in place, a banded one keeps each row as a pass leaves it and restores it for the next pass
// that adds to it, so no copy of the image is made here.
void readInterlacedPng(png_structp png, const ImageHeader& header, ImageRows& target, int passes) {
    const int height = header.height;
    const auto width = static_cast<png_uint_32>(header.width);
    const int band = std::max(1, target.bandRows());
    const bool revisits = band < height;
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < height; ++y) {
            if (!adam7Writes(pass, y, width)) {
                png_read_row(png, nullptr, nullptr);  // libpng passes over rows outside the pass
                continue;
            }
            bool begun = false;
            for (int earlier = 0; earlier < pass; ++earlier) begun = begun || adam7Writes(earlier, y, width);
            if (revisits && begun) target.restore(y);
            png_read_row(png, target.row(y), nullptr);
            if (revisits) target.keep(y);
        }
    }
    for (int y = 0; y < height; ++y) {
        if (revisits) target.restore(y);
        finishRows(target, y, height, band);
    }
}

bool runPng(png_structp png, png_infop info, PngDecode& decode, ImageRows& target) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, &decode, pngReadBytes);
    png_set_read_status_fn(png, pngCheckClose);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    decode.header.format = ImageHeader::Format::PNG;
    // libpng refuses sides above a million, so both fit an int.
    decode.header.width = static_cast<int>(width);
    decode.header.height = static_cast<int>(height);
    decode.header.hasAlpha = (png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) != 0 ||
                             png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    const uint64_t inflated = static_cast<uint64_t>(png_get_rowbytes(png, info)) * height;
    decode.outcome.refusal =
        sizeRefusal(decode.header, inflated, kDeflateMaxRatio * decode.size, "PNG", decode.size);
    // Nothing else is held: even an interlaced image's passes go into the target's rows, so a
    // size within kMaxSide is within kMaxImageBytes.
    if (!decode.outcome.refusal.empty()) return false;
    setPngTransforms(png, info);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) png_error(png, "unexpected row layout");
    if (!startTarget(target, decode.header, decode.outcome)) return false;
    if (passes > 1) {
        readInterlacedPng(png, decode.header, target, passes);
        return true;
    }
    const int band = std::max(1, target.bandRows());
    for (int y = 0; y < decode.header.height; ++y) {
        png_read_row(png, target.row(y), nullptr);
        finishRows(target, y, decode.header.height, band);
    }
    return true;
}

bool decodePng(const unsigned char* data, size_t size, ImageRows& target, ImageHeader* header, DecodeOutcome* outcome) {
    PngDecode decode;
    decode.data = data;
    decode.size = size;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &decode, pngFail, pngIgnoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool decoded = false;
    if (info) {
        try {
            decoded = runPng(png, info, decode, target);
        } catch (const std::bad_alloc&) {
            decode.outcome.refusal = "out of memory for " + pixelsOf(decode.header);
        }
    } else {
        decode.outcome.refusal = "out of memory";
    }
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    *header = decode.header;
    *outcome = decode.outcome;
    return decoded;
}

// ---- JPEG ----

// One component's coefficient buffer of a JPEG file of several scans, its rows taken from memory a
// piece at a time as the scans first reach them. libjpeg's own memory manager takes the whole
// buffer (up to 6 bytes a pixel) in jpeg_start_decompress, in one block per component; an
// allocator that fills what it hands out (a debugging allocator, glibc's MALLOC_PERTURB_) then
// spends seconds there, where no close can be checked. In pieces, the memory is filled between the
// checks of the scan's rows of blocks. libjpeg zeroes the rows of such a buffer as they are first
// reached too, so the memory touched and when are the same.
struct JpegCoefficientArray {
    JDIMENSION blocksPerRow = 0;
    JDIMENSION rowCount = 0;
    JDIMENSION rowsPerPiece = 0;
    // rowCount row pointers, null until their piece is taken; and each piece taken, or null.
    JBLOCKROW* rows = nullptr;
    void** pieces = nullptr;
};

// The coefficient buffers of a decode (one per component at most) and libjpeg's own methods,
// which keep every other array.
struct JpegCoefficients {
    JpegCoefficients() = default;
    JpegCoefficients(const JpegCoefficients&) = delete;
    JpegCoefficients& operator=(const JpegCoefficients&) = delete;
    ~JpegCoefficients() {
        for (int a = 0; a < count; ++a) {
            JpegCoefficientArray& array = arrays[a];
            const JDIMENSION pieceCount = (array.rowCount + array.rowsPerPiece - 1) / array.rowsPerPiece;
            for (JDIMENSION p = 0; p < pieceCount; ++p) std::free(array.pieces[p]);
            std::free(array.pieces);
            std::free(array.rows);
        }
    }

    JpegCoefficientArray arrays[MAX_COMPONENTS];
    int count = 0;
    jpeg_memory_mgr libjpeg{};
};

struct JpegDecode {
    jpeg_error_mgr errors;  // first: libjpeg's error pointer is this struct
    jpeg_progress_mgr progress;
    jmp_buf jump;
    jpeg_decompress_struct info;
    const unsigned char* data = nullptr;
    size_t size = 0;
    DecodeOutcome outcome;
    ImageHeader header;
    // libjpeg met missing or corrupt data.
    bool damaged = false;
    // Freed with the decode, after jpeg_destroy_decompress has let libjpeg's own memory go.
    JpegCoefficients coefficients;
};

void jpegFail(j_common_ptr common) {
    auto* decode = reinterpret_cast<JpegDecode*>(common->err);
    common->err->format_message(common, decode->outcome.error);
    std::longjmp(decode->jump, 1);
}

// The warnings that mean missing or corrupt image data: a file cut short (at its end, or inside a
// scan that still ends with a marker), a restart marker out of place (data between restart
// markers lost), bad codes or stray bytes, and progressive scans that do not fit together. The
// others are about metadata (JFIF version, Adobe transform) that leave the pixels whole.
bool jpegDataWarning(int code) {
    switch (code) {
        case JWRN_JPEG_EOF:
        case JWRN_HIT_MARKER:
        case JWRN_MUST_RESYNC:
        case JWRN_HUFF_BAD_CODE:
        case JWRN_EXTRANEOUS_DATA:
        case JWRN_BOGUS_PROGRESSION:
            return true;
        default:
            return false;
    }
}

// Warnings tell of damaged data that libjpeg decodes anyway (as browsers do), with grey where data
// are missing. However many a picture meets, one line tells of them.
void jpegNoteWarning(j_common_ptr common, int level) {
    if (level < 0 && jpegDataWarning(common->err->msg_code)) reinterpret_cast<JpegDecode*>(common->err)->damaged = true;
}

// About 1 MB of coefficients a piece: a few hundred pieces for the largest buffer.
constexpr size_t kCoefficientPieceBytes = size_t{1} << 20;

JpegCoefficients& coefficientsOf(j_common_ptr common) {
    return static_cast<JpegDecode*>(common->client_data)->coefficients;
}

// Replaces libjpeg's request for a buffer of the image's pool; others stay libjpeg's.
jvirt_barray_ptr requestCoefficients(j_common_ptr common, int pool, boolean preZero, JDIMENSION blocksPerRow,
                                     JDIMENSION rowCount, JDIMENSION mostRowsAtOnce) {
    JpegCoefficients& coefficients = coefficientsOf(common);
    if (pool != JPOOL_IMAGE || coefficients.count == MAX_COMPONENTS || blocksPerRow == 0 || rowCount == 0) {
        return coefficients.libjpeg.request_virt_barray(common, pool, preZero, blocksPerRow, rowCount, mostRowsAtOnce);
    }
    const size_t rowBytes = size_t{blocksPerRow} * sizeof(JBLOCK);
    const auto rowsPerPiece =
        static_cast<JDIMENSION>(std::clamp<size_t>(kCoefficientPieceBytes / rowBytes, 1, rowCount));
    JpegCoefficientArray& array = coefficients.arrays[coefficients.count];
    array.rows = static_cast<JBLOCKROW*>(std::calloc(rowCount, sizeof(JBLOCKROW)));
    array.pieces = static_cast<void**>(std::calloc((rowCount + rowsPerPiece - 1) / rowsPerPiece, sizeof(void*)));
    if (!array.rows || !array.pieces) {
        std::free(array.rows);
        std::free(array.pieces);
        array = JpegCoefficientArray{};
        ERREXIT(common, JERR_OUT_OF_MEMORY);
    }
    array.blocksPerRow = blocksPerRow;
    array.rowCount = rowCount;
    array.rowsPerPiece = rowsPerPiece;
    ++coefficients.count;
    // The handle is only ever handed back to accessCoefficients.
    return reinterpret_cast<jvirt_barray_ptr>(&array);
}

// Rows start to start + count - 1 of a buffer, their pieces taken (zeroed) on first use.
JBLOCKARRAY accessCoefficients(j_common_ptr common, jvirt_barray_ptr handle, JDIMENSION start, JDIMENSION count,
                               boolean writable) {
    JpegCoefficients& coefficients = coefficientsOf(common);
    JpegCoefficientArray* const array = std::find_if(
        coefficients.arrays, coefficients.arrays + coefficients.count,
        [handle](JpegCoefficientArray& a) { return reinterpret_cast<jvirt_barray_ptr>(&a) == handle; });
    if (array == coefficients.arrays + coefficients.count) {
        return coefficients.libjpeg.access_virt_barray(common, handle, start, count, writable);
    }
    if (start > array->rowCount || count > array->rowCount - start) ERREXIT(common, JERR_BAD_VIRTUAL_ACCESS);
    const size_t rowBytes = size_t{array->blocksPerRow} * sizeof(JBLOCK);
    for (JDIMENSION piece = start / array->rowsPerPiece; piece * array->rowsPerPiece < start + count; ++piece) {
        if (array->pieces[piece]) continue;
        const JDIMENSION first = piece * array->rowsPerPiece;
        const JDIMENSION rows = std::min(array->rowsPerPiece, array->rowCount - first);
        // Aligned for libjpeg's SIMD code, as its own large blocks are.
        const size_t bytes = (rowBytes * rows + 63) / 64 * 64;
        auto* memory = static_cast<unsigned char*>(std::aligned_alloc(64, bytes));
        if (!memory) ERREXIT(common, JERR_OUT_OF_MEMORY);
        std::memset(memory, 0, bytes);
        array->pieces[piece] = memory;
        for (JDIMENSION r = 0; r < rows; ++r) array->rows[first + r] = reinterpret_cast<JBLOCKROW>(memory + r * rowBytes);
    }
    return array->rows + start;
}

// Called by libjpeg between the rows it hands out and, while it reads the scans of a file of
// several scans, between the rows of blocks of each scan.
void jpegCheckClose(j_common_ptr common) {
    if (!ImageDecoder::closing()) return;
    auto* decode = reinterpret_cast<JpegDecode*>(common->err);
    decode->outcome.givenUp = true;
    std::longjmp(decode->jump, 1);
}

// The scans of a JPEG file, counted as libjpeg meets their markers, before any is decoded:
// marker segments are passed over by their length, coded data up to the next marker (in coded
// data a 0xFF byte is followed by 0 or a restart marker). Counting stops at the end of the image
// or above `most`. Each scan passes over every block of its components: a small file of many
// scans would otherwise cost time in proportion to their product.
int jpegScanCount(const unsigned char* data, size_t size, int most) {
    int scans = 0;
    size_t at = 2;  // after the start-of-image marker
    while (at + 1 < size && scans <= most) {
        const auto* marker = static_cast<const unsigned char*>(std::memchr(data + at, 0xFF, size - at));
        if (!marker) break;
        at = static_cast<size_t>(marker - data);
        if (at + 1 >= size) break;
        const unsigned char code = data[at + 1];
        if (code == 0xFF) {  // a fill byte before a marker
            ++at;
            continue;
        }
        at += 2;
        const bool standalone = code == 0x00 || code == 0x01 || (code >= 0xD0 && code <= 0xD7);
        if (standalone) continue;
        if (code == 0xD9) break;  // end of image
        if (code == 0xDA) ++scans;
        if (at + 1 >= size) break;
        at += static_cast<size_t>(data[at]) << 8 | data[at + 1];  // the segment, its length field included
    }
    return scans;
}

// Whether libjpeg keeps a coefficient buffer of the whole image: for a file of several scans
// (progressive, or components coded in scans of their own), whose scans must all be read before
// any row is. Known once the header and the first scan's header are read.
bool jpegHoldsCoefficients(const jpeg_decompress_struct& info) {
    return info.progressive_mode || info.comps_in_scan < info.num_components;
}

// The 8 x 8 blocks of all components: as the file codes them, and as libjpeg's coefficient buffer
// holds them (each component's blocks rounded up to whole units of its sampling factors).
struct JpegBlocks {
    uint64_t coded = 0;
    uint64_t buffered = 0;
};

JpegBlocks jpegBlocks(const jpeg_decompress_struct& info) {
    const auto roundUp = [](uint64_t count, int unit) { return (count + unit - 1) / unit * unit; };
    JpegBlocks blocks;
    for (int c = 0; c < info.num_components; ++c) {
        const jpeg_component_info& component = info.comp_info[c];
        blocks.coded += uint64_t{component.width_in_blocks} * component.height_in_blocks;
        blocks.buffered += roundUp(component.width_in_blocks, component.h_samp_factor) *
                           roundUp(component.height_in_blocks, component.v_samp_factor);
    }
    return blocks;
}

// Why the header read is refused; empty when the decode may start. Beyond the size a file can
// hold: arithmetic coding, too many scans, and a coefficient buffer that the file cannot fill (at
// least one bit a block) or that, with the pixels, holds more than one image may.
std::string jpegRefusal(const JpegDecode& decode) {
    const jpeg_decompress_struct& info = decode.info;
    const uint64_t pixels = uint64_t{info.image_width} * info.image_height;
    std::string refusal = sizeRefusal(decode.header, pixels, kJpegPixelsPerByte * decode.size, "JPEG", decode.size);
    if (!refusal.empty()) return refusal;
    if (info.arith_code) return "arithmetic-coded JPEG files are not read";
    if (jpegScanCount(decode.data, decode.size, ImageDecoder::kMaxJpegScans) > ImageDecoder::kMaxJpegScans) {
        return "a JPEG file of more than " + std::to_string(ImageDecoder::kMaxJpegScans) + " scans";
    }
    // Without coefficients only the pixels are held, within kMaxImageBytes at any accepted size.
    if (!jpegHoldsCoefficients(info)) return {};
    const JpegBlocks blocks = jpegBlocks(info);
    refusal = sizeRefusal(decode.header, blocks.coded, 8 * uint64_t{decode.size}, "JPEG", decode.size);
    if (!refusal.empty()) return refusal;
    return memoryRefusal(decode.header, pixelBytes(decode.header) + blocks.buffered * sizeof(JBLOCK));
}

// Adobe's CMYK files store the inks inverted (255 is none); others store them plainly.
void cmykToRgba(unsigned char* row, int width, bool inverted) {
    for (int x = 0; x < width; ++x) {
        unsigned char* p = row + static_cast<size_t>(x) * 4;
        const unsigned k = inverted ? p[3] : 255u - p[3];
        for (int c = 0; c < 3; ++c) {
            const unsigned ink = inverted ? p[c] : 255u - p[c];
            p[c] = static_cast<unsigned char>((ink * k + 127u) / 255u);
        }
        p[3] = 255;
    }
}

bool runJpeg(JpegDecode& decode, ImageRows& target) {
    jpeg_decompress_struct* info = &decode.info;
    if (setjmp(decode.jump)) return false;
    jpeg_create_decompress(info);
    // Creating clears every field but the error manager's.
    info->progress = &decode.progress;
    info->client_data = &decode;
    decode.coefficients.libjpeg = *info->mem;
    info->mem->request_virt_barray = requestCoefficients;
    info->mem->access_virt_barray = accessCoefficients;
    jpeg_mem_src(info, decode.data, static_cast<unsigned long>(decode.size));
    if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK) {
        decode.outcome.refusal = "a JPEG file without an image";
        return false;
    }
    decode.header.format = ImageHeader::Format::JPEG;
    decode.header.width = static_cast<int>(info->image_width);
    decode.header.height = static_cast<int>(info->image_height);
    decode.outcome.refusal = jpegRefusal(decode);
    if (!decode.outcome.refusal.empty()) return false;
    const bool cmyk = info->jpeg_color_space == JCS_CMYK || info->jpeg_color_space == JCS_YCCK;
    info->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_calc_output_dimensions(info);
    if (info->output_width != info->image_width || info->output_height != info->image_height ||
        info->output_components != 4) {
        decode.outcome.refusal = "unexpected JPEG output layout";
        return false;
    }
    if (!startTarget(target, decode.header, decode.outcome)) return false;
    jpeg_start_decompress(info);
    const int band = std::max(1, target.bandRows());
    while (info->output_scanline < info->output_height) {
        const int y = static_cast<int>(info->output_scanline);
        JSAMPROW row = target.row(y);
        if (jpeg_read_scanlines(info, &row, 1) != 1) {
            decode.outcome.refusal = "the JPEG data end early";
            return false;
        }
        if (cmyk) cmykToRgba(row, decode.header.width, info->saw_Adobe_marker);
        finishRows(target, y, decode.header.height, band);
    }
    if (decode.damaged) decode.outcome.note = "the JPEG data are cut short or damaged: part of the picture may be missing (grey)";
    return true;
}

bool decodeJpeg(const unsigned char* data, size_t size, ImageRows& target, ImageHeader* header,
                DecodeOutcome* outcome) {
    auto decode = std::make_unique<JpegDecode>();
    std::memset(&decode->info, 0, sizeof decode->info);
    decode->info.err = jpeg_std_error(&decode->errors);
    decode->errors.error_exit = jpegFail;
    decode->errors.emit_message = jpegNoteWarning;
    decode->progress.progress_monitor = jpegCheckClose;
    decode->data = data;
    decode->size = size;
    bool decoded = false;
    try {
        decoded = runJpeg(*decode, target);
    } catch (const std::bad_alloc&) {
        decode->outcome.refusal = "out of memory for " + pixelsOf(decode->header);
    }
    jpeg_destroy_decompress(&decode->info);
    *header = decode->header;
    *outcome = decode->outcome;
    return decoded;
}

bool decodeAny(const unsigned char* data, size_t size, ImageRows& target, ImageHeader* header, DecodeOutcome* outcome) {
    switch (ImageDecoder::formatOf(data, size)) {
        case ImageHeader::Format::PNG:
            return decodePng(data, size, target, header, outcome);
        case ImageHeader::Format::JPEG:
            return decodeJpeg(data, size, target, header, outcome);
        default:
            outcome->refusal = "neither a PNG nor a JPEG file";
            return false;
    }
}

}  // namespace

ImageHeader::Format ImageDecoder::formatOf(const unsigned char* data, size_t size) {
    static const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (data && size >= 8 && std::memcmp(data, kPngSignature, 8) == 0) return ImageHeader::Format::PNG;
    if (data && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return ImageHeader::Format::JPEG;
    return ImageHeader::Format::UNKNOWN;
}

bool ImageDecoder::decode(const unsigned char* data, size_t size, ImageRows& target, std::string* why) {
    ImageHeader header;
    DecodeOutcome outcome;
    if (decodeAny(data, size, target, &header, &outcome)) {
        *why = outcome.note;
        return true;
    }
    if (outcome.givenUp) {
        *why = kClosing;
    } else if (!outcome.refusal.empty()) {
        *why = outcome.refusal;
    } else if (outcome.stopped) {
        *why = pixelsOf(header) + " not taken";
    } else {
        *why = std::string("damaged image data: ") + outcome.error;
    }
    return false;
}

bool ImageDecoder::closing() {
    if (win::isCloseRequested()) return true;
    return onMainThread() && Application::pollStalledFrameForClose();
}

bool WholeImageRows::start(const ImageHeader& decoded) {
    const size_t bytes = static_cast<size_t>(decoded.width) * static_cast<size_t>(decoded.height) * 4;
    if (bytes > maxBytes) return false;
    header = decoded;
    pixels.resize(bytes);
    return true;
}

int WholeImageRows::bandRows() const { return header.height; }

unsigned char* WholeImageRows::row(int y) {
    return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(header.width) * 4;
}

void premultiplyAlpha(unsigned char* rgba, size_t pixelCount) {
    for (size_t i = 0; i < pixelCount * 4; i += 4) {
        const unsigned a = rgba[i + 3];
        for (size_t c = 0; c < 3; ++c) rgba[i + c] = static_cast<unsigned char>((rgba[i + c] * a + 127u) / 255u);
    }
}

}  // namespace fw
