#pragma once
// What the 3D screen and its entities need of the 3D physics subsystem: the scene's rigid-body
// world (made, set up, stepped, its contacts delivered, deleted), the joint entities between two
// asset entities, the physics and collision components' hold on the world, and the values the
// screen's overlap filter reads of those components. Before it is installed the screen runs
// without a world and makes no joint entities, with one log line each. Main thread only.
//
// Implemented by the 3D physics services (JXPhysics3DServices, physics3d), which install it at
// start-up.
#include <memory>

class JXComponent;
class JXComponentCollision;
class JXComponentPhysics3D;
class JXDiscreteDynamicsWorld;
class JXEntityAssetCc;
class JXEntityCc;
class JXModelEntityLinker;
class JXScreenScene3D;
class btBroadphaseInterface;
class btCollisionConfiguration;
class btConstraintSolver;
class btDiscreteDynamicsWorld;
class btDispatcher;

class JXScenePhysicsAccess {
public:
    virtual ~JXScenePhysicsAccess() = default;

    // A new world on the given parts (not owned by it), in that argument order.
    virtual JXDiscreteDynamicsWorld* createWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                                                 btConstraintSolver* solver,
                                                 btCollisionConfiguration* configuration) = 0;
    virtual void deleteWorld(JXDiscreteDynamicsWorld* world) = 0;
    // The same world as Bullet's, for gravity, the pair cache and static bodies.
    virtual btDiscreteDynamicsWorld* getBulletWorld(JXDiscreteDynamicsWorld* world) = 0;
    // The time warp and the number of sub-steps of every step.
    virtual void setStepping(JXDiscreteDynamicsWorld* world, float timeWarp, float subSteps) = 0;
    virtual void step(JXDiscreteDynamicsWorld* world, float dt) = 0;
    // The collision phase: the sensors' contacts to their collision components, then the
    // contacts between two bodies to the physics components of both.
    virtual void deliverContacts(JXDiscreteDynamicsWorld* world) = 0;

    // A new joint entity of the screen, holding one reference for its creator.
    virtual JXEntityCc* createLinker(const std::shared_ptr<JXModelEntityLinker>& model, JXScreenScene3D* screen) = 0;
    // The joint entity's two ends.
    virtual void setLinkerEntities(JXEntityCc* linker, JXEntityCc* a, JXEntityCc* b) = 0;
    // A joint entity releases its joint and lets go of the world; false, and nothing done, for
    // another entity.
    virtual bool releaseLinker(JXEntityCc* entity) = 0;

    // A physics or collision component takes the world (null: lets go of it); nothing for another
    // kind.
    virtual void setComponentWorld(JXComponent* component, JXDiscreteDynamicsWorld* world) = 0;
    // The affected-asset values of the two kinds, and the asset entity a physics component belongs to.
    virtual int getAffectedAsset(const JXComponentCollision* collision) = 0;
    virtual int getAffectedAsset(const JXComponentPhysics3D* physics) = 0;
    virtual JXEntityAssetCc* getEntity(const JXComponentPhysics3D* physics) = 0;

    // The installed subsystem (not owned; it lives until the process ends); null before.
    static void install(JXScenePhysicsAccess* access);
    static JXScenePhysicsAccess* get();
};
