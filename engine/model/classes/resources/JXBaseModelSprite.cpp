/*
 * Holds a sprite's image attributes and builds the paths of its exported files. The image and
 * effect paths share getPathIn, which checks the stored format before using it as a file
 * extension.
 */
#include "JXBaseModelSprite.h"

#include "JXAttributeBool.h"
#include "JXAttributePoint.h"
#include "JXAttributeRect.h"
#include "JXAttributeSize.h"
#include "JXAttributeString.h"
#include "JXAttributeTable.h"
#include "JXDebugLog.h"
#include "JXModelController.h"

// Compares against ASCII ranges instead of using the locale-dependent character functions, so
// accented letters and other non-ASCII bytes fail. A dot or slash fails too: "jpg" passes,
// "tar.gz" does not.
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

using JXBaseModelSpriteRow = JXAttributeRow<JXBaseModelSprite>;

constinit const JXBaseModelSpriteRow JXBaseModelSprite::kAttributes[] = {
    JXBaseModelSpriteRow::of<&JXBaseModelSprite::m_size>("Size"),
    JXBaseModelSpriteRow::of<&JXBaseModelSprite::m_sourceRect>("Source Rect"),
    JXBaseModelSpriteRow::of<&JXBaseModelSprite::m_sourceSize>("SourceSize"),
    JXBaseModelSpriteRow::of<&JXBaseModelSprite::m_format>("Format", kDefaultFormat),
    JXBaseModelSpriteRow::of<&JXBaseModelSprite::m_offset>("Offset"),
    JXBaseModelSpriteRow::of<&JXBaseModelSprite::m_hasAlpha>("Has Alpha"),
    JXBaseModelSpriteRow::of<&JXBaseModelSprite::m_imageHash>("Image Hash"),
};

JXBaseModelSprite::JXBaseModelSprite(const std::string& name)
    : JXModel(name)
{
    createAttributes(*this, kAttributes);
}

// Attributes are bound rather than created for a copy, and a pointer may stay null; the getters
// then return an empty value or false.
JXBaseModelSprite::JXBaseModelSprite(const JXBaseModelSprite& source)
    : JXModel(source)
{
    bindAttributes(*this, kAttributes);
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

// The folder must bring its own slashes at both ends. With id 7, format "jpg" and "/images/", the
// result is the data folder followed by "/images/JXModelSprite_ID7.jpg".
std::string JXBaseModelSprite::getPathIn(const char* folder) const
{
    std::string format = getFormat();
    if (!isSafeFileExtension(format)) {
        // Logged before the replacement so that the message shows the rejected text. A missing
        // "Format" attribute reads as empty and ends here as well.
        debugLog("JXBaseModelSprite - format \"%s\" of sprite %d is not a plain extension, using \"%s\"",
                 format.c_str(), getId(), kDefaultFormat);
        // Changes the local copy only: getFormat still returns the stored text, and the next call
        // checks and logs again.
        format = kDefaultFormat;
    }
    return JXModelController::getInstance()->getDataFolder() + folder + getFrameName() + "." + format;
}

std::string JXBaseModelSprite::getImagePath() const { return getPathIn("/images/"); }
std::string JXBaseModelSprite::getEffectPath() const { return getPathIn("/effects/"); }
