// The 2D tuning: its defaults, nested save and restore through texts, the scene and character
// values, and values that are not finite numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributePoint.h"
#include "JXModelAssetPowerup.h"
#include "JXModelComponentCharacterGameplaySettings.h"
#include "JXModelComponentDeletionThreshold.h"
#include "JXModelComponentForcedMovement.h"
#include "JXModelGeneralSettings.h"
#include "JXModelScreenScene.h"
#include "JXPGameplaySettings.h"
#include "base/__Dictionary.h"
#include "model/fixtures/JXPackedMapTest.h"

namespace {

// NaN is unequal even to itself, so the tests that feed it in compare against the value the tuning
// had before, not against the input.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// A fresh store, a key table and the debug lines of each test.
class GameplaySettings : public JXPackedMapTest {
protected:
    // A float attribute as the data file delivers it: unpacked as stored, where setValue would
    // clamp an infinity.
    void loadFloat(JXModel& model, const char* name, float value)
    {
        // The table holds the one key that the map below uses, and it is installed before the map
        // is packed.
        installKeyTable({"value"});
        JXMessagePackMap map = packing();
        map.putFloat("value", value);
        model.getAttribute<JXAttributeFloat>(name)->unpack(map);
    }
};

// These helpers look an attribute up by its display name and use the result at once, so the name
// has to match the model's spelling exactly and the attribute has to be of the helper's type.
void setFloat(JXModel& model, const char* name, float value) { model.getAttribute<JXAttributeFloat>(name)->setValue(value); }
void setPoint(JXModel& model, const char* name, fw::Vec2 value)
{
    model.getAttribute<JXAttributePoint>(name)->setValue(value);
}
void setBool(JXModel& model, const char* name, bool value) { model.getAttribute<JXAttributeBool>(name)->setValue(value); }

}  // namespace

// The angle is written to the shared general settings before the tuning is constructed, so the 30
// read back at the end shows that a new tuning takes it from there. The other expected values are
// what a tuning holds before any setter or apply call.
TEST_F(GameplaySettings, StartsFromTheGeneralSettingsDefaults)
{
    JXModelGeneralSettings::getInstance()->getAttribute<JXAttributeFloat>("Game Angle Direction")->setValue(30.0f);
    // An own instance instead of getInstance(), so values that other tests left in the shared one
    // cannot show up here.
    JXPGameplaySettings tuning;
    EXPECT_EQ(tuning.getGravity(), fw::Vec2(0.0f, -50.0f));
    EXPECT_EQ(tuning.getMoveSpeed(), fw::Vec2(0.0f, 0.0f));
    EXPECT_EQ(tuning.getUpForce(), fw::Vec2(0.0f, 5.0f));
    EXPECT_EQ(tuning.getCharacterFriction(), fw::Vec2(0.8f, 1.0f));
    EXPECT_FLOAT_EQ(tuning.getUpForceDuration(), 0.25f);
    EXPECT_FLOAT_EQ(tuning.getGroundThreshold(), 0.01f);
    EXPECT_FLOAT_EQ(tuning.getSimulationTimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(tuning.getVelocityScale(), 0.0f);
    EXPECT_FLOAT_EQ(tuning.getRotationScale(), 1.0f);
    EXPECT_FLOAT_EQ(tuning.getPlatformFriction(), 1.0f);
    EXPECT_FLOAT_EQ(tuning.getGameSpeedMin(), 3.0f);
    EXPECT_FLOAT_EQ(tuning.getGameSpeedMax(), 10.0f);
    EXPECT_FLOAT_EQ(tuning.getGameSpeed(), 3.0f);
    EXPECT_FLOAT_EQ(tuning.getGameSpeedIncrease(), 0.1f);
    EXPECT_FLOAT_EQ(tuning.getDeletionThresholdSides(), 550.0f);
    EXPECT_FLOAT_EQ(tuning.getDeletionThresholdBack(), 300.0f);
    EXPECT_FALSE(tuning.isUpForceFromGround());
    EXPECT_FALSE(tuning.isDirectMovement());
    // Forced movement is the one flag of these five that starts switched on.
    EXPECT_TRUE(tuning.isForcedMovement());
    EXPECT_FALSE(tuning.isFixedRotation());
    EXPECT_FALSE(tuning.isImageDirection());
    EXPECT_FLOAT_EQ(tuning.getGameplayAngle(), 30.0f);
    // Nesting 0 means that no save is open; restoreValues changes nothing in this state.
    EXPECT_EQ(tuning.getSaveNesting(), 0);
    EXPECT_EQ(tuning.visibleAreaOffset(), fw::Vec2(0.0f, 0.0f));
}

// The first save writes each value as text into a dictionary and raises the nesting to 1. A
// further save raises only the count, and a restore writes the texts back only when the count
// returns to 0. Here two saves give 2, the first restore gives 1 and leaves (8, 8), and the second
// gives 0 and brings back the values from before the first save.
TEST_F(GameplaySettings, NestedSavesRestoreTheOutermostValuesThroughTheirTexts)
{
    JXPGameplaySettings tuning;
    // More decimals than the saved text holds: a point is written with three, so 1.23456 comes
    // back as 1.235.
    tuning.setMoveSpeed(fw::Vec2(1.23456f, 2.0f));
    // A single float keeps six decimals in its text, so 0.1234567 comes back as 0.123457.
    tuning.setFriction(0.1234567f);
    tuning.setUpForceFromGround(true);
    // The ground threshold and the game speed have no key in the set below, so no restore touches
    // them.
    tuning.setGroundThreshold(0.5f);
    tuning.setGameSpeed(7.0f);
    tuning.saveValues();

    // The full set of values that a save covers. A value added to the save needs its key here, and
    // the count of 22 has to rise both here and in the reset test below.
    const std::set<std::string> keys = {
        "moveSpeed", "gravity", "upForce", "upForceCounter", "upForceDuration", "upForceFromGround",
        "rightLeanForce", "leftLeanForce", "gameSpeedMin", "gameSpeedMax", "gameSpeedIncrease", "friction",
        "simulationTimeScale", "velocityScale", "rotationScale", "bounceForce", "restitution", "scoreMultiplier",
        "characterFriction", "platformFriction", "gameplayAngleDirection", "fixedRotation"};
    const std::vector<std::string> saved = tuning.getSavedValues()->allKeys();
    EXPECT_EQ(std::set<std::string>(saved.begin(), saved.end()), keys);
    // Turning the list into a set would hide a key that is listed twice; the plain count would
    // not.
    EXPECT_EQ(saved.size(), 22u);
    EXPECT_STREQ(tuning.getSavedValues()->valueForKey("moveSpeed")->getCString(), "{1.235,2.000}");
    EXPECT_STREQ(tuning.getSavedValues()->valueForKey("upForceFromGround")->getCString(), "1");

    // A second power-up overwrites without saving.
    tuning.setMoveSpeed(fw::Vec2(9.0f, 9.0f));
    tuning.setUpForceFromGround(false);
    // At nesting 1 this save must leave the stored texts alone. If it replaced them, the outermost
    // restore would bring back (9, 9) and a false flag instead of (1.235, 2) and true.
    tuning.saveValues();
    tuning.setMoveSpeed(fw::Vec2(8.0f, 8.0f));
    tuning.setGroundThreshold(0.2f);
    tuning.setGameSpeed(4.0f);

    tuning.restoreValues();
    EXPECT_EQ(tuning.getSaveNesting(), 1);
    EXPECT_EQ(tuning.getMoveSpeed(), fw::Vec2(8.0f, 8.0f)) << "the inner restore only lowers the nesting";

    tuning.restoreValues();
    EXPECT_EQ(tuning.getSaveNesting(), 0);
    // Compared by component with EXPECT_FLOAT_EQ, which allows the last few bits to differ after
    // the trip through text.
    EXPECT_FLOAT_EQ(tuning.getMoveSpeed().x, 1.235f);
    EXPECT_FLOAT_EQ(tuning.getMoveSpeed().y, 2.0f);
    EXPECT_FLOAT_EQ(tuning.getFriction(), 0.123457f);
    EXPECT_TRUE(tuning.isUpForceFromGround());
    EXPECT_FLOAT_EQ(tuning.getGroundThreshold(), 0.2f) << "never saved or restored";
    EXPECT_FLOAT_EQ(tuning.getGameSpeed(), 4.0f) << "never saved or restored";

    tuning.setFriction(0.5f);
    // A restore without a matching save must neither write the old texts again nor take the count
    // below 0, which would put the next pair of save and restore out of step.
    tuning.restoreValues();
    EXPECT_FLOAT_EQ(tuning.getFriction(), 0.5f) << "nothing to restore at nesting 0";
    EXPECT_EQ(tuning.getSaveNesting(), 0);
}

// Resetting the nesting abandons the open save without writing anything back. The restore then
// finds the count at 0 and leaves friction at 0.75, although the dictionary still holds the text
// of 0.25.
TEST_F(GameplaySettings, RestoreAfterResetNestingDoesNothing)
{
    JXPGameplaySettings tuning;
    tuning.setFriction(0.25f);
    tuning.saveValues();
    tuning.setFriction(0.75f);
    tuning.resetSaveNesting();
    tuning.restoreValues();
    EXPECT_FLOAT_EQ(tuning.getFriction(), 0.75f);
    EXPECT_EQ(tuning.getSavedValues()->count(), 22u) << "the saved texts stay";
}

// The power-up saves the tuning itself before it writes its own values: the test never calls
// saveValues, yet one restore brings gravity back and ends at nesting 0. The ground threshold is
// not among the saved values, so the power-up's 0.3 outlasts it.
TEST_F(GameplaySettings, PowerupRestoreKeepsItsGroundThreshold)
{
    // The power-up writes to the shared instance, so the test has to start from a known state
    // there. With a nesting left over from elsewhere, the power-up's save would only count up, and
    // the restore would not bring back the -50 set here.
    JXPGameplaySettings* tuning = JXPGameplaySettings::getInstance();
    tuning->resetSaveNesting();
    tuning->setGravity(fw::Vec2(0.0f, -50.0f));
    tuning->setGroundThreshold(0.01f);

    auto powerup = JXModelAssetPowerup::create();
    setPoint(*powerup, "Gravity", fw::Vec2(0.0f, -5.0f));
    auto* threshold = powerup->getAttribute<JXAttributeFloat>("Ground Threshold");
    // The threshold is marked as not empty before it gets its value; the gravity above needs no
    // such step.
    threshold->setEmpty(false);
    threshold->setValue(0.3f);
    powerup->applyGameplaySettings();
    EXPECT_EQ(tuning->getGravity(), fw::Vec2(0.0f, -5.0f));

    tuning->restoreValues();
    EXPECT_EQ(tuning->getGravity(), fw::Vec2(0.0f, -50.0f));
    EXPECT_FLOAT_EQ(tuning->getGroundThreshold(), 0.3f);
    EXPECT_EQ(tuning->getSaveNesting(), 0);
}

// The direction for an angle a is (cos a, -sin a), with y pointing up: 90 degrees points down and
// -90 points up.
TEST_F(GameplaySettings, GameplayDirectionTurnsClockwise)
{
    const struct {
        float degrees;
        fw::Vec2 direction;
    } cases[] = {{0.0f, {1.0f, 0.0f}}, {90.0f, {0.0f, -1.0f}}, {180.0f, {-1.0f, 0.0f}}, {-90.0f, {0.0f, 1.0f}}};
    JXPGameplaySettings tuning;
    for (const auto& c : cases) {
        tuning.setGameplayAngle(c.degrees);
        // A tolerance is needed because the float cosine of 90 degrees is a tiny number and not
        // exactly 0.
        EXPECT_NEAR(tuning.getGameplayDirection().x, c.direction.x, 1e-6f) << c.degrees;
        EXPECT_NEAR(tuning.getGameplayDirection().y, c.direction.y, 1e-6f) << c.degrees;
    }
}

// The scene is applied twice to the same tuning: first bare, then with two components as its
// children. The first pass shows that the values belonging to an absent component are left alone,
// the second that they are taken once the component is there.
TEST_F(GameplaySettings, SceneSettingsTakeTheSceneAndItsComponents)
{
    auto scene = JXModelScreenScene::create();
    setPoint(*scene, "Gravity", fw::Vec2(0.0f, -20.0f));
    setFloat(*scene, "Time Warp", 0.5f);
    setFloat(*scene, "Friction", 0.3f);
    // The scene's names differ from the tuning's: "Velocity Drag" ends up in the velocity scale,
    // "Bounce" in the restitution and "Time Warp" in the simulation time scale.
    setFloat(*scene, "Velocity Drag", 0.9f);
    setFloat(*scene, "Bounce", 0.4f);
    setFloat(*scene, "Score Multiplier", 2.0f);
    setFloat(*scene, "Game Direction", 45.0f);

    JXPGameplaySettings tuning;
    // Inside the default range of 3 to 10, but above the maximum of 5 that arrives later. The 6
    // survives both passes, so applying a scene neither resets the current speed nor clamps it to
    // the new range.
    tuning.setGameSpeed(6.0f);
    tuning.applySceneSettings(scene);
    EXPECT_EQ(tuning.getGravity(), fw::Vec2(0.0f, -20.0f));
    EXPECT_FLOAT_EQ(tuning.getSimulationTimeScale(), 0.5f);
    EXPECT_FLOAT_EQ(tuning.getFriction(), 0.3f);
    EXPECT_FLOAT_EQ(tuning.getVelocityScale(), 0.9f);
    EXPECT_FLOAT_EQ(tuning.getRestitution(), 0.4f);
    EXPECT_FLOAT_EQ(tuning.getScoreMultiplier(), 2.0f);
    EXPECT_FLOAT_EQ(tuning.getGameplayAngle(), 45.0f);
    EXPECT_FLOAT_EQ(tuning.getGameSpeed(), 6.0f);
    // Without the two components the five values stay as they were.
    EXPECT_FLOAT_EQ(tuning.getGameSpeedMin(), 3.0f);
    EXPECT_FLOAT_EQ(tuning.getGameSpeedMax(), 10.0f);
    EXPECT_FLOAT_EQ(tuning.getGameSpeedIncrease(), 0.1f);
    EXPECT_FLOAT_EQ(tuning.getDeletionThresholdSides(), 550.0f);
    EXPECT_FLOAT_EQ(tuning.getDeletionThresholdBack(), 300.0f);

    auto forced = JXModelComponentForcedMovement::create();
    setFloat(*forced, "Froce Min", 1.0f);
    setFloat(*forced, "Force Max", 5.0f);
    setFloat(*forced, "Force Increase", 0.5f);
    auto margins = JXModelComponentDeletionThreshold::create();
    // A negative threshold is taken over as it is, neither clamped to 0 nor ignored.
    setFloat(*margins, "Sides Deletion Threshold", -1.0f);
    setFloat(*margins, "Back Deletion Threshold", 120.0f);
    scene->addChild(forced);
    scene->addChild(margins);
    tuning.applySceneSettings(scene);
    EXPECT_FLOAT_EQ(tuning.getGameSpeedMin(), 1.0f);
    EXPECT_FLOAT_EQ(tuning.getGameSpeedMax(), 5.0f);
    EXPECT_FLOAT_EQ(tuning.getGameSpeedIncrease(), 0.5f);
    EXPECT_FLOAT_EQ(tuning.getDeletionThresholdSides(), -1.0f);
    EXPECT_FLOAT_EQ(tuning.getDeletionThresholdBack(), 120.0f);
    EXPECT_FLOAT_EQ(tuning.getGameSpeed(), 6.0f);
}

TEST_F(GameplaySettings, CharacterSettingsTakeTheSixteenValues)
{
    JXPGameplaySettings tuning;
    // Null stands for a character without the component: the call returns with the tuning
    // unchanged.
    tuning.applyCharacterSettings(nullptr);
    EXPECT_EQ(tuning.getMoveSpeed(), fw::Vec2(0.0f, 0.0f));
    EXPECT_TRUE(tuning.isForcedMovement());

    auto component = JXModelComponentCharacterGameplaySettings::create();
    setPoint(*component, "Max Speed", fw::Vec2(4.0f, 5.0f));
    setPoint(*component, "Bounce Force", fw::Vec2(1.0f, 2.0f));
    // The "Jump" attributes feed the tuning's up-force values, "Air Drag" feeds the character
    // friction and "Rotation Drag" the rotation scale.
    setPoint(*component, "Jump Force", fw::Vec2(0.0f, 9.0f));
    setFloat(*component, "Jump Timeout", 0.5f);
    setFloat(*component, "Jump Counter", 2.0f);
    setFloat(*component, "Ground Threshold", 0.2f);
    setBool(*component, "Jump From Ground", true);
    setFloat(*component, "Right Lean Force", 3.0f);
    setFloat(*component, "Left Lean Force", 4.0f);
    setFloat(*component, "Platform Friction", 0.7f);
    setFloat(*component, "Rotation Drag", 0.6f);
    setPoint(*component, "Air Drag", fw::Vec2(0.9f, 0.8f));
    setBool(*component, "Direct Movement", true);
    // Each of the five flags is set to the opposite of its default, so a flag that is not taken
    // over fails its check. This one starts true, the others false.
    setBool(*component, "Forced Movement", false);
    setBool(*component, "Fixed Rotation", true);
    setBool(*component, "Image Direction", true);
    tuning.applyCharacterSettings(component);

    EXPECT_EQ(tuning.getMoveSpeed(), fw::Vec2(4.0f, 5.0f));
    EXPECT_EQ(tuning.getBounceForce(), fw::Vec2(1.0f, 2.0f));
    EXPECT_EQ(tuning.getUpForce(), fw::Vec2(0.0f, 9.0f));
    EXPECT_FLOAT_EQ(tuning.getUpForceDuration(), 0.5f);
    EXPECT_FLOAT_EQ(tuning.getUpForceCounter(), 2.0f);
    EXPECT_FLOAT_EQ(tuning.getGroundThreshold(), 0.2f);
    EXPECT_TRUE(tuning.isUpForceFromGround());
    EXPECT_FLOAT_EQ(tuning.getRightLeanForce(), 3.0f);
    EXPECT_FLOAT_EQ(tuning.getLeftLeanForce(), 4.0f);
    EXPECT_FLOAT_EQ(tuning.getPlatformFriction(), 0.7f);
    EXPECT_FLOAT_EQ(tuning.getRotationScale(), 0.6f);
    EXPECT_EQ(tuning.getCharacterFriction(), fw::Vec2(0.9f, 0.8f));
    EXPECT_TRUE(tuning.isDirectMovement());
    EXPECT_FALSE(tuning.isForcedMovement());
    EXPECT_TRUE(tuning.isFixedRotation());
    EXPECT_TRUE(tuning.isImageDirection());
}

// NaN or infinity from the data would reach the Box2D world, which stops the program on them.
TEST_F(GameplaySettings, ValuesThatAreNotFiniteKeepTheCurrentValue)
{
    // A point is refused as a whole if one of its components is not finite. "Max Speed" of (NaN,
    // 1) leaves (0, 0) and does not let the y of 1 through.
    auto scene = JXModelScreenScene::create();
    setPoint(*scene, "Gravity", fw::Vec2(0.0f, kNaN));
    loadFloat(*scene, "Time Warp", kInfinity);
    setFloat(*scene, "Friction", 0.3f);
    auto character = JXModelComponentCharacterGameplaySettings::create();
    setPoint(*character, "Max Speed", fw::Vec2(kNaN, 1.0f));
    setFloat(*character, "Jump Timeout", 0.5f);

    JXPGameplaySettings tuning;
    tuning.applySceneSettings(scene);
    tuning.applyCharacterSettings(character);
    EXPECT_EQ(tuning.getGravity(), fw::Vec2(0.0f, -50.0f));
    EXPECT_FLOAT_EQ(tuning.getSimulationTimeScale(), 1.0f);
    EXPECT_EQ(tuning.getMoveSpeed(), fw::Vec2(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(tuning.getFriction(), 0.3f) << "the finite values still apply";
    EXPECT_FLOAT_EQ(tuning.getUpForceDuration(), 0.5f);
    // One line for each refused value, in the order of the apply calls: the scene's two first,
    // then the character's.
    const std::vector<std::string> expected = {
        "[JXPGameplaySettings] Gravity is not a finite number; the value stays",
        "[JXPGameplaySettings] Time Warp is not a finite number; the value stays",
        "[JXPGameplaySettings] Max Speed is not a finite number; the value stays"};
    EXPECT_EQ(logLines, expected);

    // The power-up application goes through the setters.
    JXPGameplaySettings* shared = JXPGameplaySettings::getInstance();
    // An open save left by another test would make the power-up's save a nested one, so the shared
    // instance starts at nesting 0.
    shared->resetSaveNesting();
    shared->setSimulationTimeScale(1.0f);
    auto powerup = JXModelAssetPowerup::create();
    loadFloat(*powerup, "Time Warp", kInfinity);
    setPoint(*powerup, "Gravity", fw::Vec2(kNaN, 0.0f));
    powerup->applyGameplaySettings();
    EXPECT_FLOAT_EQ(shared->getSimulationTimeScale(), 1.0f);
    // Only finiteness is checked, because the shared gravity depends on what ran before this test.
    EXPECT_TRUE(std::isfinite(shared->getGravity().x));
    shared->restoreValues();
    // The three lines from above plus one each for the power-up's time warp and gravity. The
    // restore adds none, since the saved texts hold finite values.
    EXPECT_EQ(logLines.size(), 5u);
}
