// The manipulator base and the tilt control: the absolute style and sensitivity of the bound
// model, and what an accelerometer reading does to the characters of the current input
// controller for each tilt-control model (move vector, direct target, lean), with readings sent
// through the framework's acceleration events.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "JXAttributeFloat.h"
#include "JXAttributeStringList.h"
#include "JXModelGeneralSettings.h"
#include "JXModelObjectAccelerometer.h"
#include "JXModelObjectManipulator.h"
#include "JXPInputController.h"
#include "JXPObjectAccelerometer.h"
#include "JXPObjectAsset.h"
#include "JXPObjectAssetCharacter.h"
#include "JXPObjectManipulator.h"
#include "app/Director.h"
#include "field2d/fixtures/CharacterFixture.h"
#include "field2d/fixtures/GameFieldFixture.h"
#include "input/EventAcceleration.h"
#include "input/EventDispatcher.h"
#include "input/EventListenerAcceleration.h"

namespace {

// The style goes in as raw text, so a test can pass values that match no known style as well as
// the valid ones.
std::shared_ptr<JXModelObjectManipulator> manipulatorModel(const std::string& style, float sensitivity = 1.0f)
{
    auto model = JXModelObjectManipulator::create();
    model->getAttribute<JXAttributeStringList>("Control Style")->setValue(style, true);
    model->getAttribute<JXAttributeFloat>("Sensitivity")->setValue(sensitivity, true);
    return model;
}

// Type, axes and style are raw attribute texts too. The tests pass an empty style for steering
// that is not absolute, and empty axes where both axes should stay live.
std::shared_ptr<JXModelObjectAccelerometer> tiltModel(const std::string& type, const std::string& axes,
                                                      const std::string& style, float sensitivity)
{
    auto model = JXModelObjectAccelerometer::create();
    model->getAttribute<JXAttributeStringList>("Control Type")->setValue(type, true);
    model->getAttribute<JXAttributeStringList>("Active Axes")->setValue(axes, true);
    model->getAttribute<JXAttributeStringList>("Control Style")->setValue(style, true);
    model->getAttribute<JXAttributeFloat>("Sensitivity")->setValue(sensitivity, true);
    return model;
}

class Manipulator : public JXPObjectManipulator {};

}  // namespace

TEST(ManipulatorTest, OnlyTheWholeAbsoluteTextMakesTheControlAbsolute)
{
    // The match is exact: a change of case, a trailing space or an empty text all leave the
    // control relative.
    const std::pair<std::string, bool> cases[] = {
        {"kControlStyleAbsolute", true},   {"kControlStyleRelative", false}, {"kcontrolstyleabsolute", false},
        {"kControlStyleAbsolute ", false}, {"", false},
    };
    for (const auto& [style, absolute] : cases) {
        // A new control for each case keeps an absolute result from carrying over, and the check
        // before setModel pins the default as relative.
        Manipulator control;
        EXPECT_FALSE(control.isAbsolute());
        control.setModel(manipulatorModel(style));
        EXPECT_EQ(control.isAbsolute(), absolute) << "'" << style << "'";
    }
}

TEST(ManipulatorTest, ASecondModelRecomputesAndAnEmptyOneKeepsTheStyle)
{
    Manipulator control;
    EXPECT_EQ(control.getSensitivity(), 0.0f) << "no model";
    control.setModel(manipulatorModel("kControlStyleAbsolute", 3.0f));
    EXPECT_TRUE(control.isAbsolute());
    EXPECT_EQ(control.getSensitivity(), 3.0f);

    auto second = manipulatorModel("kControlStyleRelative", 0.5f);
    control.setModel(second);
    EXPECT_EQ(control.getModel(), second);
    EXPECT_FALSE(control.isAbsolute());
    EXPECT_EQ(control.getSensitivity(), 0.5f);

    // The style has to be absolute before the model is cleared. Relative is also the default, so
    // it could not show whether the null model kept the style or reset it. Sensitivity does not
    // persist this way: it reads 0 as soon as there is no model.
    control.setModel(manipulatorModel("kControlStyleAbsolute"));
    control.setModel(nullptr);
    EXPECT_EQ(control.getModel(), nullptr);
    EXPECT_TRUE(control.isAbsolute()) << "an empty model leaves the style";
    EXPECT_EQ(control.getSensitivity(), 0.0f);
}

namespace {

// Works on the shared tilt control with two registered characters, so a test can tell steering
// every character from steering just one. The control and the general settings outlive a single
// test, which is why both are destroyed in TearDown.
class TiltTest : public fieldtest::GameFieldTest {
protected:
    void SetUp() override
    {
        fieldtest::GameFieldTest::SetUp();
        // A skip in the base SetUp does not end this one, so it has to return before touching the
        // shared objects.
        if (IsSkipped()) return;
        // Destroying first makes getInstance build a new control, without a model or style left
        // from earlier use.
        JXPObjectAccelerometer::destroyShared();
        control = JXPObjectAccelerometer::getInstance();
        controller = JXPInputController::getInstance();
        first = fieldtest::registerCharacter(controller);
        second = fieldtest::registerCharacter(controller);
    }
    void TearDown() override
    {
        // The listener's callback captures this fixture, so it must leave the dispatcher before
        // the fixture goes away. The release balances the retain in listenAfter. The pointer is
        // still null when a test never listened or was skipped.
        if (seen) {
            fw::Director::getInstance()->getEventDispatcher()->removeEventListener(seen);
            seen->release();
        }
        JXPObjectAccelerometer::destroyShared();
        // Drops the design size and orientation that tests write into the shared settings.
        JXModelGeneralSettings::destroyShared();
        fieldtest::GameFieldTest::TearDown();
    }

    // Queues one reading and dispatches it at once, so the effect can be checked right after the
    // call without running a frame.
    static void tilt(double x, double y)
    {
        fw::injectAcceleration(x, y, 0.0, 0.0);
        fw::dispatchQueuedAccelerations();
    }

    // A listener after the tilt control's that records the readings it sees.
    void listenAfter()
    {
        seen = fw::EventListenerAcceleration::create([this](fw::Acceleration* a, fw::Event*) {
            readings.push_back(fw::Vec2(static_cast<float>(a->x), static_cast<float>(a->y)));
        });
        seen->retain();
        // The tilt control listens at priority 1, so 2 runs after it and records the reading as
        // the control left it, with an inactive axis already set to 0.
        fw::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(seen, 2);
    }

    static void setOrientation(JXBaseModelGeneralSettings::Orientation orientation)
    {
        JXModelGeneralSettings::getInstance()
            ->getAttribute<JXBaseModelGeneralSettings::JXAttributeOrientation>("Orientation")
            ->setValue(orientation, true);
    }

    JXPObjectAccelerometer* control = nullptr;
    JXPInputController* controller = nullptr;
    JXPObjectAssetCharacter* first = nullptr;
    JXPObjectAssetCharacter* second = nullptr;
    fw::EventListenerAcceleration* seen = nullptr;
    std::vector<fw::Vec2> readings;
};

struct MoveCase {
    std::string name;
    std::string axes;
    bool absolute;
    float sensitivity;
    fw::Vec2 tilt;
    fw::Vec2 expected;  // the move vector, or the direct target of the absolute style
    fw::Vec2 seen;      // the reading a later listener sees
};

class TiltMove : public TiltTest, public ::testing::WithParamInterface<MoveCase> {};

}  // namespace

TEST_P(TiltMove, SteersEveryCharacter)
{
    const MoveCase& c = GetParam();
    // The absolute targets derive from this size: its centre is (320, 568), and a scaled tilt of 1
    // spans half the size.
    JXModelGeneralSettings::getInstance()->setDesignSize(640.0f, 1136.0f);
    control->setModel(
        tiltModel("kControlTypeMove", c.axes, c.absolute ? "kControlStyleAbsolute" : "", c.sensitivity));
    listenAfter();
    tilt(c.tilt.x, c.tilt.y);

    for (const JXPObjectAssetCharacter* character : {first, second}) {
        if (c.absolute) {
            EXPECT_FLOAT_EQ(character->getDirectTarget().x, c.expected.x);
            EXPECT_FLOAT_EQ(character->getDirectTarget().y, c.expected.y);
            // The absolute style sets only the direct target and leaves the move vector at zero.
            EXPECT_EQ(character->getMoveDirection(), fw::Vec2(0.0f, 0.0f));
        } else {
            EXPECT_FLOAT_EQ(character->getMoveDirection().x, c.expected.x);
            EXPECT_FLOAT_EQ(character->getMoveDirection().y, c.expected.y);
        }
    }
    ASSERT_EQ(readings.size(), 1u);
    EXPECT_FLOAT_EQ(readings[0].x, c.seen.x);
    EXPECT_FLOAT_EQ(readings[0].y, c.seen.y);
}

INSTANTIATE_TEST_SUITE_P(
    Tilt, TiltMove,
    ::testing::Values(
        MoveCase{"XAxisOnly", "kActiveAxeX", false, 2.0f, {0.3f, -0.4f}, {0.6f, 0.0f}, {0.3f, 0.0f}},
        MoveCase{"YAxisOnly", "kActiveAxeY", false, 2.0f, {0.3f, -0.4f}, {0.0f, -0.8f}, {0.0f, -0.4f}},
        MoveCase{"BothAxes", "kActiveAxeXY", false, 0.5f, {0.3f, -0.4f}, {0.15f, -0.2f}, {0.3f, -0.4f}},
        MoveCase{"AbsoluteFromTheCentre", "", true, 1.0f, {0.5f, 0.0f}, {480.0f, 568.0f}, {0.5f, 0.0f}},
        MoveCase{"AbsoluteToTheEdges", "", true, 2.0f, {-0.5f, 0.5f}, {0.0f, 1136.0f}, {-0.5f, 0.5f}}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return info.param.name; });

TEST_F(TiltTest, OtherTypesLeanTheCharactersInLandscapeOnly)
{
    struct Case {
        JXBaseModelGeneralSettings::Orientation orientation;
        double x;
        float factor;
        bool left;
        bool right;
    };
    // The factor is twice the size of x, capped at 1: 0.2 gives 0.4, and 0.7 would give 1.4 but
    // stops at 1. An x of exactly 0 counts as left.
    const Case cases[] = {
        {JXBaseModelGeneralSettings::kLandscape, -0.2, 0.4f, true, false},
        {JXBaseModelGeneralSettings::kLandscape, 0.0, 0.0f, true, false},
        {JXBaseModelGeneralSettings::kLandscape, 0.7, 1.0f, false, true},
        {JXBaseModelGeneralSettings::kPortrait, -0.2, 0.77f, true, true},  // nothing happens
    };
    // Neither the Y-only axes nor the sensitivity of 5 affects leaning: x still drives it, and 0.2
    // gives 0.4, not 1.
    control->setModel(tiltModel("kControlTypeLean", "kActiveAxeY", "", 5.0f));
    for (const Case& c : cases) {
        setOrientation(c.orientation);
        for (JXPObjectAssetCharacter* character : {first, second}) {
            // 0.77 matches no computed factor and both lean flags start set. Landscape must
            // therefore clear the opposite flag, while portrait must leave all three values
            // untouched.
            character->setLeanFactor(0.77f);
            character->startLeanLeft();
            character->startLeanRight();
        }
        tilt(c.x, 0.3);
        for (const JXPObjectAssetCharacter* character : {first, second}) {
            EXPECT_FLOAT_EQ(character->getLeanFactor(), c.factor) << c.x;
            EXPECT_EQ((character->getControlFlags() & JXPObjectAssetCharacter::kFlagLeanLeft) != 0, c.left) << c.x;
            EXPECT_EQ((character->getControlFlags() & JXPObjectAssetCharacter::kFlagLeanRight) != 0, c.right) << c.x;
            EXPECT_EQ(character->getMoveDirection(), fw::Vec2(0.0f, 0.0f));
        }
    }
}

TEST_F(TiltTest, AUiScreenWithoutATiltControlSwitchesItOff)
{
    // Set before the field runs, so the null model checked below is the work of the HUD's screen
    // and not just the initial state.
    control->setModel(tiltModel("kControlTypeMove", "", "", 1.0f));
    addHud();
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    ASSERT_NE(field->getUiLayer(), nullptr);
    EXPECT_EQ(control->getModel(), nullptr);

    // Registered after the run, so the check does not depend on the characters from SetUp. With
    // the move model still bound, this tilt would give a non-zero move vector.
    JXPObjectAssetCharacter* player = fieldtest::registerCharacter(JXPInputController::getInstance());
    tilt(0.5, 0.5);
    EXPECT_EQ(player->getMoveDirection(), fw::Vec2(0.0f, 0.0f));
    EXPECT_EQ(player->getDirectTarget(), fw::Vec2(0.0f, 0.0f));
}

TEST_F(TiltTest, DestroySharedRemovesTheListener)
{
    control->setModel(tiltModel("kControlTypeMove", "", "", 1.0f));
    fw::EventListenerAcceleration* listener = control->getAccelerationListener();
    ASSERT_NE(listener, nullptr);
    EXPECT_TRUE(listener->isRegistered());
    EXPECT_EQ(listener->getFixedPriority(), 1);
    // Keeps the listener alive past its control, so that isRegistered can still be asked after
    // destroyShared.
    listener->retain();

    JXPObjectAccelerometer::destroyShared();
    EXPECT_FALSE(listener->isRegistered());
    listener->release();
    tilt(0.5, 0.5);  // reaches nobody
    EXPECT_EQ(first->getMoveDirection(), fw::Vec2(0.0f, 0.0f));

    // The next getInstance builds a control with default state; nothing of the old model,
    // sensitivity or style comes back.
    JXPObjectAccelerometer* fresh = JXPObjectAccelerometer::getInstance();
    EXPECT_EQ(fresh->getModel(), nullptr);
    EXPECT_EQ(fresh->getSensitivity(), 0.0f);
    EXPECT_FALSE(fresh->isAbsolute());
}
