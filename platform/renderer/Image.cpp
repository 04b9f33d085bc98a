#include "renderer/Image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>
#include <string>

#include "fs/FileUtils.h"
#include "os/DebugOutput.h"

namespace fw {

namespace {

void imageLogLine(const std::string& text) { outputDebugLine(("[Image] " + text).c_str()); }

// The largest side a texture can have here; a larger image could not be drawn anyway.
constexpr int kMaxImageSide = 16384;

bool isPng(const unsigned char* data, size_t len) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return len >= 8 && std::memcmp(data, kSignature, 8) == 0;
}

bool isJpeg(const unsigned char* data, size_t len) { return len >= 3 && data[0] == 0xFF && data[1] == 0xD8; }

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

bool Image::initWithImageFile(const std::string& path) { return loadFile(path, true); }

bool Image::initWithImageFileQuietly(const std::string& path) { return loadFile(path, false); }

bool Image::loadFile(const std::string& path, bool logFailures) {
    const Data data = FileUtils::getInstance()->getDataFromFile(path);
    if (data.isNull()) {
        if (logFailures) imageLogLine("cannot open image file: " + path);
        return false;
    }
    _filePath = path;
    if (!decode(data.getBytes(), static_cast<size_t>(data.getSize()), logFailures)) {
        if (logFailures) imageLogLine("cannot decode image file: " + path);
        return false;
    }
    return true;
}

bool Image::initWithImageData(const unsigned char* data, size_t dataLen) { return decode(data, dataLen, true); }

bool Image::decode(const unsigned char* data, size_t dataLen, bool logFailures) {
    if (!data || dataLen == 0 || dataLen > static_cast<size_t>(INT32_MAX)) return false;
    Format format = Format::UNKNOWN;
    if (isPng(data, dataLen)) {
        format = Format::PNG;
    } else if (isJpeg(data, dataLen)) {
        format = Format::JPG;
    } else {
        return false;
    }
    int w = 0, h = 0, channels = 0;
    // The header's size is checked before decoding: a damaged header can ask for gigabytes.
    if (!stbi_info_from_memory(data, static_cast<int>(dataLen), &w, &h, &channels)) return false;
    if (w > kMaxImageSide || h > kMaxImageSide) {
        if (logFailures) {
            imageLogLine("image of " + std::to_string(w) + " x " + std::to_string(h) + " pixels refused: larger than " +
                         std::to_string(kMaxImageSide) + " on a side");
        }
        return false;
    }
    stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(dataLen), &w, &h, &channels, 4);
    if (!pixels) return false;
    _width = w;
    _height = h;
    _data.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4u);
    stbi_image_free(pixels);
    _fileType = format;
    _hasAlpha = channels == 2 || channels == 4;
    _premultiplied = false;
    if (format == Format::PNG && _hasAlpha) {
        for (size_t i = 0; i < _data.size(); i += 4) {
            const unsigned a = _data[i + 3];
            for (size_t c = 0; c < 3; ++c) _data[i + c] = static_cast<unsigned char>((_data[i + c] * a + 127u) / 255u);
        }
        _premultiplied = true;
    }
    return true;
}

bool Image::initWithRawData(const unsigned char* data, size_t dataLen, int width, int height, int bitsPerComponent,
                            bool preMulti) {
    if (!data || width <= 0 || height <= 0 || bitsPerComponent != 8 ||
        dataLen < static_cast<size_t>(width) * static_cast<size_t>(height) * 4u) {
        imageLogLine("raw data rejected: needs 8-bit RGBA of the given size");
        return false;
    }
    _width = width;
    _height = height;
    _data.assign(data, data + static_cast<size_t>(width) * static_cast<size_t>(height) * 4u);
    _hasAlpha = true;
    _premultiplied = preMulti;
    _fileType = Format::RAW_DATA;
    return true;
}

bool Image::saveToFile(const std::string& path, bool isToRGB) const {
    if (_data.empty()) return false;
    if (endsWith(path, ".jpg") || endsWith(path, ".jpeg")) {
        return stbi_write_jpg(path.c_str(), _width, _height, 4, _data.data(), 90) != 0;
    }
    if (isToRGB) {
        std::vector<unsigned char> rgb;
        rgb.reserve(_data.size() / 4 * 3);
        for (size_t i = 0; i < _data.size(); i += 4) rgb.insert(rgb.end(), {_data[i], _data[i + 1], _data[i + 2]});
        return stbi_write_png(path.c_str(), _width, _height, 3, rgb.data(), _width * 3) != 0;
    }
    return stbi_write_png(path.c_str(), _width, _height, 4, _data.data(), _width * 4) != 0;
}

}  // namespace fw
