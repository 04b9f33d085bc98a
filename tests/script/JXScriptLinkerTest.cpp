// The script class "Linker" on the player's script context against a headless 3D screen with real
// bodies and joints: a joint made by the scene, set up and built by script, its hinge motor
// turning a wheel, the joints of an entity, removal, and the messages.
#include "script/fixtures/ScriptPhysicsSupport.h"

#include "JXEntityLinkerCc.h"

#include <cmath>

namespace {

class LinkerScriptTest : public ScriptPhysicsTest {
protected:
    static btRigidBody* bodyOf(JXEntityAssetCc* entity) { return entity->getPhysicsComponent()->getRigidBody(); }
};

}  // namespace

// The fields take effect at init; a hinge's motor does nothing until init has built the hinge.
TEST_F(LinkerScriptTest, AHingeBuiltByScriptDrivesTheWheel)
{
    JXEntityAssetCc* post = bodyAt("kStatic", fw::Vec3(0, 0, 0), "post");
    JXEntityAssetCc* wheel = bodyAt("kDynamic", fw::Vec3(3, 0, 0), "wheel");
    ASSERT_TRUE(context().evaluate("var hinge = scene.createLinker();"));
    EXPECT_EQ(json("[hinge instanceof Linker, hinge.type(), hinge.entityA(), hinge.entityB()]"), "[true,\"\",null,null]");

    expectOutcomes({
        {"hinge.setType('kHinge')", "undefined"},
        {"hinge.setPosition({x: 3, y: 0.5})", "undefined"},
        {"hinge.position()", "{\"x\":3,\"y\":0.5,\"z\":0}"},
        {"hinge.setPosition({x: 3})", "undefined"},
        {"hinge.setHingeAxis({x: 0, y: 1, z: 0})", "undefined"},
        {"hinge.hingeAxis()", "{\"x\":0,\"y\":1,\"z\":0}"},
        {"hinge.setEntities(post, wheel)", "undefined"},
        {"[hinge.entityA() === post, hinge.entityB() === wheel]", "[true,true]"},
        {"hinge.enableMotor(true)", "undefined"},
        {"hinge.isMotorEnabled()", "false"},
    });
    auto* joint = dynamic_cast<JXEntityLinkerCc*>(screen->getEntities().back());
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->getConstraint(), nullptr);  // setEntities only stores

    expectOutcomes({
        {"hinge.init()", "undefined"},
        {"hinge.isMotorEnabled()", "false"},
        {"hinge.enableMotor(true)", "undefined"},
        {"hinge.setMotorVelocity(2)", "undefined"},
        {"hinge.setMaxMotorImpulse(10)", "undefined"},
        {"[hinge.isMotorEnabled(), hinge.motorVelocity(), hinge.maxMotorImpulse(), hinge.type()]",
         "[true,2,10,\"kHinge\"]"},
    });
    ASSERT_NE(joint->getConstraint(), nullptr);
    EXPECT_EQ(joint->getConstraint()->getConstraintType(), HINGE_CONSTRAINT_TYPE);
    frame(60);
    // Bullet's motor drives body A relative to body B: the wheel (B) turns the other way.
    EXPECT_NEAR(bodyOf(wheel)->getAngularVelocity().y(), -2.0f, 0.1f);
    EXPECT_LT((bodyOf(wheel)->getWorldTransform().getOrigin() - btVector3(3, 0, 0)).length(), 0.05f);
    EXPECT_EQ(bodyOf(post)->getWorldTransform().getOrigin(), btVector3(0, 0, 0));

    // A point joint has no motor.
    expectOutcomes({
        {"hinge.setType('kPoint'), hinge.init()", "undefined"},
        {"[hinge.isMotorEnabled(), hinge.motorVelocity(), hinge.maxMotorImpulse()]", "[false,0,0]"},
    });
}

// The joints of an entity in the screen's order, by their set ends before they are built; the
// "remove" of "Entity" serves a Linker object too, and the joint goes in the next purge.
TEST_F(LinkerScriptTest, EntityLinkersAndRemoval)
{
    bodyAt("kDynamic", fw::Vec3(0, 0, 0), "a");
    bodyAt("kDynamic", fw::Vec3(3, 0, 0), "b");
    bodyAt("kDynamic", fw::Vec3(6, 0, 0), "c");
    ASSERT_TRUE(context().evaluate("var first = scene.createLinker(); var second = scene.createLinker();"
                                   "second.setEntities(b, c); first.setEntities(a, b); first.setType('kPoint');"
                                   "first.init();"));
    EXPECT_EQ(json("[Linker.entityLinkers(a).length, Linker.entityLinkers(a)[0] === first]"), "[1,true]");
    EXPECT_EQ(json("[Linker.entityLinkers(b).length, Linker.entityLinkers(b)[0] === first, "
                   "Linker.entityLinkers(b)[1] === second]"),
              "[2,true,true]");
    EXPECT_EQ(json("Linker.entityLinkers(c).length"), "1");
    bodyAt("kDynamic", fw::Vec3(9, 0, 0), "loner");
    EXPECT_EQ(json("Linker.entityLinkers(loner)"), "[]");

    ASSERT_EQ(world->getNumConstraints(), 1);
    ASSERT_TRUE(context().evaluate("a.remove.call(first);"));
    EXPECT_EQ(json("first.isRemoved()"), "false");
    screen->update(0.0f);
    fw::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(world->getNumConstraints(), 0);
    EXPECT_EQ(json("[first.isRemoved(), Linker.entityLinkers(b).length, Linker.entityLinkers(b)[0] === second]"),
              "[true,1,true]");
    for (const char* call :
         {"remove()", "type()", "setType('kHinge')", "position()", "setPosition({})", "hingeAxis()",
          "setHingeAxis({})", "entityA()", "entityB()", "setEntities(a, b)", "init()", "isMotorEnabled()",
          "enableMotor(true)", "motorVelocity()", "setMotorVelocity(1)", "maxMotorImpulse()", "setMaxMotorImpulse(1)"}) {
        EXPECT_EQ(outcome(std::string("first.") + call), "throws: null reference") << call;
    }
}

TEST_F(LinkerScriptTest, Messages)
{
    bodyAt("kDynamic", fw::Vec3(0, 0, 0), "a");
    destroy(bodyAt("kDynamic", fw::Vec3(3, 0, 0), "gone"));
    ASSERT_TRUE(context().evaluate("var joint = scene.createLinker();"));
    expectOutcomes({
        {"joint.remove(1)", "throws: expecting 0 arguments"},
        {"joint.type(1)", "throws: expecting 0 arguments"},
        {"joint.setType()", "throws: expecting 1 argument - type"},
        {"joint.setType(1)", "throws: expecting string argument"},
        {"joint.setPosition()", "throws: expecting 1 argument - pos"},
        {"joint.setPosition(5)", "throws: expecting Vec3 argument"},
        {"joint.setHingeAxis()", "throws: expecting 1 argument - axis"},
        {"joint.setHingeAxis(null)", "throws: expecting Vec3 argument"},
        {"joint.setHingeAxis({get x() { throw new Error('getter'); }})", "throws: expecting Vec3 argument"},
        {"joint.setEntities(a)", "throws: expecting 2 argument - entityA, entityB"},
        {"joint.setEntities(a, null)", "throws: one of argument is null"},
        {"joint.setEntities(null, 3)", "throws: one of argument is null"},
        {"joint.setEntities(a, 3)", "throws: expecting Entity arguments"},
        {"joint.setEntities(a, joint)", "throws: expecting Entity arguments"},
        {"joint.setEntities(a, gone)", "throws: null reference"},
        {"joint.entityA()", "null"},
        {"joint.init()", "undefined"},
        {"joint.enableMotor()", "throws: expecting 1 arguments - bool"},
        {"joint.enableMotor(1)", "throws: expecting boolean argument"},
        {"joint.setMotorVelocity()", "throws: expecting 1 argument - float"},
        {"joint.setMotorVelocity('2')", "throws: expecting number argument"},
        {"joint.setMaxMotorImpulse(1, 2)", "throws: expecting 1 arguments - float"},
        {"joint.setMaxMotorImpulse(true)", "throws: expecting number argument"},
        {"Linker.entityLinkers()", "throws: expecting 1 arguments - entity"},
        {"Linker.entityLinkers(joint)", "throws: expecting Entity argument"},
        {"Linker.entityLinkers(gone)", "throws: null reference"},
        {"({f: joint.type}).f()", "throws: null reference"},
    });
}
// NaN and infinite motor values and anchors never reach Bullet: the motor keeps its values, a
// joint at such an anchor is not built, and both bodies stay finite.
TEST_F(LinkerScriptTest, NonFiniteValuesNeverReachBullet)
{
    JXEntityAssetCc* post = bodyAt("kDynamic", fw::Vec3(0, 0, 0), "post");
    JXEntityAssetCc* wheel = bodyAt("kDynamic", fw::Vec3(3, 0, 0), "wheel");
    ASSERT_TRUE(context().evaluate("var hinge = scene.createLinker(); hinge.setType('kHinge');"
                                   "hinge.setPosition({x: 3}); hinge.setHingeAxis({y: 1}); hinge.setEntities(post, wheel);"
                                   "hinge.init(); hinge.enableMotor(true); hinge.setMotorVelocity(2);"
                                   "hinge.setMaxMotorImpulse(10);"));
    expectOutcomes({
        {"hinge.setMotorVelocity(NaN)", "undefined"},
        {"hinge.setMaxMotorImpulse(Infinity)", "undefined"},
        {"[hinge.motorVelocity(), hinge.maxMotorImpulse()]", "[2,10]"},
    });
    frame(10);
    ASSERT_TRUE(context().evaluate("hinge.setPosition({x: NaN}); hinge.init();"));
    EXPECT_EQ(world->getNumConstraints(), 0);
    frame(10);
    for (JXEntityAssetCc* end : {post, wheel}) {
        const btVector3& origin = bodyOf(end)->getWorldTransform().getOrigin();
        EXPECT_TRUE(std::isfinite(origin.x()) && std::isfinite(origin.y()) && std::isfinite(origin.z()));
    }
}
