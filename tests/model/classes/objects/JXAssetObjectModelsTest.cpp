/*
 * Tests the objects that take their look, outline, sounds and values from an asset they refer to,
 * and the unit's presets and components. Most tests build an object, give it an asset or a child,
 * and compare what its getters forward with what the asset or child holds. A recording consumer
 * collects change reports as texts, which shows which values were really written and in what
 * order. The loading tests pack models into key-mapped data and unpack it again, to show that
 * loading restores values without the side effects of the setters.
 */
#include "JXAllModelClasses.h"
#include "JXAttributeAnimation.h"
#include "JXAttributeAsset.h"
#include "JXAttributeBool.h"
#include "JXAttributeColor.h"
#include "JXAttributeFloat.h"
#include "JXAttributePoint.h"
#include "JXAttributeSize.h"
#include "JXAttributeSound.h"
#include "JXAttributeStringList.h"
#include "JXModelAssetCharacter.h"
#include "JXModelAssetObstacle.h"
#include "JXModelAssetPowerup.h"
#include "JXModelComponentSpawner.h"
#include "JXModelComponentWakeup.h"
#include "JXModelEntityAsset.h"
#include "JXModelObjectAssetCharacter.h"
#include "JXModelObjectAssetPowerup.h"
#include "JXModelObjectAssetUnit.h"
#include "JXModelObjectEntityProxy.h"
#include "JXModelObjectFlag.h"
#include "JXModelObjectGatekeeper.h"
#include "JXModelObjectLogic.h"
#include "JXModelSound.h"
#include "JXModelSprite.h"
#include "JXModelSpriteContainer.h"
#include "model/classes/objects/fixtures/JXObjectModelTest.h"
#include "model/fixtures/JXTestModels.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// Adds builders for sprite containers and observed units to the shared object fixture. The
// consumer is a member, so it outlives the units a test body creates; its events pile up until a
// test clears them.
class AssetObjectModels : public JXObjectModelTest {
protected:
    // A one-frame container whose frame is of that size.
    static std::shared_ptr<JXModelSpriteContainer> frames(const fw::Size& size)
    {
        auto container = JXModelSpriteContainer::create();
        auto sprite = JXModelSprite::create();
        sprite->getAttribute<JXAttributeSize>("SourceSize")->setValue(size, true);
        container->addChild(sprite);
        return container;
    }

    // A unit with angular velocity 5 whose changes the consumer records.
    std::shared_ptr<JXModelObjectAssetUnit> observedUnit()
    {
        // The velocity is set before the consumer is attached, so it leaves no event. It is not 0
        // so that a preset that writes 0 can be told from one that leaves the value alone.
        auto unit = JXModelObjectAssetUnit::create();
        unit->getAttribute<JXAttributeFloat>("Angular Velocity")->setValue(5.0f, true);
        unit->addConsumer(&consumer);
        return unit;
    }

    JXRecordingConsumer consumer;
};

// Collision, destroy and movement texts a preset leaves.
struct Preset {
    const char* objectType;
    // Names expected after "Object Type", in the order the preset writes them. A value the preset
    // sets to what it already was must not appear here.
    Names reports;
    const char* collision;
    const char* destroy;
    const char* movement;
    // Velocities after the preset has run. A linear velocity of {0, 0} and an angular velocity of
    // 5 are what observedUnit() starts with, so they mean the preset did not touch them.
    fw::Vec2 linearVelocity;
    float angularVelocity;
};

// Order matters within a row: the physics type writes its movement before collision and destroy,
// the others start with collision. Only the two bullet types write velocities, -20 and 20 along x,
// and both stop the rotation, which takes the angular velocity from 5 to 0.
const Preset kPresets[] = {
    {"kDecorationObjectType",
     {"Collision Type", "Destroy Type", "Movement Type"},
     "kNoCollision", "kDestroyNo", "kMovementLinear", {0, 0}, 5},
    {"kPlatformObjectType",
     {"Collision Type", "Destroy Type", "Movement Type"},
     "kCharacterCollision", "kDestroyNo", "kMovementLinear", {0, 0}, 5},
    {"kPhysicsObjectType",
     {"Movement Type", "Collision Type", "Destroy Type"},
     "kCharacterCollision", "kDestroyNo", "kMovementPhysics", {0, 0}, 5},
    {"kEnemyObjectType",
     {"Collision Type", "Destroy Type", "Movement Type"},
     "kCharacterCollision", "kDestroyCollision", "kMovementLinear", {0, 0}, 5},
    {"kBulletObjectType",
     {"Collision Type", "Destroy Type", "Movement Type", "Linear Velocity", "Angular Velocity"},
     "kNoCollision", "kDestroyCollision", "kMovementLinear", {-20, 0}, 0},
    {"kBulletCharacterObjectType",
     {"Collision Type", "Destroy Type", "Movement Type", "Linear Velocity", "Angular Velocity"},
     "kNoCollision", "kDestroyEnemyCollision", "kMovementLinear", {20, 0}, 0},
    {"kWheelObjectType",
     {"Collision Type", "Destroy Type", "Movement Type"},
     "kCharacterCollision", "kDestroyNo", "kMovementPhysics", {0, 0}, 5},
};

// The recorded value changes as attribute names.
Names changed(const std::vector<std::string>& events)
{
    // An event reads "attr:", the name, a colon and one character. "attr:Asset:0" has 12
    // characters; less 5 in front and 2 behind, the 5 of "Asset" remain. The length test keeps out
    // events with no name, and other kinds of event are dropped. A longer ending after the name
    // would need a different cut.
    Names names;
    for (const std::string& event : events) {
        const std::string prefix = "attr:";
        if (event.rfind(prefix, 0) == 0 && event.size() > prefix.size() + 2) {
            names.push_back(event.substr(prefix.size(), event.size() - prefix.size() - 2));
        }
    }
    return names;
}

}  // namespace

// "Object Type" and "Movement Type" lead the list; the unit's own attributes follow "Asset". The
// copy binds every member again: its presets still write.
TEST_F(AssetObjectModels, UnitAttributeList)
{
    auto unit = JXModelObjectAssetUnit::create();
    const Names expected = {"Object Type",     "Movement Type",    "Name",           "Position",    "Rotation",
                            "Scale",           "Opacity",          "Z Depth",        "Hidden",      "Asset",
                            "Linear Velocity", "Angular Velocity", "Collision Type", "Destroy Type"};
    EXPECT_EQ(attributeNames(*unit), expected);
    EXPECT_EQ(unit->getAttribute("Linear Velocity")->getKind(), 1);
    EXPECT_EQ(unit->getAttribute("Angular Velocity")->getKind(), 1);
    // The attribute at the head of the list must still belong to the unit itself.
    EXPECT_EQ(unit->getAttribute("Object Type")->getModel(), unit.get());

    auto copy = modelCastExact<JXModelObjectAssetUnit>(unit->clone(false, false));
    ASSERT_TRUE(copy);
    EXPECT_EQ(attributeNames(*copy), expected);
    // If the copy's members still pointed at the original's attributes, this preset would set the
    // unit's velocity to -20. The two checks below show that only the copy changes.
    copy->getAttribute<JXAttributeStringList>("Object Type")->setValue("kBulletObjectType");
    EXPECT_EQ(copy->getLinearVelocity(), fw::Vec2(-20.0f, 0.0f));
    EXPECT_EQ(unit->getLinearVelocity(), fw::Vec2(0.0f, 0.0f));
}

// Each type writes its texts (and the bullet types their velocities) through the reporting
// setters, in the preset's order, one report per value that changes.
TEST_F(AssetObjectModels, ObjectTypePresets)
{
    for (const Preset& preset : kPresets) {
        SCOPED_TRACE(preset.objectType);
        // All units report to the same consumer, so the events of the previous preset have to go
        // first.
        consumer.events.clear();
        auto unit = observedUnit();
        unit->getAttribute<JXAttributeStringList>("Object Type")->setValue(preset.objectType);
        // The type's own change is reported before the preset's writes, so it heads each expected
        // list.
        Names reports = {"Object Type"};
        reports.insert(reports.end(), preset.reports.begin(), preset.reports.end());
        EXPECT_EQ(changed(consumer.events), reports);
        EXPECT_EQ(unit->getObjectType(), preset.objectType);
        EXPECT_EQ(unit->getCollisionType(), preset.collision);
        EXPECT_EQ(unit->getDestroyType(), preset.destroy);
        EXPECT_EQ(unit->getMovementType(), preset.movement);
        EXPECT_EQ(unit->getLinearVelocity(), preset.linearVelocity);
        EXPECT_FLOAT_EQ(unit->getAngularVelocity(), preset.angularVelocity);
        // The unit is dropped at the end of each round, while the consumer goes on to the next
        // one.
        unit->removeConsumer(&consumer);
    }

    // Values that already hold are not written again.
    consumer.events.clear();
    auto unit = observedUnit();
    auto* objectType = unit->getAttribute<JXAttributeStringList>("Object Type");
    objectType->setValue("kEnemyObjectType");
    // Drops the reports of the switch to the enemy type, which only prepares the starting state.
    consumer.events.clear();
    objectType->setValue("kPlatformObjectType");
    // Enemy and platform share "kCharacterCollision" and "kMovementLinear". Only the destroy text
    // differs, from "kDestroyCollision" to "kDestroyNo", so it is the one report besides the type.
    EXPECT_EQ(changed(consumer.events), (Names{"Object Type", "Destroy Type"}));

    // An unknown text changes nothing else.
    consumer.events.clear();
    objectType->setValue("kCloudObjectType");
    EXPECT_EQ(changed(consumer.events), (Names{"Object Type"}));
    // Still the text the platform preset left, since an unknown type has no preset to replace it.
    EXPECT_EQ(unit->getDestroyType(), "kDestroyNo");
    unit->removeConsumer(&consumer);
}

// Loading assigns the texts without reports: no preset runs.
TEST_F(AssetObjectModels, LoadingAUnitAppliesNoPreset)
{
    auto unit = observedUnit();
    installKeys({unit.get()});
    JXMessagePackMap map = packing();
    map.putUInt("id", 70);
    // Only the type is in the data. Any other value that changed during unpack could have come
    // only from a preset.
    JXMessagePackMap type = packing();
    type.putString("value", "kBulletObjectType");
    map.putMap("Object Type", type);
    unit->unpack(roundTrip(map));
    EXPECT_EQ(unit->getObjectType(), "kBulletObjectType");
    // The bullet preset would have left "kNoCollision", a linear velocity of {-20, 0} and an
    // angular velocity of 0. The empty text, {0, 0} and 5 show that it did not run.
    EXPECT_EQ(unit->getCollisionType(), "");
    EXPECT_EQ(unit->getLinearVelocity(), fw::Vec2(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(unit->getAngularVelocity(), 5.0f);
    EXPECT_TRUE(changed(consumer.events).empty());
    unit->removeConsumer(&consumer);
}

// Without components the unit answers the defaults and its forwarding setters do nothing; the
// spawner is switched on once and off again; the wake-up values come from the wake-up child.
TEST_F(AssetObjectModels, UnitWakeupAndSpawnerComponents)
{
    auto* store = JXModelController::getInstance();
    auto unit = JXModelObjectAssetUnit::create();
    // The unit is registered first, so that a spawner it gains later has to be registered along
    // with it.
    store->addModel(unit);
    EXPECT_FALSE(unit->isSpawner());
    EXPECT_FALSE(unit->hasSpawnerComponent());
    EXPECT_FLOAT_EQ(unit->getSpawnRate(), 1.0f);
    // These two texts are the unit's answers for a missing wake-up component. They differ from the
    // empty text that a component with an unset value gives further down.
    EXPECT_EQ(unit->getWakeupType(), "kNoWakeup");
    EXPECT_EQ(unit->getSleepType(), "kNoSleep");
    EXPECT_FLOAT_EQ(unit->getWakeupDistance(), 0.0f);
    EXPECT_FLOAT_EQ(unit->getSleepDistance(), 0.0f);
    EXPECT_EQ(unit->getSpawnAction(), "");
    // Without a spawner the setters must not create one: the child list stays empty and the value
    // is not kept for later.
    unit->setSpawnRate(4.0f);
    unit->setSpawnAction("kPermanentSpawning");
    EXPECT_TRUE(unit->getChildren().empty());
    EXPECT_EQ(unit->getSpawnAction(), "");

    unit->setSpawner(true);
    // The second call must find the spawner of the first; otherwise the unit would get two
    // children of this class.
    unit->setSpawner(true);
    ASSERT_EQ(unit->getChildren<JXModelComponentSpawner>().size(), 1u);
    auto spawner = unit->getSpawnerComponent();
    // The unit's link and its child list must name the same spawner, since the forwarding getters
    // and setters work through the component.
    ASSERT_EQ(unit->getChildren<JXModelComponentSpawner>()[0], spawner);
    EXPECT_TRUE(store->isRegistered(*spawner));
    EXPECT_TRUE(unit->isSpawner());
    EXPECT_TRUE(unit->hasSpawnerComponent());
    unit->setSpawnRate(4.0f);
    unit->setSpawnAction("kShootingSpawning");
    // 4 now comes from the component; the answer without one was 1.
    EXPECT_FLOAT_EQ(unit->getSpawnRate(), 4.0f);
    EXPECT_EQ(spawner->getSpawnAction(), "kShootingSpawning");
    EXPECT_EQ(unit->getComponentList().size(), 1u);

    // A deep copy keeps its own spawner.
    auto copy = modelCastExact<JXModelObjectAssetUnit>(unit->clone(true, false));
    ASSERT_TRUE(copy && copy->getSpawnerComponent());
    // The copy's link has to lead to the spawner it cloned. Were the original's kept, changing the
    // copy's spawn rate would change the original's too.
    EXPECT_NE(copy->getSpawnerComponent(), spawner);
    EXPECT_TRUE(copy->hasSpawnerComponent());

    unit->setSpawner(false);
    EXPECT_FALSE(unit->isSpawner());
    EXPECT_FALSE(unit->hasSpawnerComponent());
    // Switching off removes the child as well as the link, so the spawner is no longer part of the
    // unit's tree.
    EXPECT_TRUE(unit->getChildren().empty());
    unit->setSpawner(false);

    auto wakeup = JXModelComponentWakeup::create();
    wakeup->getAttribute<JXAttributeStringList>("Wake Up")->setValue("kWakeupDistance");
    wakeup->getAttribute<JXAttributeFloat>("Sleep Distance")->setValue(300.0f);
    unit->addChild(wakeup);
    EXPECT_EQ(unit->getWakeupType(), "kWakeupDistance");
    // The component is there but its sleep text was never set, so the empty text is its own value
    // and "kNoSleep" no longer applies.
    EXPECT_EQ(unit->getSleepType(), "");
    EXPECT_FLOAT_EQ(unit->getSleepDistance(), 300.0f);
    // A later one replaces it; clearing drops both links.
    auto later = JXModelComponentWakeup::create();
    // The earlier wake-up child is not removed first; the link simply follows the one added last.
    unit->addChild(later);
    EXPECT_EQ(unit->getWakeupComponent(), later);
    unit->setSpawner(true);
    // Calls the notification directly, so the links must be dropped by this method itself and not
    // by the removal of single children.
    unit->childrenCleared(0);
    EXPECT_FALSE(unit->getWakeupComponent());
    EXPECT_FALSE(unit->isSpawner());
    // The plain object class answers this query too, with false, so callers need not know whether
    // an object is a unit.
    EXPECT_FALSE(JXModelObject::create()->hasSpawnerComponent());
}

// Without an asset nothing shows; with one the object shows the asset's idle or default
// animation and collides with its outline at the object's scale.
TEST_F(AssetObjectModels, DisplayAndCollisionComeFromTheAsset)
{
    auto object = JXModelObjectAsset::create();
    EXPECT_FALSE(object->getDisplayModel());
    EXPECT_FALSE(object->getCollisionShape());
    EXPECT_FALSE(object->getIdleSound());
    // 100 by 100 is the size of an object with nothing to show; with an asset the size comes from
    // the frame.
    EXPECT_EQ(object->getContentSize(0.0f), fw::Size(100.0f, 100.0f));
    EXPECT_FALSE(object->hasValidCollisionShape());

    auto shown = frames(fw::Size(40.0f, 20.0f));
    auto obstacle = JXModelAssetObstacle::create();
    obstacle->initFromSpriteContainer(shown);
    auto character = JXModelAssetCharacter::create();
    // Each asset class gets the same container by its own route: the obstacle through its
    // initialiser, the character through the default animation, the powerup through the idle
    // animation.
    character->getAttribute<JXAttributeAnimation>("Default Animation")->setSpriteContainer(shown);
    auto powerup = JXModelAssetPowerup::create();
    powerup->getAttribute<JXAttributeAnimation>("Idle Animation")->setSpriteContainer(shown);
    const std::shared_ptr<JXModelObjectAsset> objects[] = {JXModelObjectAssetUnit::create(),
                                                           JXModelObjectAssetCharacter::create(),
                                                           JXModelObjectAssetPowerup::create()};
    // Must stay in the order of the objects above, since the loop pairs them by index.
    const std::shared_ptr<JXModelAsset> assets[] = {obstacle, character, powerup};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(objects[i]->className());
        objects[i]->setAsset(assets[i]);
        EXPECT_EQ(objects[i]->getDisplayModel(), shown);
        EXPECT_EQ(objects[i]->getContentSize(0.0f), fw::Size(40.0f, 20.0f));
        // Compares pointers: the object hands out the asset's own outline and makes no scaled
        // copy. The character's may be empty on both sides.
        EXPECT_EQ(objects[i]->getCollisionShape(), assets[i]->getCollisionShape());
    }
    EXPECT_TRUE(objects[0]->hasValidCollisionShape());
    // The scale belongs to the object, so the asset's outline keeps its size; only the validity
    // check, which takes the scale into account, changes.
    objects[0]->setScale(fw::Vec2(0.0f, 0.0f));
    EXPECT_FALSE(objects[0]->hasValidCollisionShape()) << "the outline shrinks to a point";
    EXPECT_FALSE(objects[1]->hasValidCollisionShape()) << "a character without an outline";

    // setAsset reports a real change only.
    object->addConsumer(&consumer);
    // The second call sets the same asset again, and the single event checked below shows that it
    // reported nothing.
    object->setAsset(obstacle);
    object->setAsset(obstacle);
    object->removeConsumer(&consumer);
    EXPECT_EQ(consumer.events, (Names{"attr:Asset:0"}));
    // modelCast accepts a model of a derived class: an obstacle passes as an asset. An object that
    // merely refers to an asset is not one and gives an empty pointer.
    EXPECT_EQ(modelCast<JXModelAsset>(std::shared_ptr<JXModel>(obstacle)), obstacle);
    EXPECT_FALSE(modelCast<JXModelAsset>(std::shared_ptr<JXModel>(object)));
}

// The typed getters forward the asset's values; on an asset of another type they answer empty
// or the value a new asset of the right type has.
TEST_F(AssetObjectModels, ForwardingGetters)
{
    auto powerupAsset = JXModelAssetPowerup::create();
    auto idle = JXModelSound::create();
    // A fraction on purpose: the getter cuts 2.9 to 2, where rounding would give 3.
    powerupAsset->getAttribute<JXAttributeFloat>("Reward Coins")->setValue(2.9f);
    powerupAsset->getAttribute<JXAttributeStringList>("Powerup Type")->setValue("kPowerupCoin");
    powerupAsset->getAttribute<JXAttributeBool>("Show coin reward")->setValue(true);
    powerupAsset->getAttribute<JXAttributeSound>("Idle Sound")->setValue(idle);
    auto characterAsset = JXModelAssetCharacter::create();
    auto jump = JXModelSound::create();
    characterAsset->getAttribute<JXAttributeSound>("Jump Sound")->setValue(jump);
    // Both flags are set to the opposite of what a new character asset has. The checks can then
    // tell a forwarded value (true, false) from the fallback (false, true).
    characterAsset->getAttribute<JXAttributeBool>("Auto Tilt")->setValue(true);
    characterAsset->getAttribute<JXAttributeBool>("Cast Shadow")->setValue(false);
    auto obstacleAsset = JXModelAssetObstacle::create();
    obstacleAsset->getAttribute<JXAttributeSound>("Idle Sound")->setValue(idle);

    auto powerup = JXModelObjectAssetPowerup::create();
    powerup->setAsset(powerupAsset);
    EXPECT_EQ(powerup->getPowerupAsset(), powerupAsset);
    EXPECT_EQ(powerup->getRewardCoins(), 2);
    EXPECT_EQ(powerup->getPowerupType(), "kPowerupCoin");
    EXPECT_TRUE(powerup->isShowCoinReward());
    EXPECT_EQ(powerup->getIdleSound(), idle);
    // setAsset takes an asset of any class; the typed getter is what filters it, so the object
    // stays usable with nothing to forward.
    powerup->setAsset(characterAsset);
    EXPECT_FALSE(powerup->getPowerupAsset());
    EXPECT_EQ(powerup->getRewardCoins(), 0);
    EXPECT_EQ(powerup->getPowerupType(), "");
    EXPECT_FALSE(powerup->isShowCoinReward());
    EXPECT_FALSE(powerup->getIdleSound());
    EXPECT_FALSE(powerup->getIdleAnimation());

    auto character = JXModelObjectAssetCharacter::create();
    character->setAsset(characterAsset);
    EXPECT_EQ(character->getJumpSound(), jump);
    EXPECT_TRUE(character->isAutoTilt());
    EXPECT_FALSE(character->isCastShadow());
    EXPECT_FALSE(character->getIdleSound());
    character->setAsset(powerupAsset);
    EXPECT_FALSE(character->getCharacterAsset());
    EXPECT_FALSE(character->getJumpSound());
    EXPECT_FALSE(character->isAutoTilt());
    // True because a new character asset casts a shadow. A fallback of plain false for each flag
    // would be wrong here.
    EXPECT_TRUE(character->isCastShadow());

    auto unit = JXModelObjectAssetUnit::create();
    unit->setAsset(obstacleAsset);
    EXPECT_EQ(unit->getObstacleAsset(), obstacleAsset);
    EXPECT_EQ(unit->getIdleSound(), idle);
    unit->setAsset(characterAsset);
    EXPECT_FALSE(unit->getObstacleAsset());
    EXPECT_FALSE(unit->getIdleSound());
    EXPECT_FALSE(unit->getDeathSound());
}

// With an entity-asset child the proxy lists its own name and transform, then the entity's other
// attributes; without one, its own list. It saves and loads its own attributes only.
TEST_F(AssetObjectModels, EntityProxyAttributesAndRoundTrip)
{
    auto proxy = JXModelObjectEntityProxy::create();
    EXPECT_EQ(attributeNames(*proxy), (Names{"Name", "Position", "Rotation", "Scale", "Opacity", "Z Depth", "Hidden", "Asset"}));
    EXPECT_FALSE(proxy->getEntityAsset());
    EXPECT_FALSE(proxy->getDisplayModel());

    auto entity = JXModelEntityAsset::create();
    // The constructor attaches the attribute to the entity, where it goes to the end of the list,
    // so the test keeps no pointer and deletes nothing.
    new JXAttributeColor("Color", entity.get());
    new JXAttributeFloat("Speed", entity.get());
    // A child of another class comes first, so the proxy has to look for the entity asset by class
    // and cannot just take its first child.
    proxy->addChild(JXModelObjectAsset::create());
    proxy->addChild(entity);
    EXPECT_EQ(proxy->getEntityAsset(), entity);

    // The proxy supplies these four itself; the loop adds the entity's remaining names in their
    // own order, so no name is listed twice.
    Names expected = {"Name", "Position", "Rotation", "Scale"};
    for (const std::string& name : attributeNames(*entity)) {
        if (name != "Name" && name != "Position" && name != "Rotation" && name != "Scale") {
            expected.push_back(name);
        }
    }
    // Four names of the proxy plus "Color" and "Speed" make at least 6, which also keeps the step
    // back from the end within the list.
    ASSERT_GE(expected.size(), 6u);
    EXPECT_EQ(Names(expected.end() - 2, expected.end()), (Names{"Color", "Speed"}));
    EXPECT_EQ(attributeNames(*proxy), expected);
    const std::vector<JXBaseAttribute*> listed = proxy->getAttributes();
    for (std::size_t i = 0; i < 4; ++i) {
        // The entity has attributes of the same four names, so comparing names cannot tell whose
        // are listed; the owner can.
        EXPECT_EQ(listed[i]->getModel(), proxy.get()) << listed[i]->getName();
    }
    EXPECT_EQ(listed.back(), entity->getAttribute("Speed"));

    // The display model of the entity's asset; none while the entity refers to no asset.
    EXPECT_FALSE(proxy->getDisplayModel());
    auto shown = frames(fw::Size(8.0f, 8.0f));
    auto asset = JXModelAssetObstacle::create();
    asset->initFromSpriteContainer(shown);
    entity->setAsset(asset);
    EXPECT_EQ(proxy->getDisplayModel(), shown);

    proxy->setName("proxy");
    proxy->setPosition(fw::Vec2(3.0f, 4.0f));
    installKeys({proxy.get(), entity.get()});
    const JXMessagePackMap saved = packed(*proxy);
    JXMessagePackMap unused;
    // "Speed" is listed by the proxy but owned by the entity. Saving goes by the proxy's own
    // attributes, so it must not appear in the data.
    EXPECT_FALSE(saved.getMap("Speed", unused));
    EXPECT_TRUE(saved.getMap("Asset", unused));
    auto loaded = JXModelObjectEntityProxy::create();
    loaded->unpack(saved);
    EXPECT_EQ(loaded->getName(), "proxy");
    EXPECT_EQ(loaded->getPosition(0.0f, 0), fw::Vec2(3.0f, 4.0f));
    // Copied before packing again, because the next packed() call leaves its own bytes at the back
    // of the buffers.
    const std::vector<char> first = buffers.back();
    packed(*loaded);
    EXPECT_EQ(buffers.back(), first) << "the loaded proxy packs to the same bytes";
}

// Zone objects show their asset's display model but keep the polygon they made as their outline.
TEST_F(AssetObjectModels, LogicAndLightShowTheirAsset)
{
    auto shown = frames(fw::Size(8.0f, 8.0f));
    auto asset = JXModelAssetObstacle::create();
    asset->initFromSpriteContainer(shown);
    const std::shared_ptr<JXModelObjectAsset> zones[] = {JXModelObjectLogic::create(), JXModelObjectLight::create(),
                                                         JXModelObjectFlag::create(), JXModelObjectGatekeeper::create()};
    for (const auto& zone : zones) {
        SCOPED_TRACE(zone->className());
        // Taken before the asset is set, so the checks below can show that the zone still has the
        // very same polygon.
        const std::shared_ptr<JXModelPolygon> own = zone->getCollisionShape();
        ASSERT_TRUE(own);
        zone->setAsset(asset);
        EXPECT_EQ(zone->getDisplayModel(), shown);
        EXPECT_EQ(zone->getCollisionShape(), own);
        // The asset has an outline of its own, which a plain asset object would hand out; a zone
        // must not.
        EXPECT_NE(zone->getCollisionShape(), asset->getCollisionShape());
    }
}
