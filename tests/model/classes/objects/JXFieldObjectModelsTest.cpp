// The placed objects of UI screens and 2D game fields that are not buttons, images or assets:
// their defaults, derived values, the observer's named port, the zone polygons, the instance's
// reference, the mirror's scale limit, the emitters and the path's points.
#include "JXAttribute.h"

#include <msgpack.hpp>
#include "JXAllModelClasses.h"
#include "JXAttributeObjectAsset.h"
#include "JXAttributeSize.h"
#include "JXAttributeSprite.h"
#include "JXAttributeStringList.h"
#include "JXAttributeUInt.h"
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
#include "JXModelObjectMirror.h"
#include "JXModelObjectParticles.h"
#include "JXModelObjectParticlesEmitter.h"
#include "JXModelObjectPath.h"
#include "JXModelObjectScreenJump.h"
#include "JXModelObjectSwipeControl.h"
#include "JXModelObjectTeleport.h"
#include "JXModelObjectTrail.h"
#include "JXAttributeColor.h"
#include "JXAttributeFloat.h"
#include "JXAttributeGradient.h"
#include "JXAttributePoint.h"
#include "JXAttributeShape.h"
#include "JXModelPolygon.h"
#include "JXModelSprite.h"
#include "JXModelSpriteContainer.h"
#include "model/classes/objects/fixtures/JXObjectModelTest.h"
#include "model/fixtures/JXAttributeValueText.h"
#include "model/fixtures/JXTestModels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

// The placed-object base's attributes: "Name" to "Hidden".
constexpr std::size_t kObjectAttributes = 7;

// Gives the tests in this file one way to reach the shared model controller and to build the
// msgpack maps that models read. Maps made by the helpers go through roundTrip or packed, so a
// test reads real packed data instead of the values it has just put in.
class FieldObjectModels : public JXObjectModelTest {
protected:
    static JXModelController* store() { return JXModelController::getInstance(); }

    // Puts the model in the controller's store and hands the same pointer back, so creation and
    // registration fit in one expression. Reading a reference turns an id into a model, so the
    // target must be registered before unpackConnections runs.
    template <class M>
    static std::shared_ptr<M> registered(std::shared_ptr<M> model)
    {
        store()->addModel(model);
        return model;
    }

    // A read map holding one key with a value as msgpack-c builds it (data of any shape).
    template <class Value>
    JXMessagePackMap readMapWith(const char* key, const Value& value)
    {
        // The msgpack object keeps its array or string data in the zone and only points to it, so
        // the zone has to stay alive until roundTrip has packed the map.
        JXMessagePackMap map = packing();
        map.putObject(key, msgpack::object(value, zone));
        return roundTrip(map);
    }

    // A packed observer map whose "Name" is the given text, as the editor saves an observer.
    JXMessagePackMap observerNamed(const std::string& name)
    {
        // The name is set before packing, so the saved map holds it under "Name". The observer
        // itself is gone once the helper returns and the map alone carries the name on.
        auto saved = JXModelObjectEventObserver::create();
        saved->setName(name);
        installKeys({saved.get()});
        return packed(*saved);
    }
};

// Corners of a square centred on the origin, starting at (-h, -h) and going round by way of (h,
// -h). A side of 10 gives (-5, -5), (5, -5), (5, 5), (-5, 5). The order matters, because the tests
// compare point lists element by element.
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
    // The expected texts stand in attribute order and leave out the seven attributes of the
    // placed-object base. An empty list means that the class adds no attribute of its own.
    struct Case {
        const char* className;
        Texts expected;
    };
    // The "-" entries show no value, so the colour defaults are checked through getters further
    // down. The emitter's default rate of 50 matches its other defaults: 150 particles over a life
    // of 3.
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
        {"JXModelObjectLabel",
         {"Action=''", "World=''", "Score Type=''", "Amount=''", "Alignment=''", "Text=''", "Font=''", "Tracking=0",
          "Stick To Edge=false", "Autohide=0", "Calculated Size=-"}},
        {"JXModelObjectLight", {"Asset=-", "Radius=25", "Color=-", "Cast Shadow=false"}},
        {"JXModelObjectLoadingBar", {}},
        {"JXModelObjectMirror", {"Asset=-", "Color=-"}},
        {"JXModelObjectParticles", {"Asset=-", "Emitters=-"}},
        {"JXModelObjectParticlesEmitter",
         {"Asset=-", "Texture=-", "Total Particles=150", "Emission Rate=50", "Blend Additive=false", "Start Size=50",
          "End Size=50", "Start Spin=0", "End Spin=0", "Gravity=(0, 0)", "Radial Acceleration=0", "Speed=60",
          "Angle=90", "Life=3", "Color=-", "Color Variation=-", "Position Type=''"}},
        {"JXModelObjectPath",
         {"Asset=-", "Search Radius=50", "Speed=50", "Attraction Force=50", "Keep Velocity=true",
          "Image Direction=false", "Play Mode=''", "Affected Asset=''", "Object Asset=''", "Image Transition=''"}},
        {"JXModelObjectScreenJump", {"Asset=-", "Function=''", "Pause Current World=false"}},
        {"JXModelObjectSwipeControl", {}},
        {"JXModelObjectTeleport",
         {"Asset=-", "Group ID=0", "Delete Input Object=true", "Single Use=true", "Exit Only=false",
          "Search Radius=600"}},
        {"JXModelObjectTrail",
         {"Asset=-", "Texture=-", "Start Width=15", "End Width=5", "Speed=50", "Length=300", "Wave Height=0",
          "Wave Length=50"}},
        {"JXModelObjectUnlocker", {"Unlock Type=''", "Object=''"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        // Models are made through the factory found by class name, so a class that is not
        // registered under its name fails here too.
        auto model = store()->getFactory(c.className)();
        ASSERT_TRUE(model);
        // Comparing whole lists catches a missing, an added or a reordered attribute as well as a
        // changed default.
        EXPECT_EQ(attributeValueTexts(*model, kObjectAttributes), c.expected);
        // "Asset" after the placed-object base marks the asset objects.
        const bool assetObject = !c.expected.empty() && c.expected[0] == "Asset=-";
        // The kind check runs in both directions: a class listed with "Asset" must be an asset
        // object, and one listed without it must not be.
        EXPECT_EQ(model->isKindOf(JXModelObjectAsset::staticTypeId()), assetObject);
    }
    auto observer = JXModelObjectEventObserver::create();
    EXPECT_EQ(observer->getTime(), 1000u);
    EXPECT_TRUE(observer->isPauseCurrentWorld());
    EXPECT_EQ(observer->getContentSize(0.0f), fw::Size(60.0f, 60.0f));
    // The textures are kept out of sprite atlases.
    for (const char* className : {"JXModelObjectFlag", "JXModelObjectTrail", "JXModelObjectParticlesEmitter"}) {
        EXPECT_TRUE(store()->getFactory(className)()->getAttribute<JXAttributeSprite>("Texture")->getExcludedFromAtlasState())
            << className;
    }
    // The default colour has components of 255, not 1, so code using this value cannot assume a
    // range of 0 to 1.
    EXPECT_EQ(JXModelObjectMirror::create()->getColor(), fw::Color4F(255.0f, 255.0f, 255.0f, 255.0f));
    auto emitter = JXModelObjectParticlesEmitter::create();
    // The variances do not appear in the emitter's attribute list above, so their defaults can be
    // checked only through the getters.
    EXPECT_EQ(emitter->getSpeedVariance(), 20.0f);
    EXPECT_EQ(emitter->getAngleVariance(), 10.0f);
    EXPECT_EQ(emitter->getLifeVariance(), 0.25f);
    EXPECT_EQ(emitter->getContentSize(0.0f), fw::Size(30.0f, 30.0f));
    EXPECT_EQ(JXModelObjectPath::create()->getContentSize(0.0f), fw::Size(30.0f, 30.0f));
    EXPECT_EQ(JXModelObjectLight::create()->getColor(), fw::Color4F(255.0f, 255.0f, 255.0f, 255.0f));
    EXPECT_EQ(JXModelObjectUnlocker::create()->getContentSize(0.0f), fw::Size(60.0f, 60.0f));
    // A label's content is its calculated size, copies included.
    auto label = JXModelObjectLabel::create();
    // 100 x 100 is the size before a calculated one is set. Afterwards the copy must report 240 x
    // 32, and it does so for an argument of 5 just as the plain default was read with 0.
    EXPECT_EQ(label->getContentSize(0.0f), fw::Size(100.0f, 100.0f));
    label->getAttribute<JXAttributeSize>("Calculated Size")->setValue(fw::Size(240.0f, 32.0f), true);
    EXPECT_EQ(modelCast<JXModelObject>(label->clone(true, false))->getContentSize(5.0f), fw::Size(240.0f, 32.0f));
}

// The id is the number at the start of the text. Leading blanks are skipped, the text after the
// digits is ignored and a minus sign counts, so " 7 fonts" gives 7 and "-3" gives -3. Text without
// a leading number gives 0, the same as an empty name.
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
    // A new observer already has its port, before any load, and the port is an output that takes a
    // single link.
    auto fresh = JXModelObjectEventObserver::create();
    JXBaseAttribute* port = fresh->getEventPort();
    ASSERT_TRUE(port);
    EXPECT_EQ(port->getName(), "Event Observer");
    EXPECT_EQ(port->getConnectionType(), JXBaseAttribute::kConnectionOutput);
    EXPECT_FALSE(port->allowsSeveralLinks());

    const JXMessagePackMap map = observerNamed("Game Over Watch");
    auto loaded = JXModelObjectEventObserver::create();
    JXRecordingConsumer consumer;
    // The consumer is attached before unpack, because the rename happens during the load and its
    // event would otherwise be missed.
    loaded->addConsumer(&consumer);
    loaded->unpack(map);
    ASSERT_TRUE(loaded->getEventPort());
    EXPECT_EQ(loaded->getEventPort()->getName(), "Game Over Watch");
    // The port must be found under its new name and no longer under the old one. Both checks are
    // needed, since a second attribute added beside the old port would pass the first.
    EXPECT_EQ(loaded->getAttribute("Game Over Watch"), loaded->getEventPort());
    EXPECT_FALSE(loaded->hasAttribute("Event Observer"));
    // The rename is reported as a value change of the port.
    EXPECT_NE(std::find(consumer.events.begin(), consumer.events.end(), "attr:Game Over Watch:0"), consumer.events.end());
    // The consumer is declared after the observer and so is destroyed first. It is detached here
    // so that the observer keeps no pointer to a dead object.
    loaded->removeConsumer(&consumer);

    // The copy's port must be the attribute held by the copy under the saved name. Were it still
    // the source's port, links made on the copy would end up on the wrong observer.
    auto copy = std::static_pointer_cast<JXModelObjectEventObserver>(loaded->clone(false, false));
    ASSERT_TRUE(copy->getEventPort());
    EXPECT_EQ(copy->getEventPort(), copy->getAttribute("Game Over Watch"));
    EXPECT_NE(copy->getEventPort(), loaded->getEventPort());
}

// An observer named like another of its attributes keeps its port's name, says so once and loads
// on; its copy still holds both the port and the clashing attribute.
TEST_F(FieldObjectModels, ObserverNamedLikeAnAttributeKeepsItsPort)
{
    // "Time" is already the name of the observer's own number attribute, so giving it to the port
    // as well would make a lookup by name ambiguous.
    const JXMessagePackMap map = observerNamed("Time");
    auto loaded = JXModelObjectEventObserver::create();
    ASSERT_NO_THROW(loaded->unpack(map));
    // The observer itself still takes the saved name; only the port's rename is refused. "Time"
    // keeps its default of 1000, which shows that the port has not replaced it.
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
    // Writing 250 through the name lookup and reading it with getTime proves that in the copy both
    // still lead to the same number attribute.
    copy->getAttribute<JXAttributeUInt>("Time")->setValue(250);
    EXPECT_EQ(copy->getTime(), 250u);
}

// The zone objects' own squares: each constructor makes a new one, so copies never share it, and
// the content is 60 x 60 whatever the square.
TEST_F(FieldObjectModels, ZonePolygons)
{
    // The second value is the side of the square: 10 means corners at plus and minus 5, 60 means
    // plus and minus 30. Only for the classes with 60 does the square match the content size.
    const std::pair<const char*, float> cases[] = {
        {"JXModelObjectFlag", 10.0f},
        {"JXModelObjectGatekeeper", 60.0f},
        {"JXModelObjectLogic", 60.0f},
        {"JXModelObjectMirror", 10.0f},
        {"JXModelObjectParticles", 10.0f},
        {"JXModelObjectScreenJump", 60.0f},
        {"JXModelObjectTeleport", 60.0f},
        {"JXModelObjectTrail", 10.0f},
        {"JXModelObjectLight", 10.0f},
    };
    for (const auto& [className, side] : cases) {
        SCOPED_TRACE(className);
        auto object = modelCast<JXModelObject>(store()->getFactory(className)());
        ASSERT_TRUE(object);
        auto copy = modelCast<JXModelObject>(object->clone(true, false));
        // The original and its copy go through the same checks, so a copy that lost its polygon or
        // its size would fail like a wrong default.
        for (const auto& model : {object, copy}) {
            const auto polygon = model->getCollisionShape();
            ASSERT_TRUE(polygon);
            EXPECT_EQ(polygon->getPoints(), square(side));
            EXPECT_EQ(model->getContentSize(0.0f), fw::Size(60.0f, 60.0f));
        }
        // The points are equal but the polygon objects must differ. With a shared one, editing the
        // zone of a copy would reshape the original too.
        EXPECT_NE(copy->getCollisionShape(), object->getCollisionShape());
    }
}

// The count has to follow each way the children can change: adding, cloning, removing and
// clearing. It goes 2, then 1 after the removal, then 0.
TEST_F(FieldObjectModels, GroupCountsItsCharacterChildren)
{
    auto group = JXModelObjectGroup::create();
    auto first = JXModelObjectAssetCharacter::create();
    group->addChild(first);
    group->addChild(JXModelObjectAssetCharacter::create());
    // Only exactly a character object counts.
    group->addChild(JXModelObjectImage::create());
    // Neither the image nor the plain asset object raises the count, which stays at 2 with four
    // children in the group.
    group->addChild(JXModelObjectAsset::create());
    EXPECT_EQ(group->getCharacterCount(), 2);

    auto copy = std::static_pointer_cast<JXModelObjectGroup>(group->clone(true, false));
    // The copy arrives at 2 by itself, although the test adds no child to it.
    EXPECT_EQ(copy->getCharacterCount(), 2);

    group->removeChild(first);
    EXPECT_EQ(group->getCharacterCount(), 1);
    // The notification is called directly, without removing the remaining children one by one, and
    // must reset the count by itself. The copy's count stays at 2, so the two groups share no
    // counter.
    group->childrenCleared(0);
    EXPECT_EQ(group->getCharacterCount(), 0);
    EXPECT_EQ(copy->getCharacterCount(), 2);
}

// The instance answers for what it refers to, and for nothing without a reference.
TEST_F(FieldObjectModels, InstanceAnswersForItsReference)
{
    // Without a reference the answers are fixed: no display model, no spawner, a rate of 0 and a
    // size of 100 x 100. Callers can therefore ask an empty instance without checking the
    // reference first.
    auto instance = JXModelObjectInstance::create();
    EXPECT_FALSE(instance->getDisplayModel());
    EXPECT_FALSE(instance->isSpawner());
    EXPECT_EQ(instance->getSpawnRate(), 0.0f);
    EXPECT_FALSE(instance->hasSpawnerComponent());
    EXPECT_EQ(instance->getContentSize(0.0f), fw::Size(100.0f, 100.0f));

    // Builds the chain that the size travels along: the sprite's 32 x 16 goes into a container,
    // the asset is filled from it, the unit shows the asset and the instance refers to the unit.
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

    // Each answer now differs from the empty case above, so a fallback value cannot pass for the
    // unit's. The rate is only required to be above 0.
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
    // Instance, unit and obstacle are all in the store, so an id that is refused later is refused
    // for the kind of its model and not because the lookup failed.
    auto instance = registered(JXModelObjectInstance::create());
    auto* reference = instance->getAttribute<JXAttributeObjectAsset>("Reference");
    ASSERT_TRUE(reference);
    installKeys({instance.get()});

    // Two forms are accepted for an empty reference: no "Reference" map at all, or one without
    // "value".
    const JXMessagePackMap empty = packed(*instance, true);
    JXMessagePackMap emptyReference;
    if (empty.getMap("Reference", emptyReference)) {
        EXPECT_FALSE(emptyReference.findObject("value"));
    }

    auto unit = registered(JXModelObjectAssetUnit::create());
    auto obstacle = registered(JXModelAssetObstacle::create());
    instance->unpackConnections(referenceMap(*instance, "Reference", static_cast<std::uint32_t>(unit->getId())));
    EXPECT_EQ(instance->getReference(), unit);
    // The obstacle is an asset but not a placed object. Reading its id does not keep the earlier
    // unit: the reference becomes empty and the unit drops the attribute from its list of
    // referencing attributes.
    instance->unpackConnections(referenceMap(*instance, "Reference", static_cast<std::uint32_t>(obstacle->getId())));
    EXPECT_FALSE(instance->getReference());
    EXPECT_TRUE(unit->getReferencingAttributes().empty());

    reference->setValue(unit);
    {
        // The copy lives only in this block. While it exists the unit is referenced twice, by the
        // instance and by the copy; when it is destroyed its attribute must leave the unit's list,
        // which brings the count back to 1.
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
    // The reference still pointed to the unit before this read, so a null here means that the read
    // emptied it and did not just skip the key.
    EXPECT_FALSE(instance->getReference());
    EXPECT_TRUE(unit->getReferencingAttributes().empty());
}

// The path and the emitter are outlined by their asset, as any asset object.
TEST_F(FieldObjectModels, PathAndEmitterTakeTheirAssetsOutline)
{
    auto asset = JXModelAssetObstacle::create();
    auto outline = JXModelPolygon::create();
    asset->getAttribute<JXAttributeShape>("Collision Shape")->setValue(outline);
    // Unlike the zone objects, these two have no square of their own. The outline is null until an
    // asset is set, and afterwards it is the asset's own polygon object, not a copy with equal
    // points.
    for (const char* className : {"JXModelObjectPath", "JXModelObjectParticlesEmitter"}) {
        SCOPED_TRACE(className);
        auto object = modelCast<JXModelObjectAsset>(store()->getFactory(className)());
        ASSERT_TRUE(object);
        EXPECT_FALSE(object->getCollisionShape());
        object->setAsset(asset);
        EXPECT_EQ(object->getCollisionShape(), outline);
    }
}

// The rate comes from the defaults once; colours are read at exactly a stop; the position type
// knows two texts.
TEST_F(FieldObjectModels, EmitterValues)
{
    auto emitter = JXModelObjectParticlesEmitter::create();
    // With these values particles over life would be about 200, yet the rate stays at the 50 that
    // follows from the defaults, 150 / 3. The particle count drops its fraction, so 400.9 is read
    // as 400.
    emitter->getAttribute<JXAttributeFloat>("Total Particles")->setValue(400.9f);
    emitter->getAttribute<JXAttributeFloat>("Life")->setValue(2.0f);
    EXPECT_EQ(emitter->getEmissionRate(), 50.0f);
    EXPECT_EQ(emitter->getTotalParticles(), 400);

    // Nothing is blended between stops. Halfway from white to black a blend would give 0.5 grey,
    // but 0.5 reads as opaque black.
    EXPECT_EQ(emitter->getColor(0.0f), fw::Color4F(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(emitter->getColor(1.0f), fw::Color4F(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(emitter->getColor(0.5f), fw::Color4F(0.0f, 0.0f, 0.0f, 1.0f));
    // The variation tells a stop from the fallback: the stop at 1 has an alpha of 0, while 0.25
    // lies on no stop and gives opaque black with an alpha of 1.
    EXPECT_EQ(emitter->getColorVariation(1.0f), fw::Color4F(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(emitter->getColorVariation(0.25f), fw::Color4F(0.0f, 0.0f, 0.0f, 1.0f));

    // The match is exact. A different letter case or a trailing blank falls back to 0, which is
    // also the result for the "Free" text and for an empty one.
    const std::pair<const char*, int> types[] = {
        {"kCCPositionTypeRelative", 1}, {"kCCPositionTypeGrouped", 2}, {"", 0},
        {"kCCPositionTypeFree", 0},     {"kcCPositionTypeRelative", 0}, {"kCCPositionTypeGrouped ", 0}};
    for (const auto& [text, type] : types) {
        emitter->getAttribute<JXAttributeStringList>("Position Type")->setValue(text);
        EXPECT_EQ(emitter->getPositionType(), type) << '"' << text << '"';
    }
}

// A "Scale" outside 0 to 40.96 is clamped through the reporting setter; one inside stays.
TEST_F(FieldObjectModels, MirrorScaleLimit)
{
    // The reports are the events a consumer gets for one setScale call. A value in range gives
    // one; a clamped value gives a second one for the correction.
    struct Case {
        fw::Vec2 set;
        fw::Vec2 stored;
        std::size_t reports;
    };
    // Both axes are corrected in one step, so (50, -2) gives two events and not three. The limits
    // themselves are allowed: (40.96, 0) is stored as it is with one event. A NaN becomes 0 while
    // the other axis keeps its 5.
    const Case cases[] = {
        {{50.0f, -2.0f}, {40.96f, 0.0f}, 2},
        {{2.0f, 3.0f}, {2.0f, 3.0f}, 1},
        {{40.96f, 0.0f}, {40.96f, 0.0f}, 1},
        {{std::nanf(""), 5.0f}, {0.0f, 5.0f}, 2},
    };
    for (const Case& c : cases) {
        // Each case starts with a new mirror and a new consumer, so the event count belongs to
        // that one call.
        auto mirror = JXModelObjectMirror::create();
        JXRecordingConsumer consumer;
        mirror->addConsumer(&consumer);
        mirror->setScale(c.set);
        EXPECT_EQ(mirror->getScale(0.0f, 0), c.stored) << c.set.x << ", " << c.set.y;
        EXPECT_EQ(consumer.events.size(), c.reports) << c.set.x << ", " << c.set.y;
        mirror->removeConsumer(&consumer);
    }
}

// The emitter list must follow the children through adding, cloning, removing and clearing, and
// must pass over children of another class such as the image.
TEST_F(FieldObjectModels, ParticlesKeepTheirEmitters)
{
    auto particles = JXModelObjectParticles::create();
    auto emitter = JXModelObjectParticlesEmitter::create();
    particles->addChild(emitter);
    particles->addChild(JXModelObjectImage::create());
    EXPECT_EQ(particles->getEmitters(), std::vector<std::shared_ptr<JXModelObjectParticlesEmitter>>{emitter});

    auto copy = std::static_pointer_cast<JXModelObjectParticles>(particles->clone(true, false));
    ASSERT_EQ(copy->getEmitters().size(), 1u);
    // The copy lists an emitter of its own. If it listed the original's, changing the copy's
    // particles would change the original as well.
    EXPECT_NE(copy->getEmitters()[0], emitter);

    particles->removeChild(emitter);
    EXPECT_TRUE(particles->getEmitters().empty());
    // The emitter is put back first, so that the clear notification has an entry to drop and the
    // last check does not pass on a list that was already empty.
    particles->addChild(emitter);
    particles->childrenCleared(0);
    EXPECT_TRUE(particles->getEmitters().empty());
}

// "value" is an array of four float 32 (r, g, b, a); any other length or a non-array is the type
// error.
TEST_F(FieldObjectModels, ColourValue)
{
    auto owner = JXTestModel::create();
    auto* colour = new JXAttributeColor("Tint", owner.get());
    // The values mix small and large components, with an alpha above 1, to show that nothing is
    // clamped or scaled on the way. All four are exact in float 32, so the later comparison can be
    // strict.
    colour->setValue(fw::Color4F(0.25f, 128.0f, 255.0f, 1.5f));
    installKeys({owner.get()});
    JXMessagePackMap map = packing();
    colour->pack(map);
    const JXMessagePackMap read = roundTrip(map);
    const msgpack::object* value = read.findObject("value");
    ASSERT_TRUE(value);
    ASSERT_EQ(value->type, msgpack::type::ARRAY);
    ASSERT_EQ(value->via.array.size, 4u);
    // The stored type is checked as well as the value, because doubles would read back as the same
    // numbers while changing the saved format.
    for (std::uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(value->via.array.ptr[i].type, msgpack::type::FLOAT32) << i;
    }
    // An attribute with another name reads the same map, so the saved colour does not depend on
    // the attribute's name.
    auto* back = new JXAttributeColor("Back", owner.get());
    back->unpack(read);
    EXPECT_EQ(back->getValue(), colour->getValue());

    for (const auto& bad : {readMapWith("value", std::vector<float>{1.0f, 2.0f, 3.0f}),
                            readMapWith("value", std::vector<float>{1.0f, 2.0f, 3.0f, 4.0f, 5.0f}),
                            readMapWith("value", std::string("red"))}) {
        // After each failed read the earlier colour must still be there whole, so a bad array may
        // not leave its first components behind.
        EXPECT_THROW(back->unpack(bad), msgpack::type_error);
        EXPECT_EQ(back->getValue(), colour->getValue());
    }
}

// "points": an array of [x, y] float 32 pairs in order, empty when there are none; bad shapes are
// the type error and leave the list; a map without the key keeps it.
TEST_F(FieldObjectModels, PathPoints)
{
    auto path = JXModelObjectPath::create();
    installKeys({path.get()});
    // A path without points still writes the key with an empty array. This matters because a map
    // without the key keeps the reader's list, so leaving it out would not empty a path that
    // already has points.
    const JXMessagePackMap none = packed(*path);
    const msgpack::object* empty = none.findObject("points");
    ASSERT_TRUE(empty);
    ASSERT_EQ(empty->type, msgpack::type::ARRAY);
    EXPECT_EQ(empty->via.array.size, 0u);

    // The two points differ in all their coordinates, and the second has x = 100 and y = 50, so
    // swapped axes or a reversed order would show.
    path->setPoints({{0.0f, 0.0f}, {100.0f, 50.0f}});
    const JXMessagePackMap two = packed(*path);
    const msgpack::object* points = two.findObject("points");
    ASSERT_TRUE(points);
    ASSERT_EQ(points->via.array.size, 2u);
    const float expected[2][2] = {{0.0f, 0.0f}, {100.0f, 50.0f}};
    for (std::uint32_t i = 0; i < 2; ++i) {
        const msgpack::object& point = points->via.array.ptr[i];
        ASSERT_EQ(point.via.array.size, 2u);
        for (std::uint32_t axis = 0; axis < 2; ++axis) {
            EXPECT_EQ(point.via.array.ptr[axis].type, msgpack::type::FLOAT32);
            EXPECT_EQ(point.via.array.ptr[axis].as<float>(), expected[i][axis]);
        }
    }

    auto loaded = JXModelObjectPath::create();
    loaded->unpack(two);
    EXPECT_EQ(loaded->getPoints(), path->getPoints());
    // The map of a plain asset object serves as input without "points", and the two points loaded
    // before must survive it.
    loaded->unpack(packed(*JXModelObjectAsset::create()));
    EXPECT_EQ(loaded->getPoints(), path->getPoints()) << "a map without \"points\" keeps the list";
    using Points = std::vector<std::vector<float>>;
    // The bad shapes are a point with three numbers, a point with one, a single number in place of
    // the list, and a list of plain numbers in place of pairs.
    for (const auto& bad : {readMapWith("points", Points{{1.0f, 2.0f, 3.0f}}), readMapWith("points", Points{{1.0f}}),
                            readMapWith("points", 5), readMapWith("points", std::vector<int>{1, 2})}) {
        EXPECT_THROW(loaded->unpack(bad), msgpack::type_error);
        EXPECT_EQ(loaded->getPoints(), path->getPoints());
    }

    // The copy gets a single point of its own while the original keeps its two, so the lists are
    // not shared.
    auto copy = std::static_pointer_cast<JXModelObjectPath>(path->clone(false, false));
    copy->setPoints({{7.0f, 7.0f}});
    EXPECT_EQ(path->getPoints().size(), 2u);
}

// The force is limited to 0 to 100: 250 is read back as 100, -5 as 0, and 42.5 stays as set. The
// value is written to the attribute directly, so the limit holds without a setter of the path.
TEST_F(FieldObjectModels, PathSettings)
{
    auto path = JXModelObjectPath::create();
    auto* force = path->getAttribute<JXAttributeFloat>("Attraction Force");
    for (const auto& [set, stored] : {std::pair{250.0f, 100.0f}, std::pair{-5.0f, 0.0f}, std::pair{42.5f, 42.5f}}) {
        force->setValue(set);
        EXPECT_EQ(path->getAttractionForce(), stored) << set;
    }
    // The object asset is saved as text and read as a number. "31" gives 31, while a word or an
    // empty text gives 0, so 0 cannot be told apart from having no usable id.
    for (const auto& [text, id] : {std::pair{"31", 31}, std::pair{"rock", 0}, std::pair{"", 0}}) {
        path->getAttribute<JXAttributeStringList>("Object Asset")->setValue(text);
        EXPECT_EQ(path->getObjectAssetId(), id) << '"' << text << '"';
    }
}
