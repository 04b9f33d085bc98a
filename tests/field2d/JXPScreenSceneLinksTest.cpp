// Linkers between the objects of a game field: attachment keeping the world placement, motor
// joints, and the links a completed section makes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "JXModelObjectAssetPowerup.h"
#include "JXModelObjectLabel.h"
#include "JXPGameFieldCamera.h"
#include "JXPObjectText.h"
#include "base/AffineTransform.h"
#include "field2d/fixtures/LevelFixture.h"

namespace {

using fieldtest::LevelTest;

// Compares two affine transforms entry by entry. The four rotation and scale terms are held to
// 1e-4 and the translation to 1e-3, because coordinates in the hundreds carry a larger float
// rounding error than terms near 1.
void expectSameTransform(const fw::AffineTransform& actual, const fw::AffineTransform& expected)
{
    EXPECT_NEAR(actual.a, expected.a, 1e-4f);
    EXPECT_NEAR(actual.b, expected.b, 1e-4f);
    EXPECT_NEAR(actual.c, expected.c, 1e-4f);
    EXPECT_NEAR(actual.d, expected.d, 1e-4f);
    EXPECT_NEAR(actual.tx, expected.tx, 1e-3f);
    EXPECT_NEAR(actual.ty, expected.ty, 1e-3f);
}

// Gives the joint at the head of the body's joint list, where Box2D puts the newest one. Null
// covers three cases alike: no body, no joint, or a joint that is not a revolute one. Where a test
// expects null, it therefore only shows that no revolute joint heads the list.
b2RevoluteJoint* jointOf(JXPObject* object)
{
    b2Body* body = object->getBody();
    if (!body || !body->GetJointList()) return nullptr;
    return dynamic_cast<b2RevoluteJoint*>(body->GetJointList()->joint);
}

class Links : public LevelTest {
protected:
    // An object of the factory on the game layer, placed and turned.
    JXPObject* object(JXPScreenScene* field, const std::string& name, const fw::Vec2& position, float rotation = 0.0f,
                      float scale = 1.0f)
    {
        auto placed = JXModelObject::create();
        placed->setName(name);
        placed->setPosition(position);
        placed->getAttribute<JXAttributeFloat>("Rotation")->setValue(rotation);
        placed->setScale(fw::Vec2(scale, scale));
        JXModelController::getInstance()->addModel(placed);
        // The zero offset leaves the object exactly at its model's position, so the tests can use
        // the coordinates they pass in as the expected ones.
        return field->createObjectFromModel(placed, 0, fw::Vec2(), false);
    }
};

}  // namespace

// Links a second object without a body to a turned and scaled one, once as a text widget and once
// as a factory object. The link makes it a child of the first, yet its transform to the world has
// to come out as it was before.
TEST_F(Links, AttachedObjectsKeepTheirWorldPlacement)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    auto label = JXModelObjectLabel::create();
    struct Case {
        std::string kind;
        bool follows;
    };
    for (const Case& c : {Case{"text", false}, Case{"linear", true}}) {
        SCOPED_TRACE(c.kind);
        // The parent is turned by 30 degrees and scaled by 2, so a plain change of parent would
        // visibly move the child. To stay put, a child with scale 0.5 needs a local scale of 0.25
        // under it.
        JXPObject* a = object(field, "unit", fw::Vec2(100.0f, 100.0f), 30.0f, 2.0f);
        JXPObject* b = nullptr;
        if (c.kind == "text") {
            b = JXPObjectText::create(label);
            b->setPosition(150.0f, 120.0f);
            b->setRotation(10.0f);
            b->setScale(0.5f);
            field->getGameLayer()->addChild(b);
        } else {
            b = object(field, "linear", fw::Vec2(150.0f, 120.0f), 10.0f, 0.5f);
        }
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        // Taken before the link, as the change of parent replaces the space that the child's local
        // position, rotation and scale refer to.
        const fw::AffineTransform before = b->getNodeToWorldAffineTransform();
        field->linkObjects(a, b, link(nullptr, nullptr, nullptr));
        EXPECT_EQ(b->getParent(), a);
        expectSameTransform(b->getNodeToWorldAffineTransform(), before);
        EXPECT_EQ(b->getBody(), nullptr);
        // The flag exists on asset objects only, so the expected value counts just where this cast
        // succeeds.
        if (auto* mover = dynamic_cast<JXPObjectAsset*>(b)) {
            EXPECT_EQ(mover->isFollowsNode(), c.follows);
        }
    }
}

// Two objects with bodies are joined by a revolute joint and not nested. The first object is body
// A, the second is body B, and the anchor is the second object's position.
TEST_F(Links, TwoBodiesGetARevoluteMotorAtTheSecond)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    struct Case {
        float speed;
        bool button;
        bool enabled;
        float motorSpeed;
    };
    // A speed of 0 still makes the joint but leaves its motor off. A speed of 2.5 runs the motor
    // at -2.5, the sign turned round. With the button flag the motor is on but stands at 0 until
    // an action is pressed.
    const Case cases[] = {{0.0f, false, false, 0.0f}, {2.5f, false, true, -2.5f}, {2.5f, true, true, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        JXPObject* a = object(field, "unit", fw::Vec2(100.0f, 100.0f));
        JXPObject* b = object(field, "unit", fw::Vec2(140.0f, 60.0f));
        // The capture encloses the link call alone, so the log searched below holds no output from
        // making the objects.
        testing::internal::CaptureStderr();
        field->linkObjects(a, b, link(nullptr, nullptr, nullptr, c.speed, c.button));
        const std::string log = testing::internal::GetCapturedStderr();
        // Each case makes a new pair of objects, so the joint found on the first one comes from
        // this case's link.
        b2RevoluteJoint* joint = jointOf(a);
        ASSERT_NE(joint, nullptr);
        EXPECT_EQ(joint->GetBodyA(), a->getBody());
        EXPECT_EQ(joint->GetBodyB(), b->getBody());
        // The second object at (140, 60) gives an anchor of (7, 3), which is 20 field units to the
        // metre.
        EXPECT_NEAR(joint->GetAnchorA().x, 7.0f, 1e-4f) << "at the second object, in metres";
        EXPECT_NEAR(joint->GetAnchorA().y, 3.0f, 1e-4f);
        EXPECT_FLOAT_EQ(joint->GetMaxMotorTorque(), 75.0f);
        EXPECT_EQ(joint->IsMotorEnabled(), c.enabled);
        EXPECT_FLOAT_EQ(joint->GetMotorSpeed(), c.motorSpeed);
        EXPECT_NE(log.find("Created motor at: 140.000000 60.000000"), std::string::npos) << log;
        EXPECT_EQ(b->getParent(), field->getGameLayer());
        if (c.button) {
            // The controller drives the motor from the held actions 9 and 10.
            JXPInputController* controller = JXPInputController::getInstance();
            // Action 10 drives the motor at the plain speed and action 9 at the negated one. Each
            // is released again because the controller is a shared instance and would carry a held
            // action onwards.
            controller->pressAction(10, nullptr);
            EXPECT_FLOAT_EQ(joint->GetMotorSpeed(), 2.5f);
            controller->releaseAction(10, nullptr);
            controller->pressAction(9, nullptr);
            EXPECT_FLOAT_EQ(joint->GetMotorSpeed(), -2.5f);
            controller->releaseAction(9, nullptr);
        }
    }
}

// Each refused link must leave the objects as they were: no joint on the body and the parent still
// the game layer.
TEST_F(Links, LinksThatCannotBeMadeAreSkipped)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    auto linker = link(nullptr, nullptr, nullptr, 1.0f);

    // Without a body on one side nothing is joined.
    JXPObject* a = object(field, "unit", fw::Vec2(100.0f, 100.0f));
    JXPObject* lone = object(field, "static", fw::Vec2(200.0f, 100.0f));
    field->linkObjects(a, lone, linker);
    EXPECT_EQ(jointOf(a), nullptr);
    EXPECT_EQ(lone->getParent(), field->getGameLayer());

    // An object linked to itself: no attachment, no joint of a body with itself.
    JXPObject* mover = object(field, "linear", fw::Vec2(0.0f, 0.0f));
    field->linkObjects(mover, mover, linker);
    EXPECT_EQ(mover->getParent(), field->getGameLayer());
    field->linkObjects(a, a, linker);
    EXPECT_EQ(jointOf(a), nullptr);

    // Two movers linked both ways: the second link would hang the first under itself.
    JXPObject* other = object(field, "linear", fw::Vec2(50.0f, 0.0f));
    field->linkObjects(mover, other, linker);
    // The first direction has to succeed, otherwise the refusal of the reverse link below would
    // prove nothing about a cycle.
    ASSERT_EQ(other->getParent(), mover);
    field->linkObjects(other, mover, linker);
    EXPECT_EQ(mover->getParent(), field->getGameLayer());
    // Steps the field once with the nested movers in place. A parent cycle would show here, since
    // a walk down the children would never reach an end.
    frames(1);
}

// Links placed in a section take effect when the creation queue completes it, and they refer to
// models. The test therefore looks up the object made for each model before checking joints and
// parents.
TEST_F(Links, ACompletedSectionJoinsItsLinkedObjects)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    auto section = looseSection(0);
    auto a = place(section, JXModelObject::create(), "unit", fw::Vec2(0.0f, 100.0f));
    auto b = place(section, JXModelObject::create(), "unit", fw::Vec2(40.0f, 100.0f));
    link(section, a, b, 4.0f);
    // A power-up that is not made takes its "Object B" along; a made one keeps it.
    auto missing = place(section, JXModelObjectAssetPowerup::create(), "none", fw::Vec2(0.0f, 0.0f));
    auto hanging = place(section, JXModelObject::create(), "linear", fw::Vec2(60.0f, 100.0f));
    link(section, missing, hanging);
    auto present = place(section, JXModelObjectAssetPowerup::create(), "powerup", fw::Vec2(0.0f, 200.0f));
    auto kept = place(section, JXModelObject::create(), "linear", fw::Vec2(80.0f, 200.0f));
    link(section, present, kept);
    // Both ends of one model: skipped.
    link(section, a, a);
    field->addLevelSection(section, 500.0f);
    // One turn is enough to complete this small section, so its links have been handled once the
    // call returns true.
    ASSERT_TRUE(field->updateObjectCreationQueue());

    auto* madeA = dynamic_cast<JXPObject*>(madeFor(field, a));
    auto* madeB = dynamic_cast<JXPObject*>(madeFor(field, b));
    ASSERT_NE(madeA, nullptr);
    ASSERT_NE(madeB, nullptr);
    b2RevoluteJoint* joint = jointOf(madeA);
    ASSERT_NE(joint, nullptr);
    // Body B being the second unit shows that the joint is the one from the first link and not a
    // product of the self link.
    EXPECT_EQ(joint->GetBodyB(), madeB->getBody());
    EXPECT_FLOAT_EQ(joint->GetMotorSpeed(), -4.0f);
    EXPECT_EQ(madeFor(field, hanging), nullptr);
    fw::Node* madePowerup = madeFor(field, present);
    ASSERT_NE(madePowerup, nullptr);
    ASSERT_EQ(madePowerup->getChildrenCount(), 1u);
    // The child is recognised by its tag, which carries the id of the model it was made from.
    EXPECT_EQ(madePowerup->getChildren().front()->getTag(), kept->getId());
    EXPECT_TRUE(madeA->isEnabled());
}
