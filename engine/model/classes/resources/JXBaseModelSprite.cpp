#include "JXBaseModelSprite.h"

#include "JXAttributeBool.h"
#include "JXAttributePoint.h"
#include "JXAttributeRect.h"
#include "JXAttributeSize.h"
#include "JXAttributeString.h"
#include "JXDebugLog.h"
#include "JXModelController.h"

bool isSafeFileExtension(const std::string& extension)
{
    if (extension.empty()) {
        return false;
    }
    for (char c : extension) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        // "pack_mesh" is the packed meshes' own extension; an underscore cannot leave the folder.
        if (!letter && !digit && c != '_') {
            return false;
        }
    }
    return true;
}

JXBaseModelSprite::JXBaseModelSprite(const std::string& name)
    : JXModel(name)
{
    m_size = new JXAttributeSize("Size", this);
    m_sourceRect = new JXAttributeRect("Source Rect", this);
    m_sourceSize = new JXAttributeSize("SourceSize", this);
    m_format = new JXAttributeString("Format", this);
    m_format->setValue(kDefaultFormat, true);
    m_offset = new JXAttributePoint("Offset", this);
    m_hasAlpha = new JXAttributeBool("Has Alpha", this);
    m_imageHash = new JXAttributeString("Image Hash", this);
}

JXBaseModelSprite::JXBaseModelSprite(const JXBaseModelSprite& source)
    : JXModel(source)
    , m_size(getAttribute<JXAttributeSize>("Size"))
    , m_sourceRect(getAttribute<JXAttributeRect>("Source Rect"))
    , m_sourceSize(getAttribute<JXAttributeSize>("SourceSize"))
    , m_format(getAttribute<JXAttributeString>("Format"))
    , m_offset(getAttribute<JXAttributePoint>("Offset"))
    , m_hasAlpha(getAttribute<JXAttributeBool>("Has Alpha"))
    , m_imageHash(getAttribute<JXAttributeString>("Image Hash"))
{
}

fw::Size JXBaseModelSprite::getSize() const { return m_size ? m_size->getValue() : fw::Size(); }
fw::Rect JXBaseModelSprite::getSourceRect() const { return m_sourceRect ? m_sourceRect->getValue() : fw::Rect(); }
fw::Size JXBaseModelSprite::getSourceSize() const { return m_sourceSize ? m_sourceSize->getValue() : fw::Size(); }
std::string JXBaseModelSprite::getFormat() const { return m_format ? m_format->getValue() : std::string(); }
fw::Vec2 JXBaseModelSprite::getOffset() const { return m_offset ? m_offset->getValue() : fw::Vec2(); }
bool JXBaseModelSprite::hasAlpha() const { return m_hasAlpha && m_hasAlpha->getValue(); }
std::string JXBaseModelSprite::getImageHash() const { return m_imageHash ? m_imageHash->getValue() : std::string(); }

std::string JXBaseModelSprite::getFrameName() const
{
    return "JXModelSprite_ID" + std::to_string(getId());
}

std::string JXBaseModelSprite::getPathIn(const char* folder) const
{
    std::string format = getFormat();
    if (!isSafeFileExtension(format)) {
        debugLog("JXBaseModelSprite - format \"%s\" of sprite %d is not a plain extension, using \"%s\"",
                 format.c_str(), getId(), kDefaultFormat);
        format = kDefaultFormat;
    }
    return JXModelController::getInstance()->getDataFolder() + folder + getFrameName() + "." + format;
}

std::string JXBaseModelSprite::getImagePath() const { return getPathIn("/images/"); }
std::string JXBaseModelSprite::getEffectPath() const { return getPathIn("/effects/"); }
