/*
 * Keeps a field unit's attributes, its two component children and its asset working together
 * behind one set of getters and setters. A change of the object type flows through
 * attributeChanged into a preset table, and the matching row is written back through the setters
 * to the unit's other attributes. The child hooks keep m_wakeup and m_spawner in step with the
 * child list, and the wake-up and spawning calls read those links instead of searching the
 * children. Sounds and animations are not stored here; they are fetched from the obstacle asset on
 * each call.
 */
#include "JXBaseModelObjectAssetUnit.h"

#include "JXAttributeAnimation.h"
#include "JXAttributeFloat.h"
#include "JXAttributePoint.h"
#include "JXAttributeSound.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"
#include "JXModelAssetObstacle.h"
#include "JXModelComponentSpawner.h"
#include "JXModelComponentWakeup.h"

#include <string_view>

using JXBaseModelObjectAssetUnitRow = JXAttributeRow<JXBaseModelObjectAssetUnit>;

// "Object Type" and "Movement Type" ahead of "Name", the others appended after "Asset"; the
// velocities take a variance.
constinit const JXBaseModelObjectAssetUnitRow JXBaseModelObjectAssetUnit::kAttributes[] = {
    JXBaseModelObjectAssetUnitRow::of<&JXBaseModelObjectAssetUnit::m_objectType>("Object Type").before("Name"),
    JXBaseModelObjectAssetUnitRow::of<&JXBaseModelObjectAssetUnit::m_movementType>("Movement Type").before("Name"),
    JXBaseModelObjectAssetUnitRow::of<&JXBaseModelObjectAssetUnit::m_linearVelocity>("Linear Velocity").variance(),
    JXBaseModelObjectAssetUnitRow::of<&JXBaseModelObjectAssetUnit::m_angularVelocity>("Angular Velocity").variance(),
    JXBaseModelObjectAssetUnitRow::of<&JXBaseModelObjectAssetUnit::m_collisionType>("Collision Type"),
    JXBaseModelObjectAssetUnitRow::of<&JXBaseModelObjectAssetUnit::m_destroyType>("Destroy Type"),
};

// The base constructor has to finish first: the rows of kAttributes are placed relative to
// attributes it creates, such as "Name".
JXBaseModelObjectAssetUnit::JXBaseModelObjectAssetUnit(const std::string& name)
    : JXModelObjectAsset(name)
{
    createAttributes(*this, kAttributes);
}

// The attributes themselves arrive with the base copy, so they are looked up here and not created
// a second time. The member pointers start null and must end up on this unit's own attributes;
// taking over the source's pointers would make the copy edit the source.
JXBaseModelObjectAssetUnit::JXBaseModelObjectAssetUnit(const JXBaseModelObjectAssetUnit& source)
    : JXModelObjectAsset(source)
{
    bindAttributes(*this, kAttributes);
}

// ---- Object-type presets ----

namespace {

// One row of the table: the texts that go with an object type. All of them point at string
// literals, so a row owns nothing and the table can be constexpr.
struct ObjectTypePreset {
    std::string_view objectType;
    const char* collision;
    const char* destroy;
    const char* movement;
    // The physics type writes its movement before the rest.
    bool movementFirst;
    // The bullet types also set "Linear Velocity" to (x, 0) and "Angular Velocity" to 0.
    bool setsVelocity;
    // Read only when setsVelocity is true; the 0 in the other rows is never written to a unit.
    float velocityX;
};

// The physics and wheel rows hold the same texts and differ only in movementFirst, that is, in the
// order in which observers hear of the changes. The two bullet rows differ in their destroy text
// and in the sign of the velocity, -20 against 20.
constexpr ObjectTypePreset kObjectTypePresets[] = {
    {"kDecorationObjectType", "kNoCollision", "kDestroyNo", "kMovementLinear", false, false, 0.0f},
    {"kPlatformObjectType", "kCharacterCollision", "kDestroyNo", "kMovementLinear", false, false, 0.0f},
    {"kPhysicsObjectType", "kCharacterCollision", "kDestroyNo", "kMovementPhysics", true, false, 0.0f},
    {"kEnemyObjectType", "kCharacterCollision", "kDestroyCollision", "kMovementLinear", false, false, 0.0f},
    {"kBulletObjectType", "kNoCollision", "kDestroyCollision", "kMovementLinear", false, true, -20.0f},
    {"kBulletCharacterObjectType", "kNoCollision", "kDestroyEnemyCollision", "kMovementLinear", false, true, 20.0f},
    {"kWheelObjectType", "kCharacterCollision", "kDestroyNo", "kMovementPhysics", false, false, 0.0f},
};

}  // namespace

void JXBaseModelObjectAssetUnit::attributeChanged(JXBaseAttribute* attribute, int changeKind)
{
    JXModelObjectAsset::attributeChanged(attribute, changeKind);
    // Other change kinds leave the preset alone. The preset writes only attributes other than
    // m_objectType, so the changes it reports cannot start another preset. Values set by hand
    // earlier are overwritten by a new type, while setting one of them later leaves the object
    // type as it is.
    if (attribute == m_objectType && changeKind == JXBaseAttribute::kChangeValue) {
        applyObjectTypePreset(m_objectType->getValue());
    }
}

// Each value goes through its attribute's own setter, not silent: every one that changes is
// reported. A text outside the table changes nothing.
void JXBaseModelObjectAssetUnit::applyObjectTypePreset(const std::string& type)
{
    // Exact text match, first hit wins. For "kBulletCharacterObjectType" the writes are, in order:
    // collision "kNoCollision", destroy "kDestroyEnemyCollision", movement "kMovementLinear",
    // linear velocity (20, 0), angular velocity 0.
    for (const ObjectTypePreset& preset : kObjectTypePresets) {
        if (preset.objectType != type) {
            continue;
        }
        // Each setter reports on its own, so an observer can see the unit half-way through a
        // preset, for example with the new movement and still the old collision. Changing the
        // order changes what it sees.
        if (preset.movementFirst) {
            setMovementType(preset.movement);
        }
        setCollisionType(preset.collision);
        setDestroyType(preset.destroy);
        if (!preset.movementFirst) {
            setMovementType(preset.movement);
        }
        // Types without this flag keep the velocities they find: a unit switched from
        // "kBulletObjectType" to "kEnemyObjectType" still has the linear velocity (-20, 0).
        if (preset.setsVelocity) {
            setLinearVelocity(fw::Vec2(preset.velocityX, 0.0f));
            if (m_angularVelocity) {
                m_angularVelocity->setValue(0.0f);
            }
        }
        return;
    }
}

// ---- Component children ----

void JXBaseModelObjectAssetUnit::childAdded(const std::shared_ptr<JXModel>& child)
{
    JXModelObjectAsset::childAdded(child);
    // The links share ownership with the child list, so every way in which a child leaves the unit
    // has to reset them as well.
    if (auto wakeup = modelCastExact<JXModelComponentWakeup>(child)) {
        m_wakeup = std::move(wakeup);
    } else if (auto spawner = modelCastExact<JXModelComponentSpawner>(child)) {
        m_spawner = std::move(spawner);
    }
}

void JXBaseModelObjectAssetUnit::childRemoved(const std::shared_ptr<JXModel>& child)
{
    JXModelObjectAsset::childRemoved(child);
    // Compared by identity, not by type: removing a component that a later one has already
    // replaced leaves the link to the later one intact.
    if (child == m_wakeup) {
        m_wakeup.reset();
    }
    if (child == m_spawner) {
        m_spawner.reset();
    }
}

// Without these resets the links would keep the cleared components alive, and isSpawner would go
// on answering true.
void JXBaseModelObjectAssetUnit::childrenCleared(int value)
{
    JXModelObjectAsset::childrenCleared(value);
    m_wakeup.reset();
    m_spawner.reset();
}

bool JXBaseModelObjectAssetUnit::isSpawner() const { return m_spawner != nullptr; }
bool JXBaseModelObjectAssetUnit::hasSpawnerComponent() const { return m_spawner != nullptr; }
// The fallback of 1 differs from the 0 that the base object answers, so the rate does not tell
// whether a unit spawns; ask isSpawner for that.
float JXBaseModelObjectAssetUnit::getSpawnRate() const { return m_spawner ? m_spawner->getRandomizedSpawnRate() : 1.0f; }

// ---- Own values ----

std::string JXBaseModelObjectAssetUnit::getObjectType() const { return attributeValue(m_objectType); }
std::string JXBaseModelObjectAssetUnit::getMovementType() const { return attributeValue(m_movementType); }
std::string JXBaseModelObjectAssetUnit::getCollisionType() const { return attributeValue(m_collisionType); }
std::string JXBaseModelObjectAssetUnit::getDestroyType() const { return attributeValue(m_destroyType); }
fw::Vec2 JXBaseModelObjectAssetUnit::getLinearVelocity() const { return attributeValue(m_linearVelocity); }
fw::Vec2 JXBaseModelObjectAssetUnit::getLinearVelocityVariable() const
{
    return m_linearVelocity ? m_linearVelocity->getVariableValue() : fw::Vec2();
}
float JXBaseModelObjectAssetUnit::getAngularVelocity() const { return attributeValue(m_angularVelocity); }
float JXBaseModelObjectAssetUnit::getAngularVelocityVariable() const
{
    return m_angularVelocity ? m_angularVelocity->getVariableValue() : 0.0f;
}

namespace {
// Makes a setter do nothing when the unit has no such attribute, in line with the getters, which
// also allow for a null pointer.
template <class Attribute, class Value>
void setIfPresent(Attribute* attribute, const Value& value)
{
    if (attribute) {
        attribute->setValue(value);
    }
}
}  // namespace

void JXBaseModelObjectAssetUnit::setMovementType(const std::string& type) { setIfPresent(m_movementType, type); }
void JXBaseModelObjectAssetUnit::setCollisionType(const std::string& type) { setIfPresent(m_collisionType, type); }
void JXBaseModelObjectAssetUnit::setDestroyType(const std::string& type) { setIfPresent(m_destroyType, type); }
void JXBaseModelObjectAssetUnit::setLinearVelocity(const fw::Vec2& velocity) { setIfPresent(m_linearVelocity, velocity); }

// ---- Obstacle asset ----

std::shared_ptr<JXModelAssetObstacle> JXBaseModelObjectAssetUnit::getObstacleAsset() const
{
    return modelCastExact<JXModelAssetObstacle>(getAsset());
}

std::shared_ptr<JXModelSound> JXBaseModelObjectAssetUnit::getIdleSound() const
{
    // The temporary shared pointer lives until the end of the full expression, so the raw pointer
    // stays valid for the whole lookup. It is null for any asset that is not an obstacle asset.
    // The other forwarding getters below work the same way.
    return forwardedValue<JXAttributeSound>(getObstacleAsset().get(), "Idle Sound");
}

std::shared_ptr<JXModelAnimation> JXBaseModelObjectAssetUnit::getIdleAnimation() const
{
    return forwardedValue<JXAttributeAnimation>(getObstacleAsset().get(), "Idle Animation");
}

std::shared_ptr<JXModelAnimation> JXBaseModelObjectAssetUnit::getDefeatedAnimation() const
{
    return forwardedValue<JXAttributeAnimation>(getObstacleAsset().get(), "Defeated Animation");
}

std::shared_ptr<JXModelSound> JXBaseModelObjectAssetUnit::getDeathSound() const
{
    return forwardedValue<JXAttributeSound>(getObstacleAsset().get(), "Death Sound");
}

std::shared_ptr<JXModelSound> JXBaseModelObjectAssetUnit::getWakeUpSound() const
{
    return forwardedValue<JXAttributeSound>(getObstacleAsset().get(), "WakeUp Sound");
}

// ---- Wake-up and spawner values ----

std::string JXBaseModelObjectAssetUnit::getWakeupType() const { return m_wakeup ? m_wakeup->getWakeUp() : "kNoWakeup"; }
std::string JXBaseModelObjectAssetUnit::getSleepType() const { return m_wakeup ? m_wakeup->getSleep() : "kNoSleep"; }
float JXBaseModelObjectAssetUnit::getWakeupDistance() const { return m_wakeup ? m_wakeup->getWakeupDistance() : 0.0f; }
float JXBaseModelObjectAssetUnit::getSleepDistance() const { return m_wakeup ? m_wakeup->getSleepDistance() : 0.0f; }

std::string JXBaseModelObjectAssetUnit::getSpawnAction() const { return m_spawner ? m_spawner->getSpawnAction() : ""; }

// The action is dropped, not remembered, when there is no spawner component, so setSpawner(true)
// has to come before this call and before setSpawnRate.
void JXBaseModelObjectAssetUnit::setSpawnAction(const std::string& action)
{
    if (m_spawner) {
        m_spawner->setSpawnAction(action);
    }
}

void JXBaseModelObjectAssetUnit::setSpawnRate(float rate)
{
    if (m_spawner) {
        m_spawner->setSpawnRate(rate);
    }
}

// Works only on the child list and leaves m_spawner to childAdded and childRemoved, so the link
// has a single place where it is set and dropped. Repeating a call with the same value changes
// nothing.
void JXBaseModelObjectAssetUnit::setSpawner(bool enable)
{
    if (!enable) {
        if (m_spawner) {
            removeChild(m_spawner);
        }
        return;
    }
    // This check keeps a second call from adding another spawner, which would take over the link
    // and hide the first one's rate and action.
    if (!isSpawner()) {
        addChild(JXModelComponentSpawner::createRegistered());
    }
}
