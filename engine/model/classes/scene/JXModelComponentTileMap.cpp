/*
 * Derives a pair's tile size from its sheet's first frame whenever a change of that sheet
 * attribute is reported, then hands the report to the base class.
 */
#include "JXModelComponentTileMap.h"

#include "JXAttributePoint.h"
#include "JXAttributeSprite.h"
#include "JXModelSpriteContainer.h"

#include <algorithm>
#include <iterator>

void JXModelComponentTileMap::attributeChanged(JXBaseAttribute* attribute, int changeKind)
{
    const auto& pairs = getTileSheetPairs();
    const auto pair = std::find_if(pairs.begin(), pairs.end(),
                                   [attribute](const TileSheetPair& entry) { return entry.first == attribute; });
    if (pair != pairs.end() && pair != pairs.begin()) {
        if (const std::shared_ptr<JXModelSpriteContainer> container = pair->first->getValue()) {
            // A frame of 250 by 200 gives tiles of 50 by 50. The size is set before the base call,
            // so whoever hears of the new sheet already finds the matching size.
            const fw::Size frame = container->getFrameSizeAt(0.0f);
            pair->second->setValue(
                fw::Vec2(frame.width / tileMapGridSize.width, frame.height / tileMapGridSize.height), true);
        }
    }
    JXModelComponentTileSheet::attributeChanged(attribute, changeKind);
}
