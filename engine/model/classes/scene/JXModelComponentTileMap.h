#pragma once
// A tile sheet whose sheets are grids of tileMapGridSize tiles: pointing "Tile Sheet n" at a
// sprite container sets "Tile Size n" to the container's first frame divided by that grid,
// silently. The first pair keeps the size it was given.
#include "JXModelComponentTileSheet.h"

#include "base/Size.h"

#include <memory>
#include <string>

// Columns and rows of a tile map's sheet.
inline constexpr fw::Size tileMapGridSize{5.0f, 4.0f};

class JXModelComponentTileMap : public JXModelComponentTileSheet {
    JX_MODEL_IDENTITY(JXModelComponentTileMap, JXModelComponentTileSheet)
    JX_MODEL_CLONE(JXModelComponentTileMap)

public:
    static std::shared_ptr<JXModelComponentTileMap> create()
    {
        return makeModel<JXModelComponentTileMap>("");
    }

    // Sizes the tiles of a pair (other than the first) whose sheet now refers to a container;
    // every change then goes on to the observers and the store.
    void attributeChanged(JXBaseAttribute* attribute, int changeKind) override;

protected:
    explicit JXModelComponentTileMap(const std::string& name) : JXModelComponentTileSheet(name) {}
    JXModelComponentTileMap(const JXModelComponentTileMap& source) : JXModelComponentTileSheet(source) {}
};
