#pragma once
// A GL 2D texture. Rows are uploaded top row first, so texture coordinate v = 0 is the image's top
// and rectangles in texture space are measured from the top-left corner in pixels.
// Default parameters: LINEAR filtering, CLAMP_TO_EDGE wrapping.
#include <cstddef>
#include <functional>
#include <string>

#include "base/Ref.h"
#include "base/Size.h"

namespace fw {

class Image;

class Texture2D : public Ref {
public:
    enum class PixelFormat {
        AUTO = 0,
        BGRA8888 = 1,
        RGBA8888 = 2,
        RGB888 = 3,
        RGB565 = 4,
        A8 = 5,
        I8 = 6,
        AI88 = 7,
        RGBA4444 = 8,
        // Stored game data creates one-colour textures with format number 9 from 4 bytes per
        // pixel: it is read as RGBA8888.
        RGBA8888_LEGACY = 9,
    };

    struct TexParams {
        unsigned int minFilter;
        unsigned int magFilter;
        unsigned int wrapS;
        unsigned int wrapT;
    };

    Texture2D() = default;
    ~Texture2D() override;

    bool initWithImage(Image* image);
    // Decodes a PNG or JPEG file's bytes straight into the texture, a band of rows at a time, so
    // that the decoded pixels are never held whole beside the texture's own (an interlaced PNG's
    // passes add to rows kept in the texture). False with *why set (a phrase for a log line) when
    // the file is refused or damaged; true with *why set when part of the picture is missing.
    bool initWithEncodedImage(const unsigned char* data, size_t dataLen, std::string* why);
    // Supported formats: RGBA8888 (and 9), RGB888, A8, I8, AI88. contentSize is in points.
    bool initWithData(const void* data, size_t dataLen, PixelFormat pixelFormat, int pixelsWide, int pixelsHigh,
                      const Size& contentSize, bool premultipliedAlpha = false);

    unsigned int getName() const { return _name; }
    const Size& getContentSize() const { return _contentSize; }
    int getPixelsWide() const { return _pixelsWide; }
    int getPixelsHigh() const { return _pixelsHigh; }
    bool hasPremultipliedAlpha() const { return _premultipliedAlpha; }
    PixelFormat getPixelFormat() const { return _pixelFormat; }

    void generateMipmap();
    bool hasMipmaps() const { return _hasMipmaps; }
    void setTexParameters(const TexParams& params);
    // LINEAR (LINEAR_MIPMAP_LINEAR with mipmaps) / NEAREST (NEAREST_MIPMAP_NEAREST with mipmaps).
    void setAntiAliasTexParameters();
    void setAliasTexParameters();
    // Largest anisotropy the driver offers; false when the extension is missing.
    bool setMaxAnisotropy();

private:
    class DecodedBands;

    // RGBA8888 storage without data, made on the storage thread when it is large
    // (TextureStorage); false, with no texture, when giveUp answers true meanwhile.
    bool initWithoutData(int pixelsWide, int pixelsHigh, const Size& contentSize, bool premultipliedAlpha,
                         const std::function<bool()>& giveUp);
    // A new GL name in place of the old texture, not yet bound.
    void newName();
    void record(PixelFormat stored, int pixelsWide, int pixelsHigh, const Size& contentSize, bool premultipliedAlpha);

    unsigned int _name = 0;
    int _pixelsWide = 0;
    int _pixelsHigh = 0;
    Size _contentSize;
    bool _premultipliedAlpha = false;
    bool _hasMipmaps = false;
    PixelFormat _pixelFormat = PixelFormat::AUTO;
};

}  // namespace fw
