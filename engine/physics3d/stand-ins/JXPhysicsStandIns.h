#pragma once
// 3D PHYSICS STAND-INS — the 3D physics side that the scene runtime uses before the physics
// subsystem is built, with the names and operations the real classes will have: the collision
// component (its affected-asset value, the ghost object a test may give it, its contact handler,
// which only records), and the joint entity (it records that its joint was built; there is no Bullet constraint yet). The
// issues that build the physics subsystem complete each class here in place and then move it to
// engine/physics3d/.
#include "JXComponentPhysics3D.h"
#include "JXComponentStandIns.h"
#include "JXDiscreteDynamicsWorld.h"
#include "JXEntityCc.h"
#include "JXPhysicsUserData.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

class JXComponentCollision;
class JXModelEntityLinker;
class JXScreenScene3D;

// One contact the 3D screen delivered to a collision component.
struct JXRecordedContact {
    const JXPhysicsUserData* other;
    const btPersistentManifold* manifold;
};

// Affected-asset codes below 0; any other value is an asset model id.
enum : int { kAffectedLevelPathPieces = -5 };

// The entity's collision component: a ghost object that reports penetrating bodies.
class JXComponentCollision : public JXRecordingComponent {
public:
    int getAffectedAsset() const { return m_affectedAsset; }
    void setAffectedAsset(int value) { m_affectedAsset = value; }
    // Not owned here.
    btPairCachingGhostObject* getGhostObject() const { return m_ghostObject; }
    void setGhostObject(btPairCachingGhostObject* ghost) { m_ghostObject = ghost; }

    // Once per penetrating manifold per frame.
    virtual void onContact(const JXPhysicsUserData* other);
    const std::vector<JXRecordedContact>& getContacts() const { return m_contacts; }

private:
    int m_affectedAsset = 0;
    btPairCachingGhostObject* m_ghostObject = nullptr;
    std::vector<JXRecordedContact> m_contacts;
};

// The joint entity: joins two entities. Both ends are told (removeLinkedEntity) when the joint
// dies or gets new ends.
class JXEntityLinkerCc : public JXEntityCc {
public:
    JXEntityLinkerCc(const std::shared_ptr<JXModelEntityLinker>& model, JXScreenScene3D* screen);
    ~JXEntityLinkerCc() override;

    void setEntities(JXEntityCc* a, JXEntityCc* b);
    JXEntityCc* getEntityA() const { return m_entityA; }
    JXEntityCc* getEntityB() const { return m_entityB; }
    // Builds the joint between the ends' bodies.
    void onAddedToScene() override;
    bool isJointBuilt() const { return m_jointBuilt; }
    // Unlinks the ends from each other, drops the joint and clears both ends.
    void detach();

private:
    void forgetEnds();

    JXEntityCc* m_entityA = nullptr;  // not owned
    JXEntityCc* m_entityB = nullptr;  // not owned
    bool m_jointBuilt = false;
};
