/*
 * Builds a small game as JSON, packs and loads it through packAndLoadGame, and checks the
 * resulting models in the controller singleton. Every entry carries a fixed id, and the assertions
 * look models up by those ids, so the description and the checks have to be changed together. The
 * fixture sets up the state that outlives a test body, namely the temporary directory, the file
 * search path, the key table and the controller's contents, and clears it again afterwards.
 */
#include "JXAttributeFloat.h"
#include "JXAttributePoint.h"
#include "JXAttributeShape.h"
#include "JXKeyTable.h"
#include "JXModelAssetObstacle.h"
#include "JXModelAssetPowerup.h"
#include "JXModelComponentForcedMovement.h"
#include "JXModelComponentIsoJump.h"
#include "JXModelComponentMove.h"
#include "JXModelComponentSpawner.h"
#include "JXModelComponentWakeup.h"
#include "JXModelController.h"
#include "JXModelEntityAsset.h"
#include "JXModelObjectAssetPowerup.h"
#include "JXModelObjectAssetUnit.h"
#include "JXModelObjectEntityProxy.h"
#include "JXModelPolygon.h"
#include "fs/FileUtils.h"
#include "model/fixtures/JXPackedGameLoading.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const char* const kLoadPassword = "pw-gameplay";

// The gameplay components, a unit with its spawner and wake-up children, a power-up and an entity
// proxy, as an exported game holds them.
json describeGame()
{
    // The ids are fixed by hand so that attributes and child lists can name other entries by
    // number: jump 30 refers to polygon 57, unit 40 to asset 41 and children 42 and 43, object 50
    // to asset 51, and proxy 60 to child 61. Jump 31 names no shape and is the contrast to jump
    // 30. Attribute names must match exactly: "Froce Min" is the spelling whose value the test
    // reads back through getForceMin().
    return {{"models",
             json::array({
                 {{"class", "JXModelPolygon"}, {"id", 57}},
                 {{"class", "JXModelComponentIsoJump"}, {"id", 30}, {"attributes", {{"Collision Shape", 57}}}},
                 {{"class", "JXModelComponentIsoJump"}, {"id", 31}},
                 {{"class", "JXModelComponentMove"},
                  {"id", 32},
                  {"attributes", {{"Affected asset", "12 wheels"}, {"Linear Velocity", {4, 0}}}}},
                 {{"class", "JXModelComponentForcedMovement"}, {"id", 33}, {"attributes", {{"Froce Min", 5}}}},
                 {{"class", "JXModelAssetObstacle"}, {"id", 41}},
                 {{"class", "JXModelComponentSpawner"},
                  {"id", 42},
                  {"attributes", {{"Spawn Rate", 2}, {"Spawn Action", "kShootingSpawning"}}}},
                 {{"class", "JXModelComponentWakeup"},
                  {"id", 43},
                  {"attributes", {{"Wake Up", "kWakeupDistance"}, {"Wakeup Distance", 250}}}},
                 {{"class", "JXModelObjectAssetUnit"},
                  {"id", 40},
                  {"attributes", {{"Object Type", "kBulletObjectType"}, {"Asset", 41}}},
                  {"children", {42, 43}}},
                 {{"class", "JXModelAssetPowerup"}, {"id", 51}, {"attributes", {{"Reward Coins", 2.9}}}},
                 {{"class", "JXModelObjectAssetPowerup"}, {"id", 50}, {"attributes", {{"Asset", 51}}}},
                 {{"class", "JXModelEntityAsset"}, {"id", 61}, {"attributes", {{"Name", "crate"}}}},
                 {{"class", "JXModelObjectEntityProxy"},
                  {"id", 60},
                  {"attributes", {{"Name", "crate proxy"}}},
                  {"children", {61}}},
             })}};
}

class GameplayModelsLoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time out of each other's
        // directories.
        root_ = fs::temp_directory_path() / ("jx_gameplay_models_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        // The slash is added by hand because path::string() gives the directory without one.
        fw::FileUtils::getInstance()->setSearchPaths({root_.string() + "/"});
        // Models left by an earlier test would still answer to their ids and would change the
        // polygon count.
        store()->clear();
    }
    void TearDown() override
    {
        // The archive is closed first, before remove_all deletes the directory the game was packed
        // into.
        store()->closeDataArchive();
        store()->clear();
        JXKeyTable::replace({});
        // The search path set in SetUp points into the directory that is about to go, so the
        // instance holding it is dropped too.
        fw::FileUtils::destroyInstance();
        fs::remove_all(root_);
    }

    static JXModelController* store() { return JXModelController::getInstance(); }

    fs::path root_;
};

}  // namespace

// Through the loader: the jump that names polygon 57 refers to it and its own polygon left the
// store; the unit keeps its loaded type without a preset and finds its spawner and wake-up
// children; the asset objects answer from their loaded assets.
TEST_F(GameplayModelsLoad, PackedGameplayModelsLoad)
{
    // A fatal assertion inside a helper leaves only the helper. The macro ends the test as well,
    // so nothing below reads models that never loaded.
    ASSERT_NO_FATAL_FAILURE(packAndLoadGame(describeGame(), root_, kLoadPassword));

    auto polygon = store()->getModel<JXModelPolygon>(57);
    ASSERT_TRUE(polygon);
    auto named = store()->getModel<JXModelComponentIsoJump>(30);
    ASSERT_TRUE(named);
    // Compares pointers: the attribute must hold the very polygon registered under 57, not an
    // equal copy.
    EXPECT_EQ(named->getAttribute<JXAttributeShape>("Collision Shape")->getValue(), polygon);
    auto plain = store()->getModel<JXModelComponentIsoJump>(31);
    ASSERT_TRUE(plain);
    const std::shared_ptr<JXModelPolygon> own = plain->getAttribute<JXAttributeShape>("Collision Shape")->getValue();
    ASSERT_TRUE(own);
    EXPECT_NE(own, polygon);
    EXPECT_TRUE(store()->isRegistered(*own));
    auto move = store()->getModel<JXModelComponentMove>(32);
    ASSERT_TRUE(move);
    // The attribute is the text "12 wheels"; the getter takes the leading number as the id.
    EXPECT_EQ(move->getAffectedAssetId(), 12);
    EXPECT_EQ(move->getLinearVelocity(), fw::Vec2(4.0f, 0.0f));
    // Polygon 57 and the own polygons of the plain jump and the move: the named jump's is gone.
    EXPECT_EQ(store()->getModels<JXModelPolygon>().size(), 3u);

    auto forced = store()->getModel<JXModelComponentForcedMovement>(33);
    ASSERT_TRUE(forced);
    EXPECT_FLOAT_EQ(forced->getForceMin(), 5.0f);

    auto unit = store()->getModel<JXModelObjectAssetUnit>(40);
    ASSERT_TRUE(unit);
    EXPECT_EQ(unit->getObjectType(), "kBulletObjectType");
    EXPECT_EQ(unit->getLinearVelocity(), fw::Vec2(0.0f, 0.0f)) << "loading applies no preset";
    EXPECT_EQ(unit->getObstacleAsset(), store()->getModel(41));
    EXPECT_TRUE(unit->isSpawner());
    EXPECT_TRUE(unit->hasSpawnerComponent());
    EXPECT_EQ(unit->getSpawnerComponent(), store()->getModel(42));
    // The description gives these values only to children 42 and 43, so the unit's getters have to
    // reach through to them.
    EXPECT_FLOAT_EQ(unit->getSpawnRate(), 2.0f);
    EXPECT_EQ(unit->getSpawnAction(), "kShootingSpawning");
    EXPECT_EQ(unit->getWakeupComponent(), store()->getModel(43));
    EXPECT_EQ(unit->getWakeupType(), "kWakeupDistance");
    EXPECT_FLOAT_EQ(unit->getWakeupDistance(), 250.0f);

    auto powerup = store()->getModel<JXModelObjectAssetPowerup>(50);
    ASSERT_TRUE(powerup);
    EXPECT_EQ(powerup->getPowerupAsset(), store()->getModel(51));
    // Asset 51 stores 2.9, and the whole-number getter cuts the fraction off rather than rounding
    // to 3.
    EXPECT_EQ(powerup->getRewardCoins(), 2);

    auto proxy = store()->getModel<JXModelObjectEntityProxy>(60);
    ASSERT_TRUE(proxy);
    EXPECT_EQ(proxy->getEntityAsset(), store()->getModel(61));
    const std::vector<JXBaseAttribute*> listed = proxy->getAttributes();
    ASSERT_FALSE(listed.empty());
    // The list must start with an attribute of the proxy itself, not of its child 61, which has a
    // "Name" of its own.
    EXPECT_EQ(listed.front()->getModel(), proxy.get());
    EXPECT_EQ(proxy->getName(), "crate proxy");
}
