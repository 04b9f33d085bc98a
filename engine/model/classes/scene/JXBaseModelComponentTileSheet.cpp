/*
 * Keeps a tile sheet's padding as a table attribute and its sheets as numbered sprite and size
 * attributes made at run time. The table cannot describe the numbered ones, so m_pairs holds
 * pointers to them. setTileSheetCount rebuilds that list, the copy constructor finds it again by
 * name, and getTileSizes reads it in order.
 */
#include "JXBaseModelComponentTileSheet.h"

#include "JXAttributePoint.h"
#include "JXAttributeSprite.h"
#include "JXAttributeTable.h"
#include "JXAttributeUInt.h"
#include "JXModelSpriteContainer.h"

#include <limits>

namespace {

using JXBaseModelComponentTileSheetRow = JXAttributeRow<JXBaseModelComponentTileSheet>;

// The number follows the trailing space, as in "Tile Sheet 1". Creation and the copy constructor's
// lookup both build names from these prefixes, so they have to agree.
const std::string kSheetPrefix = "Tile Sheet ";
const std::string kSizePrefix = "Tile Size ";
constexpr float kDefaultTileSize = 16.0f;
constexpr float kMinimumTileSize = 2.0f;

}  // namespace

constinit const JXBaseModelComponentTileSheetRow JXBaseModelComponentTileSheet::kAttributes[] = {
    JXBaseModelComponentTileSheetRow::of<&JXBaseModelComponentTileSheet::m_padding>("Padding", 4u, 2u, std::numeric_limits<std::uint32_t>::max()),
};

JXBaseModelComponentTileSheet::JXBaseModelComponentTileSheet(const std::string& name)
    : JXModelComponent(name)
{
    createAttributes(*this, kAttributes);
}

JXBaseModelComponentTileSheet::JXBaseModelComponentTileSheet(const JXBaseModelComponentTileSheet& source)
    : JXModelComponent(source)
{
    bindAttributes(*this, kAttributes);
    // The base constructor has already copied the attributes, so they can be looked up by name.
    // Numbering starts at 1 and the first gap ends the search: with pairs 1, 2 and 4 present, only
    // 1 and 2 are bound.
    for (unsigned n = 1;; ++n) {
        auto* sheet = getAttribute<JXAttributeSprite>(kSheetPrefix + std::to_string(n));
        auto* size = getAttribute<JXAttributePoint>(kSizePrefix + std::to_string(n));
        if (!sheet || !size) {
            break;
        }
        m_pairs.emplace_back(sheet, size);
    }
}

void JXBaseModelComponentTileSheet::setTileSheetCount(unsigned count)
{
    // The list is emptied first: destroying an attribute reports its removal to the model, which
    // must not find it among the pairs any more.
    const std::vector<TileSheetPair> old = std::move(m_pairs);
    m_pairs.clear();
    for (const auto& [sheet, size] : old) {
        delete sheet;
        delete size;
    }
    // The old attributes have to be gone by now, because the new ones reuse their names and a
    // taken name throws. A count of 0 skips the loop and leaves no pairs.
    for (unsigned n = 1; n <= count; ++n) {
        auto* sheet = new JXAttributeSprite(kSheetPrefix + std::to_string(n), this);
        sheet->setExcludedFromAtlasState(true);
        auto* size = new JXAttributePoint(kSizePrefix + std::to_string(n), this);
        size->setValue(fw::Vec2(kDefaultTileSize, kDefaultTileSize), true);
        size->setMin(fw::Vec2(kMinimumTileSize, kMinimumTileSize), true);
        m_pairs.emplace_back(sheet, size);
    }
}

std::shared_ptr<JXModelSpriteContainer> JXBaseModelComponentTileSheet::getTexture() const
{
    return getFirstChild<JXModelSpriteContainer>();
}

std::vector<fw::Vec2> JXBaseModelComponentTileSheet::getTileSizes() const
{
    std::vector<fw::Vec2> sizes;
    sizes.reserve(m_pairs.size());
    for (const auto& pair : m_pairs) {
        sizes.push_back(pair.second->getValue());
    }
    return sizes;
}

std::uint32_t JXBaseModelComponentTileSheet::getPadding() const { return attributeValue(m_padding); }
