/*
 * Pins down the scene model: its default settings and attribute order, the navigation ports it
 * makes from stored names, the reset of its speed on loading and the lookup of its level sections.
 * Navigation data arrives as a map from model id to name; unpacking normalises each name and makes
 * or reuses one output port for it, which findNavigationPort() then finds from the model. Tests
 * that pack a scene install the key table first, because the keys it writes must be known by then.
 */
#include "JXModelFileFixture.h"

#include <msgpack.hpp>

#include "JXAllModelClasses.h"
#include "JXAttribute.h"
#include "JXAttributeBool.h"
#include "JXAttributeColor.h"
#include "JXAttributeFloat.h"
#include "JXAttributeInt.h"
#include "JXAttributeVector3D.h"
#include "JXModelLevelSection.h"
#include "JXModelScene.h"
#include "JXModelScreen.h"
#include "JXScreenFlowLink.h"
#include "model/fixtures/JXTestModels.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {
using SceneModel = JXModelFileTest;
}  // namespace

TEST_F(SceneModel, Defaults)
{
    auto scene = JXModelScene::create();
    EXPECT_FLOAT_EQ(scene->getTimeWarp()->getValue(), 1.0f);
    EXPECT_FLOAT_EQ(scene->getTimeWarp()->getMin(), 0.1f);
    EXPECT_FLOAT_EQ(scene->getTimeWarp()->getMax(), 10.0f);
    EXPECT_EQ(scene->getSubSteps()->getValue(), 1);
    EXPECT_EQ(scene->getSubSteps()->getMin(), 0);
    EXPECT_EQ(scene->getSubSteps()->getMax(), 20);
    EXPECT_EQ(scene->getAddingThreshold(), 3000);
    EXPECT_EQ(scene->getDeletionThreshold(), 1000);
    EXPECT_FLOAT_EQ(scene->getFogStartDistance(), 3500.0f);
    EXPECT_FLOAT_EQ(scene->getAttribute<JXAttributeFloat>("Fog Start Distance")->getMin(), 0.0f);
    EXPECT_FLOAT_EQ(scene->getFogEndDistance(), 4000.0f);
    EXPECT_TRUE(scene->getScenesRandomized()->getValue());
    EXPECT_EQ(scene->getBackgroundColor()->getValue(), fw::Color4F(37.0f, 37.0f, 37.0f, 255.0f));
    EXPECT_EQ(scene->getGravity()->getValue(), fw::Vec3(0.0f, -9.8f, 0.0f));
    EXPECT_FALSE(scene->isFogEnabled());

    std::vector<std::string> names;
    for (const JXBaseAttribute* attribute : scene->getAttributes()) {
        names.push_back(attribute->getName());
    }
    // The full list is compared in order, so adding, renaming or moving an attribute of the scene
    // means changing this list as well.
    EXPECT_EQ(names, (std::vector<std::string>{"Name", "UI", "Load", "2D Mode", "Essential Mode", "Gravity", "Speed",
                                               "Time Warp", "Sub Steps", "Adding Threshold", "Deletion Threshold",
                                               "Background Color", "Fog", "Fog Start Distance", "Fog End Distance",
                                               "Muted", "Path Rotation", "Scenes Randomized"}));

    // "UI" keeps a single link: a second target replaces the first.
    auto first = JXModelScreen::create();
    auto second = JXModelScreen::create();
    scene->getUI()->connect(first->getLoad());
    scene->getUI()->connect(second->getLoad());
    EXPECT_EQ(scene->getUI()->getLinks().size(), 1u);
    // Following the link leads from the connected "Load" attribute to the screen that owns it.
    EXPECT_EQ(followFirstLink(scene->getUI()), second);
}

TEST_F(SceneModel, NavigationPortNames)
{
    // A text is left alone if it is exactly "jx-nav" or starts with "jx-nav_". "jx-navDoor" lacks
    // the underscore right after the prefix and "Door_jx-nav" has the prefix at the wrong end, so
    // both get it put in front.
    const std::pair<const char*, const char*> cases[] = {
        {"Door", "jx-nav_Door"},
        {"jx-nav_Door", "jx-nav_Door"},
        {"jx-nav", "jx-nav"},
        {"jx-navDoor_1", "jx-nav_jx-navDoor_1"},
        {"jx-navDoor", "jx-nav_jx-navDoor"},
        {"Door_jx-nav", "jx-nav_Door_jx-nav"},
        {"", "jx-nav_"},
    };
    for (const auto& [text, name] : cases) {
        EXPECT_EQ(JXModelScene::navigationPortName(text), name) << text;
    }
}

TEST_F(SceneModel, NavAttrsMakeNormalisedSingleLinkPorts)
{
    auto scene = JXModelScene::create();
    // The models are named differently from the ports, so a port name below can only come from the
    // map and not from the model.
    auto plain = JXTestModel::create("door");
    auto prefixed = JXTestModel::create("door again");
    auto fog = JXTestModel::create("fog");
    // The scene has no ports yet, so collecting its keys cannot find their names. They are given
    // as extra keys in normalised form, the form in which the ports are packed.
    installKeys({scene.get()}, {"jx-nav_Door", "jx-nav_Fog"});

    JXMessagePackMap map = packing();
    map.putUInt("id", static_cast<std::uint32_t>(scene->getId()));
    // The zone takes its own copy of the map and its strings, so the temporary std::map may go
    // away before the object is packed.
    map.putObject("navAttrs", msgpack::object(std::map<std::uint32_t, std::string>{
                                                  {static_cast<std::uint32_t>(plain->getId()), "Door"},
                                                  {static_cast<std::uint32_t>(prefixed->getId()), "jx-nav_Door"},
                                                  {static_cast<std::uint32_t>(fog->getId()), "Fog"}},
                                              zone));
    scene->unpack(roundTrip(map));

    // The plain and the prefixed form of one name reach the same port.
    JXBaseAttribute* door = scene->findNavigationPort(plain.get());
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->getName(), "jx-nav_Door");
    EXPECT_EQ(scene->findNavigationPort(prefixed.get()), door);
    EXPECT_EQ(door->getConnectionType(), JXBaseAttribute::kConnectionOutput);
    // Each port leads to a single target, as the "UI" attribute does.
    EXPECT_FALSE(door->allowsSeveralLinks());
    // A normalised name never meets the scene's own attributes.
    EXPECT_EQ(scene->findNavigationPort(fog.get())->getName(), "jx-nav_Fog");
    // Without the prefix, a stored "Fog" would collide with the scene's own switch of that name.
    EXPECT_NE(scene->findNavigationPort(fog.get()), scene->getAttribute("Fog"));

    // Packed under the normalised names and read back the same.
    auto copy = JXModelScene::create();
    copy->unpack(packed(*scene));
    ASSERT_NE(copy->findNavigationPort(plain.get()), nullptr);
    EXPECT_EQ(copy->findNavigationPort(plain.get())->getName(), "jx-nav_Door");
    // Three entries made two ports, because both forms of Door share one. Equal counts show that
    // reading them back adds no duplicate.
    EXPECT_EQ(copy->attributeCount(), scene->attributeCount());
    // A clone does not take over the assignment of models to ports, so the lookup gives null
    // there.
    EXPECT_EQ(modelCastExact<JXModelScene>(scene->clone(false, false))->findNavigationPort(plain.get()), nullptr);
}

TEST_F(SceneModel, SpeedIsResetOnLoadAndReportedOnce)
{
    auto saved = JXModelScene::create();
    saved->getSpeed()->setValue(5.0f);
    installKeys({saved.get()});
    JXMessagePackMap map = packed(*saved);

    auto loaded = JXModelScene::create();
    JXRecordingConsumer consumer;
    loaded->addConsumer(&consumer);
    loaded->unpack(map);
    // The map says 5, but loading ends with 0.
    EXPECT_FLOAT_EQ(loaded->getSpeed()->getValue(), 0.0f);
    // The consumer hears of the speed once, not once for the stored 5 and again for the reset.
    EXPECT_EQ(consumer.events, (std::vector<std::string>{"attr:Speed:0"}));

    // A stored 0 changes nothing and reports nothing.
    consumer.events.clear();
    loaded->unpack(packed(*loaded));
    EXPECT_TRUE(consumer.events.empty());
    // The consumer is declared after the scene and so is destroyed before it; without this call
    // the scene would be left with a dangling pointer.
    loaded->removeConsumer(&consumer);
}

TEST_F(SceneModel, LevelSectionsInStoreOrder)
{
    auto* store = JXModelController::getInstance();
    auto scene = JXModelScene::create();
    auto a = JXModelLevelSection::create();
    auto b = JXModelLevelSection::create();
    auto foreign = JXModelLevelSection::create();
    // b enters the store before a, while the scene gets a before b as children. The expected
    // result b, a therefore shows which of the two orders counts.
    store->addModel(b);
    store->addModel(a);
    store->addModel(foreign);
    scene->addChild(a);
    scene->addChild(b);
    // foreign is registered like the others but is added to another parent, so the scene must not
    // list it.
    JXModelScreenScene::create()->addChild(foreign);
    EXPECT_EQ(scene->getLevelSections(), (std::vector<std::shared_ptr<JXModelLevelSection>>{b, a}));

    // Entities are the children that are a kind of entity.
    auto camera = JXModelCamera::create();
    scene->addChild(camera);
    // The match includes derived types, so the camera counts as an entity while the two level
    // sections are passed over.
    EXPECT_EQ(scene->getChildrenKindOf<JXModelEntity>(), (std::vector<std::shared_ptr<JXModelEntity>>{camera}));
}
