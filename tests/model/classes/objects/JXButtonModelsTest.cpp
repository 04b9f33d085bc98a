/*
 * Tests the button classes, the logic object's modifiers, and the link ports that tell what a
 * button opens. The first group works on models made in memory: it sets named attributes, packs
 * and unpacks where loading matters, and reads the typed getters. The second group packs a whole
 * game into a temporary folder, loads it into the shared store and follows links from button to
 * target by id. It also collects the debug output, since a clash of names shows up there while
 * loading goes on.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributePoint.h"
#include "JXAttributeSprite.h"
#include "JXAttributeStringList.h"
#include "JXKeyTable.h"
#include "JXModelController.h"
#include "JXModelObjectButtonFacebook.h"
#include "JXModelObjectButtonPowerup.h"
#include "JXModelObjectButtonPurchase.h"
#include "JXModelObjectButtonSoundControl.h"
#include "JXModelObjectButtonSwitch.h"
#include "JXModelObjectLockButton.h"
#include "JXModelObjectLogic.h"
#include "JXModelRandomNode.h"
#include "fs/FileUtils.h"
#include "JXModelPolygon.h"
#include "model/classes/objects/fixtures/JXObjectModelTest.h"
#include "model/fixtures/JXPackedGameFolder.h"
#include "model/fixtures/JXPackedGameLoading.h"

namespace fs = std::filesystem;

namespace {

class ButtonModels : public JXObjectModelTest {};

}  // namespace

TEST_F(ButtonModels, KindsRenameAndAddTheirOwnAttributes)
{
    auto sound = JXModelObjectButtonSoundControl::create();
    // The attribute is renamed, not added: the old name must be gone, while getImageAttribute()
    // still finds it under the new one. Data saved for this class therefore uses "Sound is ON".
    EXPECT_FALSE(sound->hasAttribute("Image"));
    EXPECT_FALSE(sound->hasAttribute("Image Selected"));
    EXPECT_EQ(sound->getImageAttribute(), sound->getAttribute<JXAttributeSprite>("Sound is ON"));

    auto facebook = JXModelObjectButtonFacebook::create();
    EXPECT_FALSE(facebook->hasAttribute("URL"));
    EXPECT_TRUE(facebook->hasAttribute("Facebook URL"));
    EXPECT_TRUE(facebook->hasAttribute("Facebook ID"));

    // A switch's "Action" holds its default without any data; data replaces it.
    auto switchButton = JXModelObjectButtonSwitch::create();
    EXPECT_EQ(switchButton->getAction(), "kInputControllerActionButton");
    installKeys({switchButton.get()});
    auto loaded = JXModelObjectButtonSwitch::create();
    loaded->unpack(packed(*switchButton));
    // The default survives a trip through packed data. The second unpack below goes into the same
    // model and shows that loaded text overwrites a value already there.
    EXPECT_EQ(loaded->getAction(), "kInputControllerActionButton");
    switchButton->getAttribute<JXAttributeStringList>("Action")->setValue("kCustom");
    loaded->unpack(packed(*switchButton));
    EXPECT_EQ(loaded->getAction(), "kCustom");

    auto powerup = JXModelObjectButtonPowerup::create();
    EXPECT_FALSE(powerup->hasAttribute("Action"));
    powerup->getAttribute<JXAttributeStringList>("Layering")->setValue("kAboveCharacter");
    // The layering query depends on this text alone here; no other attribute of the button has
    // been set.
    EXPECT_TRUE(powerup->isLayeringAboveCharacter());
}

// The interval rule over a run of screen builds after the end of loading (resetInterval), each
// build counting once; 'x' marks a build that shows the button.
TEST_F(ButtonModels, IntervalRule)
{
    // The settings of one button and, in shows, one character for each of five builds.
    struct Case {
        float interval;
        bool hide;
        const char* shows;
    };
    // With 2 the button shows in builds one and two and then stays away, "xx..."; hiding for the
    // interval turns that into "..xxx". 0.9 acts like 0: there is no whole build to count, so the
    // button shows whatever the flag says.
    const Case cases[] = {
        {0.0f, false, "xxxxx"}, {0.0f, true, "xxxxx"}, {0.9f, false, "xxxxx"}, {0.9f, true, "xxxxx"},
        {2.0f, false, "xx..."}, {2.0f, true, "..xxx"}, {3.0f, false, "xxx.."}, {3.0f, true, "...xx"},
        // The largest "Interval" saturates to the largest countdown (the plain conversion was
        // undefined): shown on every build, or never with "Hide For Interval".
        {std::numeric_limits<float>::max(), false, "xxxxx"}, {std::numeric_limits<float>::max(), true, "....."},
    };
    for (const Case& c : cases) {
        // A new button for each case, so no countdown is left over from the case before.
        auto button = JXModelObjectButton::create();
        button->getAttribute<JXAttributeFloat>("Interval")->setValue(c.interval);
        button->getAttribute<JXAttributeBool>("Hide For Interval")->setValue(c.hide);
        // Comes after both attributes are set, as at the end of loading, so that the countdown
        // starts from their values.
        button->resetInterval();
        std::string shows;
        for (int build = 0; build < 5; ++build) {
            // Counting comes before asking, as in a screen build. Asking first would shift the
            // pattern by one build.
            button->countInterval();
            shows += button->isShownThisTime() ? 'x' : '.';
        }
        EXPECT_EQ(shows, c.shows) << c.interval << (c.hide ? " hide" : "");
    }

    // Marked shown: hidden until the next build, whatever the interval.
    auto button = JXModelObjectButton::create();
    button->resetInterval();
    button->markShown();
    EXPECT_FALSE(button->isShownThisTime());
    button->countInterval();
    EXPECT_TRUE(button->isShownThisTime());
    button->markShown();
    // Starting the interval again also lifts the mark that markShown() left, without a build in
    // between.
    button->resetInterval();
    EXPECT_TRUE(button->isShownThisTime());
}

// Ids of other models stored as text are read through a text stream.
TEST_F(ButtonModels, NumberTextsReadAsDecimalIds)
{
    struct Case {
        std::shared_ptr<JXModel> model;
        const char* attribute;
        // Calls the typed getter of the concrete class, which the base pointer in model does not
        // offer.
        std::function<int()> read;
    };
    auto powerup = JXModelObjectButtonPowerup::create();
    auto purchase = JXModelObjectButtonPurchase::create();
    auto lock = JXModelObjectLockButton::create();
    auto logic = JXModelObjectLogic::create();
    // The lambdas capture by reference, so the four models above must live as long as this table.
    const Case readers[] = {
        {powerup, "Powerup Selection", [&] { return powerup->getPowerupSelection(); }},
        {purchase, "Powerup Selection", [&] { return purchase->getPowerupSelection(); }},
        {lock, "Scene", [&] { return lock->getSceneId(); }},
        {logic, "Affected asset", [&] { return logic->getAffectedAssetId(); }},
    };
    // Leading blanks are skipped, so " 7" gives 7; reading stops at the first character that is no
    // digit, so "8x" gives 8. Text without a number gives 0. "99999999999" does not fit a 32-bit
    // int and must give 0 as well, not the largest int that a failed stream read stores.
    const std::pair<const char*, int> texts[] = {{"12", 12}, {"abc", 0}, {" 7", 7}, {"42", 42}, {"", 0},
                                                 {"-3", -3}, {"8x", 8}, {"99999999999", 0}};
    for (const Case& reader : readers) {
        auto* text = reader.model->getAttribute<JXAttributeStringList>(reader.attribute);
        ASSERT_NE(text, nullptr) << reader.attribute;
        for (const auto& [value, expected] : texts) {
            // The same model gets one text after another, so a getter that kept its first result
            // would fail from the second text on.
            text->setValue(value);
            EXPECT_EQ(reader.read(), expected) << reader.model->className() << " \"" << value << "\"";
        }
    }
}

TEST_F(ButtonModels, LogicPresenceQueries)
{
    auto logic = JXModelObjectLogic::create();
    // One digit for each query, in this order: position x and y, rotation, scale x and y, linear
    // velocity as a whole, its x, its y, and angular velocity.
    const auto presence = [&] {
        std::string flags;
        for (bool flag : {logic->hasPositionModifierX(), logic->hasPositionModifierY(), logic->hasRotationModifier(),
                          logic->hasScaleModifierX(), logic->hasScaleModifierY(), logic->hasLinearVelocityModifier(),
                          logic->hasLinearVelocityModifierX(), logic->hasLinearVelocityModifierY(),
                          logic->hasAngularVelocityModifier()}) {
            flags += flag ? '1' : '0';
        }
        return flags;
    };
    EXPECT_EQ(presence(), "000000000");

    auto* position = logic->getAttribute<JXAttributePoint>("Position Modifier");
    position->setValue(fw::Vec2(3.0f, 4.0f));
    position->setEmpty(false);
    EXPECT_EQ(presence(), "110000000");
    EXPECT_EQ(logic->getPositionModifier(), fw::Vec2(3.0f, 4.0f));

    // The editor saves a point with only its y set: "isXEmpty" true, "isYEmpty" false.
    installKeys({logic.get()});
    JXMessagePackMap onlyY = packing();
    onlyY.putBool("isXEmpty", true);
    onlyY.putBool("isYEmpty", false);
    logic->getAttribute<JXAttributePoint>("Linear Velocity Modifier")->unpack(roundTrip(onlyY));
    // The sixth digit is 1 because one axis is enough for the velocity as a whole; the seventh (x)
    // stays 0 and the eighth (y) is 1. The first two are still those of the position.
    EXPECT_EQ(presence(), "110001010");

    auto* angular = logic->getAttribute<JXAttributeFloat>("Angular Velocity Modifier");
    // No value is set here, yet the last digit turns to 1: presence follows the empty flag and not
    // the number, so a modifier of 0 can count as present.
    angular->setEmpty(false);
    EXPECT_EQ(presence(), "110001011");

    // Each copy makes its own zone; nothing of it is saved.
    auto copy = modelCastExact<JXModelObjectLogic>(logic->clone(false, false));
    ASSERT_TRUE(copy && copy->getCollisionShape());
    EXPECT_NE(copy->getCollisionShape(), logic->getCollisionShape());
    // A square of 60 by 60 around the origin. The copy makes it anew, and neither it nor its
    // points come from the original's polygon.
    EXPECT_EQ(copy->getCollisionShape()->getPoints(),
              (std::vector<fw::Vec2>{{-30, -30}, {30, -30}, {30, 30}, {-30, 30}}));
    EXPECT_FALSE(JXModelController::getInstance()->isRegistered(*copy->getCollisionShape()));
}

namespace {

const char* const kPassword = "pw-objects";

// A packed game (jxpack, then the loader in archive mode) in a folder of its own.
class ButtonGame : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = makePackedGameFolder("jx_buttons_");
        // The sink captures this fixture, so it must not outlast the test.
        fw::setDebugOutputSink([this](const std::string& line) { logLines_.push_back(line); });
    }
    void TearDown() override
    {
        // Has to happen before the fixture is destroyed; a line printed later would otherwise
        // reach a log list that no longer exists.
        fw::setDebugOutputSink(nullptr);
        removePackedGameFolder(root_);
    }

    static JXModelController* store() { return JXModelController::getInstance(); }

    // The model the button's first link leads to (what a tap opens).
    static std::shared_ptr<JXModel> linkTarget(const JXModelObjectButton& button)
    {
        // Goes from the button's port to the first link, from there to the model that owns the
        // linked attribute, and then through the store by id. The result is thus the registered
        // model. A missing port, a port without links or a link without a model gives an empty
        // pointer.
        const JXBaseAttribute* port = button.getLinkPort();
        if (!port || port->getLinks().empty() || !port->getLinks().front()->getModel()) {
            return {};
        }
        return store()->getModel(port->getLinks().front()->getModel()->getId());
    }

    bool logged(const std::string& part) const
    {
        for (const std::string& line : logLines_) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    fs::path root_;
    std::vector<std::string> logLines_;
};

}  // namespace

// "Play" takes its name for its port; "Action" cannot (the action attribute has it): its port
// keeps the class's default name, the game still loads, and both links come back.
TEST_F(ButtonGame, LinkPortsLoadUnderTheButtonsNames)
{
    // The links of button 20 are stored under its name, "Play", and those of button 21 under the
    // default port name, "Navigation Button". Each leads to a node of its own, 30 or 31, so a
    // mix-up of the two would show.
    const nlohmann::json description = {
        {"models",
         {{{"class", "JXModelGeneralSettings"}, {"id", 1}, {"attributes", {{"User ID", "buttons"}}}},
          {{"class", "JXModelScreen"}, {"id", 10}, {"children", {20, 21}}},
          {{"class", "JXModelObjectButton"},
           {"id", 20},
           {"attributes", {{"Name", "Play"}, {"Action", "kCustom"}}},
           {"links", {{"Play", {{{"model", 30}, {"attribute", "Load"}}}}}}},
          {{"class", "JXModelObjectButton"},
           {"id", 21},
           {"attributes", {{"Name", "Action"}, {"Action", "kBackButton"}}},
           {"links", {{"Navigation Button", {{{"model", 31}, {"attribute", "Load"}}}}}}},
          {{"class", "JXModelRandomNode"}, {"id", 30}},
          {{"class", "JXModelRandomNode"}, {"id", 31}}}}};
    // A fatal assertion inside the helper leaves only the helper. This wrapper ends the test too,
    // before it looks for models that were never loaded.
    ASSERT_NO_FATAL_FAILURE(packAndLoadGame(description, root_, kPassword));

    auto play = store()->getModel<JXModelObjectButton>(20);
    ASSERT_TRUE(play);
    ASSERT_NE(play->getLinkPort(), nullptr);
    EXPECT_EQ(play->getLinkPort()->getName(), "Play");
    EXPECT_EQ(play->getLinkPort(), play->getAttribute("Play"));
    EXPECT_EQ(linkTarget(*play), store()->getModel(30));
    auto playCopy = modelCastExact<JXModelObjectButton>(play->clone(true, false));
    ASSERT_TRUE(playCopy);
    // The copy's port has to be its own attribute; a pointer kept from the original would break
    // once that button is gone.
    EXPECT_EQ(playCopy->getLinkPort(), playCopy->getAttribute("Play"));
    EXPECT_EQ(linkTarget(*playCopy), store()->getModel(30)) << "the copy is linked with the node too";

    auto clash = store()->getModel<JXModelObjectButton>(21);
    ASSERT_TRUE(clash);
    EXPECT_TRUE(logged("button \"Action\" (id 21)"));
    // The text from the data is intact, so the port did not take the place of the action attribute
    // of the same name.
    EXPECT_EQ(clash->getAction(), "kBackButton");
    ASSERT_NE(clash->getLinkPort(), nullptr);
    EXPECT_EQ(clash->getLinkPort()->getName(), "Navigation Button");
    EXPECT_EQ(linkTarget(*clash), store()->getModel(31));
    auto clashCopy = modelCastExact<JXModelObjectButton>(clash->clone(true, false));
    ASSERT_TRUE(clashCopy);
    // Cloning meets the same clash of names again. The copy must not take its action attribute for
    // the port just because the button is called "Action".
    EXPECT_NE(clashCopy->getLinkPort(), clashCopy->getAttribute("Action"));
    EXPECT_EQ(clashCopy->getLinkPort(), clashCopy->getAttribute("Navigation Button"));
    EXPECT_EQ(clashCopy->getAction(), "kBackButton");
    EXPECT_EQ(linkTarget(*clashCopy), store()->getModel(31));
}
