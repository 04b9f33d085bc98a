// The power-up button: its count and timer labels, enabled by the inventory, the refill
// countdown, the action on press and the visibility threshold.
#include <gtest/gtest.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributePoint.h"
#include "JXModelObjectButtonPowerup.h"
#include "JXPInputController.h"
#include "JXPObjectButtonPowerup.h"
#include "JXPScreenUi.h"
#include "fs/FileUtils.h"
#include "label/LabelBMFont.h"
#include "ui/fixtures/OffscreenSceneTest.h"
#include "ui/fixtures/ScreenTestSupport.h"
#include "ui/fixtures/StoreTestSupport.h"

namespace {

using storetest::kSecond;

// The only power-up SetUp adds. The last test selects "41" to name none, so that id has to stay
// unused.
constexpr int kPowerupId = 40;
constexpr int kFontId = 7;
// The colour of the button's picture in the drawing test; the count label's glyph is expected in
// white on top of it, so one pixel tells which of the two was drawn there.
const fw::Color4B kPowerupRed(255, 0, 0, 255);
const fw::Color4B kPowerupWhite(255, 255, 255, 255);

// A screen that records the taps its power-up handler gets.
class HandlerScreen : public uitest::TestScreen {
public:
    static HandlerScreen* create(const std::shared_ptr<JXBaseModelScreen>& model)
    {
        auto* screen = new HandlerScreen();
        screen->setModel(model);
        // The creation reference goes to the autorelease pool, so the caller has to add the screen
        // to a scene or retain it before the pool drains.
        screen->autorelease();
        return screen;
    }
    void onPowerupButton(fw::Ref*) override { ++taps; }
    // Starts at zero with each new screen, so a case that opens its own screen needs no reset.
    int taps = 0;
};

// The values a test varies. Tests use designated initializers and name only what matters to them;
// the names must follow the order of declaration here.
struct PowerupSetup {
    std::string selection = std::to_string(kPowerupId);
    bool unlimited = false;
    float maxRefill = 3.0f;
    // In minutes: 63.0f makes a refill of 3780 seconds. At the default of 0 the inventory test
    // expects no timer label at all.
    float refillTimeout = 0.0f;
};

// A test builds a button with model, puts it on a screen with open, runs frames and then checks
// the widget. The font and the power-up are made once per test, so the cases inside one test share
// the inventory and set the count they need themselves.
class PowerupButtonTest : public uitest::OffscreenSceneTest {
protected:
    void SetUp() override
    {
        OffscreenSceneTest::SetUp();
        // Without a view nothing below is set up. TearDown makes the same check, so the two have
        // to stay in step.
        if (!view) return;
        progress.setUp();
        // Taken before the test body runs, so that TearDown can put back the paths as they were
        // here.
        searchPaths = fw::FileUtils::getInstance()->getSearchPaths();
        uitest::makeFont(dir, kFontId);
        powerup = storetest::addPowerup(kPowerupId);
    }
    void TearDown() override
    {
        if (!view) return;
        // The UI screen's switch of its buttons made an input controller.
        JXPInputController::destroyInstance();
        OffscreenSceneTest::TearDown();
        fw::FileUtils::getInstance()->setSearchPaths(searchPaths);
        progress.tearDown();
    }

    // Returns the model without a screen, so a test can still set its position, image or label
    // attributes before it calls open.
    static std::shared_ptr<JXModelObjectButtonPowerup> model(const PowerupSetup& setup)
    {
        auto button = JXModelObjectButtonPowerup::create();
        button->setId(300);
        uitest::setText(*button, "Powerup Selection", setup.selection);
        uitest::setBool(*button, "Unlimited Use", setup.unlimited);
        uitest::setBool(*button, "Stick To Edge", false);
        button->getAttribute<JXAttributeFloat>("Max Refill")->setValue(setup.maxRefill, true);
        button->getAttribute<JXAttributeFloat>("Refill Timeout")->setValue(setup.refillTimeout, true);
        return button;
    }
    // The button's widget on a screen of its own in the running scene.
    JXPObjectButtonPowerup* open(const std::shared_ptr<JXModelObjectButtonPowerup>& button)
    {
        auto screenModel = uitest::makeScreenModel();
        screenModel->addChild(button, true);
        // Replaces the pointer to the previous screen, so a test that opens several removes each
        // from the scene before the next call.
        screen = HandlerScreen::create(screenModel);
        screen->createObjects("", true);
        screen->init();
        screen->scheduleUpdate();
        scene->addChild(screen, 0, 0);
        // The widget is looked up by its model, so this has to follow createObjects. The result is
        // null if the object found is of another type.
        return dynamic_cast<JXPObjectButtonPowerup*>(screen->getObject(button));
    }
    JXPSettingsController& settings() { return *JXPSettingsController::getInstance(); }

    storetest::SavedProgress progress;
    // Tests point its uiScreen and field at objects they hold themselves, and set them back to
    // null before releasing those objects.
    storetest::RecordingNavigator navigator;
    uitest::RecordingFactory factory;
    fwtest::TempDir dir;
    std::vector<std::string> searchPaths;
    std::shared_ptr<JXModelAssetPowerup> powerup;
    // Set by open and not owned here. After removeChild it must not be used until open sets it
    // again.
    HandlerScreen* screen = nullptr;
};

TEST_F(PowerupButtonTest, TheInventoryDecidesTheCountLabelAndWhetherTheButtonIsEnabled)
{
    struct Case {
        const char* name;
        bool unlimited;
        int inventory;
        bool countLabel;
        bool enabled;
    };
    const Case cases[] = {
        {"unlimited, empty", true, 0, false, true},
        {"limited, empty", false, 0, true, false},
        {"limited, two left", false, 2, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings().setInventoryCount(powerup, c.inventory);
        JXPObjectButtonPowerup* button = open(model({.unlimited = c.unlimited}));
        ASSERT_NE(button, nullptr);
        frames(1);
        EXPECT_EQ(button->getPowerup(), powerup);
        EXPECT_EQ(button->getCountLabel() != nullptr, c.countLabel);
        // The unlimited case expects no label, so its text can only be read in the other two.
        if (c.countLabel) {
            EXPECT_EQ(button->getCountLabel()->getString(), std::to_string(c.inventory));
        }
        EXPECT_EQ(button->getTimerLabel(), nullptr);
        EXPECT_EQ(button->isEnabled(), c.enabled);
        scene->removeChild(screen);
    }
}

TEST_F(PowerupButtonTest, ARefillEnablesTheEmptyButtonUnlessTheUiScreenHoldsItsButtonsDisabled)
{
    settings().setInventoryCount(powerup, 0);
    JXPObjectButtonPowerup* button = open(model({.maxRefill = 3.0f, .refillTimeout = 1.0f}));
    frames(1);
    ASSERT_FALSE(button->isEnabled());
    ASSERT_EQ(settings().getRefills().count(kPowerupId), 1u) << "setModel starts the refill";

    // One minute is exactly the refill interval set above, so one refill falls due and the count
    // goes from 0 to 1, still below the maximum of 3.
    fw::Clock::advance(60 * kSecond);
    settings().updateRefills(1.0f);
    frames(1);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->getCountLabel()->getString(), "1");

    // The UI screen's buttons are held disabled: a count that rises again leaves the button alone.
    auto* ui = new JXPScreenUi(uitest::makeScreenModel());
    ui->autorelease();
    // The test keeps a reference of its own, because the frames below run while the navigator
    // still points to this screen. The release at the end gives it back.
    ui->retain();
    ui->setButtonsEnabled(false);
    navigator.uiScreen = ui;
    // The count has to drop to 0 first, so that the rise to 2 is a step from empty to stocked, the
    // same kind that enabled the button above.
    settings().setInventoryCount(powerup, 0);
    frames(1);
    EXPECT_FALSE(button->isEnabled());
    settings().setInventoryCount(powerup, 2);
    frames(1);
    EXPECT_FALSE(button->isEnabled());
    // Only the enabled state is held back; the label still follows the count.
    EXPECT_EQ(button->getCountLabel()->getString(), "2");
    navigator.uiScreen = nullptr;
    ui->release();
}

TEST_F(PowerupButtonTest, TheTimerCountsDownToTheRefillAndHidesOnceTheInventoryIsFull)
{
    settings().setInventoryCount(powerup, 0);
    JXPObjectButtonPowerup* button = open(model({.maxRefill = 2.0f, .refillTimeout = 63.0f}));
    ASSERT_NE(button->getTimerLabel(), nullptr);
    EXPECT_EQ(button->getTimerLabel()->getPosition() - button->getCountLabel()->getPosition(), fw::Vec2(0, 30));

    fw::Clock::advance(55 * kSecond);  // 63 minutes less 55 seconds: 3725 s left
    frames(1);
    // 3725 seconds are 3600 + 2 * 60 + 5, which fills all three fields with different numbers and
    // would show a swapped or dropped one.
    EXPECT_EQ(button->getTimerLabel()->getString(), "01:02:05");
    EXPECT_TRUE(button->getTimerLabel()->isVisible());

    // Equal to Max Refill, so this also checks that reaching the maximum counts as full, not only
    // exceeding it.
    settings().setInventoryCount(powerup, 2);
    frames(1);
    EXPECT_FALSE(button->getTimerLabel()->isVisible());
}

// "Refill Timeout" and "Max Refill" take any float up to FLT_MAX: beyond the int range they
// saturate (the plain conversion was undefined, and gave INT_MIN here), so the refill waits
// as long as an int of seconds holds and has the largest maximum.
TEST_F(PowerupButtonTest, RefillValuesBeyondTheIntRangeSaturate)
{
    settings().setInventoryCount(powerup, 0);
    JXPObjectButtonPowerup* button =
        open(model({.maxRefill = std::numeric_limits<float>::max(), .refillTimeout = 1e12f}));
    ASSERT_NE(button, nullptr);
    const auto refill = settings().getRefills().find(static_cast<std::uint32_t>(kPowerupId));
    ASSERT_NE(refill, settings().getRefills().end());
    // 1e12 minutes are 6e13 seconds, far above the largest int, 2147483647.
    EXPECT_EQ(refill->second.interval, std::numeric_limits<int>::max());
    EXPECT_EQ(refill->second.maximum, std::numeric_limits<int>::max());
    // An hour is a tiny part of the saturated interval of about 68 years, whereas an interval that
    // had turned negative or very small would already have elapsed.
    fw::Clock::advance(3600 * kSecond);
    frames(1);
    EXPECT_EQ(settings().getInventoryCount(powerup), 0) << "the refill is far away";
    EXPECT_TRUE(button->getTimerLabel()->isVisible());
}

TEST_F(PowerupButtonTest, ForceActionOnPressActsAtTouchDownAndNotAgainAtTouchUp)
{
    struct Case {
        bool force;
        int tapsAfterPress;
        int tapsAfterRelease;
    };
    // Both numbers are running totals: the forced case stays at 1 after the release because the
    // release adds nothing, while the other case gets its only tap there.
    for (const Case c : {Case{true, 1, 1}, Case{false, 0, 1}}) {
        SCOPED_TRACE(c.force ? "forced" : "on release");
        // Unlimited, so the button is enabled without any inventory being set.
        auto buttonModel = model({.unlimited = true});
        uitest::setBool(*buttonModel, "Force Action on Press", c.force);
        buttonModel->getAttribute<JXAttributePoint>("Position")->setValue(fw::Vec2(300, 300), true);
        open(buttonModel);
        frames(1);
        // The mouse's y runs down from the top of the 640-high view and the scene's runs up from
        // the bottom, hence the subtraction. The move comes first because the button calls carry
        // no position.
        view->handleMouseMove(300, 640 - 300);
        view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS);
        EXPECT_EQ(screen->taps, c.tapsAfterPress);
        view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE);
        EXPECT_EQ(screen->taps, c.tapsAfterRelease);
        scene->removeChild(screen);
    }
}

TEST_F(PowerupButtonTest, OverAGameFieldTheButtonShowsFromTheThresholdsShareOfTheBestDistance)
{
    settings().setInventoryCount(powerup, 1);
    auto buttonModel = model({});
    // A percentage of the best distance: 50 with a best of 1000 puts the limit at 500. The cases
    // below take 499 as hidden and 500 as shown, so the limit itself is included.
    buttonModel->getAttribute<JXAttributeFloat>("Visibility Threshold")->setValue(50.0f, true);
    JXPObjectButtonPowerup* button = open(buttonModel);
    fw::Scene* fieldScene = storetest::RewardField::createScene();
    // This scene is never run or added to another, so the test's own reference keeps it alive
    // across the frames below.
    fieldScene->retain();
    JXPScoreRecord& record = JXPScoreTable::getCurrentRecord();
    record.distance.best = 1000.0f;

    struct Case {
        bool field;
        float distance;
        bool visible;
    };
    const Case cases[] = {
        {true, 0.0f, false}, {true, 499.0f, false}, {true, 500.0f, true}, {true, 800.0f, true}, {false, 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        // With no field the threshold does not apply: the last case expects the button to show at
        // distance 0, where the first case hides it.
        navigator.field = c.field ? dynamic_cast<JXPScreenScene*>(fieldScene->getChildByTag(0)) : nullptr;
        record.distance.value = c.distance;
        frames(2);  // the button applies the visibility it asked for in the frame before
        EXPECT_EQ(button->isVisible(), c.visible);
    }
    navigator.field = nullptr;
    fieldScene->release();
}

TEST_F(PowerupButtonTest, TheCountLabelIsDrawnAboveTheButtonCentreByItsOffsetAndSpacing)
{
    settings().setInventoryCount(powerup, 7);
    auto buttonModel = model({});
    buttonModel->setImage(uitest::makePicture(dir, 501, kPowerupRed));
    buttonModel->getAttribute<JXAttributePoint>("Position")->setValue(fw::Vec2(300, 300), true);
    buttonModel->getAttribute<JXAttributePoint>("Label Offset")->setValue(fw::Vec2(10, 6), true);
    buttonModel->getAttribute<JXAttributeFloat>("Label Scale")->setValue(1.0f, true);
    buttonModel->getAttribute<JXAttributeFloat>("Label Vertical Spacing")->setValue(16.0f, true);
    JXPObjectButtonPowerup* button = open(buttonModel);
    frames(2);
    ASSERT_NE(button->getCountLabel(), nullptr);
    EXPECT_EQ(button->getCountLabel()->getString(), "7");
    // The 40 x 40 button is centred on (300, 300); the label's bottom centre sits at
    // (300 + 10, 300 + 6 - 16) and its glyph, a 6 x 10 block, 2 below the top of a 16-high line.
    EXPECT_TRUE(fwtest::colorNear(fwtest::pixelAt(view, 310, 299), kPowerupWhite, 8));
    // The glyph covers x 307 to 313 and y 294 to 304. This point lies below it but still inside
    // the button, whose lower edge is at 280.
    EXPECT_TRUE(fwtest::colorNear(fwtest::pixelAt(view, 310, 288), kPowerupRed, 8));
    // Left of the glyph. If the offset of 10 were ignored, the glyph would cover x 297 to 303 and
    // this pixel would be white.
    EXPECT_TRUE(fwtest::colorNear(fwtest::pixelAt(view, 300, 300), kPowerupRed, 8));
}

TEST_F(PowerupButtonTest, ASelectionNamingNoPowerupLeavesTheLabelsUnsetAndTheInventoryUntouched)
{
    // One selection is a number that matches no power-up, the other is not a number.
    for (const char* selection : {"41", "none"}) {
        SCOPED_TRACE(selection);
        JXPObjectButtonPowerup* button = open(model({.selection = selection, .refillTimeout = 5.0f}));
        frames(1);
        EXPECT_EQ(button->getPowerup(), nullptr);
        EXPECT_EQ(button->getCountLabel()->getString(), "0") << "the font's first text";
        EXPECT_EQ(button->getTimerLabel()->getString(), "0");
        // Unlike a limited button whose power-up has run out, one that has no power-up stays
        // enabled, although its label also reads "0".
        EXPECT_TRUE(button->isEnabled());
        // Called directly with a timeout set, so that only the lack of a power-up can keep a
        // refill from starting.
        button->startRefillIfTimed();
        // The test sets no count itself, so an entry here could only come from the button's own
        // lookups or updates.
        EXPECT_TRUE(settings().getInventory().empty());
        EXPECT_TRUE(settings().getRefills().empty());
        scene->removeChild(screen);
    }
}

}  // namespace
