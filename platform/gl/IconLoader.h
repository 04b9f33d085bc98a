#pragma once
// Reads a window icon: a PNG or JPEG file, or a Windows .ico file whose largest image is a PNG or
// an uncompressed 24- or 32-bit bitmap. Gives straight (not premultiplied) RGBA, top row first.
#include <string>
#include <vector>

namespace fw {

class IconLoader {
public:
    // False when the file is missing or holds no readable image.
    static bool load(const std::string& path, std::vector<unsigned char>* rgba, int* width, int* height);
    static bool decode(const unsigned char* data, size_t size, std::vector<unsigned char>* rgba, int* width,
                       int* height);
};

}  // namespace fw
