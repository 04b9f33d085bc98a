#pragma once
// Generated half of the tile sheet: the padding between tiles ("Padding", 2 and up, 4 when new)
// and a list of numbered pairs, "Tile Sheet n" (the sheet's sprite, kept out of the atlases) and
// "Tile Size n" (the size of one tile, each axis 2 and up), n = 1, 2, ... in order. Scripts read
// them through "TileSheetModel".
//
// A new model has no pairs: setTileSheetCount makes them. A loaded model has none either, since
// the value pass reads only attributes the model already has; a copy binds the source's pairs up
// to the first number that lacks either attribute.
#include "JXModelComponent.h"

#include "base/Vec2.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class JXAttributePoint;
class JXAttributeSprite;
class JXAttributeUInt;
class JXModelSpriteContainer;
template <class Model> class JXAttributeRow;

class JXBaseModelComponentTileSheet : public JXModelComponent {
public:
    // One numbered pair; both attributes belong to the model's attribute list.
    using TileSheetPair = std::pair<JXAttributeSprite*, JXAttributePoint*>;

    // Destroys every pair's attributes (they leave the model and drop their links), then makes
    // pairs 1 to count, each size (16, 16). A pair's name already taken by an attribute outside
    // the list throws std::logic_error (JXModel::addAttribute).
    virtual void setTileSheetCount(unsigned count);

    // The first child of exactly the sprite-container class; empty when none.
    std::shared_ptr<JXModelSpriteContainer> getTexture() const;
    // The pairs' tile sizes, in pair order.
    std::vector<fw::Vec2> getTileSizes() const;
    std::uint32_t getPadding() const;
    const std::vector<TileSheetPair>& getTileSheetPairs() const { return m_pairs; }

protected:
    explicit JXBaseModelComponentTileSheet(const std::string& name);
    JXBaseModelComponentTileSheet(const JXBaseModelComponentTileSheet& source);

private:
    static const JXAttributeRow<JXBaseModelComponentTileSheet> kAttributes[];

    JXAttributeUInt* m_padding = nullptr;
    std::vector<TileSheetPair> m_pairs;
};
