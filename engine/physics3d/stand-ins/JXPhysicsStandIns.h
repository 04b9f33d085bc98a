#pragma once
// 3D PHYSICS STAND-INS — the 3D physics side that the scene runtime uses before the physics
// subsystem is built, with the names and operations the real classes will have: the joint entity
// (it records that its joint was built; there is no Bullet constraint yet). The issue that builds
// it completes the class here in place and then moves it to engine/physics3d/.
#include "JXComponentCollision.h"
#include "JXComponentPhysics3D.h"
#include "JXComponentStandIns.h"
#include "JXDiscreteDynamicsWorld.h"
#include "JXEntityCc.h"
#include "JXPhysicsUserData.h"

#include <memory>

class JXModelEntityLinker;
class JXScreenScene3D;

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
