/*
 * Describes one atlas sheet: its size and padding as attributes, the paths of its two files, and
 * the sprites placed on it. The sprite list mirrors the model's children and is updated by the
 * child hooks after the base class has handled each change. The paths are built from the model's
 * id on each call, so nothing has to be refreshed if the id or data folder changes.
 */
#include "JXBaseModelAtlas.h"

#include "JXAttributeFloat.h"
#include "JXAttributeTable.h"
#include "JXModelController.h"
#include "JXModelSprite.h"

#include <algorithm>

namespace {
constexpr float kMinSheetSide = 128.0f;
constexpr float kMaxSheetSide = 4096.0f;
// Used both as the table's default and as the getters' fallback, so the two cannot drift apart.
constexpr float kDefaultSheetSide = 2048.0f;
constexpr float kDefaultPadding = 4.0f;
}  // namespace

using JXBaseModelAtlasRow = JXAttributeRow<JXBaseModelAtlas>;

constinit const JXBaseModelAtlasRow JXBaseModelAtlas::kAttributes[] = {
    JXBaseModelAtlasRow::of<&JXBaseModelAtlas::m_width>("width", kDefaultSheetSide),
    JXBaseModelAtlasRow::of<&JXBaseModelAtlas::m_height>("height", kDefaultSheetSide),
    JXBaseModelAtlasRow::of<&JXBaseModelAtlas::m_padding>("padding", kDefaultPadding),
};

JXBaseModelAtlas::JXBaseModelAtlas(const std::string& name)
    : JXModel(name)
{
    // Must run before the ranges are set, because it fills m_width and m_height, which are then
    // used without a null check.
    createAttributes(*this, kAttributes);
    // The bounds alone, unlike a row's range: the variable values stay 0 below them, as saved
    // atlases hold them.
    m_width->setRange(kMinSheetSide, kMaxSheetSide);
    m_height->setRange(kMinSheetSide, kMaxSheetSide);
}

JXBaseModelAtlas::JXBaseModelAtlas(const JXBaseModelAtlas& source)
    : JXModel(source)
{
    // Only binds the members; the side limits are not set again for a copy.
    bindAttributes(*this, kAttributes);
}

float JXBaseModelAtlas::getWidth() const { return m_width ? m_width->getValue() : kDefaultSheetSide; }
float JXBaseModelAtlas::getHeight() const { return m_height ? m_height->getValue() : kDefaultSheetSide; }
float JXBaseModelAtlas::getPadding() const { return m_padding ? m_padding->getValue() : kDefaultPadding; }

std::string JXBaseModelAtlas::getImagePath() const
{
    // With data folder "/data" and id 7 this gives "/data/atlases/atlas_ID7.png".
    return JXModelController::getInstance()->getDataFolder() + "/atlases/atlas_ID" + std::to_string(getId()) + ".png";
}

std::string JXBaseModelAtlas::getPlistPath() const
{
    // Shares the image's folder and base name, so a change to one path has to be made to both.
    return JXModelController::getInstance()->getDataFolder() + "/atlases/atlas_ID" + std::to_string(getId()) + ".plist";
}

void JXBaseModelAtlas::childAdded(const std::shared_ptr<JXModel>& child)
{
    JXModel::childAdded(child);
    // Exact match: a child of a class derived from JXModelSprite is not listed, though it remains
    // a child.
    if (auto sprite = modelCastExact<JXModelSprite>(child)) {
        m_sprites.push_back(std::move(sprite));
    }
}

void JXBaseModelAtlas::childRemoved(const std::shared_ptr<JXModel>& child)
{
    JXModel::childRemoved(child);
    // Compares by identity and removes at most one entry; a child that was never listed changes
    // nothing.
    auto it = std::find_if(m_sprites.begin(), m_sprites.end(), [&](const auto& sprite) { return sprite == child; });
    if (it != m_sprites.end()) {
        m_sprites.erase(it);
    }
}

void JXBaseModelAtlas::childrenCleared(int value)
{
    JXModel::childrenCleared(value);
    m_sprites.clear();
}
