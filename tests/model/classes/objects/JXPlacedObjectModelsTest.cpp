/*
 * Checks the placed-object models one behaviour at a time, from attribute order and defaults
 * through anchoring, animation, change events and content size to random placement and renaming. A
 * test typically creates a model, sets attributes by name or by setter and compares what the
 * getters return, so the attribute names written here are part of what is tested. Some results
 * depend on process-wide state that must be set before the getter runs: the design and window
 * sizes for anchoring, and the seed for the random draws.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "JXAnimationCurve.h"
#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributePoint.h"
#include "JXAttributeSize.h"
#include "JXAttributeSprite.h"
#include "JXModelController.h"
#include "JXModelGeneralSettings.h"
#include "JXModelObject.h"
#include "JXModelObjectAccelerometer.h"
#include "JXModelObjectBackground.h"
#include "JXModelObjectButtonCharacterUnlock.h"
#include "JXModelObjectButtonFacebook.h"
#include "JXModelObjectButtonPowerup.h"
#include "JXModelObjectButtonPurchase.h"
#include "JXModelObjectButtonSoundControl.h"
#include "JXModelObjectImage.h"
#include "JXModelObjectLockButton.h"
#include "JXModelObjectLogic.h"
#include "JXModelScreenScene.h"
#include "JXModelSprite.h"
#include "JXModelSpriteContainer.h"
#include "base/Crt.h"
#include "model/classes/objects/fixtures/JXObjectModelTest.h"
#include "model/fixtures/JXTestModels.h"

namespace {

using PlacedNames = std::vector<std::string>;

// Takes the left list by value and appends to that copy, so the shared constants stay unchanged
// when expected lists are written as sums. PlacedNames is only an alias for a standard vector, so
// argument-dependent lookup won't find this operator; it has to be visible where it is used.
PlacedNames operator+(PlacedNames left, const PlacedNames& right)
{
    left.insert(left.end(), right.begin(), right.end());
    return left;
}

// The attributes of the base object; each expected list in the test below begins with these seven.
const PlacedNames kObject = {"Name", "Position", "Rotation", "Scale", "Opacity", "Z Depth", "Hidden"};
// The button's own attributes after "Additive Blending", up to the link port.
const PlacedNames kButtonTail = {"Interval",   "Hide For Interval", "Back To",      "Back To World",   "Click Sound",
                           "Release Sound", "Block Touch",   "Keyboard Key", "Touch Emulation"};

class PlacedObjectModels : public JXObjectModelTest {
protected:
    // Builds an image container with one child sprite per size, in the order given, so the list
    // position is the frame number: {{40, 20}, {64, 32}} makes frame 0 40 wide and frame 1 64
    // wide. An empty list gives a container without frames.
    static std::shared_ptr<JXModelSpriteContainer> container(std::initializer_list<fw::Size> sourceSizes, float speed)
    {
        auto model = JXModelSpriteContainer::create();
        model->getAttribute<JXAttributeFloat>("Animation Speed")->setValue(speed, true);
        for (const fw::Size& size : sourceSizes) {
            auto sprite = JXModelSprite::create();
            sprite->getAttribute<JXAttributeSize>("SourceSize")->setValue(size, true);
            model->addChild(sprite);
        }
        return model;
    }
};

}  // namespace

// Every class's attribute list in order: the order of the attribute sub-maps in a saved model.
TEST_F(PlacedObjectModels, AttributeListsInOrder)
{
    struct Case {
        const char* className;
        PlacedNames expected;
    };
    const PlacedNames image = kObject + PlacedNames{"Image", "Autohide", "Stick To Edge", "Additive Blending"};
    // Stops at "Action", just before the shared tail. A plain button class is then this list, the
    // tail, the name of its own link port and its additions. Classes that put other attributes in
    // the place of "Action", such as the power-up button, spell their list out.
    const PlacedNames button = kObject + PlacedNames{"Image", "Image Selected", "Autohide", "Stick To Edge", "Additive Blending", "Action"};
    // Where an attribute stands matters as much as that it exists. The lock button has its two
    // locked images between "Image Selected" and "Autohide", not at the end, and the sound button
    // has "Sound is ON" and "Sound is OFF" where other buttons have "Image" and "Image Selected".
    const Case cases[] = {
        {"JXModelObject", kObject},
        {"JXModelObjectImage", image},
        {"JXModelObjectBackground", kObject + PlacedNames{"Image", "Speed", "Tiling Offset", "Fixed Rotation"}},
        {"JXModelObjectButton", button + kButtonTail + PlacedNames{"Navigation Button"}},
        {"JXModelObjectButtonPowerup",
         kObject +
             PlacedNames{"Image", "Image Selected", "Autohide", "Stick To Edge", "Additive Blending", "Powerup Selection",
                   "Force Action on Press", "Layering", "Visibility Threshold"} +
             kButtonTail +
             PlacedNames{"Action Button", "Label Offset", "Label Scale", "Label Vertical Spacing", "Unlimited Use",
                   "Max Refill", "Refill Timeout", "Refill At Start"}},
        {"JXModelObjectButtonPurchase",
         kObject +
             PlacedNames{"Image", "Image Selected", "Autohide", "Stick To Edge", "Additive Blending", "Powerup Selection",
                   "Type", "Visibility Threshold"} +
             kButtonTail +
             PlacedNames{"Purchase Button", "Buy And Use", "Quantity", "Purchase Complete", "Purchase Method", "Price",
                   "One Time Purchase", "Store Identifier"}},
        {"JXModelObjectLockButton",
         kObject +
             PlacedNames{"Image", "Image Selected", "Locked Image", "Locked Image Selected", "Autohide", "Stick To Edge",
                   "Additive Blending", "Action", "Unlock", "Price", "Store Identifier", "Destination", "World",
                   "Scene", "Auto Follow", "Auto Lock"} +
             kButtonTail + PlacedNames{"Lock Button"}},
        {"JXModelObjectButtonCharacterUnlock",
         button + kButtonTail + PlacedNames{"Single Unlock", "Character", "Show When Selected"}},
        {"JXModelObjectButtonSoundControl",
         kObject + PlacedNames{"Sound is ON", "Sound is OFF", "Autohide", "Stick To Edge", "Additive Blending", "Action"} +
             kButtonTail + PlacedNames{"Audio Button"}},
        {"JXModelObjectButtonUrl", button + kButtonTail + PlacedNames{"URL Button", "URL"}},
        {"JXModelObjectButtonFacebook", button + kButtonTail + PlacedNames{"Facebook Button", "Facebook URL", "Facebook ID"}},
        {"JXModelObjectButtonSwitch", button + kButtonTail + PlacedNames{"Switch Button"}},
        {"JXModelObjectButtonControl", button + kButtonTail + PlacedNames{"Control Button"}},
        {"JXModelObjectButtonRevokeConsent", button + kButtonTail + PlacedNames{"Revoke Consent Button"}},
        {"JXModelObjectLogic",
         kObject + PlacedNames{"Asset", "Position Modifier", "Rotation Modifier", "Scale Modifier", "Linear Velocity Modifier",
                         "Angular Velocity Modifier", "Affected asset", "Affect operation"}},
        {"JXModelObjectAsset", kObject + PlacedNames{"Asset"}},
        {"JXModelObjectManipulator", kObject + PlacedNames{"Sensitivity", "Control Style"}},
        {"JXModelObjectAccelerometer", kObject + PlacedNames{"Sensitivity", "Control Style", "Control Type", "Active Axes"}},
    };
    for (const Case& c : cases) {
        auto model = JXModelController::getInstance()->getFactory(c.className)();
        ASSERT_TRUE(model) << c.className;
        // Wrapping the expected name in a std::string makes this a comparison of text, not of two
        // character pointers.
        EXPECT_EQ(model->className(), std::string(c.className));
        EXPECT_EQ(attributeNames(*model), c.expected) << c.className;
    }
}

// Each block creates a new model and sets nothing on it, so the values come from construction
// alone.
TEST_F(PlacedObjectModels, DefaultsOfObjectsImagesButtonsAndControls)
{
    auto object = JXModelObject::create();
    EXPECT_EQ(object->getPosition(0.0f, 0), fw::Vec2(0.0f, 0.0f));
    EXPECT_EQ(object->getRotation(0.0f, 0), 0.0f);
    // Scale and opacity start at 1 and not at 0, so an object that sets neither is shown at full
    // size and fully opaque.
    EXPECT_EQ(object->getScale(0.0f, 0), fw::Vec2(1.0f, 1.0f));
    EXPECT_EQ(object->getOpacity(0.0f, 0), 1.0f);
    EXPECT_EQ(object->getZDepth(), 0);
    EXPECT_FALSE(object->isHidden());

    auto image = JXModelObjectImage::create();
    EXPECT_TRUE(image->isStickToEdge());
    EXPECT_FALSE(image->isAdditiveBlending());

    auto button = JXModelObjectButton::create();
    EXPECT_TRUE(button->isBlockTouch());
    EXPECT_EQ(button->getInterval(), 0.0f);
    EXPECT_EQ(button->getKeyboardKey(), 0);
    // The limits belong to the attribute, so it is fetched by name. The default of 0 lies below
    // the 0.5 at which the emulated touch counts as active, so a new button isn't pressed.
    auto* emulation = button->getAttribute<JXAttributeFloat>("Touch Emulation");
    ASSERT_NE(emulation, nullptr);
    EXPECT_EQ(emulation->getValue(), 0.0f);
    EXPECT_EQ(emulation->getMin(), -1.0f);
    EXPECT_EQ(emulation->getMax(), 1.0f);
    EXPECT_EQ(button->getAttribute<JXAttributeFloat>("Interval")->getMin(), 0.0f);
    // An ASSERT, because the lines after it dereference the port.
    ASSERT_NE(button->getLinkPort(), nullptr);
    EXPECT_EQ(button->getLinkPort()->getName(), "Navigation Button");
    EXPECT_EQ(button->getLinkPort()->getConnectionType(), JXBaseAttribute::kConnectionOutput);
    EXPECT_FALSE(button->getLinkPort()->allowsSeveralLinks());
    // The port is a plain JXAttribute, not one of the typed ones that carry a value.
    EXPECT_EQ(button->getLinkPort()->typeId(), JXAttribute::staticTypeId());

    auto powerup = JXModelObjectButtonPowerup::create();
    EXPECT_EQ(powerup->getLabelScale(), 0.5f);
    EXPECT_EQ(powerup->getLabelVerticalSpacing(), 100.0f);
    EXPECT_EQ(powerup->getMaxRefill(), 3.0f);
    EXPECT_EQ(JXModelObjectButtonPurchase::create()->getQuantity(), 1.0f);

    auto manipulator = JXModelObjectManipulator::create();
    EXPECT_EQ(manipulator->getSensitivity(), 0.0f);
    EXPECT_EQ(manipulator->getControlStyle(), "");
}

// The anchoring rule against the Director's visible size and the design size, on both axes.
TEST_F(PlacedObjectModels, AnchoredPositionFollowsTheNearestEdge)
{
    struct Case {
        fw::Size design;
        fw::Size visible;
        fw::Vec2 position;
        fw::Vec2 expected;
    };
    // The rule behind these rows, for each axis on its own: the cut is half the difference between
    // design and visible size. A coordinate above 0.7 of the design size moves down by the cut,
    // one below 0.3 moves up by it, and anything between stays. For 1136 against 1000 the cut is
    // 68 and the limits are 795.2 and 340.8, so 1000 becomes 932, 100 becomes 168 and 500 is kept.
    const Case cases[] = {
        // Visible size equal to the design: unchanged everywhere.
        {{1136, 640}, {1136, 640}, {1000, 600}, {1000, 600}},
        {{1136, 640}, {1136, 640}, {10, 10}, {10, 10}},
        // 68 points cut on each side: the right third keeps its distance from the right edge, the
        // left third from the left edge, the middle stays.
        {{1136, 640}, {1000, 640}, {1000, 320}, {932, 320}},
        {{1136, 640}, {1000, 640}, {100, 320}, {168, 320}},
        {{1136, 640}, {1000, 640}, {500, 320}, {500, 320}},
        // The same on y with the heights (40 cut on each side).
        {{1136, 640}, {1136, 560}, {500, 600}, {500, 560}},
        {{1136, 640}, {1136, 560}, {500, 100}, {500, 140}},
        {{1136, 640}, {1136, 560}, {500, 320}, {500, 320}},
        // Exactly at 0.7 or 0.3 of the extent: strict comparisons leave the point (640 x 0.7 and
        // x 0.3, 1000 x 0.7 and x 0.3 are exact in double precision).
        {{1000, 640}, {900, 560}, {700, 448}, {700, 448}},
        {{1000, 640}, {900, 560}, {300, 192}, {300, 192}},
        // 1136 x 0.7 is not a float: the float nearest it lies above the double threshold.
        {{1136, 640}, {1000, 640}, {795.2f, 320}, {727.2f, 320}},
    };
    for (const Case& c : cases) {
        // Both sizes live in singletons and outlast the row, so each row sets both before it asks
        // for a position; otherwise it would be measured against the sizes of the row before.
        JXModelGeneralSettings::getInstance()->setDesignSize(c.design.width, c.design.height);
        fw::Director::getInstance()->setWinSize(c.visible);
        auto object = JXModelObject::create();
        object->setPosition(c.position);
        const fw::Vec2 anchored = object->getAnchoredPosition(0.0f, 0);
        // Allows a few units of float rounding, since subtracting 68 from 795.2f need not land
        // exactly on 727.2f.
        EXPECT_FLOAT_EQ(anchored.x, c.expected.x) << c.position.x << " in " << c.visible.width;
        EXPECT_FLOAT_EQ(anchored.y, c.expected.y) << c.position.y << " in " << c.visible.height;
    }
}

// An animated getter gives the stored value plus what the curves under the requested state yield
// at the requested time. A state without curves gives the stored value alone, which the calls with
// state 0 check.
TEST_F(PlacedObjectModels, KeyframeOffsetsAddToTheStoredValues)
{
    auto object = JXModelObject::create();
    object->setPosition(fw::Vec2(10.0f, 20.0f));
    auto* position = object->getAttribute<JXAttributePoint>("Position");
    auto curve = std::make_unique<JXAnimationCurve>();
    curve->addPoint(0.0f, 0.0f, false);
    // The value comes first and the time second: the curve reaches 4 at time 2. With linear mode
    // it stands at 2 at time 1, so x reads 10 + 2 = 12.
    curve->addPoint(4.0f, 2.0f, false);
    curve->setMode(JXAnimationCurve::Linear);
    // One curve per axis, x before y, with null for an axis that isn't animated; the last argument
    // is the state they belong to. release() gives up the unique pointer's ownership, so the test
    // no longer deletes the curve and must not use it again.
    position->setAnimations({curve.release(), nullptr}, 1);

    EXPECT_EQ(object->getPosition(1.0f, 0), fw::Vec2(10.0f, 20.0f)) << "no curves under state 0";
    EXPECT_EQ(object->getPositionAnimationOffset(1.0f, 1), fw::Vec2(2.0f, 0.0f));
    EXPECT_EQ(object->getPosition(1.0f, 1), fw::Vec2(12.0f, 20.0f)) << "y has no curve";

    // Rotation and scale the same way; the offset of an axis without a curve is 0, not the stored
    // scale (the 2D proxy of a 3D entity subtracts these offsets from its node every step).
    auto spin = std::make_unique<JXAnimationCurve>();
    // A curve with a single point still yields its value past that point: at time 1 it adds 90 to
    // the stored 15, which makes 105.
    spin->addPoint(90.0f, 0.0f, false);
    object->getAttribute<JXAttributeFloat>("Rotation")->setValue(15.0f);
    object->getAttribute<JXAttributeFloat>("Rotation")->setAnimations({spin.release()}, 1);
    auto grow = std::make_unique<JXAnimationCurve>();
    grow->addPoint(0.5f, 0.0f, false);
    // Here x is the axis without a curve, so only y grows, from 1 to 1.5.
    object->getAttribute<JXAttributePoint>("Scale")->setAnimations({nullptr, grow.release()}, 1);
    EXPECT_EQ(object->getRotationAnimationOffset(1.0f, 1), 90.0f);
    EXPECT_EQ(object->getRotation(1.0f, 1), 105.0f);
    EXPECT_EQ(object->getRotationAnimationOffset(1.0f, 0), 0.0f);
    EXPECT_EQ(object->getScaleAnimationOffset(1.0f, 1), fw::Vec2(0.0f, 0.5f));
    EXPECT_EQ(object->getScale(1.0f, 1), fw::Vec2(1.0f, 1.5f));
    EXPECT_EQ(object->getScaleAnimationOffset(1.0f, 0), fw::Vec2(0.0f, 0.0f));

    auto* opacity = object->getAttribute<JXAttributeFloat>("Opacity");
    auto fade = std::make_unique<JXAnimationCurve>();
    fade->addPoint(-0.25f, 0.0f, false);
    // Installed under state 2, so the reading in that state is 1 - 0.25 = 0.75, while state 0
    // keeps the full 1.
    opacity->setAnimations({fade.release()}, 2);
    EXPECT_FLOAT_EQ(object->getOpacity(3.0f, 2), 0.75f);
    EXPECT_FLOAT_EQ(object->getOpacity(3.0f, 0), 1.0f);

    // Touch emulation: value plus the curve reaches 0.5.
    for (const auto& [offset, active] : {std::pair{0.5f, true}, std::pair{0.49f, false}}) {
        // The stored value is the default 0, so the curve alone decides. The limit itself counts
        // as active: 0.5 passes and 0.49 doesn't. A new button for each pair keeps the first curve
        // out of the second check.
        auto button = JXModelObjectButton::create();
        auto press = std::make_unique<JXAnimationCurve>();
        press->addPoint(offset, 0.0f, false);
        button->getAttribute<JXAttributeFloat>("Touch Emulation")->setAnimations({press.release()}, 1);
        EXPECT_EQ(button->isTouchEmulationActive(0.5f, 1), active) << offset;
        EXPECT_FALSE(button->isTouchEmulationActive(0.5f, 0));
    }
}

TEST_F(PlacedObjectModels, ZDepthReportsOnlyARealChange)
{
    auto object = JXModelObject::create();
    JXRecordingConsumer consumer;
    object->addConsumer(&consumer);
    // 0 is already the depth of a new object, so this call changes nothing and must not be
    // reported.
    object->setZDepth(0);
    EXPECT_TRUE(consumer.events.empty());
    object->setZDepth(7);
    // Compares the whole list, so a second report of the same change would fail just as a missing
    // one would.
    EXPECT_EQ(consumer.events, std::vector<std::string>{"attr:Z Depth:0"});
    EXPECT_EQ(object->getZDepth(), 7);
    // The consumer is declared after the object and is destroyed first, so it is taken off while
    // both still exist.
    object->removeConsumer(&consumer);
}

TEST_F(PlacedObjectModels, ContentSize)
{
    // 100 by 100 is the size an object reports when it has no image to measure.
    EXPECT_EQ(JXModelObject::create()->getContentSize(0.0f), fw::Size(100.0f, 100.0f));
    EXPECT_EQ(JXModelObjectImage::create()->getContentSize(0.0f), fw::Size(100.0f, 100.0f)) << "no image";

    // Two frames at speed 1: frame trunc(time x 30) mod 2.
    auto image = JXModelObjectImage::create();
    image->setImage(container({{40, 20}, {64, 32}}, 1.0f));
    EXPECT_EQ(image->getContentSize(0.0f), fw::Size(40.0f, 20.0f));
    // Frame 1 starts at 1/30. The extra 0.001 keeps the product clear of rounding: about 0.0343 x
    // 30 is 1.03, which truncates to 1, whereas a product just below 1 would truncate to 0 and
    // give the first size.
    EXPECT_EQ(image->getContentSize(1.0f / 30.0f + 0.001f), fw::Size(64.0f, 32.0f));
    EXPECT_EQ(image->getDisplayModel(), image->getImage());

    auto accelerometer = JXModelObjectAccelerometer::create();
    auto logic = JXModelObjectLogic::create();
    // Both controls report a fixed 60 by 60, whatever their scale and the time asked for. The
    // casts give the braced list one common pointer type.
    for (JXModelObject* object : {static_cast<JXModelObject*>(accelerometer.get()), static_cast<JXModelObject*>(logic.get())}) {
        object->setScale(fw::Vec2(3.0f, 0.5f));
        EXPECT_EQ(object->getContentSize(2.0f), fw::Size(60.0f, 60.0f)) << object->className();
    }
    auto background = JXModelObjectBackground::create();
    auto frames = container({{8, 9}}, 1.0f);
    background->getAttribute<JXAttributeSprite>("Image")->setValue(frames);
    EXPECT_EQ(background->getDisplayModel(), frames);
    EXPECT_EQ(background->getContentSize(0.0f), fw::Size(8.0f, 9.0f));

    // A game screen finds its background layers among its own children, by exact class.
    auto screen = JXModelScreenScene::create();
    auto second = JXModelObjectBackground::create();
    for (const std::shared_ptr<JXModel>& child : std::vector<std::shared_ptr<JXModel>>{background, image, second}) {
        screen->addChild(child);
    }
    // The image object that stands between the two backgrounds must be left out, and the
    // backgrounds must come back in the order they were added.
    EXPECT_EQ(screen->getBackgroundObjects(), (std::vector<std::shared_ptr<JXModelObjectBackground>>{background, second}));
}

// The process-wide rand: the first draw goes to y, the second to x.
TEST_F(PlacedObjectModels, RandomizedPositionDrawsYFirst)
{
    auto object = JXModelObject::create();
    auto* position = object->getAttribute<JXAttributePoint>("Position");
    position->setValue(fw::Vec2(100.0f, 200.0f));
    // The object's keys are installed before its variance is set, the same order as in the
    // round-trip test.
    installKeys({object.get()});
    setVariance(*position, fw::Vec2(10.0f, 20.0f));
    EXPECT_EQ(object->getPositionVariance(), fw::Vec2(10.0f, 20.0f));

    // Draws two numbers from a known seed, then seeds again so that getRandomizedPosition() gets
    // the same two. A further draw between the second seeding and that call would shift the
    // sequence and break the comparison.
    fw::srand(1234);
    const float first = static_cast<float>(fw::rand());
    const float second = static_cast<float>(fw::rand());
    // Maps a draw onto the range from -1 to 1: 0 gives -1, and kCrtRandMax gives 1. With a
    // variance of 20 around 200, y therefore lies between 180 and 220.
    const auto spread = [](float r) { return r / static_cast<float>(fw::kCrtRandMax) * 2.0f - 1.0f; };
    fw::srand(1234);
    const fw::Vec2 drawn = object->getRandomizedPosition();
    // The axes have different centres and variances, so taking the draws in the wrong order would
    // change both results.
    EXPECT_FLOAT_EQ(drawn.y, 200.0f + 20.0f * spread(first));
    EXPECT_FLOAT_EQ(drawn.x, 100.0f + 10.0f * spread(second));

    auto* rotation = object->getAttribute<JXAttributeFloat>("Rotation");
    rotation->setValue(45.0f);
    rotation->setVariableValue(5.0f);
    fw::srand(99);
    // The rotation takes a single draw. A variable value of 5 around 45 gives angles from 40 to
    // 50.
    const float r = static_cast<float>(fw::rand());
    fw::srand(99);
    EXPECT_FLOAT_EQ(object->getRandomizedRotation(), 45.0f + 5.0f * spread(r));
}

TEST_F(PlacedObjectModels, RenamingAnImageRenamesItsSprite)
{
    auto image = JXModelObjectImage::create();
    auto sprite = container({{1, 1}}, 1.0f);
    sprite->setName("old");
    image->setImage(sprite);
    JXRecordingConsumer consumer;
    // Attached only after the sprite has been named and given to the image, so the list holds
    // nothing but what the rename causes.
    sprite->addConsumer(&consumer);

    // The name is passed on to the sprite the image holds, which then reports the change to its
    // own consumers.
    image->setName("Logo");
    EXPECT_EQ(sprite->getName(), "Logo");
    EXPECT_EQ(consumer.events, std::vector<std::string>{"attr:Name:0"}) << "the sprite's rename is reported";

    // Changes to attributes other than the name must leave the sprite's name as it is.
    image->getAttribute<JXAttributeFloat>("Autohide")->setValue(2.0f);
    image->setStickToEdge(false);
    EXPECT_EQ(sprite->getName(), "Logo");
    EXPECT_FALSE(image->isStickToEdge());
    sprite->removeConsumer(&consumer);

    // Without a sprite there is nothing to pass the name on to, so renaming has to cope with a
    // null image and still rename the object itself.
    auto bare = JXModelObjectImage::create();
    bare->setName("Alone");
    EXPECT_EQ(bare->getName(), "Alone");
}
