#include "JXAttributeAnimation.h"
#include "JXAttributeColor.h"
#include "JXAttributeFloat.h"
#include "JXAttributeSound.h"
#include "JXAttributeSprite.h"
#include "JXGamePacker.h"
#include "JXKeyTable.h"
#include "JXMinimalModelClasses.h"
#include "JXModelAnimation.h"
#include "JXModelCamera.h"
#include "JXModelComponentHealth.h"
#include "JXModelController.h"
#include "JXModelLevelBorder.h"
#include "JXModelLightSun.h"
#include "JXModelSound.h"
#include "JXModelSpriteContainer.h"
#include "JXPasswordSlotPatcher.h"
#include "fs/FileUtils.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const char* const kPassword = "scene-models";

// One model of every class of the component and entity base work, with older values that the
// loader migrates.
json describeGame()
{
    return {{"models",
             json::array({
                 {{"class", "JXModelAnimation"}, {"id", 10}},
                 {{"class", "JXModelSound"}, {"id", 11}},
                 {{"class", "JXModelSpriteContainer"}, {"id", 12}},
                 {{"class", "JXModelComponentHealth"},
                  {"id", 20},
                  {"attributes",
                   {{"Taking Damage Anim.", 10}, {"Taking Damage Sound", 11}, {"Death Delay", 0.5}, {"Health", 3.5},
                    {"Lives", 2}}},
                  {"links", {{"Self", json::array({{{"model", 60}, {"attribute", "Load"}}})}}}},
                 {{"class", "JXModelCamera"},
                  {"id", 30},
                  {"children", {20}},
                  {"attributes",
                   {{"Name", "main camera"},
                    {"Position", {1, 2, 3}},
                    {"Duration", 90},
                    {"Looped", true},
                    {"Projection", "kPerspective"},
                    {"Position Follow", "kCharacter"},
                    {"Rotation Follow", "kPathHorizontal"},
                    {"Rotation Advance", 0.5},
                    {"Leaning Factor", 0.25},
                    {"Follow Force", {1, 2, 3}},
                    {"Follow Threshold", {0.5, 0, 0}},
                    {"Follow Offset", {0, 1, 2}},
                    {"Field Of View", 45},
                    {"Orthographic Scale", 2},
                    {"Render Distance", 5000},
                    {"Near Render Distance", 2}}}},
                 {{"class", "JXModelLightSun"},
                  {"id", 40},
                  {"attributes",
                   {{"Light Color", {10, 20, 30, 255}},
                    {"Intensity", 2},
                    {"Ambient Color", {1, 2, 3, 255}},
                    {"Shadow Distance", 100},
                    {"Shadow Intensity", 1.5}}}},
                 {{"class", "JXModelLevelBorder"},
                  {"id", 50},
                  {"attributes",
                   {{"Border Type", 1}, {"Border Index", 7}, {"Draw Path", false}, {"Draw Shape", "kStrip"},
                    {"Texture", 12}}}},
                 {{"class", "JXModelEntityPointLight"}, {"id", 55}, {"attributes", {{"Intensity", 3}}}},
                 {{"class", "JXModelRandomNode"}, {"id", 60}},
             })}};
}

class SceneModelsLoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = fs::temp_directory_path() / ("jx_scene_models_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        fw::FileUtils::getInstance()->setSearchPaths({root_.string() + "/"});
        store()->clear();
    }
    void TearDown() override
    {
        store()->closeDataArchive();
        store()->clear();
        JXKeyTable::replace({});
        fw::FileUtils::destroyInstance();
        fs::remove_all(root_);
    }

    static JXModelController* store() { return JXModelController::getInstance(); }

    fs::path root_;
};

}  // namespace

// Packed by jxpack's writers into an encrypted archive and read back by the loader: every member
// is bound to the loaded values and the migrations have run.
TEST_F(SceneModelsLoad, PackedSceneModelsLoadWithMigrations)
{
    writePackedGame(packGame(describeGame(), root_), root_, kPassword);
    store()->setArchivePresent();
    store()->openDataArchive("data/data.pkg", encodePasswordSlot(kPassword));
    ASSERT_FALSE(store()->hasLoadFailed()) << store()->getLoadFailure();
    store()->clear();
    int steps = 0;
    while (steps < 1000 && !store()->loadNextDataFile(encodePasswordSlot(kPassword))) {
        ++steps;
    }
    ASSERT_LT(steps, 1000);
    ASSERT_FALSE(store()->hasLoadFailed()) << store()->getLoadFailure();

    auto health = store()->getModel<JXModelComponentHealth>(20);
    ASSERT_TRUE(health);
    EXPECT_EQ(health->getHealth(), 3);
    EXPECT_EQ(health->getLives(), 2);
    EXPECT_EQ(health->livesLeft, 1);
    EXPECT_FLOAT_EQ(health->getDeathDelay(), 0.5f);
    EXPECT_EQ(health->getTakingDamageAnimation()->getValue(), store()->getModel(10));
    EXPECT_EQ(health->getTakingDamageSound()->getValue(), store()->getModel(11));
    auto node = store()->getModel<JXModelRandomNode>(60);
    ASSERT_TRUE(node);
    EXPECT_TRUE(health->getSelfPort()->isLinkedWith(node->getLoad()));

    auto camera = store()->getModel<JXModelCamera>(30);
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->getName(), "main camera");
    EXPECT_EQ(camera->getPosition(), fw::Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(camera->getDuration(), 90);
    EXPECT_TRUE(camera->isLooped());
    EXPECT_EQ(camera->getProjection(), "kPerspective");
    EXPECT_EQ(camera->getPositionFollow(), "-2");
    EXPECT_EQ(camera->getRotationFollow(), "-2");
    EXPECT_FLOAT_EQ(camera->getRotationAdvance(), 0.5f);
    EXPECT_FLOAT_EQ(camera->getLeaningFactor(), 0.25f);
    EXPECT_EQ(camera->getFollowForce(), fw::Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(camera->getFollowThreshold(), fw::Vec3(25.0f, 0.0f, 0.0f));
    EXPECT_EQ(camera->getFollowOffset(), fw::Vec3(0.0f, 50.0f, 100.0f));
    EXPECT_FLOAT_EQ(camera->getFieldOfView(), 45.0f);
    EXPECT_FLOAT_EQ(camera->getOrthographicScale(), 2.0f);
    EXPECT_FLOAT_EQ(camera->getRenderDistance(), 5000.0f);
    EXPECT_FLOAT_EQ(camera->getNearRenderDistance(), 2.0f);
    ASSERT_EQ(camera->getComponentList().size(), 1u);
    EXPECT_EQ(camera->getComponentList()[0], health);

    auto sun = store()->getModel<JXModelLightSun>(40);
    ASSERT_TRUE(sun);
    EXPECT_EQ(sun->getColor(), fw::Color4F(10.0f, 20.0f, 30.0f, 255.0f));
    EXPECT_FLOAT_EQ(sun->getIntensity(), 2.0f);
    EXPECT_EQ(sun->getAttribute<JXAttributeColor>("Ambient Color")->getValue(), fw::Color4F(1.0f, 2.0f, 3.0f, 255.0f));
    EXPECT_FLOAT_EQ(sun->getAttribute<JXAttributeFloat>("Shadow Distance")->getValue(), 100.0f);
    EXPECT_FLOAT_EQ(sun->getAttribute<JXAttributeFloat>("Shadow Intensity")->getValue(), 1.5f);

    auto border = store()->getModel<JXModelLevelBorder>(50);
    ASSERT_TRUE(border);
    EXPECT_EQ(border->getBorderType(), 1);
    EXPECT_EQ(border->getBorderIndex(), 255);
    EXPECT_TRUE(border->isDrawPath());
    EXPECT_EQ(border->getDrawShape(), "kNone");
    EXPECT_EQ(border->getTexture()->getValue(), store()->getModel(12));

    auto light = store()->getModel<JXModelEntityPointLight>(55);
    ASSERT_TRUE(light);
    EXPECT_FLOAT_EQ(light->getIntensity(), 3.0f);
    EXPECT_EQ(light->getColor(), fw::Color4F(255.0f, 255.0f, 255.0f, 255.0f));
}
