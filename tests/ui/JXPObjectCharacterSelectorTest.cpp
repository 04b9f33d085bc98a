// The character selector, made by the screens' widget factory and run by the frame driver, with
// touches through the view's input entry point: the strip's rest position, taps, flings, drags
// into the centre, the unlocks by purchase method, the suggestion, the icons as pixels, and what
// it does with damaged data (no font, no icons, a saved selection beyond the list, no characters).
#include <gtest/gtest.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "JXAnimationCurve.h"
#include "JXAttributeAnimation.h"
#include "JXAttributeFloat.h"
#include "JXAttributePoint.h"
#include "JXAttributeSound.h"
#include "JXAttributeSprite.h"
#include "JXAttributeString.h"
#include "JXAttributeStringList.h"
#include "JXModelAnimation.h"
#include "JXModelAssetCharacter.h"
#include "JXModelComponentCharacterIcon.h"
#include "JXModelController.h"
#include "JXModelGeneralSettings.h"
#include "JXModelObjectCharacterSelector.h"
#include "JXModelObjectImage.h"
#include "JXModelSound.h"
#include "JXPAnimationObject.h"
#include "JXPObjectCharacterSelector.h"
#include "JXPPurchaseBridge.h"
#include "JXPScreen.h"
#include "JXPScoreTable.h"
#include "JXPScreenWidgetFactory.h"
#include "JXPSettingsController.h"
#include "JXSound.h"
#include "audio/AudioEngine.h"
#include "fs/FileUtils.h"
#include "label/LabelBMFont.h"
#include "menu/MenuItemSprite.h"
#include "os/DebugOutput.h"
#include "platform/audio/fixtures/TestSounds.h"
#include "store/UserDefault.h"
#include "ui/fixtures/OffscreenSceneTest.h"
#include "ui/fixtures/ScreenTestSupport.h"

namespace {

// Touch points are given with y counted up from the bottom, while the mouse entry points count it
// down from the top; press() and moveTo() subtract from this height to convert. A point at y 470
// goes in as 170.
constexpr float kHeight = 640.0f;
const fw::Vec2 kCentre(568, 320);
// Three pure channels, so that one pixel read back tells which of a character's icons is drawn
// there, even with the tolerance of 8 that the pixel checks allow.
const fw::Color4B kRegular(255, 0, 0, 255);
const fw::Color4B kSelected(0, 255, 0, 255);
const fw::Color4B kLocked(0, 0, 255, 255);
const fw::Color4B kSelectorBlack(0, 0, 0, 255);
constexpr int kSelectorFontId = 900;
constexpr int kYesSoundId = 910;
constexpr int kNoSoundId = 911;

// A plain aggregate, so a test writes only what matters to it: {"kFree"} is a character with price
// 0 and all three icons, {"kFree", 0, false} one without an icon component.
struct CharacterSpec {
    std::string method;
    float price = 0.0f;
    bool icons = true;  // regular, selected and locked icons; else no icon component
};

// The selector is built from models in the shared controller, from the settings and from the score
// table. All of these outlive a single test, so SetUp() and TearDown() both reset them. Characters
// and settings have to be in place before open(), because the selector reads them when it is made.
class SelectorTest : public uitest::OffscreenSceneTest {
protected:
    void SetUp() override
    {
        OffscreenSceneTest::SetUp();
        if (!view) return;
        if (const char* old = std::getenv("XDG_DATA_HOME")) oldXdg = old;
        // Saved values go to the temporary directory. The variable is set before the shared
        // UserDefault is purged, so that the instance made afterwards is the first to see the new
        // place.
        setenv("XDG_DATA_HOME", dir.file("").c_str(), 1);
        fw::UserDefault::purgeSharedUserDefault();
        // sound() adds a search path for each sound it makes; TearDown() puts back the list kept
        // here.
        searchPaths = fw::FileUtils::getInstance()->getSearchPaths();
        JXModelController::getInstance()->clear();
        JXPSettingsController::destroyInstance();
        JXPScoreTable::clear();
        // The sink captures the fixture, so TearDown() has to take it off before the fixture is
        // destroyed.
        fw::setDebugOutputSink([this](const std::string& line) { log.push_back(line); });
    }
    void TearDown() override
    {
        if (!view) return;
        // The pointer must be null or point to a selector that is still alive. A test whose
        // selector is destroyed in another way therefore sets it to null itself.
        if (selector) selector->removeFromParent();
        fw::setDebugOutputSink(nullptr);
        OffscreenSceneTest::TearDown();
        fw::AudioEngine::end();
        fw::FileUtils::getInstance()->setSearchPaths(searchPaths);
        JXPSettingsController::destroyInstance();
        JXPSettingsController::setDataLoaded(false);
        JXPScoreTable::clear();
        JXModelController::getInstance()->clear();
        JXModelGeneralSettings::destroyShared();
        fw::UserDefault::purgeSharedUserDefault();
        // An empty string stands for a variable that was not set, so it is removed instead of
        // being set to an empty value.
        if (oldXdg.empty()) {
            unsetenv("XDG_DATA_HOME");
        } else {
            setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
        }
    }

    // A one-frame animation of a 40 x 40 picture in one colour.
    std::shared_ptr<JXModelAnimation> icon(const fw::Color4B& colour)
    {
        auto image = JXModelObjectImage::create();
        // The number goes up with each call, so no two icons of a test share a picture, not even
        // two of the same colour.
        image->getAttribute<JXAttributeSprite>("Image")->setValue(uitest::makePicture(dir, nextPicture++, colour));
        uitest::setBool(*image, "Stick To Edge", false);
        auto animation = JXModelAnimation::create();
        animation->setDuration(1.0f);
        // Tests look at the icons after more than the one second this lasts, for example after 120
        // frames, so it has to loop.
        animation->setLoop(true);
        animation->addChild(image);
        return animation;
    }

    // Characters with ids 10, 20, 30 ... in store order.
    void addCharacters(const std::vector<CharacterSpec>& specs)
    {
        // Ids and list positions differ on purpose of the checks: position 1 has id 20. The
        // settings keep the selection as a position but the unlocks by id, so a mix-up of the two
        // gives a wrong answer instead of passing by chance.
        int id = 10;
        for (const CharacterSpec& spec : specs) {
            auto character = JXModelAssetCharacter::create();
            character->setId(id);
            character->setName("Hero " + std::to_string(id));
            id += 10;
            character->getAttribute<JXAttributeStringList>("Purchase Method")->setValue(spec.method, true);
            character->getAttribute<JXAttributeFloat>("Price")->setValue(spec.price, true);
            if (spec.icons) {
                auto icons = JXModelComponentCharacterIcon::create();
                icons->getAttribute<JXAttributeAnimation>("Regular Icon")->setValue(icon(kRegular));
                icons->getAttribute<JXAttributeAnimation>("Selected Icon")->setValue(icon(kSelected));
                icons->getAttribute<JXAttributeAnimation>("Locked Icon")->setValue(icon(kLocked));
                character->addChild(icons);
            }
            JXModelController::getInstance()->addModel(character);
            // Kept in the order of the store, so characters[i] is the character of the selector's
            // entry i. Whoever clears the controller has to clear this list as well.
            characters.push_back(character);
        }
    }

    // The assertion ends only this helper, not the test that called it; the test goes on with the
    // attribute unset and is reported as failed.
    void setText(JXModel& model, const std::string& name, const std::string& value)
    {
        auto* attribute = model.getAttribute<JXAttributeString>(name);
        ASSERT_NE(attribute, nullptr) << name;
        attribute->setValue(value, true);
    }

    // "Spread" 100 and a 600 x 200 touch area at the centre of the view, with the price and name
    // labels of a font, a one-frame unlock button and the two sounds.
    std::shared_ptr<JXModelObjectCharacterSelector> selectorModel(bool withFont = true)
    {
        auto model = JXModelObjectCharacterSelector::create();
        model->getAttribute<JXAttributePoint>("Position")->setValue(kCentre, true);
        // The 600 x 200 area follows from 100 x 100 points per unit of scale. Around the centre it
        // spans x 268 to 868 and y 220 to 420, which is what the tap tests count on.
        model->getAttribute<JXAttributePoint>("Scale")->setValue(fw::Vec2(6, 2), true);
        model->getAttribute<JXAttributeFloat>("Spread")->setValue(100.0f, true);
        if (withFont) {
            uitest::makeFont(dir, kSelectorFontId);
            model->getAttribute<JXAttributeStringList>("Label Name")->setValue(std::to_string(kSelectorFontId), true);
            uitest::setBool(*model, "Label Visibility", true);
        }
        auto button = icon(fw::Color4B(255, 255, 0, 255));
        // Object 0 is the one image that icon() added. Moved 120 down, the button stays clear of
        // the row of icons, so it neither covers the pixels that are read there nor lies under
        // presses at the centre.
        button->getObjectAt(0)->getAttribute<JXAttributePoint>("Position")->setValue(fw::Vec2(0, -120), true);
        model->getAttribute<JXAttributeAnimation>("Unlock Button")->setValue(button);
        model->getAttribute<JXAttributeSound>("Unlock Yes")->setValue(sound(kYesSoundId));
        model->getAttribute<JXAttributeSound>("Unlock No")->setValue(sound(kNoSoundId));
        return model;
    }

    std::shared_ptr<JXModelSound> sound(int id)
    {
        std::filesystem::create_directories(dir.file("data/sounds"));
        // The path goes to the front of the list, so a sound file in the temporary directory is
        // found before one of the same name elsewhere.
        fw::FileUtils::getInstance()->addSearchPath(dir.file(""), true);
        auto model = JXModelSound::create();
        model->setId(id);
        // The model names its own file, so the tone is written exactly where the model will look
        // for it below the added search path.
        audiotest::writeToneWav(dir.file(model->getPath()), 2.0, 440.0);
        return model;
    }

    // The selector of the model in the scene, run every frame.
    JXPObjectCharacterSelector* open(const std::shared_ptr<JXModelObjectCharacterSelector>& model)
    {
        // The factory hands out a plain node; the cast checks that it made the expected kind. A
        // function that returns a value cannot use ASSERT, so this one returns null and the
        // callers assert on the result.
        selector = dynamic_cast<JXPObjectCharacterSelector*>(JXPScreenWidgetFactory::get().createCharacterSelector(model));
        EXPECT_NE(selector, nullptr);
        if (!selector) return nullptr;
        scene->addChild(selector);
        selector->scheduleUpdate();
        return selector;
    }

    void press(fw::Vec2 p)
    {
        // The button call carries no position, so the pointer has to be moved first; otherwise the
        // press would land where the previous touch ended.
        view->handleMouseMove(p.x, kHeight - p.y);
        view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS);
    }
    void moveTo(fw::Vec2 p) { view->handleMouseMove(p.x, kHeight - p.y); }
    void lift() { view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE); }
    // No frame runs between press and release, so whatever a tap changes has been changed by the
    // input handlers alone when this returns.
    void tap(fw::Vec2 p)
    {
        press(p);
        lift();
    }

    // Drags the strip in steps of 10 points, a frame after each, until the index is current;
    // then a last step of 1 point, so that the strip does not fling on when the finger lifts.
    void dragUntilCurrent(int index, float direction)
    {
        // Direction -1 drags to the left and brings higher indices to the centre, +1 lower ones.
        // The finger is still down on return, so the caller can look at the state during the drag
        // and then has to call lift().
        press(kCentre);
        fw::Vec2 at = kCentre;
        // The limit of 60 steps turns a strip that never reaches the index into a failed check
        // below instead of an endless loop. If the index is current already, no step is made.
        for (int step = 0; step < 60 && selector->getCurrentIndex() != index; ++step) {
            at.x += 10.0f * direction;
            moveTo(at);
            frames(1);
        }
        EXPECT_EQ(selector->getCurrentIndex(), index);
        // The fling test shows a stroke of 40 points giving a velocity of 48, a factor of 1.2. A
        // last step of 1 point thus leaves 1.2, below the 2 at which a fling ends, where a step of
        // 10 would leave 12.
        moveTo(at + fw::Vec2(direction, 0));
    }

    // Goes through the live sounds, since the selector does not hand out the ones it started. A
    // live sound may have no model, hence the check before its id is read.
    bool playing(int soundId) const
    {
        for (const JXSound* live : JXSound::getLiveSounds()) {
            if (live->getModel() && live->getModel()->getId() == soundId && live->getState() == JXSound::kStatePlaying) {
                return true;
            }
        }
        return false;
    }
    // Compares whole lines, so an expected text has to match the logged one letter for letter,
    // spelling included.
    bool logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }

    // The record under the empty name is the one the selector pays from. It comes back as a
    // reference, so tests set the coins through it.
    JXPScoreValue<int>& coins() { return JXPScoreTable::getRecord("").coins; }
    // Asks for the instance each time, because some tests destroy it between their cases and a
    // kept pointer would then dangle.
    JXPSettingsController* settings() { return JXPSettingsController::getInstance(); }
    fw::Color4B pixel(float x, float y) { return fwtest::pixelAt(view, static_cast<int>(x), static_cast<int>(y)); }

    fwtest::TempDir dir;
    std::string oldXdg;
    std::vector<std::string> searchPaths;
    std::vector<std::string> log;
    std::vector<std::shared_ptr<JXModelAssetCharacter>> characters;
    // Not owned: the parent node keeps it alive. Null before open() and after a test has given it
    // up.
    JXPObjectCharacterSelector* selector = nullptr;
    int nextPicture = 700;
};

// ---- the strip ----------------------------------------------------------------------------------

TEST_F(SelectorTest, AtRestTheCurrentCharacterSettlesAtTheCentreAndTheIconsShowItsState)
{
    addCharacters({{"kFree"}, {"kFree"}, {"kInGameCurrency", 100}});
    // The selection has to be set before the selector is made for it to start at position 1
    // without any movement asked of it.
    settings()->setSelectedCharacter(1);
    ASSERT_NE(open(selectorModel()), nullptr);
    EXPECT_EQ(selector->getCurrentIndex(), 1);
    frames(120);
    // The rest offset is minus index times spread, here -(1 x 100). Entry 1 then lies at -100 +
    // 100 = 0 and entry 2 at -100 + 200 = 100.
    EXPECT_NEAR(selector->getOffset(), -100.0f, 0.01f);
    EXPECT_NEAR(selector->getEntries()[1].regular->getPositionX(), 0.0f, 0.01f);
    EXPECT_NEAR(selector->getEntries()[2].locked->getPositionX(), 100.0f, 0.01f);

    // Entry i at offset + 100 i: the first unlocked shows its regular icon, the current unlocked
    // one its selected icon in place of the regular one, the locked one its locked icon.
    frames(1);
    EXPECT_TRUE(fwtest::colorNear(pixel(kCentre.x - 100, kCentre.y), kRegular, 8));
    EXPECT_TRUE(fwtest::colorNear(pixel(kCentre.x, kCentre.y), kSelected, 8));
    EXPECT_TRUE(fwtest::colorNear(pixel(kCentre.x + 100, kCentre.y), kLocked, 8));
    // An icon reaches 20 to each side, so between the one ending at 20 and the one starting at 80
    // the background shows. At 200 a fourth entry would lie, and there is none.
    EXPECT_TRUE(fwtest::colorNear(pixel(kCentre.x + 50, kCentre.y), kSelectorBlack, 8)) << "icons are 40 wide";
    EXPECT_TRUE(fwtest::colorNear(pixel(kCentre.x + 200, kCentre.y), kSelectorBlack, 8));
}

// The screen's state changes start the selector's keyframes again: a +100 x curve over 1 s under
// the closing state, entered after 3 s of the opening state, starts from its beginning (the
// selector used to read it at 3 s, its end pose).
TEST_F(SelectorTest, EachStateOfItsScreenPlaysTheKeyframesFromTheStart)
{
    addCharacters({{"kFree"}});
    auto model = selectorModel(false);
    auto curve = std::make_unique<JXAnimationCurve>();
    // The value comes first and the time second: x adds 0 at the start and 100 after one second,
    // linearly in between.
    curve->addPoint(0.0f, 0.0f, false);
    curve->addPoint(100.0f, 1.0f, false);
    curve->setMode(JXAnimationCurve::Linear);
    // The raw pointer passes out of the unique_ptr into the attribute. The null entry leaves y
    // without a curve, and the state restricts the curve to the closing of the screen.
    model->getAttribute<JXAttributePoint>("Position")->setAnimations({curve.release(), nullptr}, JXPScreen::kStateClosing);
    auto screenModel = uitest::makeScreenModel(1000);  // stays in the opening state
    screenModel->addChild(model, true);
    uitest::TestScreen* screen = uitest::TestScreen::create(screenModel);
    ASSERT_TRUE(screen->createObjects("", true));
    ASSERT_TRUE(screen->init());
    screen->scheduleUpdate();
    scene->addChild(screen);
    selector = dynamic_cast<JXPObjectCharacterSelector*>(screen->getObject(model));
    ASSERT_NE(selector, nullptr);
    frames(180);
    ASSERT_EQ(screen->getAnimationState(), JXPScreen::kStateOpening);
    // Three seconds have passed, but the curve belongs to the closing state, so x has not moved
    // yet.
    EXPECT_FLOAT_EQ(selector->getPositionX(), kCentre.x);

    screen->setAnimationState(JXPScreen::kStateClosing);
    // An update of zero seconds lets the selector notice the new state without any time passing,
    // so x has to be the curve's first value. Time carried over from the opening state would show
    // here as +100.
    selector->update(0.0f);
    EXPECT_FLOAT_EQ(selector->getPositionX(), kCentre.x);
    frames(30);
    // Thirty frames are half a second, so half of the 100 points. One frame moves about 1.67
    // points, so the tolerance of 1 would not hide a frame too many or too few.
    EXPECT_NEAR(selector->getPositionX(), kCentre.x + 50.0f, 1.0f);
    frames(40);
    // Seventy frames in all, about 1.17 s, are past the end of the curve, which then holds its
    // last value.
    EXPECT_FLOAT_EQ(selector->getPositionX(), kCentre.x + 100.0f);
    selector = nullptr;  // goes with its screen
}

// The distance from the centre gets 50, half a spread, added away from the centre, and is then
// divided by 100 and truncated. From index 0 a tap at 240 gives 290 / 100 = 2 and goes to index 2.
// A target outside the list is refused, not clamped: 160 from index 1 gives 210 / 100 = 2, and the
// index stays 1.
TEST_F(SelectorTest, TapsMoveByTheSpreadsTheyLieFromTheCentreRoundedAwayFromIt)
{
    addCharacters({{"kFree"}, {"kFree"}, {"kFree"}});
    settings()->setSelectedCharacter(1);
    ASSERT_NE(open(selectorModel()), nullptr);
    struct Case {
        int from;
        float x;  // from the selector's centre
        int to;
    };
    const Case cases[] = {
        {1, 60, 2},   // 110 / 100 -> 1
        {1, 40, 1},   // 90 / 100 -> 0
        {1, -60, 0},  // -110 / 100 -> -1
        {1, 160, 1},  // index 3 lies outside the list
        {0, -60, 0},  // and index -1
        {0, 240, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << " at " << c.x);
        selector->setCurrentIndex(c.from);
        tap(kCentre + fw::Vec2(c.x, 0));
        EXPECT_EQ(selector->getCurrentIndex(), c.to);
        // This holds where the tap moves nothing, too: the third case leaves 0 selected, and the
        // fourth, started from index 1, must end with 1 selected.
        EXPECT_EQ(settings()->getSelectedCharacter(), c.to) << "an unlocked character is selected";
    }
    selector->setCurrentIndex(1);
    // The area ends 100 above the centre. Inside it the same x would have moved the strip to index
    // 2, so the unchanged index shows that the tap was ignored.
    tap(kCentre + fw::Vec2(60, 150));  // above the 200 high area
    EXPECT_EQ(selector->getCurrentIndex(), 1);
}

TEST_F(SelectorTest, AFlingSlowsBySixPercentAFrameAndThirtyMoreAtTheEndsThenSettles)
{
    addCharacters({{"kFree"}, {"kFree"}, {"kFree"}});
    settings()->setSelectedCharacter(1);
    ASSERT_NE(open(selectorModel()), nullptr);
    frames(60);
    // One quick stroke of 40 points to the right: the strip moves 48 and flings on at 48.
    press(kCentre);
    moveTo(kCentre + fw::Vec2(40, 0));
    lift();
    // The stroke of 40 points times the strip's factor of 1.2. No frame ran between move and
    // release, so nothing has slowed it yet.
    EXPECT_NEAR(selector->getVelocity(), 48.0f, 1e-3f);

    int middleFrames = 0;
    int endFrames = 0;
    // Even without the stronger braking at the ends, 48 falls below 2 after 52 frames (48 x
    // 0.94^52 is about 1.9). The rest of the 200 leaves time to settle.
    for (int frame = 0; frame < 200; ++frame) {
        // Read before the frame, because the braking of a frame goes by the index at its start,
        // and the frame itself may change that index.
        const int current = selector->getCurrentIndex();
        const float before = selector->getVelocity();
        frames(1);
        const float after = selector->getVelocity();
        // From 2 downwards the velocity is left as it is and does not go to 0. The strip then
        // settles through its offset, so a velocity other than 0 does not mean that it is still
        // flinging.
        if (std::abs(before) <= 2.0f) {
            EXPECT_EQ(after, before) << "frame " << frame;
            continue;
        }
        const bool atEnd = current == 0 || current == 2;
        (atEnd ? endFrames : middleFrames)++;
        // In the middle 48 becomes 45.12 in one frame; at the first or last character the factor
        // is 0.94 x 0.7 = 0.658, and it would become about 31.6.
        EXPECT_NEAR(after, before * (atEnd ? 0.94f * 0.7f : 0.94f), 1e-4f) << "frame " << frame;
    }
    // Without these two counts the loop could pass while one of the two braking rules was never
    // tried.
    EXPECT_GT(middleFrames, 0);
    EXPECT_GT(endFrames, 0);
    EXPECT_EQ(selector->getCurrentIndex(), 0) << "moving right brings the first character to the centre";
    EXPECT_NEAR(selector->getOffset(), 0.0f, 0.01f);
}

TEST_F(SelectorTest, ALockedCharacterInTheCentreShowsItsUnlockButtonAndItsPriceForCoinsOnly)
{
    struct Case {
        const char* method;
        bool price;
    };
    const Case cases[] = {{"kInGameCurrency", true}, {"kInAppPurchase", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        JXModelController::getInstance()->clear();
        characters.clear();
        // The case before ends with position 2 selected. New settings start at position 0 again,
        // which the checks on the unlocked first character and on the unchanged selection need.
        JXPSettingsController::destroyInstance();
        addCharacters({{"kFree"}, {c.method, 100}, {"kFree"}});
        if (selector) selector->removeFromParent();
        ASSERT_NE(open(selectorModel()), nullptr);
        frames(30);
        EXPECT_FALSE(selector->getUnlockButton()->isVisible());
        EXPECT_FALSE(selector->getPriceLabel()->isVisible());

        dragUntilCurrent(1, -1.0f);
        lift();
        frames(60);
        EXPECT_EQ(selector->getCurrentIndex(), 1);
        EXPECT_NEAR(selector->getOffset(), -100.0f, 0.5f);
        EXPECT_TRUE(selector->getUnlockButton()->isVisible());
        EXPECT_EQ(selector->getPriceLabel()->isVisible(), c.price);
        // The label's text is set for the in-app purchase as well; only its visibility differs
        // between the two methods.
        EXPECT_EQ(selector->getPriceLabel()->getString(), "100");
        EXPECT_EQ(selector->getNameLabel()->getString(), "Hero 20");
        // The current index is what lies in the centre, the selection is what the settings hold.
        // On a locked character the two differ.
        EXPECT_EQ(settings()->getSelectedCharacter(), 0) << "a locked character is not selected";

        // An unlocked one is selected the moment it passes the centre, before the finger lifts.
        dragUntilCurrent(2, -1.0f);
        EXPECT_EQ(settings()->getSelectedCharacter(), 2);
        lift();
        // Button and price are shown or hidden in the frame update, so one frame has to run before
        // they follow the new index.
        frames(1);
        EXPECT_FALSE(selector->getUnlockButton()->isVisible());
        EXPECT_FALSE(selector->getPriceLabel()->isVisible());
    }
}

TEST_F(SelectorTest, ASelectionChangedElsewhereIsFollowedAtTheNextFrame)
{
    addCharacters({{"kFree"}, {"kFree"}, {"kFree"}});
    ASSERT_NE(open(selectorModel()), nullptr);
    frames(10);
    settings()->setSelectedCharacter(2);
    // Changing the settings does not notify the selector. It compares the selection during its
    // update, so until then it keeps the old index.
    EXPECT_EQ(selector->getCurrentIndex(), 0);
    frames(1);
    EXPECT_EQ(selector->getCurrentIndex(), 2);
    EXPECT_EQ(selector->getSelectedIndex(), 2);
    frames(180);
    EXPECT_NEAR(selector->getOffset(), -200.0f, 0.01f);
}

// ---- unlocks ------------------------------------------------------------------------------------

TEST_F(SelectorTest, TooFewCoinsRefuseTheUnlockAndChangeNothing)
{
    addCharacters({{"kFree"}, {"kInGameCurrency", 100}, {"kFree"}});
    coins().total = 90;
    coins().value = 90;
    ASSERT_NE(open(selectorModel()), nullptr);
    selector->setCurrentIndex(1);
    // Runs the button's callback directly, with no touch and no frame before it. 90 coins against
    // a price of 100 must refuse the unlock.
    selector->getUnlockButton()->activate();
    EXPECT_TRUE(playing(kNoSoundId));
    EXPECT_FALSE(playing(kYesSoundId));
    EXPECT_TRUE(logged("not enought coins to unlock"));
    EXPECT_EQ(coins().total, 90);
    EXPECT_EQ(coins().value, 90);
    EXPECT_FALSE(settings()->isCharacterUnlocked(20));
    EXPECT_EQ(settings()->getSelectedCharacter(), 0);
}

TEST_F(SelectorTest, EnoughCoinsPayUnlockByModelIdSelectByPositionAndSave)
{
    addCharacters({{"kFree"}, {"kInGameCurrency", 100}, {"kFree"}});
    // The two amounts start out different to show what paying does: the total becomes 150 - 100 =
    // 50, and the value is set to that new total, not lowered to 120 - 100 = 20.
    coins().total = 150;
    coins().value = 120;
    JXPSettingsController::setDataLoaded(true);
    ASSERT_NE(open(selectorModel()), nullptr);
    selector->setCurrentIndex(1);
    selector->getUnlockButton()->activate();
    EXPECT_EQ(coins().total, 50);
    EXPECT_EQ(coins().value, 50);
    EXPECT_EQ(coins().savedValue(), 50);
    // The unlock is looked up by the model id 20, the selection on the next line by the list
    // position 1.
    EXPECT_TRUE(settings()->isCharacterUnlocked(20));
    EXPECT_EQ(settings()->getSelectedCharacter(), 1);
    EXPECT_EQ(selector->getSelectedIndex(), 1);
    EXPECT_TRUE(playing(kYesSoundId));
    // The default of -1 is no valid position, so a key that was never written cannot pass for a
    // saved selection.
    EXPECT_EQ(fw::UserDefault::getInstance()->getIntegerForKey("JXP_selectedCharacter", -1), 1);
    frames(1);
    EXPECT_FALSE(selector->getUnlockButton()->isVisible());
    EXPECT_TRUE(selector->getEntries()[1].selected->isVisible());
    EXPECT_FALSE(selector->getEntries()[1].locked->isVisible());
}

// The price is cut to 99 first, leaving 150 - 99 = 51. Subtracting before cutting would leave
// 50.5, hence 50.
TEST_F(SelectorTest, AFractionalPriceIsTruncatedBeforeItLeavesTheTotal)
{
    addCharacters({{"kFree"}, {"kInGameCurrency", 99.5f}, {"kFree"}});
    coins().total = 150;
    coins().value = 150;
    ASSERT_NE(open(selectorModel()), nullptr);
    selector->setCurrentIndex(1);
    selector->getUnlockButton()->activate();
    EXPECT_EQ(coins().total, 51) << "150 - 99, not the truncated 150 - 99.5";
    EXPECT_TRUE(settings()->isCharacterUnlocked(20));
}

TEST_F(SelectorTest, AWebLinkGrantsTheCharacterTenFramesLater)
{
    addCharacters({{"kFree"}, {"kWebLink"}, {"kFree"}});
    setText(*characters[1], "Web Link", "https://example.com/hero");
    ASSERT_NE(open(selectorModel()), nullptr);
    selector->setCurrentIndex(1);
    selector->tryUnlock(1);
    // After nine frames the character must still be locked; the tenth grants it. The delay is
    // measured from tryUnlock(), so no other frame may run in between.
    frames(9);
    EXPECT_FALSE(settings()->isCharacterUnlocked(20));
    frames(1);
    EXPECT_TRUE(settings()->isCharacterUnlocked(20));
    EXPECT_EQ(settings()->getSelectedCharacter(), 1);
    EXPECT_TRUE(playing(kYesSoundId));
}

TEST_F(SelectorTest, AnInAppPurchaseCompletesAtOnceAndOutlivesNoSelector)
{
    addCharacters({{"kFree"}, {"kInAppPurchase", 2}, {"kFree"}});
    setText(*characters[1], "Store Identifier", "com.game.hero");
    ASSERT_NE(open(selectorModel()), nullptr);
    selector->setCurrentIndex(1);
    selector->tryUnlock(1);
    // No frame has run since tryUnlock(): the purchase reports back within the call, and unlock
    // and selection are done when it returns.
    EXPECT_TRUE(logged("[JXPObjectButtonPurchase] purchase did complete: com.game.hero"));
    EXPECT_TRUE(settings()->isCharacterUnlocked(20));
    EXPECT_EQ(settings()->getSelectedCharacter(), 1);

    // A purchase made after the selector is gone reaches no handler of it.
    selector->removeFromParent();
    selector = nullptr;
    frames(1);
    // The first purchase logged the same line, so the log has to be emptied for its absence to
    // mean anything.
    log.clear();
    JXPPurchaseBridge::getInstance().purchase("com.game.hero", nullptr);
    EXPECT_FALSE(logged("[JXPObjectButtonPurchase] purchase did complete: com.game.hero"));
}

// ---- the suggestion -----------------------------------------------------------------------------

TEST_F(SelectorTest, TheSuggestionIsAffordablePulsesAndIsOfferedOnce)
{
    // With 60 coins the prices 30 and 50 can be paid and 100 cannot, so only positions 0 and 2 may
    // be suggested.
    addCharacters({{"kInGameCurrency", 30}, {"kInGameCurrency", 100}, {"kInGameCurrency", 50}});
    auto model = selectorModel();
    model->getAttribute<JXAttributeAnimation>("Unlock Suggestion")->setValue(icon(fw::Color4B(255, 0, 255, 255)));
    std::vector<int> offered;
    for (unsigned seed = 1; seed <= 8; ++seed) {
        coins().total = 60;
        // The suggestion is drawn with rand() while the selector is made, so coins and seed have
        // to be set before open(). Eight seeds are tried so that both candidates turn up.
        std::srand(seed);
        if (selector) selector->removeFromParent();
        ASSERT_NE(open(model), nullptr);
        offered.push_back(selector->getSuggestionIndex());
        EXPECT_NE(selector->getSuggestionIndex(), 1) << "100 is above the 60 coins";
    }
    EXPECT_NE(std::find(offered.begin(), offered.end(), 0), offered.end());
    EXPECT_NE(std::find(offered.begin(), offered.end(), 2), offered.end());

    fw::MenuItemSprite* button = selector->getSuggestionButton();
    ASSERT_NE(button, nullptr);
    // Both start values lie outside the pulse of 0.95 to 1.05, so the first frame replaces each of
    // them, and the 90 frames have to reach both ends.
    float smallest = 2.0f;
    float largest = 0.0f;
    for (int frame = 0; frame < 90; ++frame) {
        frames(1);
        EXPECT_TRUE(button->isVisible());
        smallest = std::min(smallest, button->getScaleX());
        largest = std::max(largest, button->getScaleX());
    }
    EXPECT_NEAR(smallest, 0.95f, 0.01f);
    EXPECT_NEAR(largest, 1.05f, 0.01f);

    // Read before the button is activated, because the index is -2 afterwards.
    const int suggested = selector->getSuggestionIndex();
    button->activate();
    EXPECT_EQ(selector->getCurrentIndex(), suggested);
    EXPECT_TRUE(settings()->isCharacterUnlocked(static_cast<std::uint32_t>(characters[suggested]->getId())));
    EXPECT_EQ(selector->getSuggestionIndex(), -2);
    // Enough for either of the characters still locked, so what keeps the suggestion away is that
    // it was already used, not a lack of coins.
    coins().total = 1000;
    frames(5);
    EXPECT_EQ(selector->getSuggestionIndex(), -2);
    EXPECT_FALSE(button->isVisible());
}

// ---- damaged data -------------------------------------------------------------------------------

TEST_F(SelectorTest, NoFontNoLabelsAndCharactersWithoutIconsHaveEmptyOrDefaultEntries)
{
    // Three kinds of character: the first has no icons at all, the second gets only a default
    // animation below, which serves as its regular icon, and the third has the full set.
    addCharacters({{"kFree", 0, false}, {"kFree", 0, false}, {"kFree"}});
    characters[1]->getAttribute<JXAttributeAnimation>("Default Animation")->setValue(icon(kRegular));
    ASSERT_NE(open(selectorModel(false)), nullptr);
    frames(2);
    EXPECT_EQ(selector->getPriceLabel(), nullptr);
    EXPECT_EQ(selector->getNameLabel(), nullptr);
    const auto& entries = selector->getEntries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].regular, nullptr);
    EXPECT_EQ(entries[0].selected, nullptr);
    EXPECT_EQ(entries[0].locked, nullptr);
    ASSERT_NE(entries[1].regular, nullptr);
    EXPECT_EQ(entries[1].regular->getModel(), characters[1]->getDefaultAnimation());
    EXPECT_EQ(entries[1].selected, nullptr);
    EXPECT_NE(entries[2].selected, nullptr);
    // A tap counts spreads from the centre and does not look for an icon under the finger, so it
    // also reaches a character that has few or no icons.
    tap(kCentre + fw::Vec2(60, 0));
    EXPECT_EQ(selector->getCurrentIndex(), 1);
}

TEST_F(SelectorTest, ASavedSelectionBeyondTheListOrNoCharactersAtAllDoNothing)
{
    struct Case {
        const char* name;
        int characterCount;
    };
    const Case cases[] = {{"saved selection 5 over three characters", 3}, {"no characters", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JXModelController::getInstance()->clear();
        characters.clear();
        JXPSettingsController::destroyInstance();
        // Each character is locked and costs 10 against 1000 coins, so an unlock that got through
        // by mistake would show in the coins and in the unlocks.
        std::vector<CharacterSpec> specs(static_cast<std::size_t>(c.characterCount), CharacterSpec{"kInGameCurrency", 10});
        addCharacters(specs);
        coins().total = 1000;
        settings()->setSelectedCharacter(5);
        if (selector) selector->removeFromParent();
        ASSERT_NE(open(selectorModel()), nullptr);
        frames(30);
        // The selector takes over the saved 5 as it is, without clamping it to the list. Each use
        // of the index to reach a character therefore has to check its range first.
        EXPECT_EQ(selector->getCurrentIndex(), 5);
        EXPECT_FALSE(selector->getPriceLabel()->isVisible());
        EXPECT_FALSE(selector->getUnlockButton()->isVisible());

        // The ways to an unlock in turn: the hidden button, an index past the end, a negative one,
        // the reward and a purchase reported from outside. The tap after them would lead to index
        // 6, also outside the list.
        selector->getUnlockButton()->activate();
        selector->tryUnlock(5);
        selector->tryUnlock(-1);
        selector->unlockCurrentByReward();
        selector->onCharacterPurchased("anything");
        tap(kCentre + fw::Vec2(60, 0));
        frames(2);
        EXPECT_EQ(coins().total, 1000);
        EXPECT_EQ(settings()->getSelectedCharacter(), 5);
        for (const auto& character : characters) {
            EXPECT_FALSE(settings()->isCharacterUnlocked(static_cast<std::uint32_t>(character->getId())));
        }
    }
}

}  // namespace
