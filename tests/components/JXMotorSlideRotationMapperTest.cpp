// The motor, slide and rotation-mapper components on 2D asset objects with Box2D bodies.
#include "components/fixtures/JXGameplayOwnerFixture.h"

#include "JXAttributeAnimation.h"
#include "JXAttributeFloat.h"
#include "JXAttributePoint.h"
#include "JXAttributeShape.h"
#include "JXAttributeSound.h"
#include "JXAttributeStringList.h"
#include "JXComponentMotor.h"
#include "JXComponentMove.h"
#include "JXComponentRotationMapper.h"
#include "JXComponentSlide.h"
#include "JXModelComponentMotor.h"
#include "JXModelComponentMove.h"
#include "JXModelComponentRotationMapper.h"
#include "JXModelComponentSlide.h"
#include "JXModelObjectAssetUnit.h"
#include "JXPAnimationObject.h"
#include "JXPObjectImage.h"
#include "os/DebugOutput.h"
#include "scene/Sprite.h"
#include "ui/fixtures/ScreenTestSupport.h"

#include <cmath>

namespace {

using namespace gameplaytest;

// Radians in one degree. Box2D takes angles in radians, so 45 degrees times this becomes about
// 0.785 before it goes to SetTransform.
constexpr float kDegree = 0.017453292f;

// Builds a motor model with its six attributes set. The default multipliers are 1, so a case that
// leaves them out keeps the starting speed even if its event fires.
std::shared_ptr<JXModelComponentMotor> motorModel(fw::Vec2 velocity, float angular, const std::string& event,
                                                  fw::Vec2 multiplier = fw::Vec2(1, 1), float angularMultiplier = 1.0f,
                                                  const std::string& affected = "")
{
    auto model = JXModelComponentMotor::create();
    model->getAttribute<JXAttributePoint>("Linear Velocity")->setValue(velocity, true);
    model->getAttribute<JXAttributeFloat>("Angular Velocity")->setValue(angular, true);
    model->getAttribute<JXAttributeStringList>("Event")->setValue(event, true);
    model->getAttribute<JXAttributePoint>("Linear Multiplier")->setValue(multiplier, true);
    model->getAttribute<JXAttributeFloat>("Angular Multiplier")->setValue(angularMultiplier, true);
    model->getAttribute<JXAttributeStringList>("Affected asset")->setValue(affected, true);
    return model;
}

class MotorTest : public GameplayTest {};

TEST_F(MotorTest, TheMotorDrivesTheGivenAxesEveryUpdateAndLeavesTheOthersToTheBody)
{
    // The y velocity of 0 means that axis is not driven. If 0 were written to the body at each
    // update, gravity could not build up and the check on y below would read about 0.
    TestAsset* object = owner({motorModel(fw::Vec2(4, 0), 1.5f, "")});
    frame(object, 30);
    const b2Body* body = object->getBody();
    EXPECT_FLOAT_EQ(body->GetLinearVelocity().x, 4.0f);
    EXPECT_NEAR(body->GetLinearVelocity().y, -10.0f * 30 * kFrame, 0.05f) << "gravity acts on y";
    EXPECT_FLOAT_EQ(body->GetAngularVelocity(), 1.5f);

    // An angular velocity of 0 is written too; a static body is left alone.
    TestAsset* still = owner({motorModel(fw::Vec2(0, 0), 0.0f, "")});
    // The body is set spinning first, so that the 0 read after the update can come only from the
    // motor's write and not from a body that was at rest anyway.
    still->getBody()->SetAngularVelocity(3.0f);
    frame(still);
    EXPECT_EQ(still->getBody()->GetAngularVelocity(), 0.0f);
    // The third argument of owner() decides whether the object gets a body and the fourth sets the
    // body's type. Both velocities here are non-zero, so a motor that drove this body would show
    // up.
    TestAsset* fixed = owner({motorModel(fw::Vec2(4, 2), 1.0f, "")}, box(10, 10), true, b2_staticBody);
    frame(fixed);
    EXPECT_EQ(fixed->getBody()->GetLinearVelocity(), b2Vec2(0, 0));
    TestAsset* bodiless = owner({motorModel(fw::Vec2(4, 2), 1.0f, "")}, box(10, 10), false);
    frame(bodiless);
    EXPECT_EQ(bodiless->getBody(), nullptr);
}

TEST_F(MotorTest, EveryPressOfAnyControlMultipliesTheSpeed)
{
    // The multipliers differ, 2 for the linear and 3 for the angular speed, so that a mix-up of
    // the two would give wrong products below.
    TestAsset* object = owner({motorModel(fw::Vec2(4, 0), 1.0f, "kEventButton", fw::Vec2(2, 2), 3.0f)});
    auto* motor = first<JXComponentMotor>(object);
    press(control("Any"));
    press(control<JXModelObjectButtonSwitch>("Switch"));
    release(control("Any"));
    // Two presses count and the release between them and this check does not: 4 * 2 * 2 = 16, and
    // for the rotation 1 * 3 * 3 = 9. The y part stays 0 because 0 times 2 is 0.
    EXPECT_EQ(motor->getVelocity(), fw::Vec2(16, 0));
    EXPECT_FLOAT_EQ(motor->getAngularVelocity(), 9.0f);
    // A press changes the motor's own speed; the body is checked after an update because that is
    // when the motor hands the speed over.
    frame(object);
    EXPECT_FLOAT_EQ(object->getBody()->GetLinearVelocity().x, 16.0f);

    // Gone with its owner: a press reaches nothing, and the component says so.
    std::vector<std::string> lines;
    // The sink holds a reference to the local vector, so it has to be taken out again before the
    // vector goes out of scope. It is in place just for the discard, which keeps other output out
    // of the lines.
    fw::setDebugOutputSink([&lines](const std::string& line) { lines.push_back(line); });
    discard(object);
    fw::setDebugOutputSink(nullptr);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "[JXComponentMotor] deallocate"), lines.end());
    // There is no expectation after this press. It exercises the control once the motor is
    // destroyed, when a listener left registered would be called on a dead object.
    press(control("Any"));
}

TEST_F(MotorTest, ACollisionWithAUnitOfTheAffectedAssetMultipliesTheSpeed)
{
    auto unitAsset = JXModelAsset::create();
    unitAsset->setId(42);
    auto unitModel = JXModelObjectAssetUnit::create();
    unitModel->setAsset(unitAsset);
    TestAsset* unit = TestAsset::create(unitModel);
    unit->setType(2);
    // Both objects share one unit model and so one asset id. Their type is the difference: 2
    // counts as a unit for the motor, 1 does not.
    TestAsset* plain = TestAsset::create(unitModel);
    plain->setType(1);
    // One contact: the text of "Affected asset", the object touched, which may be null, and the x
    // speed expected afterwards.
    struct Case {
        const char* affected;
        TestAsset* other;
        float speed;
    };
    // Just the first case matches in both id and type, so its speed doubles from 4 to 8. A wrong
    // type, another id, an empty text, a text without a number and a contact with no object each
    // leave it at 4.
    const Case cases[] = {{"42", unit, 8}, {"42", plain, 4}, {"41", unit, 4}, {"", unit, 4}, {"x", unit, 4},
                          {"42", nullptr, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.affected);
        // Each case gets a new owner, because the multiplied speed stays in the motor and would
        // carry over into the next case.
        TestAsset* object = owner({motorModel(fw::Vec2(4, 0), 0.0f, "kEventCollision", fw::Vec2(2, 2), 1.0f, c.affected)});
        object->beginContact(c.other, nullptr, false);
        EXPECT_FLOAT_EQ(first<JXComponentMotor>(object)->getVelocity().x, c.speed);
    }
    // A text that is not a number reads as asset id 0.
    unitAsset->setId(0);
    // The same "x" that missed id 42 above now matches, and 4 * 2 = 8. The unit was created while
    // the id was still 42, so its id is looked up through the model later than its creation.
    TestAsset* object = owner({motorModel(fw::Vec2(4, 0), 0.0f, "kEventCollision", fw::Vec2(2, 2), 1.0f, "x")});
    object->beginContact(unit, nullptr, false);
    EXPECT_FLOAT_EQ(first<JXComponentMotor>(object)->getVelocity().x, 8.0f);
}

// The shape is the outline the body takes during a slide. Shape, animation and sound may each be
// null, and the slide still runs without them.
std::shared_ptr<JXModelComponentSlide> slideModel(std::shared_ptr<JXModelPolygon> shape,
                                                  std::shared_ptr<JXModelAnimation> animation = nullptr,
                                                  std::shared_ptr<JXModelSound> sound = nullptr)
{
    auto model = JXModelComponentSlide::create();
    model->getAttribute<JXAttributeStringList>("Event")->setValue("kEventButton", true);
    model->getAttribute<JXAttributeShape>("Collision Shape")->setValue(shape, true);
    model->getAttribute<JXAttributeAnimation>("Animation")->setValue(animation, true);
    model->getAttribute<JXAttributeSound>("Slide Sound")->setValue(sound, true);
    return model;
}

class SlideTest : public GameplayTest {};

TEST_F(SlideTest, WhileAnyControlIsHeldTheBodyHasTheSlideOutlineThenItsOwnAgain)
{
    auto sound = tone(21);
    // The two outlines are told apart by their fixture half widths: the owner's box(10, 10) gives
    // 0.5 and the slide's box(20, 5) gives 1.0.
    TestAsset* object = owner({slideModel(box(20, 5), animationOf(1), sound)}, box(10, 10));
    auto* slide = first<JXComponentSlide>(object);
    b2Body* body = object->getBody();
    JXPAnimationObject* node = slide->getSlideNode();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getParent(), object);
    EXPECT_FLOAT_EQ(firstFixtureHalfWidth(body), 0.5f);
    // Copied as a number before the slide, since the fixture it comes from is destroyed by the
    // swap. It must be above 0: Box2D gives new fixtures a density of 0 by default, and equal
    // zeros would not show that the density was carried over.
    const float density = body->GetFixtureList()->GetDensity();
    ASSERT_GT(density, 0.0f);

    fw::Node* any = control("Any");
    press(any);
    EXPECT_TRUE(slide->isSliding());
    EXPECT_FALSE(object->isEnabled());
    EXPECT_FLOAT_EQ(firstFixtureHalfWidth(body), 1.0f);
    EXPECT_FLOAT_EQ(body->GetFixtureList()->GetDensity(), density) << "the body keeps its mass";
    EXPECT_EQ(body->GetFixtureList()->GetNext(), nullptr) << "the slide outline replaces the first fixture";
    // A new Box2D fixture starts with empty user data, so the slide has to store the owner in it
    // again after the swap.
    EXPECT_EQ(reinterpret_cast<JXPObjectAsset*>(body->GetFixtureList()->GetUserData().pointer), object);
    EXPECT_EQ(playing(sound), 1);
    EXPECT_FALSE(node->isVisible()) << "shown by the update";
    // The press changes the state, the fixture and the sound at once, but the slide's node becomes
    // visible in the next update. The end of the slide works the same way, so the node is checked
    // after a frame there too.
    frame(object);
    EXPECT_TRUE(node->isVisible());

    // A different control from the one pressed. The slide does not remember which control started
    // it, so the release of another one ends it.
    release(control<JXModelObjectButtonSwitch>("Other"));
    EXPECT_FALSE(slide->isSliding());
    EXPECT_TRUE(object->isEnabled());
    EXPECT_FLOAT_EQ(firstFixtureHalfWidth(body), 0.5f);
    EXPECT_FLOAT_EQ(body->GetFixtureList()->GetDensity(), density);
    EXPECT_EQ(body->GetFixtureList()->GetNext(), nullptr);
    EXPECT_EQ(playing(sound), 0);
    frame(object);
    EXPECT_FALSE(node->isVisible());
    EXPECT_TRUE(object->isVisible()) << "the owner stays visible after a slide";
}

TEST_F(SlideTest, WithoutACollisionShapeNoFixtureReplacesTheRemovedOne)
{
    // With no outline to put in, the press still takes the body's own fixture away. The body is
    // then left without one, and collides with nothing, until the release restores the outline of
    // box(10, 10).
    TestAsset* object = owner({slideModel(nullptr)}, box(10, 10));
    press(control("Any"));
    EXPECT_TRUE(first<JXComponentSlide>(object)->isSliding());
    EXPECT_EQ(object->getBody()->GetFixtureList(), nullptr);
    release(control("Any"));
    EXPECT_FLOAT_EQ(firstFixtureHalfWidth(object->getBody()), 0.5f);

    // Without a body there is no fixture to swap; the slide still runs.
    TestAsset* bodiless = owner({slideModel(box(20, 5))}, box(10, 10), false);
    press(control("Any"));
    EXPECT_TRUE(first<JXComponentSlide>(bodiless)->isSliding());
    release(control("Any"));
    EXPECT_FALSE(first<JXComponentSlide>(bodiless)->isSliding());
}

TEST_F(SlideTest, APressWhileAMoveDrivesTheObjectStartsInTheFirstUpdateAfterTheMoveStopped)
{
    auto move = JXModelComponentMove::create();
    move->getAttribute<JXAttributeStringList>("Event")->setValue("kEventStart", true);
    // The short timeout makes the move end by itself within the loop below, while the control
    // stays pressed.
    move->getAttribute<JXAttributeFloat>("Timeout")->setValue(0.1f, true);
    TestAsset* object = owner({slideModel(box(20, 5)), move});
    auto* slide = first<JXComponentSlide>(object);
    auto* mover = first<JXComponentMove>(object);
    frame(object);
    ASSERT_TRUE(mover->isMoving());
    press(control("Any"));
    // The press is remembered but not acted on while the move runs: pressed is true and sliding
    // false. The slide starts later from this remembered press, without a second one.
    EXPECT_FALSE(slide->isSliding());
    EXPECT_TRUE(slide->isPressed());
    int moveStopped = 0;
    int slideStarted = 0;
    // Counting starts at 2 because one update already ran above. The upper bound makes a slide
    // that never starts fail the expectation instead of looping forever.
    for (int update = 2; update <= 20 && !slideStarted; ++update) {
        frame(object);
        if (!moveStopped && !mover->isMoving()) moveStopped = update;
        if (slide->isSliding()) slideStarted = update;
    }
    ASSERT_GT(moveStopped, 0);
    // Exactly one update lies between the two: if the move stops in update 7, the slide starts in
    // update 8, not in the same one.
    EXPECT_EQ(slideStarted, moveStopped + 1);
    EXPECT_FLOAT_EQ(firstFixtureHalfWidth(object->getBody()), 1.0f);
}

TEST_F(SlideTest, DeathEndsTheSlideKeepingItsFixtureAndADeadOwnerCannotSlide)
{
    auto sound = tone(22);
    TestAsset* object = owner({slideModel(box(20, 5), animationOf(1), sound)});
    auto* slide = first<JXComponentSlide>(object);
    press(control("Any"));
    // This update makes the slide's node visible, so that finding it hidden after death means
    // something.
    frame(object);
    object->setState(JXPObject::kStateDead);
    EXPECT_FALSE(slide->isSliding());
    EXPECT_FALSE(slide->isPressed());
    EXPECT_FALSE(slide->getSlideNode()->isVisible());
    EXPECT_EQ(playing(sound), 0);
    EXPECT_FLOAT_EQ(firstFixtureHalfWidth(object->getBody()), 1.0f) << "the slide fixture stays";
    // The slide has already ended with the death, so this release must not swap the outline back;
    // the half width stays 1.0 rather than 0.5.
    release(control("Any"));
    EXPECT_FLOAT_EQ(firstFixtureHalfWidth(object->getBody()), 1.0f);
    // Unlike a press during a move, a press on a dead owner is not even remembered, so no slide
    // can start from it later.
    press(control("Any"));
    EXPECT_FALSE(slide->isSliding());
    EXPECT_FALSE(slide->isPressed());
}

TEST_F(SlideTest, ABodyBuiltAgainDuringASlideGetsItsOwnOutlineBackAtTheEnd)
{
    TestAsset* object = owner({slideModel(box(20, 5))});
    press(control("Any"));
    // The rebuild happens between press and release, so the slide ends on a body it did not
    // change. Any pointer to the old body or its fixtures is invalid from here on, which is why
    // the body is asked for again below.
    object->initPhysics(&world, false);  // the slide fixture went with the old body
    release(control("Any"));
    const b2Fixture* fixture = object->getBody()->GetFixtureList();
    ASSERT_NE(fixture, nullptr);
    EXPECT_FLOAT_EQ(firstFixtureHalfWidth(object->getBody()), 0.5f);
}

class RotationMapperTest : public GameplayTest {
protected:
    // An animation of one image whose picture has eight frames, lasting 8 frames at 30 a second.
    std::shared_ptr<JXModelAnimation> eightFrames()
    {
        container = uitest::makePicture(dir, 900, fw::Color4B(255, 0, 0, 255));
        // The first picture already holds frame 0, so seven more sprites are moved into its
        // container to make eight. Each picture has its own id, from 900 to 907.
        for (int i = 1; i < 8; ++i) {
            auto more = uitest::makePicture(dir, 900 + i, fw::Color4B(0, 0, 255, 255));
            container->addChild(more->getSprites()[0], true);
        }
        auto image = JXModelObjectImage::create();
        image->getAttribute<JXAttributeSprite>("Image")->setValue(container, true);
        // The extra 0.001 seconds keeps the length just above eight frames, about 8.03 at 30 a
        // second, so that cutting it to a whole number cannot give 7.
        auto animation = animationOf(0, 8.0f / 30.0f + 0.001f);
        animation->addChild(image);
        return animation;
    }
    std::shared_ptr<JXModelComponentRotationMapper> mapperModel(const std::shared_ptr<JXModelAnimation>& animation)
    {
        auto model = JXModelComponentRotationMapper::create();
        model->getAttribute<JXAttributeAnimation>("Animation")->setValue(animation, true);
        return model;
    }

    fwtest::TempDir dir;
    // Filled by eightFrames() and null before it. It is kept so that a test can fetch the expected
    // sprite frame by its index.
    std::shared_ptr<JXModelSpriteContainer> container;
};

TEST_F(RotationMapperTest, TheBodyAngleChoosesTheFrameCountedBackForNegativeAngles)
{
    TestAsset* object = owner({mapperModel(eightFrames())});
    auto* mapper = first<JXComponentRotationMapper>(object);
    JXPAnimationObject* node = mapper->getAnimationNode();
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->getDurationFrames(), 8);
    auto* image = dynamic_cast<JXPObjectImage*>(node->getObjectNode(0));
    ASSERT_TRUE(image && image->getSprite());

    // "frame" is the number frameForAngle returns and "shown" the index of the picture drawn; they
    // differ just for -360 degrees.
    struct Case {
        float degrees;
        int frame;
        int shown;
    };
    // Eight frames make 45 degrees each. 100 degrees is about 2.2 frames and gives 2; -100 counts
    // the same 2 back from 8 and gives 6. -360 gives 8, one past the last index 7, and the picture
    // drawn wraps round to 0.
    for (const Case& c : {Case{45, 1, 1}, Case{-45, 7, 7}, Case{0, 0, 0}, Case{-360, 8, 0}, Case{100, 2, 2},
                          Case{-100, 6, 6}}) {
        SCOPED_TRACE(c.degrees);
        EXPECT_EQ(JXComponentRotationMapper::frameForAngle(c.degrees, 8), c.frame);
        object->getBody()->SetTransform(b2Vec2(0, 0), c.degrees * kDegree);
        // The mapper is updated alone, not through frame(), so no physics step can change the
        // angle just set on the body.
        mapper->update(kFrame);
        EXPECT_EQ(image->getSprite()->getSpriteFrame(), container->getSpriteFrame(c.shown));
    }
    EXPECT_TRUE(mapper->isActive());
    EXPECT_EQ(object->getCurrentStateAnimation(), node);
}

TEST_F(RotationMapperTest, ItSwitchesOnAtItsFirstUpdateWithTimeAndOffForGoodForAnOwnerWithTheWakeupFlag)
{
    TestAsset* object = owner({mapperModel(animationOf(1, 8.0f / 30.0f + 0.001f))});
    auto* mapper = first<JXComponentRotationMapper>(object);
    // An update without elapsed time does not count as the first one, so the mapper stays off
    // until time passes.
    mapper->update(0.0f);
    EXPECT_FALSE(mapper->isActive());
    mapper->update(kFrame);
    EXPECT_TRUE(mapper->isActive());
    EXPECT_EQ(object->getCurrentStateAnimation(), mapper->getAnimationNode());

    TestAsset* flagged = owner({mapperModel(animationOf(1, 1.0f))});
    flagged->setSpawnedByCharacter(true);
    auto* off = first<JXComponentRotationMapper>(flagged);
    off->update(kFrame);
    EXPECT_FALSE(off->isActive());
    EXPECT_EQ(flagged->getCurrentStateAnimation(), nullptr);
    // Clearing the flag does not bring the mapper back: the update that saw it has settled the
    // matter for this component.
    flagged->setSpawnedByCharacter(false);
    off->update(kFrame);
    EXPECT_FALSE(off->isActive()) << "for good";

    // Death switches it off and takes the node away; activation turns the owner back to 0.
    object->setState(JXPObject::kStateDead);
    EXPECT_FALSE(mapper->isActive());
    EXPECT_EQ(object->getCurrentStateAnimation(), nullptr);
    EXPECT_FALSE(mapper->getAnimationNode()->isVisible());
    // The owner is turned away from 0 first, so that the 0 read after activate() shows a reset.
    object->setRotation(30.0f);
    object->activate();
    EXPECT_EQ(object->getRotation(), 0.0f);

    // Without an animation nothing is drawn, and the mapper still reports active.
    auto* bare = first<JXComponentRotationMapper>(owner({JXModelComponentRotationMapper::create()}));
    bare->update(kFrame);
    EXPECT_TRUE(bare->isActive());
}

}  // namespace
