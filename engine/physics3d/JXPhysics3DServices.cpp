/*
 * Connects lower engine layers to the 3D physics classes through installed hooks. install
 * registers two component makers and one shared access object; after that the scene runtime
 * reaches the world, the joints and the physics components through virtual calls. The access
 * object has no fields: each call works on the world, entity or component passed in, so one
 * instance can serve several screens. A world made by createWorld belongs to the caller until it
 * is handed to deleteWorld.
 */
#include "JXPhysics3DServices.h"

#include "JXComponentCollision.h"
#include "JXComponentFactory.h"
#include "JXComponentPhysics3D.h"
#include "JXDiscreteDynamicsWorld.h"
#include "JXEntityLinkerCc.h"
#include "JXModelComponentCollision.h"
#include "JXModelComponentPhysics3D.h"
#include "JXScenePhysicsAccess.h"

namespace {

// The 3D screen's way to the world, the joint entities and the components it hands the world.
class ScenePhysics : public JXScenePhysicsAccess {
public:
    JXDiscreteDynamicsWorld* createWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                                         btConstraintSolver* solver, btCollisionConfiguration* configuration) override
    {
        return new JXDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration);
    }
    void deleteWorld(JXDiscreteDynamicsWorld* world) override { delete world; }
    btDiscreteDynamicsWorld* getBulletWorld(JXDiscreteDynamicsWorld* world) override { return world; }
    void setStepping(JXDiscreteDynamicsWorld* world, float timeWarp, float subSteps) override
    {
        world->timeWarp = timeWarp;
        world->subSteps = subSteps;
    }
    void step(JXDiscreteDynamicsWorld* world, float dt) override { world->step(dt); }
    void deliverContacts(JXDiscreteDynamicsWorld* world) override
    {
        // Sensor contacts go out before body contacts; the second call reads the manifolds held by
        // the world's dispatcher.
        JXComponentCollision::deliverGhostContacts(*world);
        JXComponentPhysics3D::deliverContactManifolds(*world->getDispatcher());
    }

    JXEntityCc* createLinker(const std::shared_ptr<JXModelEntityLinker>& model, JXScreenScene3D* screen) override
    {
        return new JXEntityLinkerCc(model, screen);
    }
    void setLinkerEntities(JXEntityCc* linker, JXEntityCc* a, JXEntityCc* b) override
    {
        // An entity that is not a joint, or null, fails the cast and is ignored.
        if (auto* joint = dynamic_cast<JXEntityLinkerCc*>(linker)) joint->setEntities(a, b);
    }
    bool releaseLinker(JXEntityCc* entity) override
    {
        // The result tells the caller whether the entity was a joint; null also gives false,
        // because dynamic_cast of null yields null.
        auto* linker = dynamic_cast<JXEntityLinkerCc*>(entity);
        if (!linker) {
            return false;
        }
        // Order matters: the constraint must leave the world while the joint still knows it. With
        // the world cleared first, the constraint would stay behind in it.
        linker->releaseConstraint();
        linker->setPhysicsWorld(nullptr);
        return true;
    }

    void setComponentWorld(JXComponent* component, JXDiscreteDynamicsWorld* world) override
    {
        // The two kinds are tried in turn, and a component of neither kind is left untouched. A
        // null world is passed on like any other.
        if (auto* physics = dynamic_cast<JXComponentPhysics3D*>(component)) {
            physics->setPhysicsWorld(world);
        } else if (auto* sensor = dynamic_cast<JXComponentCollision*>(component)) {
            sensor->setPhysicsWorld(world);
        }
    }
    int getAffectedAsset(const JXComponentCollision* collision) override { return collision->getAffectedAsset(); }
    int getAffectedAsset(const JXComponentPhysics3D* physics) override { return physics->getAffectedAsset(); }
    JXEntityAssetCc* getEntity(const JXComponentPhysics3D* physics) override { return physics->getEntity(); }
};

}  // namespace

void JXPhysics3DServices::install()
{
    // Both makers ignore the model argument and return a new component made without it.
    setComponentMaker(JXModelComponentPhysics3D::staticTypeId(),
                           [](const std::shared_ptr<JXModelComponent>&) -> JXComponent* { return new JXComponentPhysics3D(); });
    setComponentMaker(JXModelComponentCollision::staticTypeId(),
                           [](const std::shared_ptr<JXModelComponent>&) -> JXComponent* { return new JXComponentCollision(); });
    static ScenePhysics scenePhysics;  // lives until the process ends
    // Only the address is handed over, so the object must outlive this call; a repeated install
    // passes the same one.
    JXScenePhysicsAccess::install(&scenePhysics);
}
