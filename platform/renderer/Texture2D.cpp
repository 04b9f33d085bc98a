/*
 * Creates GL textures from pixels and keeps their size, format, alpha and mipmap state beside the
 * GL name. Whole pixel buffers go through initWithData; encoded files go through DecodedBands,
 * which gets empty storage from initWithoutData and fills it as the decoder hands over rows. Both
 * routes check the layout, take a new name, make storage and record the result last. A zero _name
 * means no GL texture: the parameter methods then do nothing, and the live count follows it.
 */
#include "renderer/Texture2D.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/LiveCounts.h"
#include "gl/GLHeaders.h"
#include "gl/GLStateCache.h"
#include "os/DebugOutput.h"
#include "renderer/Image.h"
#include "renderer/ImageDecoder.h"
#include "renderer/TextureStorage.h"

namespace fw {

namespace {
// Textures that hold a GL texture.
std::atomic<long>& liveTextures()
{
    static std::atomic<long>& count = LiveCounts::counter("textures");
    return count;
}

// How GL takes pixels of a format; the 32-bit forms are all stored as RGBA8888.
struct GLPixelLayout {
    GLenum format = 0;
    GLint internalFormat = 0;
    size_t bytesPerPixel = 0;
    Texture2D::PixelFormat stored = Texture2D::PixelFormat::RGBA8888;
};

// None for a format the platform does not upload.
std::optional<GLPixelLayout> glPixelLayout(Texture2D::PixelFormat pixelFormat) {
    using PixelFormat = Texture2D::PixelFormat;
    // BGRA8888, RGB565 and RGBA4444 fall to the default and are refused. AUTO counts as four-byte
    // RGBA, so the recorded format is not AUTO after a successful init.
    switch (pixelFormat) {
        case PixelFormat::RGBA8888:
        case PixelFormat::RGBA8888_LEGACY:
        case PixelFormat::AUTO:
            return GLPixelLayout{GL_RGBA, GL_RGBA8, 4, PixelFormat::RGBA8888};
        case PixelFormat::RGB888:
            return GLPixelLayout{GL_RGB, GL_RGB8, 3, pixelFormat};
        case PixelFormat::A8:
            return GLPixelLayout{GL_ALPHA, GL_ALPHA8, 1, pixelFormat};
        case PixelFormat::I8:
            return GLPixelLayout{GL_LUMINANCE, GL_LUMINANCE8, 1, pixelFormat};
        case PixelFormat::AI88:
            return GLPixelLayout{GL_LUMINANCE_ALPHA, GL_LUMINANCE8_ALPHA8, 2, pixelFormat};
        default:
            return std::nullopt;
    }
}

// The format's layout, or none (with a log line) for a format not uploaded or data smaller than the
// size.
std::optional<GLPixelLayout> checkedLayout(const void* data, size_t dataLen, Texture2D::PixelFormat pixelFormat,
                                           int pixelsWide, int pixelsHigh) {
    std::optional<GLPixelLayout> layout = glPixelLayout(pixelFormat);
    if (!layout) {
        outputDebugLine(("[Texture2D] unsupported pixel format " + std::to_string(static_cast<int>(pixelFormat)))
                            .c_str());
        return std::nullopt;
    }
    // With null data the length is not compared, so storage without pixels passes on its
    // dimensions alone. Otherwise the data must cover tightly packed rows: 3 x 2 pixels of RGB888
    // need 3 * 3 * 2 = 18 bytes, so 17 are refused and extra bytes are accepted.
    if (pixelsWide <= 0 || pixelsHigh <= 0 ||
        (data && dataLen < layout->bytesPerPixel * static_cast<size_t>(pixelsWide) * static_cast<size_t>(pixelsHigh))) {
        outputDebugLine("[Texture2D] texture data smaller than its size");
        return std::nullopt;
    }
    return layout;
}

// The start parameters of the bound texture.
void setStartParameters() {
    // Rows arrive without padding. With GL's default alignment of 4, a 3-pixel RGB888 row of 9
    // bytes would be read as 12 and the following rows would shift.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // GL's initial minifying filter expects mipmaps; a texture with level 0 alone would be
    // incomplete until this is changed.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Binds the texture, sets its start parameters and makes its storage on this thread, from data
// when there are some.
void storeOnThisThread(GLuint name, const GLPixelLayout& layout, int pixelsWide, int pixelsHigh, const void* data) {
    GL::bindTexture2D(name);
    setStartParameters();
    glTexImage2D(GL_TEXTURE_2D, 0, layout.internalFormat, pixelsWide, pixelsHigh, 0, layout.format, GL_UNSIGNED_BYTE,
                 data);
}

}  // namespace

Texture2D::~Texture2D() {
    if (_name) {
        GL::deleteTexture(_name);
        --liveTextures();
    }
}

bool Texture2D::initWithImage(Image* image) {
    if (!image || image->getDataLen() == 0) {
        outputDebugLine("[Texture2D] no image data");
        return false;
    }
    const Size size(static_cast<float>(image->getWidth()), static_cast<float>(image->getHeight()));
    return initWithData(image->getData(), image->getDataLen(), PixelFormat::RGBA8888, image->getWidth(),
                        image->getHeight(), size, image->isPremultipliedAlpha());
}

// Rows of a decode, uploaded into the texture one band at a time. An interlaced image's rows are
// kept in the texture between its passes and read back from it.
class Texture2D::DecodedBands : public ImageRows {
public:
    explicit DecodedBands(Texture2D& texture) : _texture(texture) {}
    ~DecodedBands() override {
        if (_readBack) glDeleteFramebuffers(1, &_readBack);
    }
    DecodedBands(const DecodedBands&) = delete;
    DecodedBands& operator=(const DecodedBands&) = delete;

    bool start(const ImageHeader& header) override {
        _header = header;
        const Size size(static_cast<float>(header.width), static_cast<float>(header.height));
        // A close that comes while the driver makes the storage gives the picture up.
        if (!_texture.initWithoutData(header.width, header.height, size, header.premultipliedOnLoad(),
                                      ImageDecoder::closing)) {
            return false;
        }
        // Room for one band of RGBA rows: a 1000 x 300 image gets 1000 * 4 * 64 = 256,000 bytes, a
        // 1000 x 40 one gets 160,000.
        _band.resize(static_cast<size_t>(header.width) * 4 * static_cast<size_t>(bandRows()));
        return true;
    }
    int bandRows() const override { return std::min(_header.height, kRows); }
    unsigned char* row(int y) override {
        // The buffer is reused for each band, so y wraps at 64: row 130 lies at slot 2. This fits
        // done, which reads from the start of the buffer, as long as bands begin at multiples of
        // 64.
        return _band.data() + static_cast<size_t>(y % kRows) * static_cast<size_t>(_header.width) * 4;
    }
    void done(int first, int count) override {
        const size_t pixels = static_cast<size_t>(_header.width) * static_cast<size_t>(count);
        if (_header.premultipliedOnLoad()) premultiplyAlpha(_band.data(), pixels);
        upload(first, count, _band.data());
    }
    // As decoded so far: the alpha is multiplied in when the row is done.
    void keep(int y) override { upload(y, 1, row(y)); }
    void restore(int y) override {
        // The framebuffer bound before is put back at the end, so reading a row does not redirect
        // later drawing.
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        if (!_readBack) {
            glGenFramebuffers(1, &_readBack);
            glBindFramebuffer(GL_FRAMEBUFFER, _readBack);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture._name, 0);
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, _readBack);
        }
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, y, _header.width, 1, GL_RGBA, GL_UNSIGNED_BYTE, row(y));
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    }

private:
    void upload(int first, int count, const unsigned char* rows) {
        GL::bindTexture2D(_texture._name);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, _header.width, count, GL_RGBA, GL_UNSIGNED_BYTE, rows);
    }

    // 64 rows: 4 MB for the widest image.
    static constexpr int kRows = 64;

    Texture2D& _texture;
    ImageHeader _header;
    std::vector<unsigned char> _band;
    // Framebuffer over the texture, through which kept rows are read back; made on first use.
    GLuint _readBack = 0;
};

bool Texture2D::initWithEncodedImage(const unsigned char* data, size_t dataLen, std::string* why) {
    // Refers to this texture and lives for this call alone. If decoding fails after start has
    // succeeded, the new name and its partly filled storage stay here until the destructor or
    // another init replaces them.
    DecodedBands bands(*this);
    return ImageDecoder::decode(data, dataLen, bands, why);
}

bool Texture2D::initWithData(const void* data, size_t dataLen, PixelFormat pixelFormat, int pixelsWide,
                             int pixelsHigh, const Size& contentSize, bool premultipliedAlpha) {
    // Checked before newName, so refused input leaves an existing texture and its recorded state
    // untouched.
    const std::optional<GLPixelLayout> layout = checkedLayout(data, dataLen, pixelFormat, pixelsWide, pixelsHigh);
    if (!layout) return false;
    newName();
    storeOnThisThread(_name, *layout, pixelsWide, pixelsHigh, data);
    record(layout->stored, pixelsWide, pixelsHigh, contentSize, premultipliedAlpha);
    return true;
}

bool Texture2D::initWithoutData(int pixelsWide, int pixelsHigh, const Size& contentSize, bool premultipliedAlpha,
                                const std::function<bool()>& giveUp) {
    const std::optional<GLPixelLayout> layout = checkedLayout(nullptr, 0, PixelFormat::RGBA8888, pixelsWide, pixelsHigh);
    if (!layout) return false;
    newName();
    // Decides which thread makes the storage: 4096 x 4096 gives 4 * 4096 * 4096 = 67,108,864
    // bytes, exactly the default limit, and so goes to the storage thread if it can run; 4095 x
    // 4096 stays here.
    const size_t bytes = layout->bytesPerPixel * static_cast<size_t>(pixelsWide) * static_cast<size_t>(pixelsHigh);
    switch (TextureStorage::make(_name, layout->internalFormat, pixelsWide, pixelsHigh, layout->format, bytes, giveUp)) {
        case TextureStorage::Outcome::kGivenUp:
            // The storage thread deletes it once the driver is done.
            _name = 0;
            // newName counted this texture, and the destructor will skip it because its name is
            // now zero, so the count is taken back here.
            --liveTextures();
            return false;
        case TextureStorage::Outcome::kMade:
            // make has left the texture bound in this context, which these calls rely on, since
            // they act on whatever is bound.
            setStartParameters();
            break;
        case TextureStorage::Outcome::kLeftToCaller:
            storeOnThisThread(_name, *layout, pixelsWide, pixelsHigh, nullptr);
            break;
    }
    record(layout->stored, pixelsWide, pixelsHigh, contentSize, premultipliedAlpha);
    return true;
}

void Texture2D::newName() {
    // Counts objects holding a texture, not names: replacing one leaves the count as it was, so
    // the test must come before the name changes.
    if (!_name) ++liveTextures();
    if (_name) GL::deleteTexture(_name);
    glGenTextures(1, &_name);
}

void Texture2D::record(PixelFormat stored, int pixelsWide, int pixelsHigh, const Size& contentSize,
                       bool premultipliedAlpha) {
    _pixelsWide = pixelsWide;
    _pixelsHigh = pixelsHigh;
    _contentSize = contentSize;
    _premultipliedAlpha = premultipliedAlpha;
    _pixelFormat = stored;
    // New storage has level 0 alone, so mipmaps of an earlier picture no longer count; the filter
    // choice depends on this.
    _hasMipmaps = false;
}

void Texture2D::generateMipmap() {
    if (!_name) return;
    GL::bindTexture2D(_name);
    glGenerateMipmap(GL_TEXTURE_2D);
    // Just the flag changes, not the filter: mipmaps come into use once setAntiAliasTexParameters
    // or setAliasTexParameters is called again, or setTexParameters names a mipmap filter.
    _hasMipmaps = true;
}

void Texture2D::setTexParameters(const TexParams& params) {
    if (!_name) return;
    GL::bindTexture2D(_name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(params.minFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(params.magFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(params.wrapS));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(params.wrapT));
}

void Texture2D::setAntiAliasTexParameters() {
    if (!_name) return;
    GL::bindTexture2D(_name);
    // A mipmap filter without mipmaps would leave the texture incomplete, hence the choice by
    // _hasMipmaps. Magnifying has no mipmap forms.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, _hasMipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

void Texture2D::setAliasTexParameters() {
    if (!_name) return;
    GL::bindTexture2D(_name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, _hasMipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

bool Texture2D::setMaxAnisotropy() {
    // The extension is tested before the query because the anisotropy enums are valid just where
    // it exists.
    if (!_name || !GLEW_EXT_texture_filter_anisotropic) return false;
    GLfloat maxAnisotropy = 1.0f;
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAnisotropy);
    GL::bindTexture2D(_name);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, maxAnisotropy);
    return true;
}

}  // namespace fw
