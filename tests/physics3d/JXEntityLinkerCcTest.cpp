// Joint entities on the headless 3D screen with real Bullet: what each type builds, what the
// point, hinge and fixed joints hold while the world steps, the hinge motor, rebuilding, the
// joints of an entity, and ends that die (under AddressSanitizer nothing may touch a dead end or
// a dead world).
#include "JXAllModelClasses.h"
#include "JXEntityLinkerCc.h"
#include "physics3d/fixtures/JXPhysicsComponentScreen.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <list>
#include <vector>

namespace {

using namespace physicstest;

constexpr float kLinkerUnit = 50.0f;  // scene points per physics unit

bool isFiniteTransform(const btTransform& t)
{
    const btVector3& o = t.getOrigin();
    const btQuaternion q = t.getRotation();
    return std::isfinite(o.x()) && std::isfinite(o.y()) && std::isfinite(o.z()) && std::isfinite(q.x()) &&
           std::isfinite(q.y()) && std::isfinite(q.z()) && std::isfinite(q.w());
}

class Joint : public PhysicsComponentScreen {
protected:
    void SetUp() override
    {
        PhysicsComponentScreen::SetUp();
        if (screen) world = screen->getPhysicsWorld();
    }

    // A body entity of that kind at the point (physics units).
    JXEntityAssetCc* bodyAt(const std::string& kind, const fw::Vec3& at)
    {
        JXEntityAssetCc* entity = entityWith(physicsModel(kind));
        entity->setPosition3D(at * kLinkerUnit);
        if (physicsOf(entity)) physicsOf(entity)->updateBodyTransform();
        return entity;
    }
    // A joint node of the screen (as scripts and scene data make them) with those ends, built.
    JXEntityLinkerCc* jointOf(const std::string& type, JXEntityCc* a, JXEntityCc* b,
                              const fw::Vec3& position = fw::Vec3(), const std::string& axis = "kY")
    {
        auto model = JXModelEntityLinker::create();
        model->getType()->setValue(type);
        model->getHingeAxis()->setValue(axis);
        model->setPosition(position);
        auto* joint = dynamic_cast<JXEntityLinkerCc*>(screen->createEntityNode(model, nullptr, 0, true));
        joint->setEntities(a, b);
        joint->onAddedToScene();
        return joint;
    }
    int constraintsInWorld() const { return world->getNumConstraints(); }
    static btTransform poseOf(JXEntityAssetCc* entity) { return bodyOf(entity)->getWorldTransform(); }
    // Removed from the screen and destroyed with its components.
    static void destroy(JXEntityCc* entity)
    {
        fw::AutoreleasePool::getInstance().clear();
        entity->getScreen()->removeEntity(entity, true);
    }

    JXDiscreteDynamicsWorld* world = nullptr;
};

}  // namespace

// Each type's constraint, whether the linked bodies still collide with each other, and the motor
// operations, which only a hinge answers.
TEST_F(Joint, EachTypeBuildsItsConstraint)
{
    struct Case {
        const char* type;
        int constraintType;  // -1: nothing built
        bool bodiesCollide;
    };
    const Case cases[] = {
        {"kPoint", POINT2POINT_CONSTRAINT_TYPE, false},
        {"kHinge", HINGE_CONSTRAINT_TYPE, false},
        {"kFixed", D6_CONSTRAINT_TYPE, true},
        {"kSlider", -1, true},
        {"", -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        JXEntityAssetCc* a = bodyAt("kDynamic", fw::Vec3(0, 0, 0));
        JXEntityAssetCc* b = bodyAt("kDynamic", fw::Vec3(3, 0, 0));
        JXEntityLinkerCc* joint = jointOf(c.type, a, b, fw::Vec3(1.5f, 0, 0));
        const bool built = c.constraintType >= 0;
        ASSERT_EQ(joint->getConstraint() != nullptr, built);
        EXPECT_EQ(constraintsInWorld(), built ? 1 : 0);
        if (built) {
            EXPECT_EQ(joint->getConstraint()->getConstraintType(), c.constraintType);
            EXPECT_EQ(joint->getLinkedA(), a);
            EXPECT_EQ(joint->getLinkedB(), b);
        }
        EXPECT_EQ(bodyOf(a)->checkCollideWith(bodyOf(b)), c.bodiesCollide);

        joint->enableMotor(true);
        joint->setMotorVelocity(2.0f);
        joint->setMaxMotorImpulse(10.0f);
        const bool hinge = c.constraintType == HINGE_CONSTRAINT_TYPE;
        EXPECT_EQ(joint->isMotorEnabled(), hinge);
        EXPECT_FLOAT_EQ(joint->getMotorVelocity(), hinge ? 2.0f : 0.0f);
        EXPECT_FLOAT_EQ(joint->getMaxMotorImpulse(), hinge ? 10.0f : 0.0f);

        joint->releaseConstraint();
        EXPECT_EQ(constraintsInWorld(), 0);
        EXPECT_TRUE(bodyOf(a)->checkCollideWith(bodyOf(b)));
    }
}

// A script turning a built point joint into a hinge by its type alone does not make the point
// constraint a hinge: the motor stays silent until the joint is rebuilt.
TEST_F(Joint, TheMotorFollowsTheBuiltConstraintNotTheTypeText)
{
    JXEntityLinkerCc* joint = jointOf("kPoint", bodyAt("kDynamic", fw::Vec3()), bodyAt("kDynamic", fw::Vec3(3, 0, 0)));
    joint->setJointType("kHinge");
    joint->setMaxMotorImpulse(10.0f);
    EXPECT_FALSE(joint->isMotorEnabled());
    EXPECT_FLOAT_EQ(joint->getMaxMotorImpulse(), 0.0f);
    joint->createConstraint();
    EXPECT_EQ(joint->getConstraint()->getConstraintType(), HINGE_CONSTRAINT_TYPE);
    EXPECT_EQ(constraintsInWorld(), 1);
}

// Two dynamic bodies swinging under gravity from a point between them: P stays where it is in
// both bodies' frames.
TEST_F(Joint, APointJointHoldsThePivotInBothBodies)
{
    JXEntityAssetCc* a = bodyAt("kDynamic", fw::Vec3(0, 0, 0));
    JXEntityAssetCc* b = bodyAt("kDynamic", fw::Vec3(3, 1, 0));
    const btVector3 p(1.5f, 0.5f, 0);
    const btVector3 inA = poseOf(a).inverse() * p;
    const btVector3 inB = poseOf(b).inverse() * p;
    jointOf("kPoint", a, b, fw::Vec3(p.x(), p.y(), p.z()));
    bodyOf(a)->setAngularVelocity(btVector3(0, 0, 3));
    step(120);
    EXPECT_LT(poseOf(a).getOrigin().y(), -1.0f);  // they fell and swung
    EXPECT_LT((poseOf(a) * inA - poseOf(b) * inB).length(), 0.05f);
}

// A static post and a dynamic wheel on a "kY" hinge: spun about every axis, the wheel keeps only
// its turn about world y through P; the motor then drives it and wakes both bodies.
TEST_F(Joint, AHingeTurnsAboutItsWorldAxisAndItsMotorDrivesIt)
{
    world->setGravity(btVector3(0, 0, 0));
    JXEntityAssetCc* post = bodyAt("kStatic", fw::Vec3(0, 0, 0));
    JXEntityAssetCc* wheel = bodyAt("kDynamic", fw::Vec3(3, 0, 0));
    const btVector3 p(3, 0, 0);
    JXEntityLinkerCc* joint = jointOf("kHinge", post, wheel, fw::Vec3(3, 0, 0), "kY");
    bodyOf(wheel)->setAngularVelocity(btVector3(2, 1, 2));
    bodyOf(wheel)->setLinearVelocity(btVector3(1, 1, 1));
    step(60);
    const btVector3 spin = bodyOf(wheel)->getAngularVelocity();
    EXPECT_NEAR(spin.x(), 0.0f, 0.05f);
    EXPECT_NEAR(spin.z(), 0.0f, 0.05f);
    EXPECT_GT(std::abs(spin.y()), 0.2f);
    EXPECT_LT((poseOf(wheel).getOrigin() - p).length(), 0.05f);
    EXPECT_LT((poseOf(wheel).getBasis() * btVector3(0, 1, 0) - btVector3(0, 1, 0)).length(), 0.05f);

    bodyOf(wheel)->setAngularVelocity(btVector3(0, 0, 0));
    bodyOf(wheel)->setActivationState(ISLAND_SLEEPING);
    joint->setMotorVelocity(2.0f);
    joint->setMaxMotorImpulse(10.0f);
    joint->enableMotor(true);
    EXPECT_TRUE(bodyOf(wheel)->isActive());
    EXPECT_EQ(bodyOf(post)->getActivationState(), ACTIVE_TAG);
    step(60);
    // Bullet's motor drives body A relative to body B: the wheel (B) turns the other way.
    EXPECT_NEAR(bodyOf(wheel)->getAngularVelocity().y(), -2.0f, 0.1f);
}

// A fixed joint sits at body B whatever its position says, and keeps the relative pose of two
// falling, spinning bodies.
TEST_F(Joint, AFixedJointKeepsTheRelativePose)
{
    JXEntityAssetCc* a = bodyAt("kDynamic", fw::Vec3(0, 0, 0));
    JXEntityAssetCc* b = bodyAt("kDynamic", fw::Vec3(2, 1, 0));
    const btTransform relative = poseOf(a).inverse() * poseOf(b);
    JXEntityLinkerCc* joint = jointOf("kFixed", a, b, fw::Vec3(40, -30, 7));
    auto* fixed = static_cast<btGeneric6DofConstraint*>(joint->getConstraint());
    EXPECT_LT(fixed->getFrameOffsetB().getOrigin().length(), 1e-5f);
    EXPECT_LT((fixed->getFrameOffsetA().getOrigin() - btVector3(2, 1, 0)).length(), 1e-5f);

    bodyOf(a)->setAngularVelocity(btVector3(0, 2, 1));
    step(90);
    const btTransform now = poseOf(a).inverse() * poseOf(b);
    EXPECT_LT((now.getOrigin() - relative.getOrigin()).length(), 0.05f);
    EXPECT_LT(now.getRotation().angleShortestPath(relative.getRotation()), 0.05f);
}

// New ends are only stored; building again replaces the old constraint and the joint is listed by
// its linked ends until then, by its set ends while it links none.
TEST_F(Joint, NewEndsApplyOnRebuildAndTheJointsOfAnEntity)
{
    JXEntityAssetCc* a = bodyAt("kDynamic", fw::Vec3(0, 0, 0));
    JXEntityAssetCc* b = bodyAt("kDynamic", fw::Vec3(3, 0, 0));
    JXEntityAssetCc* c = bodyAt("kDynamic", fw::Vec3(6, 0, 0));
    JXEntityAssetCc* loose = bodyAt("kNone", fw::Vec3(9, 0, 0));
    JXEntityLinkerCc* first = jointOf("kPoint", a, b);
    JXEntityLinkerCc* unbuilt = jointOf("kPoint", c, loose);
    ASSERT_EQ(unbuilt->getConstraint(), nullptr);
    using Joints = std::vector<JXEntityLinkerCc*>;
    EXPECT_EQ(JXEntityLinkerCc::getEntityLinkers(c), Joints{unbuilt});

    btTypedConstraint* old = first->getConstraint();
    first->setEntities(b, c);
    EXPECT_EQ(first->getConstraint(), old);
    EXPECT_EQ(constraintsInWorld(), 1);
    EXPECT_EQ(JXEntityLinkerCc::getEntityLinkers(a), Joints{first});
    EXPECT_EQ(JXEntityLinkerCc::getEntityLinkers(c), Joints{unbuilt});
    EXPECT_EQ(JXEntityLinkerCc::getEntityLinkers(b), Joints{first});

    first->createConstraint();
    EXPECT_EQ(constraintsInWorld(), 1);
    EXPECT_EQ(&first->getConstraint()->getRigidBodyA(), bodyOf(b));
    EXPECT_TRUE(JXEntityLinkerCc::getEntityLinkers(a).empty());
    EXPECT_EQ(JXEntityLinkerCc::getEntityLinkers(c), (Joints{first, unbuilt}));
}

// The model's fields: position as is (model units are physics units), the axis texts.
TEST_F(Joint, FieldsFromTheModel)
{
    const std::pair<const char*, fw::Vec3> axes[] = {
        {"kX", fw::Vec3(1, 0, 0)}, {"kY", fw::Vec3(0, 1, 0)}, {"kZ", fw::Vec3(0, 0, 1)},
        {"kW", fw::Vec3(0, 0, 0)}, {"", fw::Vec3(0, 0, 0)},
    };
    for (const auto& [text, axis] : axes) {
        JXEntityLinkerCc* joint = jointOf("kHinge", nullptr, nullptr, fw::Vec3(1, 2, 3), text);
        EXPECT_EQ(joint->getHingeAxis(), axis) << text;
        EXPECT_EQ(joint->getJointPosition(), fw::Vec3(1, 2, 3));
        EXPECT_EQ(joint->getJointType(), "kHinge");
    }
}

// Authored nonsense: an end without a body or without physics, and a hinge without an axis,
// build nothing; a joint of one entity with itself builds and holds nothing. The world stays
// finite.
TEST_F(Joint, BadEndsAndAxesNeitherCrashNorPoisonTheWorld)
{
    JXEntityAssetCc* body = bodyAt("kDynamic", fw::Vec3(0, 0, 0));
    JXEntityAssetCc* other = bodyAt("kDynamic", fw::Vec3(3, 0, 0));
    EXPECT_EQ(jointOf("kPoint", body, bodyAt("kNone", fw::Vec3(3, 0, 0)))->getConstraint(), nullptr);
    EXPECT_EQ(jointOf("kHinge", entityWith(nullptr), body)->getConstraint(), nullptr);
    EXPECT_EQ(jointOf("kPoint", body, nullptr)->getConstraint(), nullptr);
    EXPECT_EQ(jointOf("kHinge", body, other, fw::Vec3(1.5f, 0, 0), "kW")->getConstraint(), nullptr);
    JXEntityLinkerCc* scripted = jointOf("kHinge", body, other, fw::Vec3(1.5f, 0, 0));
    scripted->setHingeAxis(fw::Vec3(NAN, 0, 0));
    scripted->createConstraint();
    EXPECT_EQ(scripted->getConstraint(), nullptr);
    EXPECT_EQ(constraintsInWorld(), 0);

    JXEntityAssetCc* alone = bodyAt("kDynamic", fw::Vec3(-6, 0, 0));
    EXPECT_NE(jointOf("kPoint", alone, alone, fw::Vec3(-6, 0, 0))->getConstraint(), nullptr);
    bodyOf(body)->setAngularVelocity(btVector3(1, 2, 3));
    step(60);
    for (JXEntityAssetCc* entity : {body, other, alone}) EXPECT_TRUE(isFiniteTransform(poseOf(entity)));
    EXPECT_LT(poseOf(alone).getOrigin().y(), -1.0f);  // falls freely
}

// Destroying one end's body releases the joint and marks it removed; the other end forgets the
// link.
TEST_F(Joint, AnEndsBodyDyingTakesTheJointWithIt)
{
    JXEntityAssetCc* a = bodyAt("kDynamic", fw::Vec3(0, 0, 0));
    JXEntityAssetCc* b = bodyAt("kDynamic", fw::Vec3(3, 0, 0));
    JXEntityLinkerCc* joint = jointOf("kHinge", a, b);
    a->addLinkedEntity(b);
    b->addLinkedEntity(a);
    destroy(a);
    EXPECT_EQ(constraintsInWorld(), 0);
    EXPECT_EQ(joint->getConstraint(), nullptr);
    EXPECT_TRUE(joint->isRemoved());
    EXPECT_EQ(joint->getEntityB(), nullptr);
    EXPECT_TRUE(b->getLinkedEntities().empty());
    EXPECT_FALSE(b->hasRemovalCallback(joint));
    step(10);
}

// An end without a body dies while the joint names it: the joint forgets it (and the link on the
// other end) without being removed, and builds nothing afterwards. Ends replaced by new ones keep
// no callback: their deaths leave the joint alone.
TEST_F(Joint, EndsThatDieOrAreReplacedLeaveNothingDangling)
{
    JXEntityAssetCc* bodiless = entityWith(nullptr);
    JXEntityAssetCc* b = bodyAt("kDynamic", fw::Vec3(3, 0, 0));
    JXEntityLinkerCc* joint = jointOf("kPoint", bodiless, b);
    bodiless->addLinkedEntity(b);
    b->addLinkedEntity(bodiless);
    destroy(bodiless);
    EXPECT_EQ(joint->getEntityA(), nullptr);
    EXPECT_EQ(joint->getEntityB(), nullptr);
    EXPECT_FALSE(joint->isRemoved());
    EXPECT_TRUE(b->getLinkedEntities().empty());
    joint->createConstraint();
    EXPECT_EQ(joint->getConstraint(), nullptr);
    EXPECT_TRUE(JXEntityLinkerCc::getEntityLinkers(b).empty());

    JXEntityAssetCc* oldA = bodyAt("kDynamic", fw::Vec3(0, 0, 0));
    JXEntityAssetCc* c = bodyAt("kDynamic", fw::Vec3(6, 0, 0));
    JXEntityAssetCc* d = bodyAt("kDynamic", fw::Vec3(9, 0, 0));
    joint->setEntities(oldA, b);
    joint->createConstraint();
    joint->setEntities(c, d);
    joint->createConstraint();
    EXPECT_FALSE(oldA->hasRemovalCallback(joint));
    EXPECT_FALSE(b->hasRemovalCallback(joint));
    destroy(oldA);
    destroy(b);
    EXPECT_EQ(joint->getEntityA(), c);
    EXPECT_EQ(constraintsInWorld(), 1);
}

// The screen releases its built joints before the world goes; a joint that outlives the screen
// touches neither world nor ends when it dies.
TEST_F(Joint, ScreenTeardownReleasesTheJointsFirst)
{
    JXEntityAssetCc* a = bodyAt("kDynamic", fw::Vec3(0, 0, 0));
    JXEntityAssetCc* b = bodyAt("kDynamic", fw::Vec3(3, 0, 0));
    JXEntityLinkerCc* joint = jointOf("kFixed", a, b);
    ASSERT_NE(joint->getConstraint(), nullptr);
    joint->retain();
    screen->release();
    screen = nullptr;
    fw::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(joint->getConstraint(), nullptr);
    EXPECT_EQ(joint->getEntityA(), nullptr);
    joint->createConstraint();
    joint->release();
}

// Scene data: the screen hands a joint the entities its model names, links them, and the joint
// builds in the screen's parenting phase.
TEST_F(Joint, TheScreenBuildsAJointOfSceneDataInItsParentingPhase)
{
    auto endModel = [](float x) {
        auto asset = JXModelAsset::create();
        asset->addChild(physicsModel("kDynamic"));
        auto model = JXModelEntityAsset::create();
        model->setAsset(asset);
        model->setPosition(fw::Vec3(x, 0, 0));
        return model;
    };
    auto a = endModel(0);
    auto b = endModel(3);
    auto linkerModel = JXModelEntityLinker::create();
    linkerModel->setEntityA(a);
    linkerModel->setEntityB(b);
    linkerModel->getType()->setValue("kHinge");
    linkerModel->getHingeAxis()->setValue("kZ");
    JXEntityCc* nodeA = screen->createEntityNode(a, nullptr, 0, true);
    JXEntityCc* nodeB = screen->createEntityNode(b, nullptr, 0, true);
    auto* joint = dynamic_cast<JXEntityLinkerCc*>(screen->createEntityNode(linkerModel, nullptr, 0, true));
    ASSERT_NE(joint, nullptr);
    screen->update(0.0f);
    ASSERT_NE(joint->getConstraint(), nullptr);
    EXPECT_EQ(joint->getConstraint()->getConstraintType(), HINGE_CONSTRAINT_TYPE);
    EXPECT_EQ(constraintsInWorld(), 1);
    EXPECT_EQ(JXEntityLinkerCc::getEntityLinkers(nodeA), std::vector<JXEntityLinkerCc*>{joint});
    EXPECT_EQ(nodeA->getLinkedEntities(), std::list<JXEntityCc*>{nodeB});
}
