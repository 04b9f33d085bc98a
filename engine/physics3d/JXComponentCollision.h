#pragma once
// The sensor of a 3D asset entity: a Bullet pair-caching ghost object on the component's
// collision shape that follows the entity's node, takes no part in the simulation's responses and
// reports on the model's "Collide" port whether anything touches it: true when an entity starts
// touching, false once nothing touches any more. It notices physics bodies (of the kinds
// "Affected Asset" selects), the ground and the level path; sensors never see each other.
//
// The ghost is in the world (group 4, sensorMask) exactly while the component is active and its
// shape exists. It is made in init, only for a component of an asset entity inside a 3D screen;
// without one every operation does nothing. Main thread only.
#include "JXCollisionShape.h"
#include "JXComponent.h"
#include "JXPhysicsUserData.h"

#include "base/Quaternion.h"
#include "base/Vec3.h"

#include <LinearMath/btTransform.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class JXAttributeBool;
class JXDiscreteDynamicsWorld;
class btCollisionWorld;
class btPairCachingGhostObject;

class JXComponentCollision : public JXComponent {
public:
    JXComponentCollision();
    ~JXComponentCollision() override;

    // Ends the contacts no collision phase renewed since the last update; follows the node.
    void update(float dt) override;
    void init() override;
    // True puts the ghost into the world with the mask "Affected Asset" gives; without a mask the
    // component stays inactive. False takes it out. The flag follows even when there is no shape.
    void setActive(bool active) override;
    // The "Enabled" port switches the sensor; other ports are ignored.
    void onBoolSignal(JXComponent* sender, JXBaseAttribute* port, bool value) override;

    // One penetrating manifold between the ghost and the object of that record, from the
    // collision phase. Virtual only so that tests and benchmarks can count the calls.
    virtual void onContact(const JXPhysicsUserData* other);
    // The collision phase's part for sensors: for every ghost of the world whose record has a
    // collision component, one onContact per manifold with a penetrating point, with the other
    // object's record. The calls are collected first and made afterwards, so that receivers of
    // "Collide" may take objects in and out of the world. Answers the number of calls.
    static int deliverGhostContacts(btCollisionWorld& world);

    // The removal callback put on every touching entity: it stops touching, and the next update
    // sends false.
    void onTouchedEntityRemoved(const JXEntityCc* entity);
    // Forgets every contact without a signal.
    void clearContacts();
    // A new shape from the current settings and the node's world scale.
    void rebuildShape();
    // Unchanged: nothing; else stored, and an active sensor re-enters the world with the new mask.
    void setAffectedAsset(const std::string& name);
    void setAffectedAsset(const std::shared_ptr<JXModelAsset>& asset);
    void setAffectedAsset(int value);
    int getAffectedAsset() const { return m_affectedAsset; }
    std::shared_ptr<JXModelAsset> getAffectedAssetModel() const;
    std::string getAffectedAssetName() const;
    // The first mesh model of that name; unchanged when none has it. Used by the next shape.
    void setMesh(const std::string& name);
    // The shape settings; a change takes effect at the next rebuildShape. Position and scale in
    // physics units, before the node's world scale.
    const std::string& getShapeKind() const { return m_shapeKind; }
    void setShapeKind(const std::string& kind) { m_shapeKind = kind; }
    const fw::Vec3& getShapePosition() const { return m_shapePosition; }
    void setShapePosition(const fw::Vec3& position) { m_shapePosition = position; }
    const fw::Quaternion& getShapeRotation() const { return m_shapeRotation; }
    void setShapeRotation(const fw::Quaternion& rotation) { m_shapeRotation = rotation; }
    const fw::Vec3& getShapeScale() const { return m_shapeScale; }
    void setShapeScale(const fw::Vec3& scale) { m_shapeScale = scale; }
    const std::shared_ptr<JXModelMesh>& getCollisionMesh() const { return m_collisionMesh; }
    void setCollisionMesh(std::shared_ptr<JXModelMesh> mesh) { m_collisionMesh = std::move(mesh); }

    // The world of the owner entity (handed on by it; null once the screen let go of it). Losing
    // the world forgets the contacts without a signal, and the ghost is no longer touched.
    void setPhysicsWorld(JXDiscreteDynamicsWorld* world);
    btPairCachingGhostObject* getGhostObject() const { return m_ghost.get(); }
    const JXPhysicsUserData& getUserData() const { return m_userData; }
    int getSensorMask() const { return m_sensorMask; }
    const std::set<JXEntityCc*>& getTouching() const { return m_touching; }
    // The entity that most recently began touching; null once it stopped or died.
    JXEntityCc* getLastEntity() const { return m_lastEntity; }

private:
    std::unique_ptr<JXCollisionShape> createShape() const;
    // The owner's physics pose, unrotated with "Fixed Rotation".
    btTransform ownerPose() const;
    // The mask for affectedAsset; 0 when it selects nothing.
    int sensorMaskFor() const;
    bool isInWorld() const;
    void removeFromWorld();
    void emitCollide(bool value);
    void forgetEntity(JXEntityCc* entity);

    std::string m_shapeKind;
    fw::Vec3 m_shapePosition;
    fw::Quaternion m_shapeRotation;
    fw::Vec3 m_shapeScale;
    std::shared_ptr<JXModelMesh> m_collisionMesh;
    std::set<JXEntityCc*> m_touching;
    std::set<JXEntityCc*> m_touchedThisStep;
    JXEntityCc* m_lastEntity = nullptr;
    bool m_entityRemoved = false;
    int m_affectedAsset;
    std::unique_ptr<btPairCachingGhostObject> m_ghost;
    JXPhysicsUserData m_userData;
    int m_sensorMask = 0;

    // The ghost's shape with everything it holds.
    std::unique_ptr<JXCollisionShape> m_shape;
    JXDiscreteDynamicsWorld* m_world = nullptr;
    const JXAttributeBool* m_fixedRotation = nullptr;
};
