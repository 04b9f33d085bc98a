// The 3D movement components on real Bullet bodies: the timed velocity drive, the placement or
// steering towards an offset from the initial transform, the attraction towards a target and
// the linker that re-parents an entity where it stands.
#include "components/fixtures/JXComponentGraphScreen.h"
#include "platform/fixtures/CapturedLog.h"

#include "JXAttributeVector3D.h"
#include "JXComponentAttraction.h"
#include "JXComponentLinker.h"
#include "JXComponentMove3D.h"
#include "JXComponentPhysics3DMove.h"
#include "JXMath.h"
#include "JXModelComponentAttraction.h"
#include "JXModelComponentLinker.h"
#include "JXModelComponentMove3D.h"
#include "JXModelComponentPhysics3DMove.h"
#include "base/Crt.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

using namespace componenttest;
using physicstest::physicsModel;
using physicstest::set;

constexpr float kTolerance = 1e-4f;

void expectNear(const fw::Vec3& actual, const fw::Vec3& expected, float tolerance = kTolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

fw::Vec3 fromBullet(const btVector3& v) { return fw::Vec3(v.x(), v.y(), v.z()); }

// The rotation of degrees about the y axis.
fw::Quaternion aboutY(float degrees) { return fw::Quaternion(fw::Vec3(0, 1, 0), degrees * kDegreesToRadians); }

class Movement : public ComponentGraphScreen {};

// ---- Physics3DMove ----

class Physics3DMove : public Movement {
protected:
    // A dynamic body when withBody, else an entity without physics component.
    void make(bool withBody, float duration, const fw::Vec3& linear, bool affected = false,
              const fw::Quaternion& turn = fw::Quaternion::identity())
    {
        if (withBody) asset->addChild(physicsModel("kDynamic"));
        model = add<JXModelComponentPhysics3DMove>();
        set<JXAttributeFloat>(model, "Duration", duration);
        set<JXAttributeVector3D>(model, "Linear Velocity", linear);
        set<JXAttributeBool>(model, "Affected Direction", affected);
        build([&](JXEntityAssetCc* e) { e->setRotationQuat(turn); });
        move = runtime<JXComponentPhysics3DMove>(model);
        body = withBody ? physicstest::PhysicsComponentScreen::bodyOf(entity) : nullptr;
    }
    void enable(bool on) { move->onBoolSignal(nullptr, model->getAttribute("Enabled"), on); }
    // One update with the body moving at velocity before it; the body's velocity after.
    fw::Vec3 stepFrom(const btVector3& velocity)
    {
        body->setLinearVelocity(velocity);
        move->update(physicstest::kDt);
        return fromBullet(body->getLinearVelocity());
    }

    std::shared_ptr<JXModelComponentPhysics3DMove> model;
    JXComponentPhysics3DMove* move = nullptr;
    btRigidBody* body = nullptr;
};

}  // namespace

TEST_F(Physics3DMove, ImposesOnlyTheNonZeroAxesWhileRunning)
{
    make(true, 0.05f, fw::Vec3(0, 5, 0));
    EXPECT_FALSE(move->isActive());
    expectNear(stepFrom(btVector3(1, -3, 0)), fw::Vec3(1, -3, 0));  // not running yet
    enable(true);
    for (int step = 1; step <= 3; ++step) {
        expectNear(stepFrom(btVector3(1, -3, 0)), fw::Vec3(1, 5, 0));
    }
    EXPECT_FALSE(move->isActive()) << "3 steps of 1/60 s cover 0.05 s";
    expectNear(stepFrom(btVector3(1, -3, 0)), fw::Vec3(1, -3, 0));
}

TEST_F(Physics3DMove, ADurationOfZeroRunsOneStepAndFalseStopsAtOnce)
{
    make(true, 0.0f, fw::Vec3(0, 5, 0));
    enable(true);
    expectNear(stepFrom(btVector3(0, 0, 0)), fw::Vec3(0, 5, 0));
    expectNear(stepFrom(btVector3(0, 0, 0)), fw::Vec3(0, 0, 0));

    set<JXAttributeFloat>(model, "Duration", 10.0f);
    enable(true);
    expectNear(stepFrom(btVector3(0, 0, 0)), fw::Vec3(0, 5, 0));
    enable(false);
    EXPECT_FALSE(move->isActive());
    expectNear(stepFrom(btVector3(0, 0, 0)), fw::Vec3(0, 0, 0));
}

TEST_F(Physics3DMove, AffectedDirectionTurnsTheVelocityWithTheEntity)
{
    make(true, 1.0f, fw::Vec3(5, 0, 0), true, aboutY(90));
    enable(true);
    // (5, 0, 0) turned 90 degrees about y points along -z; x is a rounding rest, not exactly 0.
    const fw::Vec3 turned = stepFrom(btVector3(0, 0, 0));
    expectNear(turned, fw::Vec3(0, 0, -5));

    // Vector inputs reach the body whether running or not, the linear one turned too.
    enable(false);
    move->onVec3Signal(nullptr, model->getAttribute("Linear Velocity"), fw::Vec3(0, 0, 2));
    expectNear(fromBullet(body->getLinearVelocity()), fw::Vec3(2, 0, 0));
    move->onVec3Signal(nullptr, model->getAttribute("Angular Velocity"), fw::Vec3(0, 1, 0));
    expectNear(fromBullet(body->getAngularVelocity()), fw::Vec3(0, 1, 0));
    move->onVec3Signal(nullptr, model->getAttribute("Linear Velocity"), fw::Vec3(NAN, 0, 0));
    // A velocity that is not finite is not written.
    expectNear(fromBullet(body->getLinearVelocity()), fw::Vec3(2, 0, 0));
}

TEST_F(Physics3DMove, WithoutABodyTheTimeStillRunsOut)
{
    make(false, 0.05f, fw::Vec3(0, 5, 0));
    enable(true);
    move->onVec3Signal(nullptr, model->getAttribute("Linear Velocity"), fw::Vec3(0, 0, 2));
    frames(2);
    EXPECT_TRUE(move->isActive());
    frames();
    EXPECT_FALSE(move->isActive());
}

// ---- Move3D ----

namespace {

class Move3D : public Movement {
protected:
    void make(const std::string& bodyKind, bool affected, const fw::Vec3& at, const fw::Quaternion& turn)
    {
        if (!bodyKind.empty()) asset->addChild(physicsModel(bodyKind));
        model = add<JXModelComponentMove3D>();
        set<JXAttributeBool>(model, "Affected Direction", affected);
        build([&](JXEntityAssetCc* e) {
            e->setPosition3D(at);
            e->setRotationQuat(turn);
        });
        move = runtime<JXComponentMove3D>(model);
    }
    void position(const fw::Vec3& value) { move->onVec3Signal(nullptr, model->getAttribute("Position"), value); }
    void rotation(const fw::Vec3& value) { move->onVec3Signal(nullptr, model->getAttribute("Rotation"), value); }

    std::shared_ptr<JXModelComponentMove3D> model;
    JXComponentMove3D* move = nullptr;
};

}  // namespace

TEST_F(Move3D, PlacesTheNodeAtTheOffsetFromItsInitialTransform)
{
    const fw::Vec3 start(10, 20, 30);
    const fw::Quaternion tilted(fw::Vec3(1, 0, 0), 90 * kDegreesToRadians);  // its up axis along +z
    const struct {
        const char* what;
        std::string bodyKind;
        bool affected;
        fw::Vec3 expected;
    } cases[] = {
        {"no physics, plain offset", "", false, start + fw::Vec3(0, 100, 0)},
        {"no physics, along the initial up axis", "", true, start + fw::Vec3(0, 0, 100)},
        {"a kinematic body", "kKinematic", false, start + fw::Vec3(0, 100, 0)},
        {"a physics component without body", "kNone", true, start + fw::Vec3(0, 0, 100)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        asset = JXModelAsset::create();
        receiverModel = JXRecordingModel::create();
        make(c.bodyKind, c.affected, start, tilted);
        position(fw::Vec3(0, 100, 0));
        move->update(physicstest::kDt);
        expectNear(entity->getPosition3D(), c.expected);
        EXPECT_LT(quaternionAngle(entity->getRotationQuat(), tilted), 1e-3f);

        rotation(fw::Vec3(0, 90, 0));
        move->update(physicstest::kDt);
        EXPECT_LT(quaternionAngle(entity->getRotationQuat(), tilted * aboutY(90)), 1e-3f);
    }
}

TEST_F(Move3D, SteersADynamicBodyTowardsTheTarget)
{
    make("kDynamic", false, fw::Vec3(0, 0, 0), fw::Quaternion::identity());
    set<JXAttributeFloat>(model, "Force", 10.0f);
    btRigidBody* body = physicstest::PhysicsComponentScreen::bodyOf(entity);
    ASSERT_NE(body, nullptr);
    // 100 points above: 2 physics units.
    position(fw::Vec3(0, 100, 0));
    move->update(physicstest::kDt);
    expectNear(fromBullet(body->getLinearVelocity()), fw::Vec3(0, 20, 0));
    expectNear(fromBullet(body->getAngularVelocity()), fw::Vec3(0, 0, 0));
    expectNear(entity->getPosition3D(), fw::Vec3(0, 0, 0));  // the body moves, not the node

    // A quarter turn still to make about y: half its Euler angles, in degrees.
    rotation(fw::Vec3(0, 90, 0));
    move->update(physicstest::kDt);
    expectNear(fromBullet(body->getAngularVelocity()), fw::Vec3(0, 45, 0), 1e-2f);
}

// ---- Attraction ----

namespace {

class Attraction : public Movement {
protected:
    void make(float magnitude, float speed)
    {
        model = add<JXModelComponentAttraction>();
        set<JXAttributeFloat>(model, "Magnitude", magnitude);
        set<JXAttributeFloat>(model, "Speed", speed);
        build();
        attraction = runtime<JXComponentAttraction>(model);
        auto targetAsset = JXModelAsset::create();
        targetAsset->setName("Magnet");
        target = entityOf(targetAsset);
        target->setPosition3D(fw::Vec3(100, 0, 0));
    }
    void follow(JXEntityCc* entityToFollow)
    {
        attraction->onEntitySignal(nullptr, model->getAttribute("Target"), entityToFollow);
    }
    // The first draw of fw::rand after seeding, as the start direction's x.
    static float seededR(unsigned int seed)
    {
        fw::srand(seed);
        const float r = static_cast<float>(fw::rand()) / 32767.0f * 2.0f - 1.0f;
        fw::srand(seed);
        return r;
    }

    std::shared_ptr<JXModelComponentAttraction> model;
    JXComponentAttraction* attraction = nullptr;
    JXEntityAssetCc* target = nullptr;
};

}  // namespace

TEST_F(Attraction, WithMagnitudeOneItHeadsForTheTargetFromWhereItStoodBeforeEachMove)
{
    make(1.0f, 10.0f);
    const float r = seededR(5);
    fwtest::CapturedLog log;
    follow(target);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Attrction object recived: start following: Magnet"}));

    // The first step uses the random start direction.
    frames();
    const fw::Vec3 first = entity->getPosition3D();
    expectNear(first, fw::Vec3(r * 10, 5, 0));
    // The second goes straight along the line from the start (the origin) to the target.
    frames();
    const fw::Vec3 second = entity->getPosition3D();
    expectNear(second, first + fw::Vec3(10, 0, 0));
    // The third along the line from where the second step began.
    frames();
    expectNear(entity->getPosition3D(), second + (fw::Vec3(100, 0, 0) - first).getNormalized() * 10);

    // A false switches it off, any true on again; steps do not depend on dt.
    const fw::Vec3 stopped = entity->getPosition3D();
    attraction->onBoolSignal(nullptr, model->getAttribute("Enabled"), false);
    frames(3);
    expectNear(entity->getPosition3D(), stopped);
    attraction->onBoolSignal(nullptr, model->getAttribute("Enabled"), true);
    attraction->update(1.0f);
    EXPECT_NEAR(entity->getPosition3D().distance(stopped), 10.0f, kTolerance);
}

TEST_F(Attraction, WithMagnitudeZeroTheStartDirectionStaysAndNullOrDeadTargetsAreLetGo)
{
    make(0.0f, 2.0f);
    const float r = seededR(9);
    follow(target);
    frames(5);
    expectNear(entity->getPosition3D(), fw::Vec3(r, 0.5f, 0) * 10.0f);

    fwtest::CapturedLog log;
    follow(nullptr);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(attraction->getTarget(), target);

    // The target dies: the component stops following instead of reading a dead node.
    screen->removeEntity(target, true);
    fw::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(attraction->getTarget(), nullptr);
    const fw::Vec3 left = entity->getPosition3D();
    frames();
    expectNear(entity->getPosition3D(), left);
}

// ---- Linker ----

TEST_F(Movement, LinkerReparentsAnEntityWhereItStandsAndItFollows)
{
    auto model = add<JXModelComponentLinker>();
    build([](JXEntityAssetCc* e) {
        e->setPosition3D(fw::Vec3(50, 0, 0));
        e->setRotationQuat(aboutY(90));
        e->setScale(2.0f);
    });
    auto* linker = runtime<JXComponentLinker>(model);
    JXEntityAssetCc* child = entityOf(JXModelAsset::create());
    child->setPosition3D(fw::Vec3(100, 20, 0));
    child->setRotationQuat(fw::Quaternion(fw::Vec3(1, 0, 0), 0.5f));
    child->setScaleX(3.0f);
    const fw::Mat4 before = child->getNodeToWorldTransform();

    linker->onEntitySignal(nullptr, model->getAttribute("Object"), child);
    ASSERT_EQ(child->getParent(), entity);
    const fw::Mat4 after = child->getNodeToWorldTransform();
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(after.m[i], before.m[i], 1e-3f) << i;

    entity->setPosition3D(fw::Vec3(60, 0, 0));
    fw::Vec3 moved;
    child->getNodeToWorldTransform().getTranslation(&moved);
    expectNear(moved, fw::Vec3(110, 20, 0), 1e-3f);

    // Null, the entity itself and an entity holding it (each a loop in the node tree) are ignored.
    JXEntityAssetCc* holder = entityOf(JXModelAsset::create());
    entity->retain();
    entity->removeFromParent();
    holder->addChild(entity);
    entity->release();
    for (JXEntityCc* ignored : {static_cast<JXEntityCc*>(nullptr), static_cast<JXEntityCc*>(entity),
                                static_cast<JXEntityCc*>(holder)}) {
        linker->onEntitySignal(nullptr, model->getAttribute("Object"), ignored);
    }
    EXPECT_EQ(entity->getParent(), holder);
    EXPECT_EQ(holder->getParent(), screen);
    EXPECT_EQ(child->getParent(), entity);
}
