#pragma once
// A decoded image held as 8-bit RGBA rows, top row first, in one buffer. PNG and JPEG files are
// decoded by ImageDecoder (which refuses sizes their files cannot hold); a PNG with an alpha
// channel is premultiplied on load. Raw data is taken as given.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Ref.h"

namespace fw {

class Image : public Ref {
public:
    enum class Format { PNG, JPG, RAW_DATA, UNKNOWN };

    Image() = default;

    // Found through the FileUtils search paths. False (and a log line) when the file is missing or
    // not a readable image; true with a log line when part of the picture is missing (a JPEG file
    // that ends early).
    bool initWithImageFile(const std::string& path);
    // The same without any log line: for a decode ahead of time, whose failure the load that
    // follows meets (and logs) again. An image that would decode to more than maxDecodedBytes, or
    // of which part is missing, is left undecoded (false).
    bool initWithImageFileQuietly(const std::string& path, size_t maxDecodedBytes = SIZE_MAX);
    // False (and a log line) when the data are not a readable image; true with a log line when
    // part of the picture is missing.
    bool initWithImageData(const unsigned char* data, size_t dataLen);
    // RGBA with 8 bits per component: dataLen must be at least width x height x 4.
    bool initWithRawData(const unsigned char* data, size_t dataLen, int width, int height, int bitsPerComponent,
                         bool preMulti = false);

    const unsigned char* getData() const { return _data.data(); }
    size_t getDataLen() const { return _data.size(); }
    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    bool hasAlpha() const { return _hasAlpha; }
    bool isPremultipliedAlpha() const { return _premultiplied; }
    Format getFileType() const { return _fileType; }
    const std::string& getFilePath() const { return _filePath; }
    // Writes a PNG (or a JPEG for a ".jpg"/".jpeg" name). False on failure.
    bool saveToFile(const std::string& path, bool isToRGB = false) const;

private:
    bool loadFile(const std::string& path, bool logFailures, size_t maxDecodedBytes);
    // False with *why when not decoded. A picture of which part is missing is taken (true, *why
    // saying what is missing) when takePartial is set, else left (false).
    bool decode(const unsigned char* data, size_t dataLen, size_t maxDecodedBytes, bool takePartial, std::string* why);

    std::vector<unsigned char> _data;
    int _width = 0;
    int _height = 0;
    bool _hasAlpha = false;
    bool _premultiplied = false;
    Format _fileType = Format::UNKNOWN;
    std::string _filePath;
};

}  // namespace fw
