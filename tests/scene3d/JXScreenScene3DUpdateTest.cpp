// The 3D screen's fixed-step update: phase order, pause and restart, deferred parenting, the
// retiring sections and the purge, and the delivery of contacts from real Bullet objects.
#include "fixtures/JXRecordingComponent.h"
#include "JXScenePath.h"
#include "fixtures/JXRecordingModel.h"
#include "fixtures/JXLevelSectionFixture.h"
#include "JXAttributeVector3D.h"
#include "JXEntityLightSunCc.h"
#include "JXModelAssetActor.h"
#include "JXModelLightSun.h"
#include "JXComponentCollision.h"
#include "JXComponentPhysics3D.h"
#include "JXEntityLinkerCc.h"
#include "JXPhysicsUserData.h"
#include "JXScene.h"
#include "JXScreenOpener.h"
#include "scene/Camera.h"
#include "physics3d/fixtures/JXPhysicsComponentScreen.h"
#include "scene3d/Screen3DFixture.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <string>
#include <vector>

namespace {

// A projection no fit of the shadow camera gives.
const fw::Mat4 kUnfitted = [] {
    // One changed element is enough, since the tests compare the whole matrix: still equal after
    // an update means that no fit wrote to it.
    fw::Mat4 m;
    m.m[0] = 42.0f;
    return m;
}();

class Screen3DUpdate : public Screen3D {
protected:
    void TearDown() override
    {
        // Both globals point at things that live no longer than one test, the log being a member
        // and an opener a local, so they are cleared before the next test can go through them.
        JXRecordingComponent::setSharedLog(nullptr);
        JXScreenOpener::install(nullptr);
        Screen3D::TearDown();
    }

    // A recording component model named name, added to parent.
    static std::shared_ptr<JXRecordingModel> component(const std::shared_ptr<JXModel>& parent,
                                                            const std::string& name)
    {
        // The name does double duty: it prefixes the component's entries in the log, as in "A
        // init", and it is the key by which recorder() finds the component.
        auto model = JXRecordingModel::create();
        model->setName(name);
        parent->addChild(model);
        return model;
    }
    static JXRecordingComponent* recorder(JXCompound* compound, const std::string& name)
    {
        // Null when the name is not found or belongs to another type of component; the callers use
        // the result unchecked.
        return dynamic_cast<JXRecordingComponent*>(compound->getComponentByName(name));
    }
    bool inEntities(const JXEntityCc* entity) const
    {
        // Compares addresses and never reads through the pointer, so a test may also ask about an
        // entity that an update has already removed and freed.
        const auto& entities = screen->getEntities();
        return std::find(entities.begin(), entities.end(), entity) != entities.end();
    }
    bool pending(const JXEntityCc* entity) const
    {
        const auto& records = screen->getPendingParenting();
        return std::any_of(records.begin(), records.end(), [entity](const auto& r) { return r.entity == entity; });
    }

    // Ends the frame: autoreleased nodes now live only by their holders.
    static void drain() { fw::AutoreleasePool::getInstance().clear(); }

    // Filled in call order by all recording components together once a test installs it, which is
    // what makes the order between components checkable.
    std::vector<std::string> log;
};

}  // namespace

// Each phase is read from its own trace: the hooks from the log, parenting from the emptied
// pending list, the path from its position and the light update from the shadow camera's matrix.
TEST_F(Screen3DUpdate, PhasesRunInOrderEachFrame)
{
    component(scene, "Scene");
    auto sun = add<JXModelLightSun>(scene);
    auto a = assetEntity(scene);
    auto b = assetEntity(scene);
    component(a, "A");
    component(b, "B");
    open();
    // Installed after open(), so the log starts with the first update; that is why the list below
    // has an update for Scene but no init or start.
    JXRecordingComponent::setSharedLog(&log);
    fw::Camera* shadowCamera = screen->getSun()->getShadowCamera();
    shadowCamera->setProjectionMatrix(kUnfitted);

    screen->setSpeed(2.0f);  // the path advances by the speed at each of its updates
    screen->update(0.5f);
    // A batch: every hook before any start, then the scene's components, then the entities'.
    EXPECT_EQ(log, (std::vector<std::string>{"A init", "B init", "A start", "B start", "Scene update", "A update",
                                             "B update"}));
    EXPECT_TRUE(screen->getPendingParenting().empty());
    // From 0 to 2 in one update: the speed is added whole. Scaled by the 0.5 passed to update() it
    // would have given 1.
    EXPECT_FLOAT_EQ(screen->getScenePath()->getPathPosition(), 2.0f);
    EXPECT_NE(shadowCamera->getProjectionMatrix(), kUnfitted);  // the light update fitted it
    for (JXEntityCc* entity : screen->getEntities()) EXPECT_EQ(entity->getCameraMask(), 2) << entity->getName();

    log.clear();
    // The second frame has nothing pending, so init and start do not come again and only the
    // updates remain, in the same order.
    screen->update(0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"Scene update", "A update", "B update"}));
    screen->setShadowsEnabled(false);
    // The updates before this one left a fitted matrix, so the marker has to be put back for the
    // comparison to mean anything.
    shadowCamera->setProjectionMatrix(kUnfitted);
    screen->update(0.5f);
    EXPECT_EQ(shadowCamera->getProjectionMatrix(), kUnfitted);  // no fit with shadows off
}

TEST_F(Screen3DUpdate, APausedScreenRunsNoPhase)
{
    component(scene, "Scene");
    add<JXModelLightSun>(scene);
    component(assetEntity(scene), "A");
    scene->getGravity()->setValue(fw::Vec3(0.0f, -9.8f, 0.0f));
    open();
    // Built by hand with no motion state, so the velocity can be read straight from the body. The
    // test owns both the body and its shape.
    btRigidBody* body = new btRigidBody(1.0f, nullptr, new btSphereShape(1.0f));
    screen->getPhysicsWorld()->addRigidBody(body);
    // Taken after open() and before any update: entity A is still waiting, and an unchanged count
    // later shows that the parenting phase did not run.
    const std::size_t waiting = screen->getPendingParenting().size();
    JXRecordingComponent::setSharedLog(&log);
    screen->getSun()->getShadowCamera()->setProjectionMatrix(kUnfitted);

    // A speed other than zero makes the position check count, as the path would stand at 2 had its
    // phase run.
    screen->setSpeed(2.0f);
    screen->setPaused(true);
    screen->update(1.0f / 60.0f);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(screen->getPendingParenting().size(), waiting);
    EXPECT_EQ(screen->getScenePath()->getPathPosition(), 0.0f);
    EXPECT_EQ(screen->getSun()->getShadowCamera()->getProjectionMatrix(), kUnfitted);
    EXPECT_EQ(body->getLinearVelocity().y(), 0.0f);

    screen->setPaused(false);
    // The same call without the pause is the counter-check: one step takes the velocity from 0 to
    // -9.8 / 60, about -0.163, so the zero above came from the pause and not from the setup.
    screen->update(1.0f / 60.0f);
    EXPECT_LT(body->getLinearVelocity().y(), 0.0f);  // one step of gravity
    EXPECT_NEAR(body->getLinearVelocity().y(), -9.8f / 60.0f, 1e-4f);
    // The world keeps plain pointers and lives until TearDown releases the screen, so the body
    // must leave it before being deleted.
    screen->getPhysicsWorld()->removeRigidBody(body);
    delete body->getCollisionShape();
    delete body;
}

TEST_F(Screen3DUpdate, ARestartReopensTheSceneAndRunsNothingElse)
{
    component(scene, "Scene");
    component(assetEntity(scene), "A");
    open();
    // This opener only notes the model and builds no new screen, so the old one stays in place and
    // can be updated a second time.
    RecordingOpener opener;
    JXScreenOpener::install(&opener);
    JXRecordingComponent::setSharedLog(&log);

    screen->setSpeed(2.0f);
    screen->scheduleRestart();
    // Two updates with a speed of 2 would bring the path to 4; it stays at 0 and A stays pending
    // because the restart takes the place of the phases.
    screen->update(0.0f);
    screen->update(0.0f);
    ASSERT_EQ(opener.opened.size(), 2u);  // every frame until the stack replaces the screen
    EXPECT_EQ(opener.opened[0], scene);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(screen->getPendingParenting().empty());
    EXPECT_EQ(screen->getScenePath()->getPathPosition(), 0.0f);
}

TEST_F(Screen3DUpdate, AnEntityMadeDuringTheEntitiesUpdateWaitsAFrame)
{
    auto spawner = assetEntity(scene);
    component(spawner, "Spawner");
    // Not added to the scene, so opening the screen builds nothing from it; its entity exists only
    // once the hook below asks for one.
    auto spawnedAsset = JXModelAsset::create();
    component(spawnedAsset, "Spawned");
    open();
    // Parents the spawner first, which puts it at the back of the entity list, where the next
    // lines pick it up.
    screen->update(0.0f);
    JXEntityCc* spawned = nullptr;
    auto* spawnerNode = dynamic_cast<JXEntityAssetCc*>(screen->getEntities().back());
    recorder(spawnerNode, "Spawner")->setUpdateHook([&] {
        // The hook runs in each later frame too. Without the guard the next update would make
        // another entity and redirect the pointer, and the checks after it would look at the wrong
        // one.
        if (!spawned) spawned = screen->createEntityFromAsset(spawnedAsset, nullptr, true);
    });

    screen->update(0.0f);
    ASSERT_NE(spawned, nullptr);
    auto* spawnedNode = dynamic_cast<JXEntityAssetCc*>(spawned);
    // The parenting phase of this frame was over when the hook ran, so the new entity has had no
    // call at all, not even init.
    EXPECT_TRUE(recorder(spawnedNode, "Spawned")->getRecordedCalls().empty());
    EXPECT_TRUE(pending(spawned));
    EXPECT_FALSE(inEntities(spawned));

    screen->update(0.0f);
    // The whole sequence falls into one frame: the entity is parented early in the update and so
    // is already in the list when the entities' turn comes.
    EXPECT_EQ(recorder(spawnedNode, "Spawned")->getRecordedCalls(), (std::vector<std::string>{"init", "start", "update"}));
    EXPECT_FALSE(pending(spawned));
    EXPECT_TRUE(inEntities(spawned));
}

TEST_F(Screen3DUpdate, TheFirstUpdateHidesTheRootScenesDefaultCameras)
{
    JXScene* root = JXScene::create();
    open();
    // The root takes a reference of its own here, next to the fixture's; removing the child at the
    // end gives it back before TearDown releases the other.
    root->addChild(screen);
    fw::Camera* defaultCamera = root->getDefaultCamera();
    ASSERT_EQ(defaultCamera->getCameraFlag(), fw::CameraFlag::DEFAULT);
    screen->setPaused(true);  // hidden all the same
    fwtest::runScene(root);
    EXPECT_FALSE(defaultCamera->isVisible());
    // Shown again by hand, the camera stays visible through another frame, which proves that the
    // hiding is done once and not at every update.
    defaultCamera->setVisible(true);
    fw::Director::getInstance()->mainLoop(0.0f);
    EXPECT_TRUE(defaultCamera->isVisible());
    root->removeChild(screen);
}

TEST_F(Screen3DUpdate, ALinkerGetsItsEndsOnlyWhenTheyArriveInTheSameBatch)
{
    auto a = assetEntity(scene);
    auto b = assetEntity(scene);
    auto linkerModel = add<JXModelEntityLinker>(scene);
    linkerModel->setEntityA(a);
    linkerModel->setEntityB(b);
    open();
    // The nodes are looked up by model among the pending records, which has to happen before the
    // update empties that list.
    auto* linker = dynamic_cast<JXEntityLinkerCc*>(JXScreenScene3D::findPendingEntity(linkerModel, screen->getPendingParenting()));
    JXEntityCc* nodeA = JXScreenScene3D::findPendingEntity(a, screen->getPendingParenting());
    JXEntityCc* nodeB = JXScreenScene3D::findPendingEntity(b, screen->getPendingParenting());
    ASSERT_TRUE(linker && nodeA && nodeB);

    screen->update(0.0f);
    EXPECT_EQ(linker->getEntityA(), nodeA);
    EXPECT_EQ(linker->getEntityB(), nodeB);
    // The link is entered on both sides: each end lists the other, not the linker.
    EXPECT_EQ(nodeA->getLinkedEntities(), std::list<JXEntityCc*>{nodeB});
    EXPECT_EQ(nodeB->getLinkedEntities(), std::list<JXEntityCc*>{nodeA});
    EXPECT_EQ(linker->getConstraint(), nullptr);  // the ends have no bodies
    EXPECT_EQ(linker->getParent(), screen);

    // By now a and b are parented and their records gone, so this linker is alone in its batch.
    // Its model names the same two ends, yet it finds neither, and it is parented to the screen
    // all the same.
    auto* late = dynamic_cast<JXEntityLinkerCc*>(screen->createLinker());
    auto lateModel = modelCast<JXModelEntityLinker>(late->getModel());
    lateModel->setEntityA(a);
    lateModel->setEntityB(b);
    screen->update(0.0f);
    EXPECT_EQ(late->getEntityA(), nullptr);
    EXPECT_EQ(late->getEntityB(), nullptr);
    EXPECT_EQ(late->getParent(), screen);
}

// Section 5 retires: its entities out of the main camera's view go at once, the id stays while
// one of them is in view; entities on a path holder or under an asset entity are left alone.
TEST_F(Screen3DUpdate, ARetiringSectionGoesOnceNoneOfItsEntitiesIsInView)
{
    open();
    fw::Node* holder = fw::Node::create();
    holder->setTag(JXScreenScene3D::kLevelPathHolderTag);
    screen->addChild(holder);
    // Each entity gets a throwaway scene model for a parent, so the nodes come only from these
    // calls, and all carry section id 5. What differs is the parent node.
    auto make = [&](fw::Node* parent) {
        return screen->createEntityNode(assetEntity(JXModelScene::create()), parent, 5, true);
    };
    JXEntityCc* seen = make(screen);
    JXEntityCc* unseen = make(screen);
    JXEntityCc* onHolder = make(holder);
    JXEntityCc* underAsset = make(seen);
    screen->update(0.0f);
    // Drops the pool's references, so that an entity removed below is really freed and any later
    // use of it would show.
    drain();
    // The camera looks from (0, 300, 400) towards -z: the origin is in view, this point is not.
    const fw::Vec3 behindCamera(0.0f, 0.0f, 5000.0f);
    // The camera stands at z = 400 and looks towards -z, so z = 5000 is far behind it. Two of
    // these three must survive although out of view, because of where they hang.
    for (JXEntityCc* entity : {unseen, onHolder, underAsset}) entity->setPosition3D(behindCamera);
    screen->retireLevelSection(5);

    screen->update(0.0f);
    EXPECT_EQ(screen->getRetiringSections().count(5), 1u);
    EXPECT_TRUE(inEntities(seen));
    EXPECT_FALSE(inEntities(unseen));
    EXPECT_TRUE(inEntities(onHolder));
    EXPECT_TRUE(inEntities(underAsset));

    // The last entity that kept the id alive leaves the view, so the next update removes it and
    // then drops the id.
    seen->setPosition3D(behindCamera);
    screen->update(0.0f);
    EXPECT_TRUE(screen->getRetiringSections().empty());
    EXPECT_FALSE(inEntities(seen));
    EXPECT_FALSE(inEntities(underAsset));  // went with its parent
    EXPECT_TRUE(inEntities(onHolder));
    screen->update(0.0f);
    EXPECT_TRUE(inEntities(onHolder));  // the id is forgotten
}

TEST_F(Screen3DUpdate, WithoutAMainCameraARetiringSectionIsPurged)
{
    open();
    // Left where it was created, at the origin, which the main camera would have in view; with a
    // camera the section would have to wait.
    JXEntityCc* entity = screen->createEntityNode(assetEntity(JXModelScene::create()), screen, 7, true);
    screen->update(0.0f);
    drain();
    // With no camera there is no view to test against, so the section goes at the first update
    // instead of being kept for good.
    screen->removeEntity(screen->getMainCamera(), true);
    ASSERT_EQ(screen->getMainCamera(), nullptr);
    screen->retireLevelSection(7);
    screen->update(0.0f);
    EXPECT_FALSE(inEntities(entity));
    EXPECT_TRUE(screen->getRetiringSections().empty());
}

TEST_F(Screen3DUpdate, AFlaggedEntityUnderAFlaggedParentGoesOnceWithIt)
{
    auto parentModel = assetEntity(scene);
    assetEntity(parentModel);
    open();
    screen->update(0.0f);
    drain();
    JXEntityCc* parent = nullptr;
    // The screen made the nodes itself, so the parent is found by its model; the child is then the
    // last node under it.
    for (JXEntityCc* entity : screen->getEntities()) {
        if (entity->getModel() == parentModel) parent = entity;
    }
    ASSERT_NE(parent, nullptr);
    JXEntityCc* child = dynamic_cast<JXEntityCc*>(parent->getChildren().back());
    ASSERT_NE(child, nullptr);
    const std::size_t before = screen->getEntities().size();
    // The child is flagged before its parent, so both are due in the same update, and removing the
    // parent takes the child along as well. The count must drop by exactly 2.
    child->remove();
    parent->remove();
    screen->update(0.0f);  // AddressSanitizer: the child is not removed a second time once freed
    EXPECT_EQ(screen->getEntities().size(), before - 2);
}

TEST_F(Screen3DUpdate, ThePathFollowsTheFirstActorOnlyWhenItsAssetIsExactlyAnActor)
{
    JXLevelSectionFixture sections;
    sections.straight(scene, "Course", 10.0f);  // 500 points along -z
    auto actorAsset = JXModelAssetActor::create();
    auto placed = assetEntity(scene, actorAsset);
    // The course has 500 points for 10 units, or 50 a unit, so z = -3 projects to 150 and the
    // speed of 2 makes 152. The 1 in x is sideways to the course and adds nothing.
    placed->setPosition(fw::Vec3(1.0f, 0.0f, -3.0f));
    open();
    JXScenePath* path = screen->getScenePath();
    screen->setSpeed(2.0f);
    screen->update(0.0f);
    // The actor's projection on the course, then one step of the speed.
    EXPECT_FLOAT_EQ(path->getPathPosition(), 152.0f);

    // With the automatic position off, the actor at 150 no longer counts: the path goes on from
    // the 7 set by hand, and 7 + 2 gives 9.
    path->setAutoPositionUpdate(false);
    path->setPathPosition(7.0f);
    screen->update(0.0f);
    EXPECT_FLOAT_EQ(path->getPathPosition(), 9.0f);
}

// ---- Collisions, with real Bullet objects ----

namespace {

// Groups and masks without the affected-asset bit, so the scene's pair filter lets every pair
// through.
constexpr int kBodyGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kGhostGroup = btBroadphaseProxy::SensorTrigger;
// Bullet's usual test wants each object's group in the other's mask, so the bodies must admit the
// ghost group just as the ghost admits theirs.
constexpr int kBodyMask = kBodyGroup | kGhostGroup;

// A body of mass 1 (0: static) with the shape, at the point.
btRigidBody* body(float mass, btCollisionShape* shape, const fw::Vec3& at, JXPhysicsUserData* record)
{
    btVector3 inertia(0, 0, 0);
    // Mass 0 makes a body static in Bullet, and a static body needs no inertia, so the zero vector
    // stands.
    if (mass > 0.0f) shape->calculateLocalInertia(mass, inertia);
    btTransform transform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z));
    // Bullet deletes neither the motion state nor the shape with the body; pass the result to
    // keep() so that TearDown frees all three.
    auto* rigid = new btRigidBody(mass, new btDefaultMotionState(transform), shape, inertia);
    rigid->setUserPointer(record);
    return rigid;
}

}  // namespace

class Screen3DCollisions : public Screen3DUpdate {
protected:
    void SetUp() override
    {
        Screen3DUpdate::SetUp();
        scene->getGravity()->setValue(fw::Vec3());  // bodies stay where they are put
        // A skip in the base SetUp returns only from that function, so this one goes on and must
        // check before opening a screen without a view.
        if (!IsSkipped()) open();
    }
    void TearDown() override
    {
        if (screen) {
            btDiscreteDynamicsWorld* world = screen->getPhysicsWorld();
            // Runs while the screen, and with it the world, is still alive. Each object needs a
            // shape of its own, as one shared by two would be deleted twice.
            for (btCollisionObject* object : objects) {
                world->removeCollisionObject(object);
                // The upcast gives null for a ghost object, which has no motion state to delete.
                if (auto* body = btRigidBody::upcast(object)) delete body->getMotionState();
                delete object->getCollisionShape();
                delete object;
            }
        }
        // Released after the objects whose records point at them; each was made with new and so
        // starts with one reference, given up here.
        for (fw::Ref* component : components) component->release();
        Screen3DUpdate::TearDown();
    }
    template <class T>
    T* keep(T* object)
    {
        objects.push_back(object);
        return object;
    }

    std::vector<btCollisionObject*> objects;
    std::vector<fw::Ref*> components;
};

// Records the partners the collision phase hands it.
struct RecordingSensor : JXComponentCollision {
    // Adds an entry at each call and filters no duplicates, so the size of the list is the number
    // of calls.
    void onContact(const JXPhysicsUserData* other) override { contacts.push_back(other); }
    std::vector<const JXPhysicsUserData*> contacts;
};

TEST_F(Screen3DCollisions, AGhostHearsOncePerPenetratingManifoldPerFrame)
{
    auto* sensor = new RecordingSensor();
    components.push_back(sensor);
    JXPhysicsUserData ghostRecord{sensor, nullptr, nullptr, nullptr};
    JXPhysicsUserData touchingRecord{};
    JXPhysicsUserData farRecord{};
    auto* ghost = keep(new btPairCachingGhostObject());
    ghost->setCollisionShape(new btSphereShape(1.5f));
    // Without a contact response the ghost reports overlaps but does not push the boxes away, so
    // the second frame finds them where the first did.
    ghost->setCollisionFlags(ghost->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    ghost->setUserPointer(&ghostRecord);
    btDiscreteDynamicsWorld* world = screen->getPhysicsWorld();
    world->addCollisionObject(ghost, kGhostGroup, kBodyGroup);
    // The first box spans 0.5 to 2.5 in x, so it reaches 1.0 deep into the sphere of radius 1.5.
    const btVector3 half(1, 1, 1);
    // One box penetrates the sphere; the other only overlaps its bounding box.
    world->addRigidBody(keep(body(1.0f, new btBoxShape(half), fw::Vec3(1.5f, 0.0f, 0.0f), &touchingRecord)), kBodyGroup, kBodyMask);
    // This box starts at 1.2 in x and y. That is inside the sphere's bounding box, which ends at
    // 1.5, but its nearest edge is about 1.70 from the centre, so the pair exists without
    // penetration.
    world->addRigidBody(keep(body(1.0f, new btBoxShape(half), fw::Vec3(2.2f, 2.2f, 0.0f), &farRecord)), kBodyGroup, kBodyMask);

    screen->update(0.0f);
    ASSERT_EQ(sensor->contacts.size(), 1u);
    EXPECT_EQ(sensor->contacts[0], &touchingRecord);
    // Nothing has moved, and the same contact is reported again: a sensor hears of a lasting touch
    // in every frame, not just at its start.
    screen->update(0.0f);
    EXPECT_EQ(sensor->contacts.size(), 2u);
}

TEST_F(Screen3DCollisions, ATouchBetweenTwoBodiesReachesBothPhysicsComponents)
{
    // Asset entities with physics components, overlapping where they are put.
    auto entityAt = [this](const std::string& kind, const fw::Vec3& at) {
        auto asset = JXModelAsset::create();
        asset->addChild(physicstest::physicsModel(kind));
        auto* entity = static_cast<JXEntityAssetCc*>(screen->createEntityFromAsset(asset, nullptr, true));
        // Attaches the entity at once instead of at the next update, because the lines below
        // already need its physics component.
        screen->attachPendingEntityNow(entity);
        entity->setPosition3D(at);
        // Has to follow the move, so that the body takes up the entity's new position.
        entity->getPhysicsComponent()->updateBodyTransform();
        return entity;
    };
    JXEntityAssetCc* floor = entityAt("kStatic", fw::Vec3());
    JXEntityAssetCc* box = entityAt("kDynamic", fw::Vec3(0.0f, 40.0f, 0.0f));
    JXComponentPhysics3D* floorPhysics = floor->getPhysicsComponent();
    JXComponentPhysics3D* boxPhysics = box->getPhysicsComponent();

    // Waits up to ten frames for the first contact and stops there. Only the floor is polled, so
    // finding the box's contact as well shows that both sides were told by the same update.
    for (int i = 0; i < 10 && floorPhysics->getContacts().empty(); ++i) screen->update(0.0f);
    EXPECT_EQ(floorPhysics->getContacts().count(box), 1u);
    EXPECT_EQ(boxPhysics->getContacts().count(floor), 1u);
}
