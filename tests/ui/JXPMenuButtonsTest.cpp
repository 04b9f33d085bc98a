// The menu buttons: the switch, the link and consent buttons, the lock button and the
// character-unlock button, on a UI screen tapped through the platform's input entry point.
#include <gtest/gtest.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "JXAttributeAnimation.h"
#include "JXAttributeFloat.h"
#include "JXAttributePoint.h"
#include "JXAttributeSize.h"
#include "JXAttributeSound.h"
#include "JXAttributeSprite.h"
#include "JXAttributeString.h"
#include "JXAttributeStringList.h"
#include "JXCharacterSelectorAccess.h"
#include "JXComponent.h"
#include "JXEntityCameraCc.h"
#include "JXModelAnimation.h"
#include "JXModelAssetCharacter.h"
#include "JXModelComponentCharacterIcon.h"
#include "JXModelController.h"
#include "JXModelGeneralSettings.h"
#include "JXModelObjectButtonCharacterUnlock.h"
#include "JXModelObjectButtonFacebook.h"
#include "JXModelObjectButtonRevokeConsent.h"
#include "JXModelObjectButtonSwitch.h"
#include "JXModelObjectButtonUrl.h"
#include "JXModelObjectImage.h"
#include "JXModelObjectLockButton.h"
#include "JXModelScreen.h"
#include "JXModelSound.h"
#include "JXPAnimationObject.h"
#include "JXPInputController.h"
#include "JXPLockStateTable.h"
#include "JXPObjectButtonLock.h"
#include "JXPObjectButtonSwitch.h"
#include "JXPObjectButtonUnlockCharacter.h"
#include "JXPScoreTable.h"
#include "JXPScreenNavigator.h"
#include "JXPScreenUi.h"
#include "JXPSettingsController.h"
#include "JXPSwitchStateTable.h"
#include "JXScreenOpener.h"
#include "JXScreenStackAccess.h"
#include "JXSound.h"
#include "audio/AudioEngine.h"
#include "fs/FileUtils.h"
#include "os/DebugOutput.h"
#include "store/UserDefault.h"
#include "services/fixtures/SoundTestSupport.h"
#include "ui/fixtures/SavedDataSceneTest.h"
#include "ui/fixtures/ScreenTestSupport.h"

namespace {

using uitest::makeScreenModel;
using uitest::widget;

// Builds button models, opens each on a small UI screen, taps the design point where the button
// stands and checks what came of it. Results are read from the static state tables and the
// settings, from the screens that the recording stack was asked to open, and from the pixel under
// the button. Several checks follow a tap directly, while those on the picture come after at least
// one frame. The state tables outlive a screen, so loops over cases clear or set them first and
// remove the screen last. Derived fixtures add the lock-button model and the three characters that
// the unlock tests rely on.
const fw::Color4B kRed(255, 0, 0, 255);
const fw::Color4B kGreen(0, 255, 0, 255);
const fw::Color4B kBlack(0, 0, 0, 255);
const fw::Color4B kWhite(255, 255, 255, 255);

using RecordingStack = uitest::RecordingNavigation;

// A node and a character selector in one, so it can be put into a screen's object layer while the
// test sets its index directly. Its unlock does nothing, so an unlock seen in a test did not come
// from here.
class FixedSelector : public fw::Node, public JXCharacterSelectorAccess {
public:
    void setCurrentIndex(int index) override { current = index; }
    int getCurrentIndex() const override { return current; }
    void tryUnlock(int) override {}
    int current = 0;
};

// Records the press and release handlers and the menu callback of a button.
class HandlerTarget : public fw::Ref {
public:
    void onPress(fw::Ref*) { calls.push_back("press"); }
    void onRelease(fw::Ref*) { calls.push_back("release"); }
    std::vector<std::string> calls;
};

using uitest::setText;

// The model must already have a float attribute of this name, as the result of the lookup is used
// at once.
void setFloat(JXModel& model, const std::string& name, float value)
{
    model.getAttribute<JXAttributeFloat>(name)->setValue(value, true);
}

class MenuButtonTest : public uitest::SavedDataSceneTest {
protected:
    void SetUp() override
    {
        SavedDataSceneTest::SetUp();
        // A skip in the base set-up returns only from that method, so this one has to look at the
        // view itself before going on.
        if (!view) return;
        frameTime = 1.0f / 30;
        JXPSettingsController::setDataLoaded(true);
    }
    void TearDown() override
    {
        SavedDataSceneTest::TearDown();
        JXPInputController::destroyInstance();
        // The table is keyed by the model's address. An entry left behind could match a model that
        // a later test happens to get at the same address.
        JXPSwitchStateTable::clear();
    }

    // The model at design (x, y), named, with the id.
    template <class Model>
    std::shared_ptr<Model> placed(std::shared_ptr<Model> model, int id, float x = 200, float y = 200)
    {
        model->setId(id);
        // The lock-state table is keyed by this name, so the id also picks the lock entry: every
        // model placed with id 1 shares the entry of Button 1.
        model->setName("Button " + std::to_string(id));
        uitest::setBool(*model, "Stick To Edge", false);
        model->template getAttribute<JXAttributePoint>("Position")->setValue(fw::Vec2(x, y), true);
        return model;
    }
    // A UI screen (closing at once) holding the buttons, current and in the running scene.
    JXPScreenUi* open(const std::vector<std::shared_ptr<JXModelObjectButton>>& buttons)
    {
        auto model = makeScreenModel();
        for (const auto& button : buttons) model->addChild(button, true);
        auto* screen = new JXPScreenUi(model);
        // The creating reference goes to the autorelease pool, so from then on the scene keeps the
        // screen alive. A caller should not use the pointer after taking the screen out of the
        // scene and running frames.
        screen->autorelease();
        EXPECT_TRUE(screen->init());
        scene->addChild(screen->getUiCamera());
        scene->addChild(screen, 0, 0);
        stack.current = screen;
        frames(1);
        return screen;
    }
    // A tap at design (x, y): design points are frame pixels; the window's y runs down.
    void tap(float x = 200, float y = 200)
    {
        // Design y 200 becomes window y 440, since 640 - 200 = 440.
        view->handleMouseMove(x, 640.0 - y);
        view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS);
        // Press and release are sent with no frame between them, so whatever a test checks before
        // it calls frames() was done by the input events themselves.
        view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE);
    }
    fw::Color4B pixel(float x = 200, float y = 200)
    {
        // Unlike in tap(), y is passed on as it is, without being turned over.
        return fwtest::pixelAt(view, static_cast<int>(x), static_cast<int>(y));
    }
    std::shared_ptr<JXModelSpriteContainer> picture(const fw::Color4B& colour)
    {
        // Numbers count up from 800 within a test, so two of its pictures never share one.
        return uitest::makePicture(dir, nextPicture++, colour);
    }
    // The button's port leads to a new screen model, which the test keeps.
    std::shared_ptr<JXModel> link(const std::shared_ptr<JXModelObjectButton>& button)
    {
        auto target = makeScreenModel();
        auto* in = new JXAttributeString("Incoming", target.get());
        in->setConnectionType(1, true);
        button->getLinkPort()->setConnectionType(2, true);
        button->getLinkPort()->connect(in, true);
        targets.push_back(target);
        return target;
    }
    // Only a line equal to the whole text counts; a line that merely contains it does not.
    int logCount(const std::string& line) const { return static_cast<int>(std::count(log.begin(), log.end(), line)); }
    // Returned by reference, so the tests set and read the live record, not a copy.
    JXPScoreValue<int>& coins() { return JXPScoreTable::getRecord("").coins; }

    RecordingStack stack;
    std::vector<std::shared_ptr<JXModel>> targets;
    int nextPicture = 800;
};

// ---- Switch ----

TEST_F(MenuButtonTest, ASwitchTogglesAsItIsPressedAndKeepsItsStateForItsModel)
{
    auto model = placed(JXModelObjectButtonSwitch::create(), 1);
    link(model);
    std::vector<int> actions;
    JXComponent component;
    // One callback for each code, both writing to the same list, so the list shows which action
    // ran and in what order: switching off adds 12, switching on again adds 11.
    for (const int code : {11, 12}) {
        JXPInputController::getInstance()->addActionCallback(code, &component, [&actions, code](fw::Node*) {
            actions.push_back(code);
        }, 0);
    }
    JXPScreenUi* screen = open({model});
    auto* button = dynamic_cast<JXPObjectButtonSwitch*>(widget(*screen, model));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isOn());
    // An interval set now would hide the button at its first activation.
    setFloat(*model, "Interval", 1.0f);
    HandlerTarget target;
    button->setPressHandlers(&target, menu_selector(HandlerTarget::onPress), menu_selector(HandlerTarget::onRelease));

    tap();
    frames(1);
    EXPECT_EQ(actions, std::vector<int>{12});
    // at() throws when the model has no entry, so this line also checks that the press stored one.
    EXPECT_FALSE(JXPSwitchStateTable::get().at(model.get()));
    tap();
    frames(1);
    EXPECT_EQ(actions, (std::vector<int>{12, 11}));
    EXPECT_TRUE(JXPSwitchStateTable::get().at(model.get()));
    // No handler, no interval hide, no menu callback (the screen would have closed and followed
    // the link).
    EXPECT_TRUE(target.calls.empty());
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(screen->getAnimationState(), JXPScreen::kStateIdle);
    EXPECT_TRUE(stack.opened.empty());

    // Built again on a later screen, it starts from the stored state.
    setFloat(*model, "Interval", 0.0f);
    // The second tap left the stored state on, which is also how a switch without an entry starts.
    // Storing off is what lets the check below tell a state that was read from a default.
    JXPSwitchStateTable::get()[model.get()] = false;
    JXPScreenUi* later = open({model});
    auto* again = dynamic_cast<JXPObjectButtonSwitch*>(widget(*later, model));
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->isOn());
}

// ---- Link and consent buttons ----

TEST_F(MenuButtonTest, LinkAndConsentButtonsLogMissingDataAndPlayNothing)
{
    std::filesystem::create_directories(dir.file("data/sounds"));
    fw::FileUtils::getInstance()->addSearchPath(dir.file(""), true);
    auto releaseSound = JXModelSound::create();
    releaseSound->setId(72);
    // A real sound file is needed: with nothing to play, the empty list of live sounds checked
    // below would prove nothing.
    audiotest::writeToneWav(dir.file(releaseSound->getPath()), 2.0, 660.0);

    struct Case {
        const char* name;
        std::shared_ptr<JXModelObjectButton> model;
        std::string url;
        std::string pageId;
        const char* line;  // logged on a tap, or none
    };
    const std::string urlEmpty = "Button URL is empty";
    const std::string facebookEmpty = "Facebook button URL and ID is empty";
    const Case cases[] = {
        {"url, empty", JXModelObjectButtonUrl::create(), "", "", "Button URL is empty"},
        {"url", JXModelObjectButtonUrl::create(), "https://example.com", "", nullptr},
        {"facebook, no id", JXModelObjectButtonFacebook::create(), "https://facebook.com/game", "",
         "Facebook button URL and ID is empty"},
        {"facebook, no url", JXModelObjectButtonFacebook::create(), "", "1234", "Facebook button URL and ID is empty"},
        {"facebook", JXModelObjectButtonFacebook::create(), "https://facebook.com/game", "1234", nullptr},
        {"revoke consent", JXModelObjectButtonRevokeConsent::create(), "", "", nullptr},
    };
    // The six cases take the ids 10 to 15, so each has its own name as well.
    int id = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = placed(c.model, id++);
        model->getAttribute<JXAttributeSound>("Release Sound")->setValue(releaseSound, true);
        const bool facebook = modelCast<JXModelObjectButtonFacebook>(model) != nullptr;
        // The Facebook model passes the URL cast too, so the narrower type decides the attribute's
        // name. The consent model passes neither cast and gets no text.
        if (modelCast<JXModelObjectButtonUrl>(model)) setText(*model, facebook ? "Facebook URL" : "URL", c.url);
        if (facebook) setText(*model, "Facebook ID", c.pageId);
        link(model);
        stack.opened.clear();
        log.clear();
        JXPScreenUi* screen = open({model});
        tap();
        frames(2);
        // Both messages are counted together, so a case fails if the other message is logged in
        // addition to its own. The check below then tells which of the two it was.
        EXPECT_EQ(logCount(urlEmpty) + logCount(facebookEmpty), c.line ? 1 : 0);
        if (c.line) {
            EXPECT_EQ(logCount(c.line), 1);
        }
        EXPECT_TRUE(JXSound::getLiveSounds().empty());
        EXPECT_TRUE(stack.opened.empty());
        EXPECT_EQ(screen->getAnimationState(), JXPScreen::kStateIdle);
        // All cases put their button at the same point, so the old screen must go before the next
        // tap.
        screen->removeFromParent();
    }
    JXSound::stopAll(JXSound::kAllKinds, true);
    fw::AudioEngine::end();
    // Destroying the instance also drops the search path added at the start, so later tests do not
    // look into this test's folder.
    fw::FileUtils::destroyInstance();
}

// ---- Lock button ----

class LockButtonTest : public MenuButtonTest {
protected:
    // A lock button at (200, 200): red while locked, green once unlocked.
    std::shared_ptr<JXModelObjectLockButton> lockModel(const std::string& unlock, float price)
    {
        auto model = placed(JXModelObjectLockButton::create(), 1);
        model->setImage(picture(kGreen));
        model->getAttribute<JXAttributeSprite>("Locked Image")->setValue(picture(kRed), true);
        setText(*model, "Unlock", unlock);
        setFloat(*model, "Price", price);
        return model;
    }
    JXPObjectButtonLock* lockOn(const JXPScreenUi& screen, const std::shared_ptr<JXModelObjectLockButton>& model)
    {
        return dynamic_cast<JXPObjectButtonLock*>(widget(screen, model));
    }
};

TEST_F(LockButtonTest, CoinsUnlockAtOnceAndAutoFollowLeadsOnInTheSameTap)
{
    for (const bool autoFollow : {true, false}) {
        SCOPED_TRACE(autoFollow);
        // Both rounds use the name Button 1. Without clearing, the second round would find the
        // lock already opened by the first.
        JXPLockStateTable::clear();
        stack.opened.clear();
        // The two balances differ on purpose. The price of 50 comes off the total, 80 - 50 = 30,
        // and the value then follows the total; taken from the value it would have given 20.
        coins().total = 80;
        coins().value = 70;
        auto model = lockModel("kInGameCurrency", 50);
        uitest::setBool(*model, "Auto Follow", autoFollow);
        auto target = link(model);
        JXPScreenUi* screen = open({model});
        frames(1);
        EXPECT_TRUE(fwtest::colorNear(pixel(), kRed, 4));
        tap();
        EXPECT_EQ(coins().total, 30);
        EXPECT_EQ(coins().value, 30);
        EXPECT_EQ(coins().savedValue(), 30);
        EXPECT_FALSE(JXPLockStateTable::getState(model->getName()));
        EXPECT_FALSE(lockOn(*screen, model)->isLocked());
        EXPECT_EQ(stack.opened, autoFollow ? std::vector<std::shared_ptr<JXModel>>{target}
                                           : std::vector<std::shared_ptr<JXModel>>{});
        // The lock state was already checked right after the tap; the picture is given one frame
        // to follow it.
        frames(1);
        EXPECT_TRUE(fwtest::colorNear(pixel(), kGreen, 4));
        if (!autoFollow) {
            // Unlocked, the next tap leads on and costs nothing.
            tap();
            EXPECT_EQ(stack.opened, std::vector<std::shared_ptr<JXModel>>{target});
            EXPECT_EQ(coins().total, 30);
        }
        screen->removeFromParent();
    }
}

TEST_F(LockButtonTest, TooFewCoinsOrAnInAppUnlockWithoutStoreIdentifierChangeNothing)
{
    struct Case {
        const char* unlock;
        std::string storeId;
        bool unlocks;
    };
    const Case cases[] = {{"kInGameCurrency", "", false}, {"kInAppPurchase", "", false},
                          {"kInAppPurchase", "com.game.door", true}, {"", "com.game.door", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.unlock) + " " + c.storeId);
        JXPLockStateTable::clear();
        stack.opened.clear();
        // Ten short of the price of 50, so the coin case must fail. The purchase that does unlock
        // must leave the balance at 40 as well, since it is not paid in coins.
        coins().total = 40;
        auto model = lockModel(c.unlock, 50);
        setText(*model, "Store Identifier", c.storeId);
        link(model);
        JXPScreenUi* screen = open({model});
        tap();
        EXPECT_EQ(coins().total, 40);
        // The table holds true for locked, hence the negation.
        EXPECT_EQ(JXPLockStateTable::getState(model->getName()), !c.unlocks);
        // This holds for the case that unlocks too: the tap that opens the lock does not also
        // follow the link here.
        EXPECT_TRUE(stack.opened.empty());
        screen->removeFromParent();
    }
}

TEST_F(LockButtonTest, AutoLockLocksAgainAfterEachUseAndDestinationsSetTheStartSection)
{
    JXPScreenNavigator navigator;
    struct Case {
        const char* destination;
        std::string scene;
        int startBefore;
        int startAfter;
    };
    // Only kSceneDestination turns the Scene text into the start section, so 7 becomes 42. The
    // last case carries the same text but another destination, and 7 stays.
    const Case cases[] = {{"kNextSceneDestination", "", 0, 0}, {"kSceneDestination", "42", 7, 42}, {"", "42", 7, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destination);
        JXPLockStateTable::clear();
        stack.opened.clear();
        auto model = lockModel("kInGameCurrency", 50);
        uitest::setBool(*model, "Auto Lock", true);
        setText(*model, "Destination", c.destination);
        setText(*model, "Scene", c.scene);
        auto target = link(model);
        // getState gives a reference into the table, so this stores the unlocked state before the
        // button is built. The tap then uses the link at once and no coins are needed.
        JXPLockStateTable::getState(model->getName()) = false;
        navigator.setStartSceneId(c.startBefore);
        JXPScreenUi* screen = open({model});
        frames(1);
        EXPECT_TRUE(fwtest::colorNear(pixel(), kGreen, 4));
        tap();
        EXPECT_EQ(stack.opened, std::vector<std::shared_ptr<JXModel>>{target});
        EXPECT_EQ(navigator.getStartSceneId(), c.startAfter);
        // The table is locked again within the tap that used the button; the widget and its
        // picture are checked one frame later.
        EXPECT_TRUE(JXPLockStateTable::getState(model->getName()));
        frames(1);
        EXPECT_TRUE(lockOn(*screen, model)->isLocked());
        EXPECT_TRUE(fwtest::colorNear(pixel(), kRed, 4));
        screen->removeFromParent();
    }
}

TEST_F(LockButtonTest, ARebuiltLockStateTableReachesTheButtonThroughItsListener)
{
    auto model = lockModel("kInGameCurrency", 50);
    JXPScreenUi* screen = open({model});
    EXPECT_TRUE(lockOn(*screen, model)->isLocked());
    // A reload of the saved settings: the table is built anew with the button unlocked.
    JXPLockStateTable::getState(model->getName()) = false;
    const std::string saved = JXPLockStateTable::toText();
    // The text was taken while the entry was unlocked. Locking it again before the reload means
    // that the unlocked state seen below can only have come from the text.
    JXPLockStateTable::getState(model->getName()) = true;
    JXPLockStateTable::fromText(saved);
    frames(1);
    EXPECT_FALSE(lockOn(*screen, model)->isLocked());
    EXPECT_TRUE(fwtest::colorNear(pixel(), kGreen, 4));
    // The button follows the new entry.
    JXPLockStateTable::getState(model->getName()) = true;
    frames(1);
    EXPECT_TRUE(lockOn(*screen, model)->isLocked());
}

// ---- Character-unlock button ----

class UnlockCharacterButtonTest : public MenuButtonTest {
protected:
    void SetUp() override
    {
        MenuButtonTest::SetUp();
        if (!view) return;
        // Positions 0, 1, 2 with model ids 40, 30, 20.
        const char* methods[] = {"kFree", "kWebLink", "kInGameCurrency"};
        // Ids fall while positions rise, so code that mixes up the two fails: the character with
        // id 30 is at position 1.
        int id = 40;
        for (const char* method : methods) {
            auto character = JXModelAssetCharacter::create();
            character->setId(id);
            id -= 10;
            setText(*character, "Purchase Method", method);
            setFloat(*character, "Price", 50);
            JXModelController::getInstance()->addModel(character);
            characters.push_back(character);
        }
        setText(*characters[1], "Web Link", "https://example.com/hero");
        auto icon = JXModelComponentCharacterIcon::create();
        icon->getAttribute<JXAttributeAnimation>("Regular Icon")->setValue(animation(kWhite), true);
        icon->getAttribute<JXAttributeAnimation>("Locked Icon")->setValue(animation(kBlack), true);
        icon->getAttribute<JXAttributeAnimation>("Selected Icon")->setValue(animation(kGreen), true);
        // Only the character at position 1 gets icons. The test of the plain black square uses
        // character 20 because nothing covers its button.
        characters[1]->addChild(icon, true);
    }
    // An animation of one image object showing a picture.
    std::shared_ptr<JXModelAnimation> animation(const fw::Color4B& colour)
    {
        auto image = JXModelObjectImage::create();
        image->setImage(picture(colour));
        auto result = JXModelAnimation::create();
        result->addChild(image, true);
        // The fixture keeps its own reference, so the animation lives through the test whatever
        // the attribute holds.
        animations.push_back(result);
        return result;
    }
    // The character is given by its model id as text, not by its position: "30" leads to position
    // 1.
    std::shared_ptr<JXModelObjectButtonCharacterUnlock> unlockModel(const std::string& character, bool withImage)
    {
        auto model = placed(JXModelObjectButtonCharacterUnlock::create(), 1);
        setText(*model, "Character", character);
        if (withImage) model->setImage(picture(kRed));
        return model;
    }
    JXPObjectButtonUnlockCharacter* unlockOn(const JXPScreenUi& screen, const std::shared_ptr<JXModelObjectButton>& model)
    {
        return dynamic_cast<JXPObjectButtonUnlockCharacter*>(widget(screen, model));
    }
    // An icon that was never made counts as not shown, so callers need no null check.
    static bool shown(const fw::Node* node) { return node && node->isVisible(); }

    std::vector<std::shared_ptr<JXModelAssetCharacter>> characters;
    std::vector<std::shared_ptr<JXModelAnimation>> animations;
};

TEST_F(UnlockCharacterButtonTest, AWebLinkCharacterIsGrantedTenFramesAfterTheTapUnderItsModelId)
{
    auto model = unlockModel("30", false);
    JXPScreenUi* screen = open({model});
    JXPObjectButtonUnlockCharacter* button = unlockOn(*screen, model);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getCharacterIndex(), 1);
    EXPECT_EQ(button->getUnlockState(), JXPObjectButtonUnlockCharacter::kStateLocked);
    tap();
    // Nine frames and then one more check both sides of the delay: nothing is granted after the
    // ninth, and the character is unlocked after the tenth.
    frames(9);
    JXPSettingsController* settings = JXPSettingsController::getInstance();
    EXPECT_FALSE(settings->isCharacterUnlocked(30));
    frames(1);
    EXPECT_TRUE(settings->isCharacterUnlocked(30));
    EXPECT_FALSE(settings->isCharacterUnlocked(20));
    // Unlocking goes by model id but selection by position, so the character asked for as 30 above
    // is 1 here.
    EXPECT_EQ(settings->getSelectedCharacter(), 1);
    EXPECT_EQ(button->getUnlockState(), JXPObjectButtonUnlockCharacter::kStateSelected);
    EXPECT_TRUE(shown(button->getSelectedIcon()));
    EXPECT_FALSE(shown(button->getRegularIcon()));
    EXPECT_FALSE(shown(button->getLockedIcon()));
}

TEST_F(UnlockCharacterButtonTest, TheIconsFollowTheSavedProgressChangedElsewhere)
{
    auto model = unlockModel("30", false);
    JXPScreenUi* screen = open({model});
    JXPObjectButtonUnlockCharacter* button = unlockOn(*screen, model);
    JXPSettingsController* settings = JXPSettingsController::getInstance();
    struct Step {
        const char* change;
        std::function<void()> apply;
        int state;
        bool regular, locked, selected;
    };
    // The steps run in this order on one button, each from the state the last one left. They
    // change only the settings and never call the button, so it has to pick up the new state
    // during the frame that follows.
    const Step steps[] = {
        {"locked", [] {}, JXPObjectButtonUnlockCharacter::kStateLocked, false, true, false},
        {"unlocked", [settings] { settings->unlockCharacter(30); }, JXPObjectButtonUnlockCharacter::kStateUnlocked, true,
         false, false},
        {"selected", [settings] { settings->setSelectedCharacter(1); }, JXPObjectButtonUnlockCharacter::kStateSelected,
         false, false, true},
        {"reset", [settings] { settings->reset(false); }, JXPObjectButtonUnlockCharacter::kStateLocked, false, true,
         false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        step.apply();
        frames(1);
        EXPECT_EQ(button->getUnlockState(), step.state);
        EXPECT_EQ(shown(button->getRegularIcon()), step.regular);
        EXPECT_EQ(shown(button->getLockedIcon()), step.locked);
        EXPECT_EQ(shown(button->getSelectedIcon()), step.selected);
    }
}

TEST_F(UnlockCharacterButtonTest, ShowWhenSelectedShowsItOnlyBesideASelectorOnItsLockedCharacter)
{
    JXPScreenNavigator navigator;
    auto model = unlockModel("30", true);
    uitest::setBool(*model, "Show When Selected", true);
    JXPScreenUi* screen = open({model});
    JXPObjectButtonUnlockCharacter* button = unlockOn(*screen, model);
    frames(2);
    EXPECT_FALSE(button->isVisible());

    // The navigator's screen shows a selector.
    fw::Scene* navigatorScene = navigator.getScene();
    ASSERT_NE(navigatorScene, nullptr);
    // Frames run while the test still uses this scene, so it takes a reference of its own and
    // gives it back at the end.
    navigatorScene->retain();
    auto* navigatorScreen = dynamic_cast<JXPScreenUi*>(navigator.getUiScreen());
    ASSERT_NE(navigatorScreen, nullptr);
    auto* selector = new FixedSelector();
    selector->autorelease();
    navigatorScreen->getObjectLayer()->addChild(selector);
    struct Case {
        int current;
        bool unlocked;
        bool visible;
    };
    // The order matters: the last case unlocks character 30 and nothing locks it again. It returns
    // to index 1, where the button was visible in the first case, so only the unlock can have
    // hidden it.
    const Case cases[] = {{1, false, true}, {2, false, false}, {1, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        selector->current = c.current;
        if (c.unlocked) JXPSettingsController::getInstance()->unlockCharacter(30);
        frames(2);
        EXPECT_EQ(button->isVisible(), c.visible);
    }
    navigatorScene->release();
}

TEST_F(UnlockCharacterButtonTest, WithoutAnImageTheButtonIsAnOpaqueBlackSquare)
{
    auto model = unlockModel("20", false);
    JXPScreenUi* screen = open({model});
    frames(1);
    JXPObjectButtonUnlockCharacter* button = unlockOn(*screen, model);
    EXPECT_EQ(button->getButtonImage(), nullptr);
    ASSERT_NE(button->getNormalImage(), nullptr);
    // A side of 100 reaches 50 points from the centre, so the points at 160 and 240 tested below
    // lie 10 points inside the edges.
    EXPECT_EQ(button->getNormalImage()->getContentSize(), fw::Size(100, 100));
    // The square is centred on (200, 200); the character has no icons to cover it.
    EXPECT_TRUE(fwtest::colorNear(pixel(160, 160), kBlack, 4));
    EXPECT_TRUE(fwtest::colorNear(pixel(240, 240), kBlack, 4));
}

TEST_F(UnlockCharacterButtonTest, ACharacterNamingNoCharacterHasNothingAndWithoutCharactersTapsDoNothing)
{
    // None of the three characters has the id 99. The model does have an image, so the missing
    // normal image below is due to the unknown character.
    auto model = unlockModel("99", true);
    JXPScreenUi* screen = open({model});
    JXPObjectButtonUnlockCharacter* button = unlockOn(*screen, model);
    EXPECT_EQ(button->getNormalImage(), nullptr);
    EXPECT_EQ(button->getRegularIcon(), nullptr);
    EXPECT_EQ(button->getLockedIcon(), nullptr);
    EXPECT_EQ(button->getSelectedIcon(), nullptr);
    // Position 0 is also what the button reports when no character matches, so the index alone
    // does not show that one was found.
    EXPECT_EQ(button->getCharacterIndex(), 0);
    screen->removeFromParent();

    // In a store without characters its position 0 holds none: nothing to unlock or select.
    for (const auto& character : characters) JXModelController::getInstance()->removeModel(character);
    JXPSettingsController* settings = JXPSettingsController::getInstance();
    // A selection other than 0 is set first: if the button wrongly selected its position 0, the
    // value would change from 2 and the check at the end would see it.
    settings->setSelectedCharacter(2);
    const JXPSettingsController::Characters before = settings->getCharacters();
    screen = open({model});
    button = unlockOn(*screen, model);
    frames(1);
    EXPECT_EQ(button->getUnlockState(), 0);
    // The steps are called directly and not through a tap, so each must cope by itself with there
    // being no character.
    button->activate();
    button->tryUnlock(0);
    button->completeUnlock();
    // Twelve frames run past the ten after which a grant would have been made, so a late one would
    // still be noticed.
    frames(12);
    EXPECT_EQ(settings->getSelectedCharacter(), 2);
    EXPECT_EQ(settings->getCharacters(), before);
}

}  // namespace
