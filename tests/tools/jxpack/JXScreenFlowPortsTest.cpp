// The ports a screen-flow node leads through beyond its class's own ("End", "Pause", a screen
// jump's or a pause button's name): the packer makes them from "links", and the player's loader
// makes them again with every link, from the archive as an export holds it.
#include "JXBaseAttribute.h"
#include "JXGamePacker.h"
#include "JXModelController.h"
#include "JXNodeScene.h"
#include "JXNodeUI.h"
#include "JXScreenFlowLink.h"
#include "model/fixtures/JXPackedGameFolder.h"
#include "model/fixtures/JXPackedGameLoading.h"

#include <gtest/gtest.h>

#include <string>

using nlohmann::json;

namespace {

// A HUD node whose "End" leads to a win world and whose "Goal" (a screen jump's name) leads to
// two screens; a world node whose "UI" is its class's own port and whose "Pause" leads to a pause
// screen.
json screenFlowGame()
{
    return json::parse(R"({
      "models": [
        { "class": "JXModelGeneralSettings", "id": 1, "attributes": { "User ID": "ports-1" } },
        { "class": "JXModelScreenStart", "id": 2 },
        { "class": "JXNodeScene", "id": 10, "children": [20],
          "links": { "UI": [ { "model": 11, "attribute": "Load" } ],
                     "Pause": [ { "model": 12, "attribute": "Load" } ] } },
        { "class": "JXNodeUI", "id": 11, "children": [21],
          "links": { "End": [ { "model": 13, "attribute": "Load" } ],
                     "Goal": [ { "model": 12, "attribute": "Load" }, { "model": 14, "attribute": "Load" } ] } },
        { "class": "JXNodeUI", "id": 12, "children": [22] },
        { "class": "JXNodeScene", "id": 13 },
        { "class": "JXNodeUI", "id": 14 },
        { "class": "JXModelScreenScene", "id": 20, "attributes": { "Name": "World", "Key": "World" } },
        { "class": "JXModelScreen", "id": 21, "attributes": { "Name": "HUD", "Key": "HUD" } },
        { "class": "JXModelScreen", "id": 22, "attributes": { "Name": "Paused", "Key": "Paused" } }
      ]
    })");
}

class ScreenFlowPortsTest : public ::testing::Test {
protected:
    void SetUp() override { root_ = makePackedGameFolder("jx_ports_"); }
    void TearDown() override { removePackedGameFolder(root_); }

    std::filesystem::path root_;
};

}  // namespace

TEST_F(ScreenFlowPortsTest, LoadedNodesLeadThroughThePortsTheirLinksName)
{
    ASSERT_NO_FATAL_FAILURE(packAndLoadGame(screenFlowGame(), root_, "ports"));
    JXModelController* store = JXModelController::getInstance();
    const auto world = store->getModel<JXNodeScene>(10);
    const auto hud = store->getModel<JXNodeUI>(11);
    ASSERT_TRUE(world && hud);

    const JXBaseAttribute* pause = world->getAttribute("Pause");
    const JXBaseAttribute* end = hud->getAttribute("End");
    const JXBaseAttribute* goal = hud->getAttribute("Goal");
    ASSERT_TRUE(pause && end && goal);
    for (const JXBaseAttribute* port : {pause, end, goal}) {
        EXPECT_EQ(port->getConnectionType(), JXBaseAttribute::kConnectionOutput) << port->getName();
    }
    EXPECT_EQ(followFirstLink(world->getUI()), hud);
    EXPECT_EQ(followFirstLink(pause), store->getModel(12));
    EXPECT_EQ(followFirstLink(end), store->getModel(13));
    ASSERT_EQ(goal->getLinks().size(), 2u);
    EXPECT_EQ(goal->getLinks()[0]->getModel(), store->getModel(12).get());
    EXPECT_EQ(goal->getLinks()[1]->getModel(), store->getModel(14).get());
    // The class's own port is not made twice.
    EXPECT_EQ(world->attributeCount(), 5u);
}

// Only a node takes a port it lacks, and not under a key its load reads as its own.
TEST_F(ScreenFlowPortsTest, OtherModelsAndTheNodesOwnKeysAreRefused)
{
    struct Case {
        const char* patch;
        const char* message;
    };
    const Case cases[] = {
        {R"([{"op":"add","path":"/models/8/links","value":{"End":[{"model":13,"attribute":"Load"}]}}])",
         "model 21 (JXModelScreen): \"End\" is not an output port"},
        {R"([{"op":"add","path":"/models/3/links/children","value":[{"model":12,"attribute":"Load"}]}])",
         "model 11 (JXNodeUI): \"children\" cannot name a port of a screen-flow node"},
        {R"([{"op":"add","path":"/models/3/links/Position","value":[{"model":12,"attribute":"Load"}]}])",
         "model 11 (JXNodeUI): \"Position\" is not an output port"},
        {R"([{"op":"add","path":"/models/3/links/End/-","value":{"model":1,"attribute":"Load"}}])",
         "link of \"End\": \"Load\" is not an input port of model 1 (JXModelGeneralSettings)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.patch);
        try {
            packGame(screenFlowGame().patch(json::parse(c.patch)), root_);
            ADD_FAILURE() << "packed";
        } catch (const JXPackError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}
