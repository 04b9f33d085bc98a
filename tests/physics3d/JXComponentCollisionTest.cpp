// The collision component's sensor on the headless 3D screen with real Bullet: what each
// "Affected Asset" reaches, "Collide" as entities arrive, stay, leave and die, switching off,
// rebuilt shapes and new affected assets.
#include "fixtures/JXEmptyLevelPathPiece.h"
#include "fixtures/JXRecordingComponent.h"
#include "fixtures/JXRecordingModel.h"
#include "JXAllModelClasses.h"
#include "JXAttributeBool.h"
#include "JXAttributeStringList.h"
#include "JXAttributeVector3D.h"
#include "JXComponentCollision.h"
#include "JXModelComponentCollision.h"
#include "physics3d/fixtures/JXPhysicsComponentScreen.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace physicstest;

constexpr float kUnit = 50.0f;  // scene points per physics unit

// A static unit box of an entity without physics component, as the ground entity or a mesh
// piece of the level path carries it (group 2, mask 5). The path piece is a child of its
// level-path entity, which sensors report.
class StaticPiece {
public:
    StaticPiece(JXScreenScene3D* screen, bool levelPath, float x)
        : m_world(screen->getPhysicsWorld()), m_shape(btVector3(1, 1, 1)), m_body(0, nullptr, &m_shape)
    {
        if (levelPath) {
            entity = new JXEntityLevelPathCc(JXModelLevelPath::create(), screen);
            m_record.levelPathPiece = addEmptyLevelPathPiece(static_cast<JXEntityLevelPathCc*>(entity));
        } else {
            auto* ground = new JXEntityGroundCc(JXModelEntityGround::create(), screen);
            entity = ground;
            m_record.ground = ground;
        }
        m_body.setUserPointer(&m_record);
        m_body.getWorldTransform().setOrigin(btVector3(x, 0, 0));
        m_world->addRigidBody(&m_body, JXPhysicsFilter::kStatic, JXPhysicsFilter::kDynamic | JXPhysicsFilter::kSensor);
    }
    ~StaticPiece()
    {
        m_world->removeRigidBody(&m_body);
        entity->release();
    }
    StaticPiece(const StaticPiece&) = delete;
    StaticPiece& operator=(const StaticPiece&) = delete;

    JXEntityCc* entity = nullptr;

private:
    btDiscreteDynamicsWorld* m_world;
    btBoxShape m_shape;
    btRigidBody m_body;
    JXPhysicsUserData m_record;
};

// A sensor entity with a recording receiver of "Collide".
struct Sensor {
    JXEntityAssetCc* entity = nullptr;
    JXComponentCollision* component = nullptr;
    JXRecordingComponent* receiver = nullptr;

    // "true" / "false" per "Collide" signal, in order.
    std::vector<std::string> signals() const { return touchSignals(*receiver); }
    bool inWorld() const { return component->getGhostObject()->getBroadphaseHandle() != nullptr; }
    int group() const { return component->getGhostObject()->getBroadphaseHandle()->m_collisionFilterGroup; }
    int mask() const { return component->getGhostObject()->getBroadphaseHandle()->m_collisionFilterMask; }
};

using Signals = std::vector<std::string>;
using Entities = std::set<JXEntityCc*>;

class CollisionSensor : public PhysicsComponentScreen {
protected:
    void SetUp() override
    {
        PhysicsComponentScreen::SetUp();
        if (screen) screen->getPhysicsWorld()->setGravity(btVector3(0, 0, 0));
    }
    void TearDown() override
    {
        pieces.clear();
        PhysicsComponentScreen::TearDown();
    }

    static std::shared_ptr<JXModelComponentCollision> sensorModel(const std::string& affected, bool enabled = true)
    {
        auto model = JXModelComponentCollision::create();
        set<JXAttributeString>(model, "Affected Asset", affected);
        set<JXAttributeBool>(model, "Enabled", enabled);
        set<JXAttributeString>(model, "Collision Shape", "kCubeShape");
        return model;
    }
    // The sensor's entity is placed at the point (physics units) before its components start.
    Sensor sensorWith(const std::shared_ptr<JXModelComponentCollision>& model, const fw::Vec3& at = fw::Vec3())
    {
        auto receiver = JXRecordingModel::create();
        linkToNewInput(model->getAttribute("Collide"), *receiver, "Touch");
        auto asset = JXModelAsset::create();
        asset->addChild(model);
        asset->addChild(receiver);
        auto* entity = static_cast<JXEntityAssetCc*>(screen->createEntityFromAsset(asset, nullptr, true));
        entity->setPosition3D(at * kUnit);
        screen->attachPendingEntityNow(entity);
        Sensor sensor;
        sensor.entity = entity;
        sensor.component = dynamic_cast<JXComponentCollision*>(entity->getComponentByModel(model.get()));
        sensor.receiver = dynamic_cast<JXRecordingComponent*>(entity->getComponentByModel(receiver.get()));
        return sensor;
    }
    Sensor sensorOf(const std::string& affected, bool enabled = true) { return sensorWith(sensorModel(affected, enabled)); }
    // A body entity of that kind at x (physics units), its asset of that collision group.
    JXEntityAssetCc* bodyAt(const std::string& kind, float x, const std::string& group = "0")
    {
        JXEntityAssetCc* entity = entityWith(physicsModel(kind), nullptr, group);
        moveTo(entity, fw::Vec3(x, 0, 0));
        return entity;
    }
    static void moveTo(JXEntityAssetCc* entity, const fw::Vec3& at)
    {
        entity->setPosition3D(at * kUnit);
        physicsOf(entity)->updateBodyTransform();
    }
    JXEntityCc* pieceAt(bool levelPath, float x)
    {
        pieces.push_back(std::make_unique<StaticPiece>(screen, levelPath, x));
        return pieces.back()->entity;
    }
    // The component updates, the physics step and the sensors' part of the collision phase.
    void frame(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            const std::vector<JXEntityCc*> entities = screen->getEntities();
            for (JXEntityCc* entity : entities) {
                if (auto* asset = dynamic_cast<JXEntityAssetCc*>(entity)) asset->updateComponents(kDt);
            }
            step();
            JXComponentCollision::deliverGhostContacts(*screen->getPhysicsWorld());
        }
    }
    static void destroy(JXEntityCc* entity)
    {
        fw::AutoreleasePool::getInstance().clear();
        entity->getScreen()->removeEntity(entity, true);
    }

    std::vector<std::unique_ptr<StaticPiece>> pieces;
};

}  // namespace

// Every sensor sits at the origin, stretched along x over one object of each kind. Sensors never
// see each other although they all overlap.
TEST_F(CollisionSensor, WhatEachAffectedAssetReaches)
{
    auto staticAsset = JXModelAsset::create();
    staticAsset->setId(77);
    staticAsset->addChild(physicsModel("kStatic"));
    JXModelController::getInstance()->addModel(staticAsset);
    auto bodiless = JXModelAsset::create();
    bodiless->setId(78);
    bodiless->addChild(physicsModel("kNone"));
    JXModelController::getInstance()->addModel(bodiless);

    JXEntityCc* dynamicBody = bodyAt("kDynamic", -15);
    JXEntityAssetCc* staticBody = entityOf(staticAsset);
    moveTo(staticBody, fw::Vec3(-9, 0, 0));
    JXEntityCc* kinematicBody = bodyAt("kKinematic", -3);
    JXEntityCc* enemy = bodyAt("kDynamic", 3, "-1");
    JXEntityCc* ground = pieceAt(false, 9);
    JXEntityCc* path = pieceAt(true, 15);

    struct Case {
        const char* affected;
        bool enabled;
        int mask;  // 0: inactive and out of the world
        Entities reported;
    };
    const Case cases[] = {
        {"0", true, 3, {dynamicBody, staticBody, kinematicBody, enemy, ground, path}},
        {"-1", true, 16, {enemy}},
        {"-5", true, 10, {ground, path}},
        {"77", true, 10, {staticBody, ground}},
        {"kNone", true, 0, {}},
        {"-7", true, 0, {}},
        {"78", true, 0, {}},
        {"12345", true, 0, {}},
        {"0", false, 0, {}},
    };
    std::vector<Sensor> sensors;
    for (const Case& c : cases) {
        auto model = sensorModel(c.affected, c.enabled);
        set<JXAttributeVector3D>(model, "Scale", fw::Vec3(20, 1, 1));
        sensors.push_back(sensorWith(model));
    }
    frame(2);
    for (std::size_t i = 0; i < sensors.size(); ++i) {
        const Case& c = cases[i];
        const Sensor& sensor = sensors[i];
        ASSERT_NE(sensor.component, nullptr);
        EXPECT_EQ(sensor.component->isActive(), c.mask != 0) << c.affected;
        EXPECT_EQ(sensor.inWorld(), c.mask != 0) << c.affected;
        EXPECT_EQ(sensor.component->getSensorMask(), c.mask) << c.affected;
        if (sensor.inWorld()) {
            EXPECT_EQ(sensor.group(), 4) << c.affected;
            EXPECT_EQ(sensor.mask(), c.mask) << c.affected;
        }
        EXPECT_EQ(sensor.component->getTouching(), c.reported) << c.affected;
        EXPECT_EQ(sensor.signals(), c.reported.empty() ? Signals{} : Signals(c.reported.size(), "true")) << c.affected;
    }
    EXPECT_EQ(sensors[0].component->getAffectedAssetName(), "kAll");
    EXPECT_EQ(sensors[3].component->getAffectedAssetModel(), staticAsset);
    EXPECT_EQ(sensors[4].component->getAffectedAssetName(), "kNone");
}

TEST_F(CollisionSensor, FixedRotationKeepsTheGhostUnrotatedUnderATurnedEntity)
{
    for (bool fixed : {true, false}) {
        auto model = sensorModel("0");
        set<JXAttributeBool>(model, "Fixed Rotation", fixed);
        Sensor sensor = sensorWith(model, fw::Vec3(2, 0, 0));
        sensor.entity->setRotationQuat(fw::Quaternion(fw::Vec3(0, 0, 1), 1.0f));
        frame();
        const btTransform& pose = sensor.component->getGhostObject()->getWorldTransform();
        EXPECT_NEAR(pose.getOrigin().x(), 2.0, 1e-5);
        btQuaternion rotation;
        pose.getBasis().getRotation(rotation);
        EXPECT_NEAR(rotation.getAngle(), fixed ? 0.0 : 1.0, 1e-4) << fixed;
    }
}

// Two bodies come in one after the other and leave one after the other; the set only empties
// after a collision phase in which nothing touched.
TEST_F(CollisionSensor, ArrivalsAndDepartures)
{
    Sensor sensor = sensorOf("0");
    JXEntityAssetCc* first = bodyAt("kDynamic", 10);
    JXEntityAssetCc* second = bodyAt("kDynamic", -10);
    frame();
    EXPECT_TRUE(sensor.signals().empty());

    moveTo(first, fw::Vec3(0.5f, 0, 0));
    frame();
    EXPECT_EQ(sensor.signals(), (Signals{"true"}));
    EXPECT_EQ(sensor.component->getLastEntity(), first);
    EXPECT_TRUE(first->hasRemovalCallback(sensor.component));

    moveTo(second, fw::Vec3(-0.5f, 0, 1.5f));
    frame(3);
    EXPECT_EQ(sensor.signals(), (Signals{"true", "true"}));
    EXPECT_EQ(sensor.component->getLastEntity(), second);

    moveTo(first, fw::Vec3(10, 0, 0));
    frame(3);
    EXPECT_EQ(sensor.signals(), (Signals{"true", "true"}));
    EXPECT_EQ(sensor.component->getTouching(), (Entities{first, second}));

    moveTo(second, fw::Vec3(-10, 0, 0));
    frame();
    EXPECT_EQ(sensor.signals(), (Signals{"true", "true"}));  // the phase without contact...
    frame(3);
    EXPECT_EQ(sensor.signals(), (Signals{"true", "true", "false"}));  // ...then one false for both
    EXPECT_TRUE(sensor.component->getTouching().empty());
    EXPECT_EQ(sensor.component->getLastEntity(), nullptr);
    EXPECT_FALSE(first->hasRemovalCallback(sensor.component));
    EXPECT_FALSE(second->hasRemovalCallback(sensor.component));
}

TEST_F(CollisionSensor, ATouchingEntityDestroyedSendsFalseThoughAnotherStillTouches)
{
    Sensor sensor = sensorOf("0");
    JXEntityAssetCc* staying = bodyAt("kDynamic", 0.5f);
    frame();
    JXEntityAssetCc* dying = bodyAt("kDynamic", -0.5f);
    frame();
    ASSERT_EQ(sensor.signals(), (Signals{"true", "true"}));
    ASSERT_EQ(sensor.component->getLastEntity(), dying);

    destroy(dying);
    EXPECT_EQ(sensor.component->getLastEntity(), nullptr);
    EXPECT_EQ(sensor.component->getTouching(), (Entities{staying}));
    frame(3);
    EXPECT_EQ(sensor.signals(), (Signals{"true", "true", "false"}));
    EXPECT_EQ(sensor.component->getTouching(), (Entities{staying}));

    // A sensor removed while touching leaves the world and no callback behind (AddressSanitizer).
    const int objects = screen->getPhysicsWorld()->getNumCollisionObjects();
    sensor.entity->removeComponent(sensor.component);
    frame();
    EXPECT_EQ(screen->getPhysicsWorld()->getNumCollisionObjects(), objects - 1);
    destroy(staying);
}

TEST_F(CollisionSensor, SwitchingOff)
{
    // A receiver of the true signal switches the sensor off: the sets empty at once, no false.
    Sensor answered = sensorOf("0");
    answered.receiver->setSignalHook([&](JXBaseAttribute*) { answered.component->setActive(false); });
    JXEntityAssetCc* body = bodyAt("kDynamic", 0);
    frame();
    EXPECT_EQ(answered.signals(), (Signals{"true"}));
    EXPECT_TRUE(answered.component->getTouching().empty());
    EXPECT_EQ(answered.component->getLastEntity(), nullptr);
    EXPECT_FALSE(body->hasRemovalCallback(answered.component));
    EXPECT_FALSE(answered.inWorld());

    // The "Enabled" port: the next update empties the sets without a signal; other ports are
    // ignored.
    Sensor ported = sensorOf("0");
    frame();
    ASSERT_EQ(ported.signals(), (Signals{"true"}));
    ported.component->onBoolSignal(nullptr, ported.component->getAttribute("Fixed Rotation"), false);
    EXPECT_TRUE(ported.component->isActive());
    ported.component->onBoolSignal(nullptr, ported.component->getAttribute("Enabled"), false);
    EXPECT_FALSE(ported.inWorld());
    frame(3);
    EXPECT_EQ(ported.signals(), (Signals{"true"}));
    EXPECT_TRUE(ported.component->getTouching().empty());
    EXPECT_FALSE(body->hasRemovalCallback(ported.component));

    ported.component->onBoolSignal(nullptr, ported.component->getAttribute("Enabled"), true);
    frame();
    EXPECT_EQ(ported.signals(), (Signals{"true", "true"}));
    EXPECT_EQ(answered.signals(), (Signals{"true"}));
}

TEST_F(CollisionSensor, RebuiltShapesAndNewAffectedAssets)
{
    Sensor sensor = sensorOf("0");
    JXEntityAssetCc* body = bodyAt("kStatic", 3);
    JXEntityAssetCc* enemy = bodyAt("kDynamic", -3, "-1");
    frame(2);
    EXPECT_TRUE(sensor.signals().empty());

    // A longer box reaches both.
    sensor.component->setShapeScale(fw::Vec3(5, 1, 1));
    sensor.component->rebuildShape();
    EXPECT_TRUE(sensor.inWorld());
    EXPECT_EQ(sensor.mask(), 3);
    frame(2);
    EXPECT_EQ(sensor.component->getTouching(), (Entities{body, enemy}));

    // Enemies only: the ghost re-enters the world with mask 16. The static body counts as
    // touching as long as anything touches; once the enemy leaves, both end together.
    sensor.component->setAffectedAsset("kEnemy");
    EXPECT_EQ(sensor.component->getAffectedAsset(), -1);
    EXPECT_TRUE(sensor.inWorld());
    EXPECT_EQ(sensor.mask(), 16);
    frame(3);
    EXPECT_EQ(sensor.component->getTouching(), (Entities{body, enemy}));
    moveTo(enemy, fw::Vec3(-30, 0, 0));
    frame(3);
    EXPECT_TRUE(sensor.component->getTouching().empty());
    EXPECT_EQ(sensor.signals(), (Signals{"true", "true", "false"}));
    moveTo(enemy, fw::Vec3(-3, 0, 0));
    frame(2);
    EXPECT_EQ(sensor.component->getTouching(), (Entities{enemy}));

    // A shape that cannot be built takes the sensor out of the world; nothing is reported any more.
    sensor.component->setShapeKind("kCubeShape ");
    sensor.component->rebuildShape();
    EXPECT_FALSE(sensor.inWorld());
    EXPECT_EQ(sensor.component->getGhostObject()->getCollisionShape(), nullptr);
    frame(3);
    EXPECT_TRUE(sensor.component->getTouching().empty());
    EXPECT_EQ(sensor.signals(), (Signals{"true", "true", "false", "true", "false"}));
    sensor.component->setAffectedAsset("kAll");
    EXPECT_FALSE(sensor.inWorld());

    // A sensor whose shape is never built reports nothing; a box of zero size is a point (with
    // Bullet's margin) and reports the body it sits in.
    auto unbuildable = sensorModel("0");
    set<JXAttributeString>(unbuildable, "Collision Shape", "kMeshShape");
    Sensor never = sensorWith(unbuildable, fw::Vec3(3, 0, 0));
    auto flat = sensorModel("0");
    set<JXAttributeVector3D>(flat, "Scale", fw::Vec3(0, 0, 0));
    Sensor point = sensorWith(flat, fw::Vec3(3, 0, 0));
    frame(2);
    EXPECT_FALSE(never.inWorld());
    EXPECT_TRUE(never.signals().empty());
    EXPECT_EQ(point.component->getTouching(), (Entities{body}));
}
