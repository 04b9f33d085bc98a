// The character selector, event observer, flag, gatekeeper, group, instance and loading bar: their
// defaults, derived values, the observer's named port, the zone polygons and the instance's
// reference.
#include "JXAttribute.h"
#include "JXAttributeObjectAsset.h"
#include "JXAttributeSize.h"
#include "JXAttributeSprite.h"
#include "JXAttributeStringList.h"
#include "JXAttributeUInt.h"
#include "JXMinimalModelClasses.h"
#include "JXModelAssetObstacle.h"
#include "JXModelObjectAssetCharacter.h"
#include "JXModelObjectAssetUnit.h"
#include "JXModelObjectCharacterSelector.h"
#include "JXModelObjectEventObserver.h"
#include "JXModelObjectFlag.h"
#include "JXModelObjectGatekeeper.h"
#include "JXModelObjectGroup.h"
#include "JXModelObjectImage.h"
#include "JXModelObjectInstance.h"
#include "JXModelPolygon.h"
#include "JXModelSprite.h"
#include "JXModelSpriteContainer.h"
#include "model/classes/objects/fixtures/JXObjectModelTest.h"
#include "model/fixtures/JXAttributeValueText.h"
#include "model/fixtures/JXTestModels.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

// The placed-object base's attributes: "Name" to "Hidden".
constexpr std::size_t kObjectAttributes = 7;

class FieldObjectModels : public JXObjectModelTest {
protected:
    static JXModelController* store() { return JXModelController::getInstance(); }

    template <class M>
    static std::shared_ptr<M> registered(std::shared_ptr<M> model)
    {
        store()->addModel(model);
        return model;
    }

    // A packed observer map whose "Name" is the given text, as the editor saves an observer.
    JXMessagePackMap observerNamed(const std::string& name)
    {
        auto saved = JXModelObjectEventObserver::create();
        saved->setName(name);
        installKeys({saved.get()});
        return packed(*saved);
    }
};

std::vector<fw::Vec2> square(float side)
{
    const float h = side / 2.0f;
    return {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
}

}  // namespace

// Each class's own attributes after the placed-object base ("Asset" included where it has one),
// with their defaults.
TEST_F(FieldObjectModels, Defaults)
{
    struct Case {
        const char* className;
        Texts expected;
    };
    const Case cases[] = {
        {"JXModelObjectCharacterSelector",
         {"Label Visibility=true", "Label Vertical Spacing=100", "Label Name=''", "Unlock Button=none",
          "Unlock Yes=none", "Unlock No=none", "Unlock Suggestion=none", "Spread=100"}},
        {"JXModelObjectEventObserver",
         {"Event Type=''", "Limit Number=1000", "Plays Before Redirect=1", "Time=1000", "Function=''",
          "Pause Current World=true", "Event Observer=- [out]"}},
        {"JXModelObjectFlag",
         {"Asset=-", "Texture=-", "Start Width=50", "End Width=50", "Speed=100", "Length=200", "Wave Height=100",
          "Wave Length=100"}},
        {"JXModelObjectGatekeeper", {"Asset=-", "Passed Amount=1"}},
        {"JXModelObjectGroup", {"Auto Depth Sorting=false", "Sort Direction=''", "Sort Order=''"}},
        {"JXModelObjectInstance", {"Reference=-"}},
        {"JXModelObjectLoadingBar", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        auto model = store()->getFactory(c.className)();
        ASSERT_TRUE(model);
        EXPECT_EQ(attributeValueTexts(*model, kObjectAttributes), c.expected);
    }
    auto observer = JXModelObjectEventObserver::create();
    EXPECT_EQ(observer->getTime(), 1000u);
    EXPECT_TRUE(observer->isPauseCurrentWorld());
    EXPECT_EQ(observer->getContentSize(0.0f), fw::Size(60.0f, 60.0f));
    // The band's texture is kept out of sprite atlases.
    EXPECT_TRUE(JXModelObjectFlag::create()->getAttribute<JXAttributeSprite>("Texture")->getExcludedFromAtlasState());
}

TEST_F(FieldObjectModels, SelectorFontIdFromTheLabelName)
{
    const std::pair<const char*, int> cases[] = {{"12", 12}, {" 7 fonts", 7}, {"Arial", 0}, {"", 0}, {"-3", -3}};
    auto selector = JXModelObjectCharacterSelector::create();
    for (const auto& [text, id] : cases) {
        selector->getAttribute<JXAttributeStringList>("Label Name")->setValue(text);
        EXPECT_EQ(selector->getLabelFontId(), id) << '"' << text << '"';
    }
}

// The port bears the observer's name: the factory's at first, the saved "Name" after a load, and a
// copy binds it.
TEST_F(FieldObjectModels, ObserverPortFollowsTheName)
{
    auto fresh = JXModelObjectEventObserver::create();
    JXBaseAttribute* port = fresh->getEventPort();
    ASSERT_TRUE(port);
    EXPECT_EQ(port->getName(), "Event Observer");
    EXPECT_EQ(port->getConnectionType(), JXBaseAttribute::kConnectionOutput);
    EXPECT_FALSE(port->allowsSeveralLinks());

    const JXMessagePackMap map = observerNamed("Game Over Watch");
    auto loaded = JXModelObjectEventObserver::create();
    JXRecordingConsumer consumer;
    loaded->addConsumer(&consumer);
    loaded->unpack(map);
    ASSERT_TRUE(loaded->getEventPort());
    EXPECT_EQ(loaded->getEventPort()->getName(), "Game Over Watch");
    EXPECT_EQ(loaded->getAttribute("Game Over Watch"), loaded->getEventPort());
    EXPECT_FALSE(loaded->hasAttribute("Event Observer"));
    loaded->removeConsumer(&consumer);

    auto copy = std::static_pointer_cast<JXModelObjectEventObserver>(loaded->clone(false, false));
    ASSERT_TRUE(copy->getEventPort());
    EXPECT_EQ(copy->getEventPort(), copy->getAttribute("Game Over Watch"));
    EXPECT_NE(copy->getEventPort(), loaded->getEventPort());
}

// An observer named like another of its attributes keeps its port's name, says so once and loads
// on; its copy still holds both the port and the clashing attribute.
TEST_F(FieldObjectModels, ObserverNamedLikeAnAttributeKeepsItsPort)
{
    const JXMessagePackMap map = observerNamed("Time");
    auto loaded = JXModelObjectEventObserver::create();
    ASSERT_NO_THROW(loaded->unpack(map));
    EXPECT_EQ(loaded->getName(), "Time");
    ASSERT_TRUE(loaded->getEventPort());
    EXPECT_EQ(loaded->getEventPort()->getName(), "Event Observer");
    EXPECT_EQ(loaded->getTime(), 1000u);
    EXPECT_TRUE(logged("[JXBaseModelObjectEventObserver] event observer \"Time\" (id " + std::to_string(loaded->getId()) +
                       "): its port keeps the name \"Event Observer\", another attribute is named like the event "
                       "observer"));

    auto copy = std::static_pointer_cast<JXModelObjectEventObserver>(loaded->clone(true, false));
    ASSERT_TRUE(copy->getEventPort());
    EXPECT_EQ(copy->getEventPort()->getName(), "Event Observer");
    EXPECT_EQ(copy->getEventPort()->getConnectionType(), JXBaseAttribute::kConnectionOutput);
    copy->getAttribute<JXAttributeUInt>("Time")->setValue(250);
    EXPECT_EQ(copy->getTime(), 250u);
}

// The zone objects' own squares: each constructor makes a new one, so copies never share it, and
// the content is 60 x 60 whatever the square.
TEST_F(FieldObjectModels, ZonePolygons)
{
    const std::pair<const char*, float> cases[] = {
        {"JXModelObjectFlag", 10.0f},
        {"JXModelObjectGatekeeper", 60.0f},
        {"JXModelObjectLogic", 60.0f},
    };
    for (const auto& [className, side] : cases) {
        SCOPED_TRACE(className);
        auto object = modelCast<JXModelObject>(store()->getFactory(className)());
        ASSERT_TRUE(object);
        auto copy = modelCast<JXModelObject>(object->clone(true, false));
        for (const auto& model : {object, copy}) {
            const auto polygon = model->getCollisionShape();
            ASSERT_TRUE(polygon);
            EXPECT_EQ(polygon->getPoints(), square(side));
            EXPECT_EQ(model->getContentSize(0.0f), fw::Size(60.0f, 60.0f));
        }
        EXPECT_NE(copy->getCollisionShape(), object->getCollisionShape());
    }
}

TEST_F(FieldObjectModels, GroupCountsItsCharacterChildren)
{
    auto group = JXModelObjectGroup::create();
    auto first = JXModelObjectAssetCharacter::create();
    group->addChild(first);
    group->addChild(JXModelObjectAssetCharacter::create());
    // Only exactly a character object counts.
    group->addChild(JXModelObjectImage::create());
    group->addChild(JXModelObjectAsset::create());
    EXPECT_EQ(group->getCharacterCount(), 2);

    auto copy = std::static_pointer_cast<JXModelObjectGroup>(group->clone(true, false));
    EXPECT_EQ(copy->getCharacterCount(), 2);

    group->removeChild(first);
    EXPECT_EQ(group->getCharacterCount(), 1);
    group->childrenCleared(0);
    EXPECT_EQ(group->getCharacterCount(), 0);
    EXPECT_EQ(copy->getCharacterCount(), 2);
}

// The instance answers for what it refers to, and for nothing without a reference.
TEST_F(FieldObjectModels, InstanceAnswersForItsReference)
{
    auto instance = JXModelObjectInstance::create();
    EXPECT_FALSE(instance->getDisplayModel());
    EXPECT_FALSE(instance->isSpawner());
    EXPECT_EQ(instance->getSpawnRate(), 0.0f);
    EXPECT_FALSE(instance->hasSpawnerComponent());
    EXPECT_EQ(instance->getContentSize(0.0f), fw::Size(100.0f, 100.0f));

    auto container = JXModelSpriteContainer::create();
    auto sprite = JXModelSprite::create();
    sprite->getAttribute<JXAttributeSize>("SourceSize")->setValue(fw::Size(32.0f, 16.0f), true);
    container->addChild(sprite);
    auto asset = JXModelAssetObstacle::create();
    asset->initFromSpriteContainer(container);
    auto unit = JXModelObjectAssetUnit::create();
    unit->setAsset(asset);
    unit->setSpawner(true);
    instance->getAttribute<JXAttributeObjectAsset>("Reference")->setValue(unit);

    EXPECT_EQ(instance->getDisplayModel(), unit->getDisplayModel());
    EXPECT_EQ(instance->getContentSize(0.0f), fw::Size(32.0f, 16.0f));
    EXPECT_TRUE(instance->isSpawner());
    EXPECT_TRUE(instance->hasSpawnerComponent());
    EXPECT_GT(instance->getSpawnRate(), 0.0f);
    EXPECT_FALSE(instance->getCollisionShape());
}

// "Reference" is saved only while it refers to a placed asset object; reading takes only such an
// object, and an absent "value" empties it. Copies share the target.
TEST_F(FieldObjectModels, ReferenceToAPlacedAssetObject)
{
    auto instance = registered(JXModelObjectInstance::create());
    auto* reference = instance->getAttribute<JXAttributeObjectAsset>("Reference");
    ASSERT_TRUE(reference);
    installKeys({instance.get()});

    const JXMessagePackMap empty = packed(*instance, true);
    JXMessagePackMap emptyReference;
    if (empty.getMap("Reference", emptyReference)) {
        EXPECT_FALSE(emptyReference.findObject("value"));
    }

    auto unit = registered(JXModelObjectAssetUnit::create());
    auto obstacle = registered(JXModelAssetObstacle::create());
    instance->unpackConnections(referenceMap(*instance, "Reference", static_cast<std::uint32_t>(unit->getId())));
    EXPECT_EQ(instance->getReference(), unit);
    instance->unpackConnections(referenceMap(*instance, "Reference", static_cast<std::uint32_t>(obstacle->getId())));
    EXPECT_FALSE(instance->getReference());
    EXPECT_TRUE(unit->getReferencingAttributes().empty());

    reference->setValue(unit);
    {
        auto copy = std::static_pointer_cast<JXModelObjectInstance>(instance->clone(false, false));
        EXPECT_EQ(copy->getReference(), unit);
        EXPECT_EQ(unit->getReferencingAttributes().size(), 2u);
    }
    EXPECT_EQ(unit->getReferencingAttributes().size(), 1u);

    // A "Reference" sub-map without "value" reads id 0, which names no model.
    JXMessagePackMap withoutValue = packing();
    withoutValue.putUInt("id", static_cast<std::uint32_t>(instance->getId()));
    withoutValue.putMap("Reference", packing());
    instance->unpackConnections(roundTrip(withoutValue));
    EXPECT_FALSE(instance->getReference());
    EXPECT_TRUE(unit->getReferencingAttributes().empty());
}
