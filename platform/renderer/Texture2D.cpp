#include "renderer/Texture2D.h"

#include <string>

#include "base/LiveCounts.h"
#include "gl/GLHeaders.h"
#include "gl/GLStateCache.h"
#include "os/DebugOutput.h"
#include "renderer/Image.h"

namespace fw {

namespace {
// Textures that hold a GL texture.
std::atomic<long>& liveTextures()
{
    static std::atomic<long>& count = LiveCounts::counter("textures");
    return count;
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

bool Texture2D::initWithData(const void* data, size_t dataLen, PixelFormat pixelFormat, int pixelsWide,
                             int pixelsHigh, const Size& contentSize, bool premultipliedAlpha) {
    GLenum format = 0;
    GLint internalFormat = 0;
    size_t bytesPerPixel = 0;
    switch (pixelFormat) {
        case PixelFormat::RGBA8888:
        case PixelFormat::RGBA8888_LEGACY:
        case PixelFormat::AUTO:
            format = GL_RGBA;
            internalFormat = GL_RGBA8;
            bytesPerPixel = 4;
            pixelFormat = PixelFormat::RGBA8888;
            break;
        case PixelFormat::RGB888:
            format = GL_RGB;
            internalFormat = GL_RGB8;
            bytesPerPixel = 3;
            break;
        case PixelFormat::A8:
            format = GL_ALPHA;
            internalFormat = GL_ALPHA8;
            bytesPerPixel = 1;
            break;
        case PixelFormat::I8:
            format = GL_LUMINANCE;
            internalFormat = GL_LUMINANCE8;
            bytesPerPixel = 1;
            break;
        case PixelFormat::AI88:
            format = GL_LUMINANCE_ALPHA;
            internalFormat = GL_LUMINANCE8_ALPHA8;
            bytesPerPixel = 2;
            break;
        default:
            outputDebugLine(("[Texture2D] unsupported pixel format " + std::to_string(static_cast<int>(pixelFormat)))
                                .c_str());
            return false;
    }
    if (pixelsWide <= 0 || pixelsHigh <= 0 ||
        (data && dataLen < bytesPerPixel * static_cast<size_t>(pixelsWide) * static_cast<size_t>(pixelsHigh))) {
        outputDebugLine("[Texture2D] texture data smaller than its size");
        return false;
    }
    if (!_name) ++liveTextures();
    if (_name) GL::deleteTexture(_name);
    glGenTextures(1, &_name);
    GL::bindTexture2D(_name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, pixelsWide, pixelsHigh, 0, format, GL_UNSIGNED_BYTE, data);
    _pixelsWide = pixelsWide;
    _pixelsHigh = pixelsHigh;
    _contentSize = contentSize;
    _premultipliedAlpha = premultipliedAlpha;
    _pixelFormat = pixelFormat;
    _hasMipmaps = false;
    return true;
}

void Texture2D::generateMipmap() {
    if (!_name) return;
    GL::bindTexture2D(_name);
    glGenerateMipmap(GL_TEXTURE_2D);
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
    if (!_name || !GLEW_EXT_texture_filter_anisotropic) return false;
    GLfloat maxAnisotropy = 1.0f;
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAnisotropy);
    GL::bindTexture2D(_name);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, maxAnisotropy);
    return true;
}

}  // namespace fw
