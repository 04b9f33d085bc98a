// The script class "ComponentPhysics3D" on the player's script context against a headless 3D
// screen with real bodies: body kind and switches, the body values that pass unchanged, the
// stored settings (mass, damping, shape, groups, affected asset), the recorded contacts, and the
// messages before and after the component is gone.
#include "script/fixtures/ScriptPhysicsSupport.h"

#include "JXModelComponentScript.h"
#include "JXModelMesh.h"
#include "JXScriptAssetModel.h"
#include "JXScriptMeshModel.h"

#include <cmath>
#include <string>

namespace {

// Bodies come from bodyAt, whose last argument also names them for scripts: a body made as "box"
// is reached as box (the entity) and boxBody (its physics component). The tests read results twice
// where it matters, through the script getters and straight from the Bullet body, so a getter that
// only echoes a stored value cannot hide a setter that never reached Bullet.
class Physics3DScriptTest : public ScriptPhysicsTest {
protected:
    // A frame as the screen runs it for bodies: component updates, the world's step and the
    // contact manifolds handed to the physics components.
    void contactFrame(int count = 1)
    {
        // The step inside frame() must come first, because the delivery reads the manifolds that
        // the step left in the dispatcher. The other way round, every contact would be heard one
        // frame late.
        for (int i = 0; i < count; ++i) {
            frame();
            JXComponentPhysics3D::deliverContactManifolds(*world->getDispatcher());
        }
    }
    // Gives null for a component of kind "kNone", which WithoutBodyEverythingIsQuiet relies on.
    // The entity itself must have a physics component, since the result of getPhysicsComponent()
    // is used unchecked.
    static btRigidBody* bodyOf(JXEntityAssetCc* entity) { return entity->getPhysicsComponent()->getRigidBody(); }
    // The collision flags are a bit mask, so the one bit is tested instead of comparing the whole
    // value. The body must not be null.
    static bool isKinematic(const btRigidBody* body)
    {
        return (body->getCollisionFlags() & btCollisionObject::CF_KINEMATIC_OBJECT) != 0;
    }
};

}  // namespace

// The class's 52 functions in their order, each enumerable and permanent with its declared
// count; scripts cannot construct one.
TEST_F(Physics3DScriptTest, FunctionTable)
{
    // Each entry is a function's name followed by its declared argument count. The count is not
    // always what a call may pass: setShapePosition declares 1 but also takes x,y,z, and
    // collisionData declares 0 but takes an optional entity. The comparison is of one string, so a
    // new or moved function has to appear here at its exact place.
    const std::string functions =
        "setActive1,setDynamic1,setType1,setCreated1,type0,setPhysics1,isPhysics0,setCollisionGroup1,"
        "collisionGroup0,activateBody0,setLinearVelocity3,linearVelocity0,setAngularVelocity3,"
        "angularVelocity0,rebuildShape0,disableDeactivation1,predictedPosition1,setLinearFactor3,"
        "linearFactor0,setAngularFactor3,angularFactor0,setRestitution1,restitution0,setGravity3,"
        "setFriction1,friction0,gravity0,setShapeType1,shapeType0,setMesh1,mesh0,setMass1,mass0,"
        "parentEntity0,setShapePosition1,shapePosition0,setShapeRotation1,shapeRotation0,setShapeScale1,"
        "shapeScale0,collisionData0,hasCollision1,setAffectedAsset1,affectedAsset0,clearVelocities0,name0,"
        "setLinearDamping1,linearDamping0,setAngularDamping1,angularDamping0,setFrictionCutoff1,"
        "frictionCutoff0";
    EXPECT_EQ(prototypeFunctionsIn("ComponentPhysics3D", functions), functions);
    // A property that is not configurable can be neither deleted nor redefined as another kind by
    // a script.
    EXPECT_EQ(json("Object.getOwnPropertyDescriptor(ComponentPhysics3D.prototype, 'mass').configurable"), "false");
    bodyAt("kDynamic", fw::Vec3(), "box");
    EXPECT_EQ(json("[boxBody instanceof ComponentPhysics3D, boxBody.parentEntity() === box]"), "[true,true]");
}

// setType takes the four kinds, "kNo" as "kNone", and refuses any other name after the argument
// checks. setActive and setDynamic are one function: false makes the body follow its node.
TEST_F(Physics3DScriptTest, KindAndSwitches)
{
    JXEntityAssetCc* box = bodyAt("kDynamic", fw::Vec3(), "box");
    JXComponentPhysics3D* physics = box->getPhysicsComponent();
    // The rows share one component and build on each other, so their order matters. The name with
    // a trailing blank shows that names must match exactly, and the read after the two refusals
    // shows that a refused name leaves the kind as it was.
    expectOutcomes({
        {"boxBody.type()", "\"kDynamic\""},
        {"boxBody.setType('kDynamic ')", "throws: uknown type"},
        {"boxBody.setType('')", "throws: uknown type"},
        {"boxBody.type()", "\"kDynamic\""},
        {"boxBody.setType('kStatic')", "undefined"},
        {"boxBody.type()", "\"kStatic\""},
        {"boxBody.setType('kNo')", "undefined"},
        {"boxBody.type()", "\"kNone\""},
        {"boxBody.setType('kDynamic')", "undefined"},
        {"boxBody.type()", "\"kDynamic\""},
    });
    // The rows above passed through "kNone", a kind without a body, so the return to "kDynamic"
    // has to leave one in place. The checks below dereference it, hence an ASSERT; they also fetch
    // it anew each time instead of keeping a pointer across changes of kind.
    ASSERT_NE(physics->getRigidBody(), nullptr);

    for (const char* name : {"setActive", "setDynamic"}) {
        ASSERT_TRUE(context().evaluate(std::string("boxBody.") + name + "(false);"));
        // Following the node is seen in Bullet as the kinematic flag: false sets it, true clears
        // it again. Running the pair for both names shows that neither differs from the other.
        EXPECT_TRUE(isKinematic(physics->getRigidBody())) << name;
        ASSERT_TRUE(context().evaluate(std::string("boxBody.") + name + "(true);"));
        EXPECT_FALSE(isKinematic(physics->getRigidBody())) << name;
    }

    expectOutcomes({
        {"boxBody.isPhysics()", "true"},
        {"boxBody.setPhysics(false)", "undefined"},
        {"boxBody.isPhysics()", "false"},
    });
    // Switching physics off takes the body out of the world but does not destroy it: the pointer
    // is still valid here, and switching on puts a body back into the world.
    EXPECT_FALSE(physics->getRigidBody()->isInWorld());
    expectOutcomes({{"boxBody.setPhysics(true)", "undefined"}, {"boxBody.isPhysics()", "true"}});
    EXPECT_TRUE(physics->getRigidBody()->isInWorld());

    // Unlike setType, setCollisionGroup does not throw for a name it does not know. 'kcoin'
    // differs from 'kCoin' only in case, yet it silently replaces the group with "kNone".
    expectOutcomes({
        {"boxBody.collisionGroup()", "\"kNone\""},
        {"boxBody.setCollisionGroup('kCoin')", "undefined"},
        {"boxBody.collisionGroup()", "\"kCoin\""},
        {"boxBody.setCollisionGroup('kcoin')", "undefined"},
        {"boxBody.collisionGroup()", "\"kNone\""},
        {"boxBody.setCreated(true)", "undefined"},
    });
    // The group behind "kNone" is 0, so the unknown name really cleared the stored group, and
    // setCreated(true) did not touch it.
    EXPECT_EQ(physics->getCollisionGroup(), 0);
}

// Velocities, factors, gravity, friction and restitution reach the body unchanged (physics units
// are the scripts' units); a non-finite velocity changes nothing.
TEST_F(Physics3DScriptTest, BodyValuesPassUnchanged)
{
    // The position is off the origin with three different coordinates so that the prediction
    // further down can tell the axes apart.
    JXEntityAssetCc* box = bodyAt("kDynamic", fw::Vec3(1, 2, 3), "box");
    btRigidBody* body = bodyOf(box);
    // The values are ones a float holds exactly (0.25, 0.5, 0.75, 1.5), so they come back as the
    // same digits and the JSON below can be compared as text. A value such as 0.1 would come back
    // with a float's rounding.
    ASSERT_TRUE(context().evaluate("boxBody.setLinearVelocity(2, 0, 0); boxBody.setAngularVelocity(0, 1.5, 0);"
                                   "boxBody.setLinearFactor(1, 0.5, 1); boxBody.setAngularFactor(0, 1, 0);"
                                   "boxBody.setGravity(0, -3, 0); boxBody.setFriction(0.25);"
                                   "boxBody.setRestitution(0.75);"));
    EXPECT_EQ(json("[boxBody.linearVelocity(), boxBody.angularVelocity(), boxBody.linearFactor(), "
                   "boxBody.angularFactor(), boxBody.gravity(), boxBody.friction(), boxBody.restitution()]"),
              "[{\"x\":2,\"y\":0,\"z\":0},{\"x\":0,\"y\":1.5,\"z\":0},{\"x\":1,\"y\":0.5,\"z\":1},"
              "{\"x\":0,\"y\":1,\"z\":0},{\"x\":0,\"y\":-3,\"z\":0},0.25,0.75]");
    // Read from Bullet itself, which proves that the values arrived there and without any scaling.
    EXPECT_FLOAT_EQ(body->getLinearVelocity().x(), 2.0f);
    EXPECT_FLOAT_EQ(body->getGravity().y(), -3.0f);

    // One bad component refuses the whole call, without an exception. setLinearFactor(NaN, 1, 1)
    // would otherwise raise y from 0.5 to 1, and setAngularVelocity(0, Infinity, 0) would lose the
    // 1.5, so the values set earlier must all read back below.
    for (const char* call : {"boxBody.setLinearVelocity(NaN, 0, 0)", "boxBody.setAngularVelocity(0, Infinity, 0)",
                             "boxBody.setGravity(0, -Infinity, 0)", "boxBody.setLinearFactor(NaN, 1, 1)"}) {
        EXPECT_EQ(outcome(call), "undefined") << call;
    }
    EXPECT_EQ(json("[boxBody.linearVelocity(), boxBody.angularVelocity(), boxBody.gravity(), boxBody.linearFactor()]"),
              "[{\"x\":2,\"y\":0,\"z\":0},{\"x\":0,\"y\":1.5,\"z\":0},{\"x\":0,\"y\":-3,\"z\":0},"
              "{\"x\":1,\"y\":0.5,\"z\":1}]");

    // Half a second at (2, 0, 0), the turn about y leaving the origin where it is.
    expectVector("boxBody.predictedPosition(0.5)", fw::Vec3(2, 2, 3));

    ASSERT_TRUE(context().evaluate("boxBody.clearVelocities();"));
    EXPECT_EQ(json("[boxBody.linearVelocity(), boxBody.angularVelocity()]"),
              "[{\"x\":0,\"y\":0,\"z\":0},{\"x\":0,\"y\":0,\"z\":0}]");

    // Once never-deactivating, a body stays so; without that a sleeping body is woken by force.
    ASSERT_TRUE(context().evaluate("boxBody.disableDeactivation(true); boxBody.disableDeactivation(false);"));
    // The second call, with false, did not undo the first: the state is a one-way switch as far as
    // disableDeactivation goes.
    EXPECT_EQ(body->getActivationState(), DISABLE_DEACTIVATION);
    // Bullet's setActivationState ignores a new state while the body is in DISABLE_DEACTIVATION,
    // so only the forced variant can put this body to sleep for the next check.
    body->forceActivationState(ISLAND_SLEEPING);
    ASSERT_TRUE(context().evaluate("boxBody.activateBody();"));
    EXPECT_EQ(body->getActivationState(), ACTIVE_TAG);
    ASSERT_TRUE(context().evaluate("boxBody.disableDeactivation(false);"));
    // With false, a body that may deactivate keeps its ordinary state, so the argument is not
    // simply ignored.
    EXPECT_EQ(body->getActivationState(), ACTIVE_TAG);
}

// A component of kind "kNone" has no body: every body setter succeeds and changes nothing, every
// body getter answers zeros; the stored settings still answer.
TEST_F(Physics3DScriptTest, WithoutBodyEverythingIsQuiet)
{
    JXEntityAssetCc* ghost = bodyAt("kNone", fw::Vec3(), "ghost");
    // The precondition of the whole test: with a body present, the quiet calls below would prove
    // nothing.
    ASSERT_EQ(bodyOf(ghost), nullptr);
    // Most of these values have nowhere to go and are dropped. setMass(4) and
    // setLinearDamping(0.5) are different, because the component keeps them itself; the last check
    // reads them back.
    for (const char* call :
         {"setLinearVelocity(1, 2, 3)", "setAngularVelocity(1, 2, 3)", "setLinearFactor(1, 2, 3)",
          "setAngularFactor(1, 2, 3)", "setGravity(1, 2, 3)", "setFriction(1)", "setRestitution(1)",
          "activateBody()", "rebuildShape()", "disableDeactivation(true)", "clearVelocities()", "setActive(false)",
          "setMass(4)", "setLinearDamping(0.5)"}) {
        EXPECT_EQ(outcome(std::string("ghostBody.") + call), "undefined") << call;
    }
    // The factors are zero as well, although a fresh Bullet body has factors of 1: without a body
    // the getters do not fall back on Bullet's defaults.
    const std::string zero = "{\"x\":0,\"y\":0,\"z\":0}";
    EXPECT_EQ(json("[ghostBody.linearVelocity(), ghostBody.angularVelocity(), ghostBody.linearFactor(),"
                   " ghostBody.angularFactor(), ghostBody.gravity(), ghostBody.predictedPosition(1)]"),
              "[" + zero + "," + zero + "," + zero + "," + zero + "," + zero + "," + zero + "]");
    // Friction and restitution read 0 although both were set to 1 above, while mass and damping
    // return the 4 and 0.5 just given. That is the line between values held by the body and
    // settings held by the component.
    EXPECT_EQ(json("[ghostBody.friction(), ghostBody.restitution(), ghostBody.mass(), ghostBody.linearDamping(),"
                   " ghostBody.type()]"),
              "[0,0,4,0.5,\"kNone\"]");
}

// Mass and damping are stored (mass not below 0, damping within 0..1) and reach the body; a
// dynamic body takes a changed mass only.
TEST_F(Physics3DScriptTest, MassAndDampingAreStored)
{
    JXEntityAssetCc* box = bodyAt("kDynamic", fw::Vec3(), "box");
    btRigidBody* body = bodyOf(box);
    // Values out of range are pulled to the nearest limit instead of being refused: mass -3
    // becomes 0, damping 2 becomes 1 and damping -1 becomes 0. The starting mass of 2 comes from
    // the body that bodyAt makes.
    expectOutcomes({
        {"boxBody.mass()", "2"},
        {"boxBody.setMass(-3)", "undefined"},
        {"boxBody.mass()", "0"},
        {"boxBody.setLinearDamping(2)", "undefined"},
        {"boxBody.setAngularDamping(-1)", "undefined"},
        {"[boxBody.linearDamping(), boxBody.angularDamping()]", "[1,0]"},
        {"boxBody.setAngularDamping(0.5)", "undefined"},
    });
    EXPECT_FLOAT_EQ(body->getLinearDamping(), 1.0f);
    EXPECT_FLOAT_EQ(body->getAngularDamping(), 0.5f);

    // The stored mass is 0 after the clamped -3, so 4 counts as a change and reaches the body.
    // Bullet keeps the inverse, 1/4 = 0.25.
    ASSERT_TRUE(context().evaluate("boxBody.setMass(4);"));
    EXPECT_FLOAT_EQ(body->getInvMass(), 0.25f);
    // The same mass again leaves the body alone: what changed it meanwhile stays.
    body->setMassProps(8.0f, btVector3(1, 1, 1));
    ASSERT_TRUE(context().evaluate("boxBody.setMass(4);"));
    // Still 1/8, the mass set directly on the body. The setter compares with the component's
    // stored 4, not with the body's 8, and so passes nothing on. The 5 that follows differs from
    // the stored 4 and gives 1/5 = 0.2.
    EXPECT_FLOAT_EQ(body->getInvMass(), 0.125f);
    ASSERT_TRUE(context().evaluate("boxBody.setMass(5);"));
    EXPECT_FLOAT_EQ(body->getInvMass(), 0.2f);
}

// The shape settings are stored as given and reach the body only at rebuildShape.
TEST_F(Physics3DScriptTest, ShapeSettingsTakeEffectAtRebuild)
{
    JXEntityAssetCc* box = bodyAt("kDynamic", fw::Vec3(), "box");
    btRigidBody* body = bodyOf(box);
    // Kept only to compare addresses. Do not read through it after rebuildShape, which gives the
    // body another shape.
    const btCollisionShape* before = body->getCollisionShape();

    // The name is stored without a check, even one that is no shape. In the object form a missing
    // coordinate counts as 0, so {x: 0.5, y: -1} gets z = 0. A getter that throws does not reach
    // the caller: the scale becomes all zeros, which is why the last row sets it back to 2 before
    // the rebuild.
    expectOutcomes({
        {"boxBody.shapeType()", "\"kCubeShape\""},
        {"boxBody.setShapeType('anything')", "undefined"},
        {"boxBody.shapeType()", "\"anything\""},
        {"boxBody.setShapeType('kSphereShape')", "undefined"},
        {"boxBody.setShapePosition({x: 0.5, y: -1})", "undefined"},
        {"boxBody.shapePosition()", "{\"x\":0.5,\"y\":-1,\"z\":0}"},
        {"boxBody.setShapePosition(1, 2, 3)", "undefined"},
        {"boxBody.shapePosition()", "{\"x\":1,\"y\":2,\"z\":3}"},
        {"boxBody.setShapeScale(2, 2, 2)", "undefined"},
        {"boxBody.shapeScale()", "{\"x\":2,\"y\":2,\"z\":2}"},
        {"boxBody.setShapeScale({get x() { throw 1; }})", "undefined"},
        {"boxBody.shapeScale()", "{\"x\":0,\"y\":0,\"z\":0}"},
        {"boxBody.setShapeScale({x: 2, y: 2, z: 2})", "undefined"},
    });
    ASSERT_TRUE(context().evaluate("boxBody.setShapeRotation(0, 0, 90);"));
    expectVector("boxBody.shapeRotation()", fw::Vec3(0, 0, 90));
    // An object replaces all three angles, not just those it names: the 90 about z from the call
    // before is gone.
    ASSERT_TRUE(context().evaluate("boxBody.setShapeRotation({x: 30});"));
    expectVector("boxBody.shapeRotation()", fw::Vec3(30, 0, 0));
    // After all these setters the body still has the very same shape object.
    EXPECT_EQ(body->getCollisionShape(), before);

    ASSERT_TRUE(context().evaluate("boxBody.rebuildShape();"));
    ASSERT_NE(body->getCollisionShape(), before);
    // A sphere of radius 2 behind an offset: a compound holding it.
    EXPECT_TRUE(box->getPhysicsComponent()->isBodyEnabled());
    // getAabb fills both corners. With the identity transform the box is measured in the body's
    // own space, so the body's place in the world does not enter.
    btVector3 low;
    btVector3 high;
    body->getCollisionShape()->getAabb(btTransform::getIdentity(), low, high);
    // Scale 2 makes a sphere of radius 2, so its height is 4. The offset moves both bounds alike
    // and turning a sphere changes nothing, so neither affects the difference; the tolerance
    // leaves room for Bullet's collision margins.
    EXPECT_NEAR(high.y() - low.y(), 4.0, 0.2);

    // A kind the shape builder does not know builds nothing: physics goes off.
    ASSERT_TRUE(context().evaluate("boxBody.setShapeType('kSphere'); boxBody.rebuildShape();"));
    // As setShapeType checks no names, a wrong one comes to light only at the rebuild, and then as
    // a lost body in the world, not as an exception.
    EXPECT_EQ(json("boxBody.isPhysics()"), "false");
}

// The affected asset by kind name or asset object, the collision mesh by name or mesh object,
// the owner, the model's name and its "Friction Cutoff".
TEST_F(Physics3DScriptTest, AffectedAssetMeshOwnerAndModel)
{
    // The models are added to the controller because the component looks them up there: the
    // affected asset by its id, a mesh given as a string by its name.
    auto target = JXModelAsset::create();
    target->setId(77);
    target->setName("Crate");
    JXModelController::getInstance()->addModel(target);
    auto rock = JXModelMesh::create();
    rock->setName("rock");
    JXModelController::getInstance()->addModel(rock);
    // This mesh gets no name, so it can be chosen only as an object.
    auto pebble = JXModelMesh::create();
    JXModelController::getInstance()->addModel(pebble);

    JXEntityAssetCc* box = bodyAt("kDynamic", fw::Vec3(), "box");
    JXComponentPhysics3D* physics = box->getPhysicsComponent();
    withModelGlobal("crateModel", assetModelScriptClass(), target);
    withModelGlobal("pebbleModel", meshModelScriptClass(), pebble);

    // The two setters treat bad input differently by its type. An unknown string is accepted
    // quietly, giving "kNone" or no mesh, while a number or a model of the wrong class throws. A
    // mesh object is therefore refused as an affected asset, and an asset object as a mesh.
    expectOutcomes({
        {"boxBody.affectedAsset()", "\"kAll\""},
        {"boxBody.setAffectedAsset('kPath')", "undefined"},
        {"boxBody.affectedAsset()", "\"kPath\""},
        {"boxBody.setAffectedAsset('kpath')", "undefined"},
        {"boxBody.affectedAsset()", "\"kNone\""},
        {"boxBody.setAffectedAsset(3)", "throws: expecting string or Asset argument"},
        {"boxBody.setAffectedAsset(pebbleModel)", "throws: expecting string or Asset argument"},
        {"boxBody.setAffectedAsset(crateModel)", "undefined"},
        {"boxBody.affectedAsset() instanceof globalThis['Asset Model']", "true"},
        {"boxBody.affectedAsset().name()", "\"Crate\""},
        {"boxBody.mesh()", "null"},
        {"boxBody.setMesh('no such mesh')", "undefined"},
        {"boxBody.mesh()", "null"},
        {"boxBody.setMesh(5)", "throws: expecting string or Mesh argument"},
        {"boxBody.setMesh(crateModel)", "throws: expecting string or Mesh argument"},
        {"boxBody.setMesh('rock')", "undefined"},
        {"boxBody.mesh() instanceof globalThis['Mesh Model']", "true"},
        {"boxBody.parentEntity() === box", "true"},
        {"boxBody.name()", "\"Physics\""},
        {"boxBody.frictionCutoff()", "false"},
        {"boxBody.setFrictionCutoff(true)", "undefined"},
        {"boxBody.frictionCutoff()", "true"},
    });
    // One integer holds either a kind or the id of an asset; for crateModel it is the id given to
    // the target above. The getter turns an id back into an asset object by lookup.
    EXPECT_EQ(physics->getAffectedAsset(), 77);
    EXPECT_EQ(physics->getCollisionMesh(), rock);
    ASSERT_TRUE(context().evaluate("boxBody.setMesh(pebbleModel);"));
    EXPECT_EQ(physics->getCollisionMesh(), pebble);
    EXPECT_TRUE(physics->isFrictionCutoff());
    // None of these settings took the body out of the world.
    EXPECT_TRUE(bodyOf(box)->isInWorld());

    // An asset id naming no asset.
    physics->setAffectedAsset(12345);
    EXPECT_EQ(json("boxBody.affectedAsset()"), "null");
}

// A box resting on another under gravity: one element naming the other entity, its points on
// the face between them, the total the sum of the points' impulses.
TEST_F(Physics3DScriptTest, CollisionDataOfARestingBox)
{
    // The boxes reach 1 unit from their centres, so "base" has its top face at y = 1 and "top"
    // comes to rest near y = 2. Starting at 2.2 it falls 0.2, which takes about sqrt(2 x 0.2 / 10)
    // = 0.2 seconds. "far" stands 10 units away and serves as the entity that is never touched.
    world->setGravity(btVector3(0, -10, 0));
    bodyAt("kStatic", fw::Vec3(0, 0, 0), "base");
    bodyAt("kDynamic", fw::Vec3(0, 2.2f, 0), "top");
    bodyAt("kStatic", fw::Vec3(10, 0, 0), "far");
    // Before the first step nothing is recorded. Without an argument that is an empty array, but
    // for a named entity it is null, so scripts must test the two forms differently.
    expectOutcomes({
        {"topBody.collisionData()", "[]"},
        {"topBody.collisionData(base)", "null"},
        {"topBody.hasCollision(base)", "false"},
    });

    contactFrame(60);
    // The result is kept in a global so that the checks below all look at the same snapshot.
    ASSERT_TRUE(context().evaluate("var data = topBody.collisionData();"));
    // The contact is recorded on both sides: the static base also knows about the box on top of
    // it.
    expectOutcomes({
        {"data.length", "1"},
        {"data[0].entity === base", "true"},
        {"Object.keys(data[0]).join()", "\"entity,collisionPoints,totalImpulse\""},
        {"Object.keys(data[0].collisionPoints[0]).join()", "\"impulse,position,normal\""},
        {"Object.getOwnPropertyDescriptor(data[0], 'totalImpulse').configurable", "false"},
        {"[topBody.hasCollision(base), topBody.hasCollision(far), baseBody.hasCollision(top)]", "[true,false,true]"},
        {"topBody.collisionData(far)", "null"},
        {"topBody.collisionData(base).entity === base", "true"},
    });
    // Without this check an empty list would pass unnoticed, as the loop below would never run and
    // onFace would stay true.
    ASSERT_GT(number("data[0].collisionPoints.length"), 0);
    // The limit of 1.05 is the box's reach of 1 with a little slack. The normal may point up or
    // down, depending on which body comes first in the pair, so only the size of its y is checked.
    ASSERT_TRUE(context().evaluate("var sum = 0; var points = data[0].collisionPoints; var onFace = true;"
                                   "for (var p of points) { sum += p.impulse;"
                                   "  onFace = onFace && Math.abs(p.position.y - 1) < 0.1 &&"
                                   "    Math.abs(p.position.x) <= 1.05 && Math.abs(p.position.z) <= 1.05 &&"
                                   "    Math.abs(Math.abs(p.normal.y) - 1) < 1e-3; }"));
    EXPECT_EQ(json("onFace"), "true");
    EXPECT_GT(number("data[0].totalImpulse"), 0.0);
    // A tolerance is used because the script adds in double precision and may round differently
    // from the component's own total.
    EXPECT_NEAR(number("data[0].totalImpulse"), number("sum"), 1e-4);
}

// Eight coins land on a floor together, and each coin's script turns its body off when "Collide"
// says true: Bullet frees the coins' manifolds while the collision phase delivers, yet every coin
// hears of its landing in the same phase.
TEST_F(Physics3DScriptTest, CoinsSwitchedOffByTheirCollideAllLandInOnePhase)
{
    // The floor's top face is at y = 1 and it reaches 20 units to each side, so all coins, from x
    // = -14 to x = -14 + 4 x 7 = 14, land on it. They start at the same height to touch down in
    // the same step, and at 4 units apart the 2-unit-wide coins do not touch each other.
    world->setGravity(btVector3(0, -10, 0));
    auto floor = physicstest::physicsModel("kStatic");
    physicstest::set<JXAttributeVector3D>(floor, "Scale", fw::Vec3(20, 1, 2));
    auto floorAsset = JXModelAsset::create();
    floorAsset->addChild(floor);
    entityOf(floorAsset, fw::Vec3());

    // These globals have to exist before any coin reports, since the coins' script reads frame and
    // appends to landed.
    ASSERT_TRUE(context().evaluate("var frame = 0; var landed = [];"));
    auto physics = physicstest::physicsModel("kDynamic");
    auto coin = JXModelComponentScript::create();
    coin->setName("Coin");
    // The test of value skips a "Collide" signal of false. setPhysics(false) runs inside the
    // delivery itself, which is the very situation under test.
    coin->setScript("function signal(port, value) {"
                    "  if (value) { landed.push(frame); component.entity().physics().setPhysics(false); } }");
    physicstest::linkToNewInput(physics->getAttribute("Collide"), *coin, "Touch");
    auto coinAsset = JXModelAsset::create();
    coinAsset->addChild(physics);
    coinAsset->addChild(coin);
    for (int i = 0; i < 8; ++i) entityOf(coinAsset, fw::Vec3(-14.0f + 4.0f * static_cast<float>(i), 2.2f, 0));

    // One frame per turn, with the number set before the step, so each coin records the frame it
    // landed in. Counting starts at 1, which lets the final check tell a real landing from a
    // signal sent during set-up, when frame is still 0. The limit of 60 ends the loop if a coin is
    // never heard.
    for (int i = 1; i <= 60 && number("landed.length") < 8; ++i) {
        ASSERT_TRUE(context().evaluate("frame = " + std::to_string(i) + ";"));
        contactFrame();
    }
    // A coin passed over while the manifolds were being freed would show up here as a missing
    // entry or as a later frame number.
    EXPECT_EQ(json("[landed.length, landed.every(f => f === landed[0]), landed[0] > 0]"), "[8,true,true]");
}

// Every count and kind message, then "null reference" from every function once the component
// is gone, and from the contact functions for an entity that is gone.
TEST_F(Physics3DScriptTest, MessagesAndAGoneComponent)
{
    JXEntityAssetCc* box = bodyAt("kDynamic", fw::Vec3(), "box");
    JXEntityAssetCc* other = bodyAt("kStatic", fw::Vec3(5, 0, 0), "other");
    // The count is checked before the kinds, and nothing is converted: 1 is no boolean and '2' is
    // no number. The messages are compared letter by letter, uneven wording included. The last row
    // calls the function on a plain object, which carries no component and is answered like one
    // that has lost it.
    expectOutcomes({
        {"boxBody.setActive()", "throws: expecting 1 argument - boolean"},
        {"boxBody.setDynamic(1)", "throws: expecting boolean argument"},
        {"boxBody.setCreated(true, 1)", "throws: expecting 1 argument - boolean"},
        {"boxBody.setPhysics('yes')", "throws: expecting boolean argument"},
        {"boxBody.disableDeactivation()", "throws: expecting 1 argument - boolean"},
        {"boxBody.setFrictionCutoff(0)", "throws: expecting boolean argument"},
        {"boxBody.setType()", "throws: expecting 1 argument - string"},
        {"boxBody.setType(1)", "throws: expecting string argument"},
        {"boxBody.setCollisionGroup()", "throws: expecting 1 argument - group"},
        {"boxBody.setCollisionGroup(1)", "throws: expecting string argument"},
        {"boxBody.setShapeType()", "throws: expecting 1 argument - type"},
        {"boxBody.setShapeType(1)", "throws: expecting string argument"},
        {"boxBody.setLinearVelocity(1, 2)", "throws: expecting 3 arguments - x,y,z velocity"},
        {"boxBody.setAngularVelocity(1, '2', 3)", "throws: expecting number arguments"},
        {"boxBody.setLinearFactor(1)", "throws: expecting 3 argument - x,y,z"},
        {"boxBody.setAngularFactor(1, 2, null)", "throws: expecting 3 number arguments"},
        {"boxBody.setGravity()", "throws: expecting 3 argument - x,y,z"},
        {"boxBody.setGravity(0, -9.8, '0')", "throws: expecting 3 number arguments"},
        {"boxBody.setShapePosition()", "throws: expecting 1 or 3 arguments - Vec3 or x,y,z"},
        {"boxBody.setShapeRotation(1, 2)", "throws: expecting 1 or 3 arguments - Vec3 or x,y,z"},
        {"boxBody.setShapeScale(5)", "throws: expecting 1 Vec3 argument"},
        {"boxBody.setShapeScale(1, 2, true)", "throws: expecting 3 number arguments"},
        {"boxBody.setFriction()", "throws: expecting 1 argument - friction"},
        {"boxBody.setFriction('0.5')", "throws: expecting number argument"},
        {"boxBody.setRestitution()", "throws: expecting 1 argument - restitution"},
        {"boxBody.setRestitution(true)", "throws: expecting number argument"},
        {"boxBody.setMass()", "throws: expecting 1 arguments - mass"},
        {"boxBody.setMass('1')", "throws: expecting number argument"},
        {"boxBody.setLinearDamping()", "throws: expecting 1 arguments - damping"},
        {"boxBody.setAngularDamping({})", "throws: expecting number argument"},
        {"boxBody.predictedPosition()", "throws: expecting 1 argument - time"},
        {"boxBody.predictedPosition('1')", "throws: expecting number argument"},
        {"boxBody.setMesh()", "throws: expecting 1 arguments - name or object of the mesh"},
        {"boxBody.setAffectedAsset()", "throws: expecting 1 argument - group or asset"},
        {"boxBody.hasCollision()", "throws: expecting 1 argument - entity"},
        {"boxBody.hasCollision(5)", "throws: expecting Entity argument"},
        {"boxBody.hasCollision(otherBody)", "throws: expecting Entity argument"},
        {"boxBody.collisionData(other, 1)", "throws: expecting 0 or 1 arguments - entity[optional]"},
        {"boxBody.collisionData({})", "throws: expecting Entity argument"},
        {"boxBody.type(1)", "throws: expecting 0 arguments"},
        {"boxBody.mass(1)", "throws: expecting 0 arguments"},
        {"boxBody.name(1)", "throws: expecting 0 arguments"},
        {"boxBody.parentEntity(1)", "throws: expecting 0 arguments"},
        {"({f: boxBody.type}).f()", "throws: null reference"},
    });

    // An "Entity" object whose entity is gone names nothing to look for.
    destroy(other);
    // The box is still alive here, so the message comes from the entity passed as the argument.
    expectOutcomes({{"boxBody.hasCollision(other)", "throws: null reference"},
                    {"boxBody.collisionData(other)", "throws: null reference"}});

    destroy(box);
    // The arguments are all acceptable, so each call gets past its argument checks and fails only
    // for want of the component.
    for (const char* call :
         {"setActive(true)", "setDynamic(true)", "setType('kStatic')", "setCreated(true)", "type()",
          "setPhysics(true)", "isPhysics()", "setCollisionGroup('kCoin')", "collisionGroup()", "activateBody()",
          "setLinearVelocity(1, 2, 3)", "linearVelocity()", "setAngularVelocity(1, 2, 3)", "angularVelocity()",
          "rebuildShape()", "disableDeactivation(true)", "predictedPosition(1)", "setLinearFactor(1, 1, 1)",
          "linearFactor()", "setAngularFactor(1, 1, 1)", "angularFactor()", "setRestitution(1)", "restitution()",
          "setGravity(0, 0, 0)", "setFriction(1)", "friction()", "gravity()", "setShapeType('kCubeShape')",
          "shapeType()", "setMesh('rock')", "mesh()", "setMass(1)", "mass()", "parentEntity()",
          "setShapePosition(1, 2, 3)", "shapePosition()", "setShapeRotation({x: 1})", "shapeRotation()",
          "setShapeScale(1, 1, 1)", "shapeScale()", "collisionData()", "setAffectedAsset('kAll')",
          "affectedAsset()", "clearVelocities()", "name()", "setLinearDamping(1)", "linearDamping()",
          "setAngularDamping(1)", "angularDamping()", "setFrictionCutoff(true)", "frictionCutoff()"}) {
        EXPECT_EQ(outcome(std::string("boxBody.") + call), "throws: null reference") << call;
    }
    // Argument checks come first even on a gone component, so a wrong call keeps its own message.
    expectOutcomes({{"boxBody.setType(3)", "throws: expecting string argument"},
                    {"boxBody.hasCollision(5)", "throws: expecting Entity argument"}});
}
