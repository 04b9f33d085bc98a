#include "JXModelFileFixture.h"
#include "model/fixtures/JXTestModels.h"

#include "JXAttribute.h"
#include "JXModelRandomNode.h"
#include "JXModelScene.h"
#include "JXModelScreen.h"
#include "JXNodeScene.h"
#include "JXNodeUI.h"
#include "JXNodeUIStart.h"
#include "JXScreenFlowLink.h"
#include "JXScreenOpener.h"

#include "base/RandomHelper.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Stands in for the UI screen stack: records what it is asked to open and resolves a node to its
// next model, as the stack does.
class RecordingOpener : public JXScreenOpener {
public:
    std::vector<std::shared_ptr<JXModel>> opened;

    std::shared_ptr<JXModel> openScreen(const std::shared_ptr<JXModel>& model) override
    {
        opened.push_back(model);
        if (auto node = modelCast<JXModelNode>(model)) {
            return node->getNextModel();
        }
        return model;
    }
};

class ScreenFlowNodes : public JXModelFileTest {
protected:
    void TearDown() override
    {
        JXScreenOpener::install(nullptr);
        JXModelFileTest::TearDown();
    }

    static void link(const std::shared_ptr<JXModel>& from, const char* output, const std::shared_ptr<JXModel>& to)
    {
        from->getAttribute(output)->connect(to->getAttribute("Load"));
    }
};

}  // namespace

TEST_F(ScreenFlowNodes, WorldAndUINodesNameThemselves)
{
    auto* store = JXModelController::getInstance();
    auto first = JXNodeScene::create();
    EXPECT_EQ(first->getName(), "New World 1");
    store->addModel(first);
    auto second = JXNodeScene::create();
    EXPECT_EQ(second->getName(), "New World 2");
    store->addModel(second);
    first->setName("Forest");
    EXPECT_EQ(JXNodeScene::create()->getName(), "New World 1");

    // UI nodes count only their own class: start nodes may repeat a name.
    auto ui = JXNodeUI::create();
    EXPECT_EQ(ui->getName(), "New UI 1");
    auto start = JXNodeUIStart::create();
    EXPECT_EQ(start->getName(), "New UI 1");
    store->addModel(ui);
    store->addModel(start);
    EXPECT_EQ(JXNodeUIStart::create()->getName(), "New UI 2");
    EXPECT_EQ(JXNodeUI::create()->getName(), "New UI 2");
}

TEST_F(ScreenFlowNodes, PortsOfTheNodeClasses)
{
    auto world = JXNodeScene::create();
    EXPECT_EQ(attributeNames(*world), (std::vector<std::string>{"Name", "Position", "Load", "UI"}));
    EXPECT_EQ(world->getUI()->getConnectionType(), JXBaseAttribute::kConnectionOutput);
    EXPECT_TRUE(world->isFixedPort(world->getUI()));
    EXPECT_TRUE(world->isFixedPort(world->getLoad()));

    auto start = JXNodeUIStart::create();
    EXPECT_EQ(attributeNames(*start), (std::vector<std::string>{"Name", "Position", "---", "Load"}));
    JXBaseAttribute* closed = start->getAttribute("---");
    JXBaseAttribute* load = start->getAttribute("Load");
    EXPECT_EQ(load->getConnectionType(), JXBaseAttribute::kConnectionOutput);
    EXPECT_FALSE(start->isFixedPort(load));
    EXPECT_TRUE(start->isFixedPort(closed));

    // "---" refuses every link; the new "Load" leads to a UI node.
    auto ui = JXNodeUI::create();
    world->getUI()->connect(closed);
    closed->connect(ui->getLoad());
    EXPECT_TRUE(closed->getLinks().empty());
    load->connect(ui->getLoad());
    EXPECT_EQ(followFirstLink(load), ui);

    // A node stands for the screen it holds.
    auto screen = JXModelScreen::create();
    ui->addChild(JXNodeScene::create());
    EXPECT_EQ(ui->getScreen(), nullptr);
    ui->addChild(screen);
    EXPECT_EQ(ui->getScreen(), screen);
}

// Output ports the data links but the node lacks are made again when the stored attribute count
// differs from the node's.
TEST_F(ScreenFlowNodes, OutputPortsAreRecreatedFromTheConnectionMap)
{
    auto* store = JXModelController::getInstance();
    auto node = JXNodeUI::create();
    auto target = JXNodeUI::create();
    store->addModel(node);
    store->addModel(target);
    installKeys({node.get()}, {"Play", "Listed", "Unlinked"});

    auto connectionMap = [&](std::uint32_t count) {
        JXMessagePackMap map = packing();
        map.putUInt("id", static_cast<std::uint32_t>(node->getId()));
        map.putUInt("attributesCount", count);
        JXMessagePackMap single = packing();
        single.putUInt("connectedModelId", static_cast<std::uint32_t>(target->getId()));
        single.putString("attributeName", "Load");
        map.putMap("Play", single);
        JXMessagePackMap listed = packing();
        listed.putUIntArray("connectedModels", {static_cast<std::uint32_t>(target->getId())});
        listed.putStringArray("connectedAttributes", {"Load"});
        map.putMap("Listed", listed);
        JXMessagePackMap unlinked = packing();
        unlinked.putUInt("connectedModelId", 0);
        map.putMap("Unlinked", unlinked);
        return roundTrip(map);
    };

    node->unpackConnections(connectionMap(static_cast<std::uint32_t>(node->attributeCount())));
    EXPECT_EQ(node->attributeCount(), 3u);

    node->unpackConnections(connectionMap(4));
    EXPECT_EQ(attributeNames(*node), (std::vector<std::string>{"Name", "Position", "Load", "Play"}));
    JXBaseAttribute* play = node->getAttribute("Play");
    EXPECT_EQ(play->getConnectionType(), JXBaseAttribute::kConnectionOutput);
    EXPECT_EQ(followFirstLink(play), target);
    EXPECT_EQ(play->getLinks().size(), 1u);

    // The count is written with the connections.
    JXMessagePackMap stored = packed(*node, true);
    std::uint32_t count = 0;
    ASSERT_TRUE(stored.getUInt("attributesCount", count));
    EXPECT_EQ(count, 4u);
}

// A port added beyond the class's own writes its first link in the single-link form too, so that
// a load makes it again with every link; the class's own ports write the list form alone. A copy
// and a node that a load gave the port write it the same way.
TEST_F(ScreenFlowNodes, AddedOutputPortsPackSoThatALoadMakesThemAgain)
{
    auto* store = JXModelController::getInstance();
    auto hud = JXNodeUI::create();
    auto win = JXNodeUI::create();
    auto pause = JXNodeUI::create();
    auto world = JXNodeScene::create();
    auto start = JXNodeUIStart::create();
    for (const std::shared_ptr<JXModel>& model : std::initializer_list<std::shared_ptr<JXModel>>{hud, win, pause, world, start}) {
        store->addModel(model);
    }
    JXBaseAttribute* end = hud->addOutputPort("End");
    EXPECT_EQ(end->getConnectionType(), JXBaseAttribute::kConnectionOutput);
    EXPECT_TRUE(end->allowsSeveralLinks());
    end->connect(win->getLoad());
    end->connect(pause->getLoad());
    world->getUI()->connect(hud->getLoad());
    start->getAttribute("Load")->connect(hud->getLoad());
    installKeys({hud.get(), world.get(), start.get()}, {"End", "UI", "Load", "---"});

    const auto winId = static_cast<std::uint32_t>(win->getId());
    const auto pauseId = static_cast<std::uint32_t>(pause->getId());
    JXMessagePackMap links;
    ASSERT_TRUE(packed(*hud, true).getMap("End", links));
    std::uint32_t single = 0;
    std::string input;
    std::vector<std::uint32_t> listed;
    EXPECT_TRUE(links.getUInt("connectedModelId", single));
    EXPECT_TRUE(links.getString("attributeName", input));
    EXPECT_TRUE(links.getUIntArray("connectedModels", listed));
    EXPECT_EQ(single, winId);
    EXPECT_EQ(input, "Load");
    EXPECT_EQ(listed, (std::vector<std::uint32_t>{winId, pauseId}));
    for (const auto& [node, port] : {std::pair<JXModel*, const char*>{world.get(), "UI"}, {start.get(), "Load"}}) {
        ASSERT_TRUE(packed(*node, true).getMap(port, links)) << port;
        EXPECT_EQ(links.findObject("connectedModelId"), nullptr) << port;
        EXPECT_EQ(links.findObject("attributeName"), nullptr) << port;
    }

    // A new node read from the map gains the port with both links, and writes what it read.
    const JXMessagePackMap written = packed(*hud, true);
    auto loaded = JXNodeUI::create();
    loaded->unpackConnections(written);
    JXBaseAttribute* port = loaded->getAttribute("End");
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->getLinks().size(), 2u);
    EXPECT_EQ(followFirstLink(port), win);
    JXMessagePackMap again;
    ASSERT_TRUE(packed(*loaded, true).getMap("End", again));
    EXPECT_TRUE(again.getUInt("connectedModelId", single));
    EXPECT_EQ(single, winId);
    auto copy = modelCast<JXNodeUI>(hud->clone(true, false));
    ASSERT_TRUE(copy);
    ASSERT_TRUE(packed(*copy, true).getMap("End", again));
    EXPECT_TRUE(again.getUInt("connectedModelId", single));
}

TEST_F(ScreenFlowNodes, RandomNodeOutputs)
{
    auto node = JXModelRandomNode::create();
    EXPECT_EQ(node->getName(), "Random");
    EXPECT_EQ(attributeNames(*node), (std::vector<std::string>{"Name", "Load", "Out 1", "Out 2", "Out 3"}));
    for (const char* output : {"Out 1", "Out 2", "Out 3"}) {
        EXPECT_EQ(node->getAttribute(output)->getConnectionType(), JXBaseAttribute::kConnectionOutput);
        EXPECT_FALSE(node->getAttribute(output)->allowsSeveralLinks());
    }
    EXPECT_EQ(node->getLoad()->getConnectionType(), JXBaseAttribute::kConnectionInput);

    // Linking a second target to an output replaces the first link.
    auto first = JXModelScreen::create();
    auto second = JXModelScreen::create();
    link(node, "Out 1", first);
    link(node, "Out 1", second);
    EXPECT_EQ(node->getAttribute("Out 1")->getLinks().size(), 1u);
    EXPECT_EQ(followFirstLink(node->getAttribute("Out 1")), second);
    EXPECT_TRUE(first->getLoad()->getLinks().empty());

    // "outputNames" adds the ports the node lacks; packing never writes it.
    installKeys({node.get()}, {"Extra"});
    auto withNames = [&](const std::vector<std::string>& names) {
        JXMessagePackMap map = packing();
        map.putUInt("id", 1);
        map.putStringArray("outputNames", names);
        return roundTrip(map);
    };
    node->unpack(withNames({}));
    EXPECT_EQ(node->attributeCount(), 5u);
    node->unpack(withNames({"Out 1", "Extra"}));
    EXPECT_EQ(attributeNames(*node), (std::vector<std::string>{"Name", "Load", "Out 1", "Out 2", "Out 3", "Extra"}));
    EXPECT_FALSE(node->getAttribute("Extra")->allowsSeveralLinks());
    EXPECT_EQ(packed(*node).findObject("outputNames"), nullptr);

    JXMessagePackMap wrong = packing();
    wrong.putUInt("id", 1);
    wrong.putString("outputNames", "Extra");
    EXPECT_THROW(node->unpack(roundTrip(wrong)), msgpack::type_error);
}

TEST_F(ScreenFlowNodes, RandomNodeChoosesAmongLinkedOutputsOnly)
{
    auto node = JXModelRandomNode::create();
    EXPECT_EQ(node->getNextModel(), nullptr);

    auto screen = JXModelScreen::create();
    link(node, "Out 2", screen);
    fw::RandomHelper::seed(7);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(node->getNextModel(), screen);
    }

    // Both linked outputs are drawn, and the opener is handed what the draw leads to.
    auto scene = JXModelScene::create();
    link(node, "Out 3", scene);
    RecordingOpener opener;
    JXScreenOpener::install(&opener);
    std::set<std::shared_ptr<JXModel>> seen;
    for (int i = 0; i < 40; ++i) {
        auto next = node->getNextModel();
        EXPECT_EQ(next, opener.opened.back());
        seen.insert(next);
    }
    EXPECT_EQ(seen, (std::set<std::shared_ptr<JXModel>>{screen, scene}));
}

TEST_F(ScreenFlowNodes, RandomNodesChainThroughTheOpener)
{
    auto first = JXModelRandomNode::create();
    auto second = JXModelRandomNode::create();
    auto screen = JXModelScreen::create();
    link(first, "Out 1", second);
    link(second, "Out 2", screen);
    RecordingOpener opener;
    JXScreenOpener::install(&opener);
    EXPECT_EQ(first->getNextModel(), screen);
    EXPECT_EQ(opener.opened, (std::vector<std::shared_ptr<JXModel>>{second, screen}));
}

// Outputs that lead back into the chain would resolve forever: the resolution stops at a bounded
// chain length, logs it and yields no target; the nodes stay usable.
TEST_F(ScreenFlowNodes, RandomNodeLoopEndsWithoutTarget)
{
    RecordingOpener opener;
    JXScreenOpener::install(&opener);

    auto self = JXModelRandomNode::create();
    link(self, "Out 1", self);
    EXPECT_EQ(self->getNextModel(), nullptr);
    EXPECT_TRUE(logged("[JXModelRandomNode]"));
    EXPECT_EQ(opener.opened.size(), static_cast<std::size_t>(JXModelRandomNode::kMaxChainLength));

    logLines.clear();
    opener.opened.clear();
    auto a = JXModelRandomNode::create();
    auto b = JXModelRandomNode::create();
    link(a, "Out 1", b);
    link(b, "Out 1", a);
    EXPECT_EQ(a->getNextModel(), nullptr);
    EXPECT_EQ(logLines.size(), 1u);

    // After the loop is broken the same node resolves again.
    auto screen = JXModelScreen::create();
    link(b, "Out 1", screen);
    EXPECT_EQ(a->getNextModel(), screen);
}
