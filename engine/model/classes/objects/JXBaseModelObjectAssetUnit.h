#pragma once
// Generated half of the unit: an obstacle asset placed on a 2D game field with what it is (its
// object type, which presets how it moves, collides and is destroyed), its velocities (each drawn
// with a variance), and its wake-up and spawner component children, which it keeps at hand. A
// unit with a spawner component spawns copies of itself.
//
// "Object Type" and "Movement Type" stand ahead of "Name" in the attribute list (and so in the
// saved model); the other attributes follow "Asset".
#include "JXModelObjectAsset.h"
#include "base/Vec2.h"

#include <memory>
#include <string>

class JXAttributeFloat;
class JXAttributePoint;
class JXAttributeStringList;
class JXModelAnimation;
class JXModelAssetObstacle;
class JXModelComponentSpawner;
class JXModelComponentWakeup;
template <class Model> class JXAttributeRow;

class JXBaseModelObjectAssetUnit : public JXModelObjectAsset {
public:
    // Observers and store first; then a new "Object Type" text writes its preset of collision,
    // destruction, movement and, for the bullet types, velocities (see applyObjectTypePreset).
    void attributeChanged(JXBaseAttribute* attribute, int changeKind) override;
    // After the compound's own handling: an exact wake-up or spawner component becomes the unit's
    // (a later one replaces an earlier one); removing it, or clearing, drops it.
    void childAdded(const std::shared_ptr<JXModel>& child) override;
    void childRemoved(const std::shared_ptr<JXModel>& child) override;
    void childrenCleared(int value) override;

    bool isSpawner() const override;
    bool hasSpawnerComponent() const override;
    // The spawner's "Spawn Rate" drawn with its variance (a new draw each call); 1 without one.
    float getSpawnRate() const override;
    // The obstacle asset's "Idle Sound".
    std::shared_ptr<JXModelSound> getIdleSound() const override;

    std::string getObjectType() const;
    std::string getMovementType() const;
    std::string getCollisionType() const;
    std::string getDestroyType() const;
    fw::Vec2 getLinearVelocity() const;
    fw::Vec2 getLinearVelocityVariable() const;
    float getAngularVelocity() const;
    float getAngularVelocityVariable() const;
    // Not silent: a different text is stored and reported; the point is clamped per axis.
    void setMovementType(const std::string& type);
    void setCollisionType(const std::string& type);
    void setDestroyType(const std::string& type);
    void setLinearVelocity(const fw::Vec2& velocity);

    // The asset when it is exactly an obstacle asset; else empty. The forwarding getters answer
    // empty on any other asset.
    std::shared_ptr<JXModelAssetObstacle> getObstacleAsset() const;
    std::shared_ptr<JXModelAnimation> getIdleAnimation() const;
    std::shared_ptr<JXModelAnimation> getDefeatedAnimation() const;
    std::shared_ptr<JXModelSound> getDeathSound() const;
    std::shared_ptr<JXModelSound> getWakeUpSound() const;

    // The wake-up component's values: "kNoWakeup", "kNoSleep" and distances 0 without one.
    std::string getWakeupType() const;
    std::string getSleepType() const;
    float getWakeupDistance() const;
    float getSleepDistance() const;

    // The spawner component's "Spawn Action" ("kPermanentSpawning", "kShootingSpawning",
    // "kJumpingSpawning", "kNonResetShootingSpawning"); empty without one.
    std::string getSpawnAction() const;
    // Passed on to the spawner component; nothing without one.
    void setSpawnAction(const std::string& action);
    void setSpawnRate(float rate);
    // On: a new spawner component (registered in the model store) becomes a child, unless the
    // unit already has one. Off: the spawner component child is removed (reported).
    void setSpawner(bool enable);

    const std::shared_ptr<JXModelComponentWakeup>& getWakeupComponent() const { return m_wakeup; }
    const std::shared_ptr<JXModelComponentSpawner>& getSpawnerComponent() const { return m_spawner; }

protected:
    explicit JXBaseModelObjectAssetUnit(const std::string& name);
    // The component links start empty; copying the children fills them again.
    JXBaseModelObjectAssetUnit(const JXBaseModelObjectAssetUnit& source);

private:
    static const JXAttributeRow<JXBaseModelObjectAssetUnit> kAttributes[];

    void applyObjectTypePreset(const std::string& type);

    JXAttributeStringList* m_objectType = nullptr;
    JXAttributeStringList* m_movementType = nullptr;
    JXAttributePoint* m_linearVelocity = nullptr;
    JXAttributeFloat* m_angularVelocity = nullptr;
    JXAttributeStringList* m_collisionType = nullptr;
    JXAttributeStringList* m_destroyType = nullptr;
    // Children of this unit, not saved.
    std::shared_ptr<JXModelComponentWakeup> m_wakeup;
    std::shared_ptr<JXModelComponentSpawner> m_spawner;
};
