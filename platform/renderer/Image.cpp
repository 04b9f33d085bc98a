/*
 * Holds one picture as 8-bit RGBA, filled from a file, from encoded bytes or from raw pixels, and
 * writes it out as JPG or PNG. File and memory loads share decode, which replaces the pixels only
 * once the result is accepted, so a failed decode leaves the earlier ones in place. The text in
 * why has two uses: the reason after a failure, or a note on an incomplete picture after a
 * success.
 */
#include "renderer/Image.h"

#include <stb_image_write.h>

#include <cstdint>
#include <string>
#include <utility>

#include "fs/FileUtils.h"
#include "os/DebugOutput.h"
#include "renderer/ImageDecoder.h"

namespace fw {

namespace {

void imageLogLine(const std::string& text) { outputDebugLine(("[Image] " + text).c_str()); }

// Only text is lowered, and only its ASCII letters, so suffix must be given in lower case: "A.JPG"
// ends with ".jpg".
bool endsWith(const std::string& text, const std::string& suffix) {
    if (text.size() < suffix.size()) return false;
    for (size_t i = 0; i < suffix.size(); ++i) {
        char c = text[text.size() - suffix.size() + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != suffix[i]) return false;
    }
    return true;
}

}  // namespace

// SIZE_MAX sets no practical limit on the decoded size; the quiet variant takes its limit from the
// caller.
bool Image::initWithImageFile(const std::string& path) { return loadFile(path, true, SIZE_MAX); }

bool Image::initWithImageFileQuietly(const std::string& path, size_t maxDecodedBytes) {
    return loadFile(path, false, maxDecodedBytes);
}

bool Image::loadFile(const std::string& path, bool logFailures, size_t maxDecodedBytes) {
    const Data data = FileUtils::getInstance()->getDataFromFile(path);
    if (data.isNull()) {
        if (logFailures) imageLogLine("cannot open image file: " + path);
        return false;
    }
    _filePath = path;
    std::string why;
    // A picture of which part is missing is left to the load that uses it, which says so.
    if (!decode(data.getBytes(), static_cast<size_t>(data.getSize()), maxDecodedBytes, logFailures, &why)) {
        if (logFailures) {
            imageLogLine(why == ImageDecoder::kClosing ? "image file " + path + " not decoded: " + why
                                                       : "cannot decode image file " + path + ": " + why);
        }
        return false;
    }
    // Reached with a note only when logFailures is set, because a quiet load refuses partial
    // pictures in decode.
    if (!why.empty()) imageLogLine("image file " + path + ": " + why);
    return true;
}

bool Image::initWithImageData(const unsigned char* data, size_t dataLen) {
    std::string why;
    if (!decode(data, dataLen, SIZE_MAX, true, &why)) {
        imageLogLine(why == ImageDecoder::kClosing ? "image data not decoded: " + why : "cannot decode image data: " + why);
        return false;
    }
    if (!why.empty()) imageLogLine("image data: " + why);
    return true;
}

bool Image::decode(const unsigned char* data, size_t dataLen, size_t maxDecodedBytes, bool takePartial,
                   std::string* why) {
    WholeImageRows rows;
    rows.maxBytes = maxDecodedBytes;
    if (!ImageDecoder::decode(data, dataLen, rows, why)) return false;
    if (!why->empty() && !takePartial) return false;
    // The decoded rows become the image's pixels: the only copy.
    _data = std::move(rows.pixels);
    _width = rows.header.width;
    _height = rows.header.height;
    _fileType = rows.header.format == ImageHeader::Format::PNG ? Format::PNG : Format::JPG;
    _hasAlpha = rows.header.hasAlpha;
    _premultiplied = rows.header.premultipliedOnLoad();
    // Works in place on four bytes a pixel, and must follow the move, which brings the pixels into
    // _data.
    if (_premultiplied) premultiplyAlpha(_data.data(), _data.size() / 4);
    return true;
}

bool Image::initWithRawData(const unsigned char* data, size_t dataLen, int width, int height, int bitsPerComponent,
                            bool preMulti) {
    // The sizes are widened to size_t before multiplying, so that large dimensions do not overflow
    // int. A 2 x 2 picture needs 16 bytes; bytes beyond the needed count are ignored.
    if (!data || width <= 0 || height <= 0 || bitsPerComponent != 8 ||
        dataLen < static_cast<size_t>(width) * static_cast<size_t>(height) * 4u) {
        imageLogLine("raw data rejected: needs 8-bit RGBA of the given size");
        return false;
    }
    _width = width;
    _height = height;
    _data.assign(data, data + static_cast<size_t>(width) * static_cast<size_t>(height) * 4u);
    _hasAlpha = true;
    // Records what the caller says of the pixels; they are stored unchanged.
    _premultiplied = preMulti;
    _fileType = Format::RAW_DATA;
    return true;
}

bool Image::saveToFile(const std::string& path, bool isToRGB) const {
    if (_data.empty()) return false;
    // The extension alone picks the format: these two give a JPG of quality 90, anything else a
    // PNG. isToRGB matters only for PNG.
    if (endsWith(path, ".jpg") || endsWith(path, ".jpeg")) {
        return stbi_write_jpg(path.c_str(), _width, _height, 4, _data.data(), 90) != 0;
    }
    if (isToRGB) {
        std::vector<unsigned char> rgb;
        rgb.reserve(_data.size() / 4 * 3);
        // Drops every fourth byte, so a row shrinks from width * 4 to width * 3 bytes, the stride
        // passed below.
        for (size_t i = 0; i < _data.size(); i += 4) rgb.insert(rgb.end(), {_data[i], _data[i + 1], _data[i + 2]});
        return stbi_write_png(path.c_str(), _width, _height, 3, rgb.data(), _width * 3) != 0;
    }
    return stbi_write_png(path.c_str(), _width, _height, 4, _data.data(), _width * 4) != 0;
}

}  // namespace fw
