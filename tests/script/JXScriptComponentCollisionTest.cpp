// The script class "ComponentCollision" on the player's script context against a headless 3D
// screen with real sensors and bodies: the shape settings and their rebuild, the touching entity,
// what the sensor reacts to, and the messages before and after the component is gone.
#include "fixtures/JXEmptyLevelPathPiece.h"
#include "script/fixtures/ScriptPhysicsSupport.h"

#include "JXAllModelClasses.h"
#include "JXModelMesh.h"
#include "JXScriptAssetModel.h"
#include "JXScriptMeshModel.h"

#include <memory>

namespace {

class CollisionScriptTest : public ScriptPhysicsTest {};

// A static unit box of the level path: a mesh piece under a level-path entity of the screen.
class LevelPathPiece {
public:
    LevelPathPiece(JXScreenScene3D* screen, float x)
        : m_world(screen->getPhysicsWorld()), m_shape(btVector3(1, 1, 1)), m_body(0, nullptr, &m_shape)
    {
        entity = new JXEntityLevelPathCc(JXModelLevelPath::create(), screen);
        m_record.levelPathPiece = addEmptyLevelPathPiece(entity);
        m_body.setUserPointer(&m_record);
        m_body.getWorldTransform().setOrigin(btVector3(x, 0, 0));
        m_world->addRigidBody(&m_body, JXPhysicsFilter::kStatic, JXPhysicsFilter::kDynamic | JXPhysicsFilter::kSensor);
    }
    ~LevelPathPiece()
    {
        m_world->removeRigidBody(&m_body);
        entity->release();
    }
    LevelPathPiece(const LevelPathPiece&) = delete;
    LevelPathPiece& operator=(const LevelPathPiece&) = delete;

    JXEntityLevelPathCc* entity = nullptr;

private:
    btDiscreteDynamicsWorld* m_world;
    btBoxShape m_shape;
    btRigidBody m_body;
    JXPhysicsUserData m_record;
};

}  // namespace

// The setters only store; the sensor's reach changes at rebuildShape. A rotation's z angle reads
// back as it was set: the way in negates it and the way out negates it again.
TEST_F(CollisionScriptTest, ShapeSettersTakeEffectAtRebuild)
{
    sensorAt(fw::Vec3(), "sensor");
    bodyAt("kDynamic", fw::Vec3(3, 0, 0), "box");

    expectOutcomes({
        {"sensor.setShapePosition({x: 2})", "undefined"},
        {"sensor.shapePosition()", "{\"x\":2,\"y\":0,\"z\":0}"},
        {"sensor.setShapePosition(5)", "throws: expecting 1 Vec3 argument"},
        {"sensor.setShapePosition({get x() { throw 1; }})", "undefined"},
        {"sensor.shapePosition()", "{\"x\":0,\"y\":0,\"z\":0}"},
        {"sensor.setShapeScale(1, 2.5, -3)", "undefined"},
        {"sensor.shapeScale()", "{\"x\":1,\"y\":2.5,\"z\":-3}"},
        {"sensor.setShapeScale(1, 2)", "throws: expecting 1 or 3 arguments - Vec3 or x,y,z"},
        {"sensor.setShapeRotation(1, '2', 3)", "throws: expecting 3 number arguments"},
        {"sensor.setShapeType('kSphere')", "undefined"},
        {"sensor.shapeType()", "\"kSphere\""},
    });
    ASSERT_TRUE(context().evaluate("sensor.setShapeRotation(0, 0, 30); var turned = sensor.shapeRotation();"));
    EXPECT_NEAR(number("turned.x"), 0.0, 1e-4);
    EXPECT_NEAR(number("turned.y"), 0.0, 1e-4);
    EXPECT_NEAR(number("turned.z"), 30.0, 1e-4);

    // A cube of half size 1 does not reach the box at 2..4; a sphere of radius 4 does.
    ASSERT_TRUE(context().evaluate("sensor.setShapeType('kSphereShape'); sensor.setShapeScale(4, 4, 4);"));
    frame();
    EXPECT_EQ(json("sensor.collisionObject()"), "null");
    ASSERT_TRUE(context().evaluate("sensor.rebuildShape();"));
    frame();
    EXPECT_EQ(json("[sensor.collisionObject() === box, sensor.collisionEntity() === box]"), "[true,true]");

    // A kind the shape builder does not know builds nothing: the sensor no longer reaches.
    ASSERT_TRUE(context().evaluate("sensor.setShapeType('kSphere');"));
    frame();
    EXPECT_EQ(json("sensor.collisionObject() === box"), "true");
    ASSERT_TRUE(context().evaluate("sensor.rebuildShape();"));
    frame(2);  // contacts end after a collision phase without any
    EXPECT_EQ(json("sensor.collisionObject()"), "null");
}

TEST_F(CollisionScriptTest, CollisionObjectIsTheEntityTouchingNow)
{
    sensorAt(fw::Vec3(), "sensor");
    JXEntityAssetCc* box = bodyAt("kDynamic", fw::Vec3(0.5f, 0, 0), "box");
    frame();
    EXPECT_EQ(json("[sensor.collisionObject() === box, sensor.parentEntity() === box]"), "[true,false]");
    destroy(box);
    EXPECT_EQ(json("[sensor.collisionObject(), box.isRemoved()]"), "[null,true]");

    // The level path answers with a new "ScenePath" object of the screen's path.
    LevelPathPiece path(screen, 1.0f);
    frame();
    EXPECT_EQ(json("[sensor.collisionObject() instanceof ScenePath, sensor.collisionObject() !== "
                   "sensor.collisionObject()]"),
              "[true,true]");
}

TEST_F(CollisionScriptTest, AffectedAssetMeshActivationAndOwner)
{
    auto target = JXModelAsset::create();
    target->setId(77);
    target->setName("Crate");
    target->addChild(physicstest::physicsModel("kStatic"));
    JXModelController::getInstance()->addModel(target);
    auto rock = JXModelMesh::create();
    rock->setName("rock");
    JXModelController::getInstance()->addModel(rock);
    auto pebble = JXModelMesh::create();
    JXModelController::getInstance()->addModel(pebble);

    JXComponentCollision* sensor = sensorAt(fw::Vec3(), "sensor");
    withModelGlobal("crateModel", assetModelScriptClass(), target);
    withModelGlobal("pebbleModel", meshModelScriptClass(), pebble);
    withGlobal("owner", sensor->getEntity()->getJsObject());

    expectOutcomes({
        {"sensor.affectedAsset()", "\"kAll\""},
        {"sensor.setAffectedAsset(3)", "throws: expecting string argument"},
        {"sensor.setAffectedAsset(pebbleModel)", "throws: expecting string argument"},
        {"sensor.affectedAsset()", "\"kAll\""},
        {"sensor.setAffectedAsset('kEnemy')", "undefined"},
        {"sensor.affectedAsset()", "\"kEnemy\""},
        {"sensor.setAffectedAsset('bogus')", "undefined"},
        {"sensor.affectedAsset()", "\"kNone\""},
        {"sensor.setAffectedAsset(crateModel)", "undefined"},
        {"sensor.setActive(true)", "undefined"},  // "kNone" left it inactive
        {"sensor.affectedAsset().name()", "\"Crate\""},
        {"sensor.mesh()", "null"},
        {"sensor.setMesh('no such mesh')", "undefined"},
        {"sensor.mesh()", "null"},
        {"sensor.setMesh(5)", "throws: expecting string or Mesh argument"},
        {"sensor.setMesh(crateModel)", "throws: expecting string or Mesh argument"},
        {"sensor.setMesh('rock')", "undefined"},
        {"sensor.mesh() instanceof globalThis['Mesh Model']", "true"},
        {"sensor.parentEntity() === owner", "true"},
        {"sensor.name()", "\"If Collide\""},
    });
    EXPECT_EQ(sensor->getAffectedAsset(), 77);
    EXPECT_EQ(sensor->getSensorMask(), 10);  // the static body of that asset
    EXPECT_EQ(sensor->getCollisionMesh(), rock);
    ASSERT_TRUE(context().evaluate("sensor.setMesh(pebbleModel);"));
    EXPECT_EQ(sensor->getCollisionMesh(), pebble);

    EXPECT_TRUE(sensor->isActive());
    expectOutcomes({{"sensor.setActive(false)", "undefined"}, {"sensor.setActive(0)", "throws: expecting boolean argument"}});
    EXPECT_FALSE(sensor->isActive());

    // An asset id naming no asset.
    sensor->setAffectedAsset(12345);
    EXPECT_EQ(json("sensor.affectedAsset()"), "null");
}

// Every count and kind message, then "null reference" from every function once the component
// is gone; isRemoved never reports.
TEST_F(CollisionScriptTest, MessagesAndAGoneComponent)
{
    JXComponentCollision* sensor = sensorAt(fw::Vec3(), "sensor");
    expectOutcomes({
        {"sensor.setActive()", "throws: expecting 1 argument - boolean"},
        {"sensor.collisionObject(1)", "throws: expecting 0 arguments"},
        {"sensor.rebuildShape(1)", "throws: expecting 0 arguments"},
        {"sensor.setShapeType()", "throws: expecting 1 argument - type"},
        {"sensor.setShapeType(4)", "throws: expecting string argument"},
        {"sensor.setShapeScale()", "throws: expecting 1 or 3 arguments - Vec3 or x,y,z"},
        {"sensor.setMesh()", "throws: expecting 1 arguments - name or object of the mesh"},
        {"sensor.setAffectedAsset()", "throws: expecting 1 argument - group or asset"},
        {"sensor.affectedAsset(1)", "throws: expecting 0 arguments"},
        {"sensor.parentEntity(1)", "throws: expecting 0 arguments"},
        {"sensor.isRemoved()", "false"},
        {"({f: sensor.shapeType}).f()", "throws: null reference"},
    });

    destroy(sensor->getEntity());
    for (const char* call :
         {"setActive(true)", "collisionObject()", "collisionEntity()", "rebuildShape()", "setShapeType('kCubeShape')",
          "shapeType()", "setShapePosition(1, 2, 3)", "shapePosition()", "setShapeRotation({x: 1})", "shapeRotation()",
          "setShapeScale(1, 1, 1)", "shapeScale()", "setMesh(5)", "mesh()", "setAffectedAsset('kAll')",
          "affectedAsset()", "parentEntity()", "name()"}) {
        EXPECT_EQ(outcome(std::string("sensor.") + call), "throws: null reference") << call;
    }
    expectOutcomes({{"sensor.isRemoved()", "true"},
                    {"sensor.setAffectedAsset(3)", "throws: expecting string argument"},
                    {"sensor.setShapePosition(1, 2)", "throws: expecting 1 or 3 arguments - Vec3 or x,y,z"}});
}
// A NaN or infinite shape builds nothing: the sensor reaches nothing and the world's queries still
// find what is there. A finite shape afterwards works again.
TEST_F(CollisionScriptTest, NonFiniteShapesBuildNothing)
{
    sensorAt(fw::Vec3(), "sensor");
    bodyAt("kDynamic", fw::Vec3(0.5f, 0, 0), "box");
    for (const char* set : {"sensor.setShapeScale(NaN, 1, 1)", "sensor.setShapeScale(1, Infinity, 1)",
                            "sensor.setShapePosition({x: Infinity})", "sensor.setShapeRotation(NaN, 0, 0)"}) {
        ASSERT_TRUE(context().evaluate(std::string(set) + "; sensor.rebuildShape();"));
        frame(2);
        EXPECT_EQ(json("[sensor.collisionObject(), world.checkSphereCollision({x: 0.5}, 0.2),"
                       " world.rayTest({x: -5, y: 0.1}, {x: 5, y: 0.1}).bodies.length]"),
                  "[null,true,1]")
            << set;
        ASSERT_TRUE(context().evaluate("sensor.setShapeScale(1, 1, 1); sensor.setShapePosition(0, 0, 0);"
                                       "sensor.setShapeRotation(0, 0, 0); sensor.rebuildShape();"));
        frame();
        EXPECT_EQ(json("sensor.collisionObject() === box"), "true") << set;
    }
}
