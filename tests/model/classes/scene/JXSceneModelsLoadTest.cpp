/*
 * Sends a small game through a whole round trip: a JSON description is packed, written to an
 * archive under a password and read back into the model store. The calls have a fixed order:
 * describeGame and packGame, then writePackedGame, then loadAll, and only after that a look into
 * the store. One test expects a good load and checks values, references, links and migrated
 * settings. The other swaps one packed value before the archive is written and expects the load to
 * stop with a reported failure.
 */
#include "JXAllModelClasses.h"
#include "JXAttributeAnimation.h"
#include "JXAttributeBool.h"
#include "JXAttributeColor.h"
#include "JXAttributeFloat.h"
#include "JXAttributeSound.h"
#include "JXAttributeSprite.h"
#include "JXGamePacker.h"
#include "JXKeyTable.h"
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
#include "model/fixtures/JXPackedGameFolder.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <msgpack.hpp>

#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Both ends use this constant, writePackedGame when it writes the archive and loadAll when it
// opens it, so the two cannot drift apart.
const char* const kPassword = "scene-models";

// One model of every class of the component and entity base work, with older values that the
// loader migrates.
json describeGame()
{
    // Models refer to each other by id: attributes such as "Texture" hold the id of another model,
    // "children" a list of ids, "links" a model id plus an attribute name. A target may come later
    // in the list, as 60 does for the link of 20. The tests look models up by these ids, so a
    // changed entry changes the expectations too.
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
                 {{"class", "JXModelComponentParticles"},
                  {"id", 70},
                  {"attributes", {{"Scale", 2}, {"Preset", "fire"}}},
                  {"script", "system fire { }"}},
                 {{"class", "JXModelComponentJoystick"}, {"id", 71}, {"attributes", {{"Offest", {3, 4}}}}},
                 {{"class", "JXModelComponentKeyButton"}, {"id", 72}, {"attributes", {{"Button", 0x01000012}}}},
                 {{"class", "JXModelComponentTimer"},
                  {"id", 73},
                  {"links", {{"Timeout", json::array({{{"model", 74}, {"attribute", "Menu Jump"}}})}}}},
                 {{"class", "JXModelComponentEvent"},
                  {"id", 74},
                  {"attributes", {{"Name", "to menu"}, {"Pause Current World", false}}}},
             })}};
}

// Runs the loader over the packed game until it ends; false when it did not end.
bool loadAll(JXModelController* store, const char* password)
{
    store->setArchivePresent();
    store->openDataArchive("data/data.pkg", encodePasswordSlot(password));
    // Trouble with the archive is read from the store. A failed load has also ended, so this
    // returns true, and the caller must ask hasLoadFailed to tell success from failure.
    if (store->hasLoadFailed()) {
        return true;
    }
    store->clear();
    int steps = 0;
    // The limit turns a load that never ends into a failed test instead of a hang. After 1000
    // calls without an end steps is 1000 and the result false; an end on the 1000th call leaves
    // steps at 999 and gives true.
    while (steps < 1000 && !store->loadNextDataFile(encodePasswordSlot(password))) {
        ++steps;
    }
    return steps < 1000;
}

class SceneModelsLoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = makePackedGameFolder("jx_scene_models_");
    }
    void TearDown() override { removePackedGameFolder(root_); }

    static JXModelController* store() { return JXModelController::getInstance(); }

    fs::path root_;
};

}  // namespace

// Packed by jxpack's writers into an encrypted archive and read back by the loader: every member
// is bound to the loaded values and the migrations have run.
TEST_F(SceneModelsLoad, PackedSceneModelsLoadWithMigrations)
{
    const JXPackedGame game = packGame(describeGame(), root_);
    // The navigation key of the linked event is in the key table.
    EXPECT_NE(std::find(game.keyNames.begin(), game.keyNames.end(), "jx-nav_to menu"), game.keyNames.end());
    writePackedGame(game, root_, kPassword);
    ASSERT_TRUE(loadAll(store(), kPassword));
    ASSERT_FALSE(store()->hasLoadFailed()) << store()->getLoadFailure();

    auto health = store()->getModel<JXModelComponentHealth>(20);
    ASSERT_TRUE(health);
    // The 3.5 of the description is cut to a whole number; rounding would give 4.
    EXPECT_EQ(health->getHealth(), 3);
    EXPECT_EQ(health->getLives(), 2);
    // A separate count, one below the loaded lives: 2 gives 1.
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
    // Both older names, "kCharacter" here and "kPathHorizontal" for the rotation, are migrated to
    // the text "-2".
    EXPECT_EQ(camera->getPositionFollow(), "-2");
    EXPECT_EQ(camera->getRotationFollow(), "-2");
    EXPECT_FLOAT_EQ(camera->getRotationAdvance(), 0.5f);
    EXPECT_FLOAT_EQ(camera->getLeaningFactor(), 0.25f);
    EXPECT_EQ(camera->getFollowForce(), fw::Vec3(1.0f, 2.0f, 3.0f));
    // Threshold and offset are scaled by 50 in the migration: 0.5 becomes 25, and (0, 1, 2)
    // becomes (0, 50, 100). The force above keeps its numbers.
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
    // Three values of the description are replaced on load: index 7 becomes 255, the path flag
    // false becomes true and the shape "kStrip" becomes "kNone". The type and the texture stay.
    EXPECT_EQ(border->getBorderIndex(), 255);
    EXPECT_TRUE(border->isDrawPath());
    EXPECT_EQ(border->getDrawShape(), "kNone");
    EXPECT_EQ(border->getTexture()->getValue(), store()->getModel(12));

    auto light = store()->getModel<JXModelEntityPointLight>(55);
    ASSERT_TRUE(light);
    EXPECT_FLOAT_EQ(light->getIntensity(), 3.0f);
    EXPECT_EQ(light->getColor(), fw::Color4F(255.0f, 255.0f, 255.0f, 255.0f));

    auto particles = store()->getModel<JXModelComponentParticles>(70);
    ASSERT_TRUE(particles);
    EXPECT_EQ(particles->getScript(), "system fire { }");
    EXPECT_FLOAT_EQ(particles->getAttribute<JXAttributeFloat>("Scale")->getValue(), 2.0f);
    // Built from the class name and the id, 70; nothing in the description gives a path.
    EXPECT_EQ(particles->getEffectFilePath(), "data/effects/JXModelComponentParticles_ID70.pu");
    auto joystick = store()->getModel<JXModelComponentJoystick>(71);
    ASSERT_TRUE(joystick);
    EXPECT_EQ(joystick->getOffset(), fw::Vec2(3.0f, 4.0f));
    auto keyButton = store()->getModel<JXModelComponentKeyButton>(72);
    ASSERT_TRUE(keyButton);
    EXPECT_EQ(keyButton->getButton(), 0x01000012);
    auto event = store()->getModel<JXModelComponentEvent>(74);
    ASSERT_TRUE(event);
    EXPECT_FALSE(event->getAttribute<JXAttributeBool>("Pause Current World")->getValue());
    EXPECT_TRUE(store()->getModel(73)->getAttribute("Timeout")->isLinkedWith(event->getAttribute("Menu Jump")));
}

// A particle model whose "script" holds a number ends the load with the loader's error line.
TEST_F(SceneModelsLoad, MistypedParticleScriptEndsTheLoadCleanly)
{
    JXPackedGame game = packGame(describeGame(), root_);
    const auto keyLine = std::find(game.keyNames.begin(), game.keyNames.end(), "script");
    ASSERT_NE(keyLine, game.keyNames.end());
    // Packed maps use numbers for keys, a name's index in keyNames: a name at index 4 has key 4.
    // The ASSERT above must come first, as end() would give an index that stands for no name.
    const auto scriptKey = static_cast<std::int64_t>(keyLine - game.keyNames.begin());
    bool replaced = false;
    for (auto& [name, bytes] : game.dataFiles) {
        if (name != "JXModelComponentParticles.0.attributes.pack") {
            continue;
        }
        msgpack::sbuffer buffer;
        std::size_t offset = 0;
        // The file is a row of MessagePack maps, and unpack moves offset past the one it read.
        // Every map is packed again into a new buffer, because the number 5 takes one byte and the
        // text took more, which shifts whatever follows.
        while (offset < bytes.size()) {
            msgpack::object_handle handle = msgpack::unpack(bytes.data(), bytes.size(), offset);
            // This copies only the outer object. Its entries stay in memory owned by handle, so
            // the write through ptr below changes what pack sees, and handle must live until pack
            // is done.
            msgpack::object map = handle.get();
            for (std::uint32_t i = 0; i < map.via.map.size; ++i) {
                if (map.via.map.ptr[i].key.as<std::int64_t>() == scriptKey) {
                    map.via.map.ptr[i].val = msgpack::object(5);
                    replaced = true;
                }
            }
            msgpack::pack(buffer, map);
        }
        // Done only after the loop, since unpack reads from bytes until then.
        bytes.assign(buffer.data(), buffer.size());
    }
    // Without this check a renamed data file or a missing key would leave the game intact, and the
    // test would fail further down for a misleading reason.
    ASSERT_TRUE(replaced);
    writePackedGame(game, root_, kPassword);
    ASSERT_TRUE(loadAll(store(), kPassword));
    EXPECT_TRUE(store()->hasLoadFailed());
    // rfind with position 0 can match only at the start, so this tests for the prefix; what
    // follows it is left open.
    EXPECT_EQ(store()->getLoadFailure().rfind("Unable to load data: ", 0), 0u) << store()->getLoadFailure();
}
