// The tile sheet and the tile map: the padding, the numbered pairs that setTileSheetCount makes,
// their copies and loads, and the tile map's tile size taken from a sheet's first frame.
#include "JXAttributePoint.h"
#include "JXAttributeSize.h"
#include "JXAttributeSprite.h"
#include "JXAttributeUInt.h"
#include "JXModelComponentTileMap.h"
#include "JXModelComponentTileSheet.h"
#include "JXModelSprite.h"
#include "JXModelSpriteContainer.h"
#include "model/classes/resources/JXModelFileFixture.h"
#include "model/fixtures/JXTestModels.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class TileSheetModels : public JXModelFileTest {
protected:
    static std::shared_ptr<JXModelSpriteContainer> containerWithFrame(float width, float height)
    {
        auto container = JXModelSpriteContainer::create();
        auto frame = JXModelSprite::create();
        frame->getAttribute<JXAttributeSize>("Size")->setValue(fw::Size(width, height));
        container->addChild(frame);
        return container;
    }

    static JXAttributeSprite* sheetAttribute(const JXModel& model, int n)
    {
        return model.getAttribute<JXAttributeSprite>("Tile Sheet " + std::to_string(n));
    }
    static JXAttributePoint* sizeAttribute(const JXModel& model, int n)
    {
        return model.getAttribute<JXAttributePoint>("Tile Size " + std::to_string(n));
    }
};

}  // namespace

TEST_F(TileSheetModels, NewSheetHasPaddingAndNoPairs)
{
    auto sheet = JXModelComponentTileSheet::create();
    EXPECT_EQ(attributeNames(*sheet), (std::vector<std::string>{"Name", "Self", "Padding"}));
    EXPECT_EQ(sheet->getPadding(), 4u);
    EXPECT_TRUE(sheet->getTileSizes().empty());
    sheet->getAttribute<JXAttributeUInt>("Padding")->setValue(1);
    EXPECT_EQ(sheet->getPadding(), 2u);

    // The texture is the first child of exactly the sprite-container class.
    EXPECT_EQ(sheet->getTexture(), nullptr);
    auto container = JXModelSpriteContainer::create();
    sheet->addChild(JXModelSprite::create());
    sheet->addChild(container);
    EXPECT_EQ(sheet->getTexture(), container);
}

TEST_F(TileSheetModels, SetTileSheetCountRenumbersThePairs)
{
    auto sheet = JXModelComponentTileSheet::create();
    sheet->setTileSheetCount(3);
    EXPECT_EQ(attributeNames(*sheet),
              (std::vector<std::string>{"Name", "Self", "Padding", "Tile Sheet 1", "Tile Size 1", "Tile Sheet 2",
                                        "Tile Size 2", "Tile Sheet 3", "Tile Size 3"}));
    EXPECT_EQ(sheet->getTileSizes(), std::vector<fw::Vec2>(3, fw::Vec2(16.0f, 16.0f)));
    for (int n = 1; n <= 3; ++n) {
        EXPECT_TRUE(sheetAttribute(*sheet, n)->getExcludedFromAtlasState()) << n;
        EXPECT_EQ(sizeAttribute(*sheet, n)->getKind(), 0) << n;
    }
    sizeAttribute(*sheet, 2)->setValue(fw::Vec2(1.0f, 40.0f));
    EXPECT_EQ(sheet->getTileSizes()[1], fw::Vec2(2.0f, 40.0f));

    sheet->setTileSheetCount(1);
    EXPECT_EQ(attributeNames(*sheet),
              (std::vector<std::string>{"Name", "Self", "Padding", "Tile Sheet 1", "Tile Size 1"}));
    EXPECT_EQ(sheet->getTileSizes(), std::vector<fw::Vec2>{fw::Vec2(16.0f, 16.0f)});
    sheet->setTileSheetCount(0);
    EXPECT_EQ(attributeNames(*sheet), (std::vector<std::string>{"Name", "Self", "Padding"}));
    EXPECT_TRUE(sheet->getTileSizes().empty());
}

// A copy binds the numbered pairs up to the first number that lacks either attribute of its class.
TEST_F(TileSheetModels, CopyKeepsThePairsBeforeTheFirstGap)
{
    struct Case {
        const char* what;
        const char* extraSheet;
        const char* extraSize;
        bool sizeIsSprite;
        std::size_t pairs;
    };
    const Case cases[] = {
        {"no gap", "Tile Sheet 2", "Tile Size 2", false, 2},
        {"number 2 missing", "Tile Sheet 3", "Tile Size 3", false, 1},
        {"size 2 of another class", "Tile Sheet 2", "Tile Size 2", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto sheet = JXModelComponentTileSheet::create();
        sheet->setTileSheetCount(1);
        sizeAttribute(*sheet, 1)->setValue(fw::Vec2(8.0f, 9.0f));
        new JXAttributeSprite(c.extraSheet, sheet.get());
        if (c.sizeIsSprite) {
            new JXAttributeSprite(c.extraSize, sheet.get());
        } else {
            new JXAttributePoint(c.extraSize, sheet.get());
        }
        auto copy = modelCastExact<JXModelComponentTileSheet>(sheet->clone(false, false));
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->getTileSheetPairs().size(), c.pairs);
        ASSERT_FALSE(copy->getTileSizes().empty());
        EXPECT_EQ(copy->getTileSizes()[0], fw::Vec2(8.0f, 9.0f));
        EXPECT_EQ(copy->getTileSheetPairs()[0].first, sheetAttribute(*copy, 1));
    }
}

// The value pass reads only attributes the model has: the numbered pairs of the data are ignored.
TEST_F(TileSheetModels, LoadedSheetHoldsNoPairs)
{
    auto sheet = JXModelComponentTileSheet::create();
    sheet->setTileSheetCount(2);
    sheet->getAttribute<JXAttributeUInt>("Padding")->setValue(7);
    installKeys({sheet.get()});
    const JXMessagePackMap written = packed(*sheet);
    JXMessagePackMap pair;
    ASSERT_TRUE(written.getMap("Tile Size 2", pair));

    auto loaded = JXModelComponentTileSheet::create();
    loaded->unpack(written);
    EXPECT_EQ(loaded->getPadding(), 7u);
    EXPECT_TRUE(loaded->getTileSizes().empty());
    EXPECT_EQ(attributeNames(*loaded), (std::vector<std::string>{"Name", "Self", "Padding"}));
}

// Pointing a sheet other than the first at a container sizes its tiles as the container's first
// frame divided into 5 x 4, silently; the change of the sheet itself is reported.
TEST_F(TileSheetModels, TileMapSizesTilesFromTheSheetImage)
{
    auto map = JXModelComponentTileMap::create();
    EXPECT_TRUE(map->isKindOf(JXModelComponentTileSheet::staticTypeId()));
    map->setTileSheetCount(3);
    JXRecordingConsumer consumer;
    map->addConsumer(&consumer);
    auto wide = containerWithFrame(320.0f, 128.0f);
    sheetAttribute(*map, 2)->setValue(wide);
    sheetAttribute(*map, 1)->setValue(wide);
    sheetAttribute(*map, 3)->setValue(containerWithFrame(5.0f, 200.0f));
    EXPECT_EQ(map->getTileSizes(), (std::vector<fw::Vec2>{{16.0f, 16.0f}, {64.0f, 32.0f}, {2.0f, 50.0f}}));
    EXPECT_EQ(consumer.events,
              (std::vector<std::string>{"attr:Tile Sheet 2:0", "attr:Tile Sheet 1:0", "attr:Tile Sheet 3:0"}));

    // No container leaves the size; a plain tile sheet never sizes its tiles.
    sheetAttribute(*map, 2)->setValue(nullptr);
    EXPECT_EQ(map->getTileSizes()[1], fw::Vec2(64.0f, 32.0f));
    auto sheet = JXModelComponentTileSheet::create();
    sheet->setTileSheetCount(2);
    sheetAttribute(*sheet, 2)->setValue(wide);
    EXPECT_EQ(sheet->getTileSizes()[1], fw::Vec2(16.0f, 16.0f));
    map->removeConsumer(&consumer);
}
