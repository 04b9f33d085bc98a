// The script class "Physics World" on the player's script context against a headless 3D screen's
// real Bullet world: what the sphere and ray queries see under each filter, their result objects,
// the time controls, bad numbers, and a world object kept past its world.
#include "script/fixtures/ScriptPhysicsSupport.h"

#include "JXScriptAssetModel.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using physicstest::RecordOnlyBody;

// One object of each kind, 10 units apart along x, and nothing at x = 60:
// dynamic 0, static 10, kinematic 20, sensor 30, ground 40, level path 50.
class PhysicsWorldScriptTest : public ScriptPhysicsTest {
protected:
    void placeOneOfEachKind()
    {
        dynamicBody = bodyAt("kDynamic", fw::Vec3(0, 0, 0), "dynamicEntity");
        bodyAt("kStatic", fw::Vec3(10, 0, 0), "staticEntity");
        bodyAt("kKinematic", fw::Vec3(20, 0, 0), "kinematicEntity");
        sensor = sensorAt(fw::Vec3(30, 0, 0), "sensor");
        ground = std::make_unique<RecordOnlyBody>(world, RecordOnlyBody::kGround, btVector3(1, 1, 1), btVector3(40, 0, 0));
        path = std::make_unique<RecordOnlyBody>(world, RecordOnlyBody::kLevelPathPiece, btVector3(1, 1, 1),
                                                btVector3(50, 0, 0));
        frame();
    }
    void TearDown() override
    {
        ground.reset();
        path.reset();
        ScriptPhysicsTest::TearDown();
    }

    JXEntityAssetCc* dynamicBody = nullptr;
    JXComponentCollision* sensor = nullptr;
    std::unique_ptr<RecordOnlyBody> ground;
    std::unique_ptr<RecordOnlyBody> path;
};

}  // namespace

TEST_F(PhysicsWorldScriptTest, WhatEachFilterSees)
{
    placeOneOfEachKind();
    struct Case {
        int x;
        const char* seen;  // checkSphereCollision without filter, with "kGround", with "kSensor"
    };
    const Case cases[] = {
        {0, "[true,false,false]"},  {10, "[true,true,false]"}, {20, "[true,true,false]"}, {30, "[true,false,true]"},
        {40, "[true,true,false]"},  {50, "[true,true,false]"}, {60, "[false,false,false]"},
    };
    for (const Case& c : cases) {
        const std::string p = "{x: " + std::to_string(c.x) + ", y: 0, z: 0}";
        EXPECT_EQ(json("[world.checkSphereCollision(" + p + ", 0.5), world.checkSphereCollision(" + p +
                       ", 1, 'kGround'), world.checkSphereCollision(" + p + ", 0.5, 'kSensor')]"),
                  c.seen)
            << c.x;
    }

    // The lists name components, never the ground or the level path.
    EXPECT_EQ(json("world.getSphereCollisions({x: 60}, 0.5)"), "{\"bodies\":[],\"sensors\":[]}");
    EXPECT_EQ(json("world.getSphereCollisions({x: 40}, 0.5)"), "{\"bodies\":[],\"sensors\":[]}");
    ASSERT_TRUE(context().evaluate("var atSensor = world.getSphereCollisions({x: 30}, 0.5);"
                                   "var atBody = world.getSphereCollisions({x: 0}, 0.5);"));
    EXPECT_EQ(json("[atSensor.bodies.length, atSensor.sensors.length > 0, atSensor.sensors[0] === sensor,"
                   " atBody.bodies.length > 0, atBody.bodies[0] === dynamicEntityBody, atBody.sensors.length]"),
              "[0,true,true,true,true,0]");
    // Result properties are enumerable and permanent, the array elements too.
    EXPECT_EQ(json("[Object.getOwnPropertyDescriptor(atBody, 'bodies'), Object.getOwnPropertyDescriptor(atBody.bodies, 0)]"
                   ".map(function (d) { return [d.enumerable, d.configurable]; })"),
              "[[true,false],[true,false]]");

    // A ray along the row: with "kGround" it still sees everything (the ray test has no such name).
    ASSERT_TRUE(context().evaluate("var along = world.rayTest({x: -5}, {x: 65}, 'kGround');"
                                   "var sensorsOnly = world.rayTest({x: -5}, {x: 65}, 'kSensor');"));
    EXPECT_EQ(json("[along.bodies.length, along.sensors.length, sensorsOnly.bodies.length, sensorsOnly.sensors.length,"
                   " sensorsOnly.sensors[0].object === sensor]"),
              "[3,1,0,1,true]");
}

// Two boxes on a ray: both listed, each hit point on the segment.
TEST_F(PhysicsWorldScriptTest, RayThroughTwoBoxes)
{
    bodyAt("kDynamic", fw::Vec3(0, 5, 0), "near");
    bodyAt("kStatic", fw::Vec3(4, 5, 0), "far");
    ASSERT_TRUE(context().evaluate(
        "var hits = world.rayTest({x: -5, y: 5, z: 0}, {x: 10, y: 5, z: 0}).bodies;"
        "var owners = hits.map(function (h) { return h.object; });"
        "var onSegment = hits.every(function (h) { var p = h.hitPoint;"
        "  return p instanceof JSVec3 && p.x >= -5 && p.x <= 10 && Math.abs(p.y - 5) < 1e-4 && Math.abs(p.z) < 1e-4; });"));
    EXPECT_EQ(json("[hits.length, owners.indexOf(nearBody) >= 0, owners.indexOf(farBody) >= 0, onSegment]"),
              "[2,true,true,true]");
    EXPECT_EQ(json("Object.keys(hits[0])"), "[\"object\",\"hitPoint\"]");
    EXPECT_EQ(json("world.rayTest({x: -5, y: 9}, {x: 10, y: 9})"), "{\"bodies\":[],\"sensors\":[]}");
}

// The asset form lists only components of entities placing that asset; the entity form only that
// entity's body and sensor.
TEST_F(PhysicsWorldScriptTest, AssetAndEntityFilters)
{
    auto crate = JXModelAsset::create();
    crate->addChild(physicstest::physicsModel("kDynamic"));
    JXModelController::getInstance()->addModel(crate);
    entityOf(crate, fw::Vec3(0, 0, 0), "crateOne");
    entityOf(crate, fw::Vec3(1, 0, 0), "crateTwo");
    // An entity with a body and a sensor of its own, and one with only a sensor.
    auto bodyAndSensor = JXModelAsset::create();
    bodyAndSensor->addChild(physicstest::physicsModel("kDynamic"));
    auto ownSensorModel = sensorModel();
    bodyAndSensor->addChild(ownSensorModel);
    JXEntityAssetCc* other = entityOf(bodyAndSensor, fw::Vec3(0, 1, 0), "other");
    withGlobal("otherOwnSensor", other->getComponentByModel(ownSensorModel.get())->getJsObject());
    JXComponentCollision* otherSensor = sensorAt(fw::Vec3(0, -1, 0), "otherSensor");
    withModelGlobal("crateModel", assetModelScriptClass(), crate);
    withGlobal("sensorOwner", otherSensor->getEntity()->getJsObject());
    frame();

    ASSERT_TRUE(context().evaluate(
        "var byAsset = world.getSphereCollisions({x: 0, y: 0, z: 0}, 3, crateModel);"
        "var byEntity = world.getSphereCollisions({x: 0, y: 0, z: 0}, 3, other);"
        "var bySensorOwner = world.getSphereCollisions({x: 0, y: 0, z: 0}, 3, sensorOwner);"));
    EXPECT_EQ(json("[byAsset.bodies.every(function (e) { return e === crateOneBody || e === crateTwoBody; }),"
                   " byAsset.bodies.indexOf(crateOneBody) >= 0, byAsset.bodies.indexOf(crateTwoBody) >= 0,"
                   " byAsset.sensors.length]"),
              "[true,true,true,0]");
    EXPECT_EQ(json("[byEntity.bodies.every(function (e) { return e === otherBody; }), byEntity.bodies.length > 0,"
                   " byEntity.sensors.every(function (e) { return e === otherOwnSensor; }), byEntity.sensors.length > 0]"),
              "[true,true,true,true]");
    EXPECT_EQ(json("[bySensorOwner.bodies.length, bySensorOwner.sensors[0] === otherSensor]"), "[0,true]");
    EXPECT_EQ(json("[world.checkSphereCollision({x: 0}, 3, crateModel), world.checkSphereCollision({x: 9}, 1, crateModel),"
                   " world.rayTest({x: -5}, {x: 5}, crateModel).bodies.length]"),
              "[true,false,2]");
}

TEST_F(PhysicsWorldScriptTest, QueryMessagesAndBadNumbers)
{
    destroy(bodyAt("kDynamic", fw::Vec3(0, 0, 0), "gone"));
    bodyAt("kDynamic", fw::Vec3(0, 0, 0), "box");
    expectOutcomes({
        {"world.checkSphereCollision({x: 0})", "throws: expecting 2 arguments. position, radius, filter:optional"},
        {"world.getSphereCollisions({}, 1, 'a', 4)", "throws: expecting 2 arguments. position, radius, filter:optional"},
        {"world.checkSphereCollision(5, 1, 5)", "throws: expecting 1 Vec3 and 1 number argument"},
        {"world.checkSphereCollision({}, '1')", "throws: expecting 1 Vec3 and 1 number argument"},
        {"world.checkSphereCollision({get x() { throw 1; }}, 1)", "throws: expecting 1 Vec3 and 1 number argument"},
        {"world.checkSphereCollision({}, 1, 5)", "throws: invalid filter, expecting type string/asset/entity"},
        {"world.getSphereCollisions({}, 1, null)", "throws: invalid filter, expecting type string/asset/entity"},
        {"world.getSphereCollisions({}, 1, undefined)", "throws: invalid filter, expecting type string/asset/entity"},
        {"world.checkSphereCollision({}, 1, world)", "throws: invalid filter, expecting type string/asset/entity"},
        {"world.checkSphereCollision({}, 1, gone)", "throws: null reference"},
        {"world.rayTest({})", "throws: expecting 3 arguments. from, to, filter:optional"},
        {"world.rayTest({}, 5)", "throws: expecting Vec3 arguments"},
        {"world.rayTest({}, {}, true)", "throws: invalid filter, expecting type string/asset/entity"},
        {"world.rayTest({}, {}, gone)", "throws: null reference"},
        {"({f: world.rayTest}).f({}, {})", "throws: null reference"},
        {"world.checkSphereCollision({x: 0}, 0.5, 'anything else')", "true"},
    });
    // Huge, zero, negative and NaN radii and ray ends answer without failing.
    for (const char* radius : {"NaN", "Infinity", "-1", "0", "1e30"}) {
        for (const char* query : {"checkSphereCollision", "getSphereCollisions"}) {
            const std::string call = std::string("typeof world.") + query + "({x: 0}, " + radius + ")";
            EXPECT_NE(outcome(call).rfind("throws", 0), 0u) << call;
        }
    }
    for (const char* ends : {"{x: NaN}, {x: 5}", "{x: 1}, {x: 1}", "{x: -1e30}, {x: 1e30}", "{x: 0}, {y: Infinity}"}) {
        const std::string call = std::string("typeof world.rayTest(") + ends + ")";
        EXPECT_EQ(outcome(call), "\"object\"") << call;
    }
}

// Sub-steps that would stop the world's bodies (below 0) or keep a frame from ending (a billion
// steps of a billionth of the frame) are kept within 0 to kMaxSubSteps, with one line naming the
// script's line; the others are stored as given. Either way the next frame's step ends and moves
// a body.
TEST_F(PhysicsWorldScriptTest, SubStepsAreKeptWhereAFrameStepsAndEnds)
{
    const std::string most = std::to_string(static_cast<int>(JXDiscreteDynamicsWorld::kMaxSubSteps));
    const auto kept = [&most](const char* given, const char* at) {
        return std::string("JS Warning [line: 1] - setSubSteps(") + given + "): the physics world takes 0 to " + most +
               " steps a frame; kept at " + at;
    };
    const struct {
        const char* steps;
        std::string stored;  // as subSteps() gives it back
        std::vector<std::string> lines;
    } cases[] = {
        {"0", "0", {}},
        {"3", "3", {}},
        {"0.5", "0.5", {}},
        {"NaN", "null", {}},  // JSON.stringify(NaN); a step of the frame's whole time, as for 0
        {"100", most, {}},
        {"-1", "0", {kept("-1", "0")}},
        // Named once for each end of the world's range: a script may set its value every frame.
        {"-0.5", "0", {}},
        {"-Infinity", "0", {}},
        {"1e9", most, {kept("1e+09", most.c_str())}},
        {"Infinity", most, {}},
    };
    JXEntityAssetCc* box = bodyAt("kDynamic", fw::Vec3(0, 0, 0), "box");
    btRigidBody* body = box->getPhysicsComponent()->getRigidBody();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        logLines.clear();
        ASSERT_TRUE(context().evaluate(std::string("world.setSubSteps(") + c.steps + ");"));
        EXPECT_EQ(logLines, c.lines);
        ASSERT_EQ(json("world.subSteps()"), c.stored) << "a step now might not end";
        body->setLinearVelocity(btVector3(1, 0, 0));
        body->activate(true);
        const btScalar before = body->getWorldTransform().getOrigin().x();
        world->step(physicstest::kDt);
        EXPECT_GT(body->getWorldTransform().getOrigin().x(), before);
    }
}

// Warps and sub-steps are stored as floats; a NaN warp reads back as set and the world stands
// still; a world object kept past its world answers "null reference".
TEST_F(PhysicsWorldScriptTest, TimeControlsAndAGoneWorld)
{
    JXEntityAssetCc* box = bodyAt("kDynamic", fw::Vec3(0, 0, 0), "box");
    EXPECT_EQ(json("scene.physicsWorld() === world"), "true");
    expectOutcomes({
        {"[world.timeWarp(), world.timeStep(), world.subSteps()]", "[1,1,1]"},
        {"world.setSubSteps(2.5)", "undefined"},
        {"world.subSteps()", "2.5"},
        {"world.setTimeStep(0.5)", "undefined"},
        {"[world.timeWarp(), world.timeStep()]", "[0.5,0.5]"},
        {"world.setTimeWarp('fast')", "throws: expecting number argument"},
        {"world.setTimeStep('fast')", "undefined"},
        {"world.timeWarp()", "0.5"},
        {"world.setTimeWarp(2)", "undefined"},
        {"world.timeStep()", "2"},
        {"world.setSubSteps('3')", "throws: expecting number argument"},
        {"world.timeWarp(1)", "throws: expecting 0 arguments"},
        {"world.setTimeWarp()", "throws: expecting 1 argument - timeWarp"},
        {"world.setSubSteps(1, 2)", "throws: expecting 1 argument - steps"},
        {"world.setTimeStep()", "throws: expecting 1 argument - timeStep"},
        {"world.setTimeWarp(NaN)", "undefined"},
        {"isNaN(world.timeWarp())", "true"},
    });
    btRigidBody* body = box->getPhysicsComponent()->getRigidBody();
    body->setLinearVelocity(btVector3(1, 0, 0));
    world->step(physicstest::kDt);
    EXPECT_EQ(body->getWorldTransform().getOrigin(), btVector3(0, 0, 0));

    screen->release();
    screen = nullptr;
    fw::AutoreleasePool::getInstance().clear();
    for (const char* call : {"checkSphereCollision({}, 1)", "getSphereCollisions({}, 1, 'kCoin')", "rayTest({}, {})",
                             "timeWarp()", "setTimeWarp(1)", "subSteps()", "setSubSteps(1)", "timeStep()",
                             "setTimeStep('x')"}) {
        EXPECT_EQ(outcome(std::string("world.") + call), "throws: null reference") << call;
    }
    EXPECT_EQ(outcome("world.setTimeWarp('x')"), "throws: expecting number argument");
}
