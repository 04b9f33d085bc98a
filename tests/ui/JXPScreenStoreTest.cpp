// What every screen offers beyond its objects: the keyboard highlight, ad pacing, music, the
// power-up handler and the base power-up reward.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributePoint.h"
#include "JXAttributeSound.h"
#include "JXModelObjectButtonPowerup.h"
#include "JXModelSound.h"
#include "JXPObjectButtonPowerup.h"
#include "JXSound.h"
#include "audio/AudioEngine.h"
#include "audio/SimpleAudioEngine.h"
#include "fs/FileUtils.h"
#include "menu/MenuItem.h"
#include "platform/audio/fixtures/TestSounds.h"
#include "store/UserDefault.h"
#include "ui/fixtures/OffscreenSceneTest.h"
#include "ui/fixtures/ScreenTestSupport.h"
#include "ui/fixtures/StoreTestSupport.h"

namespace {

using uitest::makeScreenModel;
using uitest::TestScreen;

// The directions that moveHighlight takes. The value after the last one, 16, serves the case table
// as a direction it does not know.
constexpr int kUp = 12;
constexpr int kDown = 13;
constexpr int kLeft = 14;
constexpr int kRight = 15;

class StoreScreenTest : public uitest::OffscreenSceneTest {
protected:
    // A skip in the base class returns only from the base's own SetUp, so this one goes on
    // running. Without a view it has to stop by itself.
    void SetUp() override
    {
        OffscreenSceneTest::SetUp();
        if (!view) return;
        progress.setUp();
    }
    // The base goes first, so the saved progress is taken down last. Without a view the progress
    // was not set up and is left alone.
    void TearDown() override
    {
        if (!view) return;
        OffscreenSceneTest::TearDown();
        progress.tearDown();
    }
    // Builds the objects, initialises the screen and hands it to the scene, which keeps it alive
    // from then on. Tests that open one screen per case remove it from the scene at the end of the
    // case.
    TestScreen* open(const std::shared_ptr<JXModelScreen>& model)
    {
        TestScreen* screen = TestScreen::create(model);
        screen->createObjects("", true);
        screen->init();
        scene->addChild(screen, 0, 0);
        return screen;
    }

    storetest::SavedProgress progress;
    // Its field pointer decides whether a screen finds a game field; the reward test switches it
    // from case to case.
    storetest::RecordingNavigator navigator;
    uitest::RecordingFactory factory;
};

// A button of that id (its place in the object map) at (x, y) with a "Z Depth".
struct Placed {
    int id;
    float x;
    float y;
    int z = 0;
};

class HighlightTest : public StoreScreenTest {
protected:
    // The screen's buttons in the order of the list.
    std::vector<fw::MenuItem*> openButtons(const std::vector<Placed>& placed)
    {
        auto model = makeScreenModel();
        std::vector<std::shared_ptr<JXModelObjectButton>> buttons;
        for (const Placed& p : placed) {
            auto button = uitest::makeButton(p.id, p.z);
            // Otherwise the button could be moved to a screen edge, and the distances in the
            // tables would no longer be those of the given positions.
            uitest::setBool(*button, "Stick To Edge", false);
            button->getAttribute<JXAttributePoint>("Position")->setValue(fw::Vec2(p.x, p.y), true);
            model->addChild(button, true);
            buttons.push_back(button);
        }
        screen = open(model);
        std::vector<fw::MenuItem*> items;
        for (const auto& button : buttons) items.push_back(uitest::widget(*screen, button));
        return items;
    }
    // The indices of the highlighted buttons.
    static std::vector<int> highlighted(const std::vector<fw::MenuItem*>& items)
    {
        std::vector<int> selected;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i]->isSelected()) selected.push_back(static_cast<int>(i));
        }
        return selected;
    }

    // Owned by the scene and valid until the test removes it there.
    TestScreen* screen = nullptr;
};

// Each case opens a fresh screen, highlights one button directly, sends one direction and compares
// the whole set of highlighted buttons.
TEST_F(HighlightTest, ArrowsMoveTheHighlightToTheNearestButtonThatWay)
{
    struct Case {
        const char* name;
        std::vector<Placed> buttons;
        int highlightedBefore;  // -1: none
        int direction;
        int highlightedAfter;
    };
    // Distance along the direction decides first: from (500, 300) to the right, (600, 390) is 100
    // away and beats (700, 300) at 200. At equal distance the offset across decides, 20 before 50.
    // With 100 along and 40 across for both, id 2 wins over id 3 although it is later in the list.
    // An offset across of 100 still counts, 101 does not. Without a highlight the move starts at
    // the lowest id, here the button at x 100: right leads on to x 300, left finds nothing and
    // stays.
    const Case cases[] = {
        {"the nearer along the axis wins", {{1, 500, 300}, {2, 700, 300}, {3, 600, 390}}, 0, kRight, 2},
        {"a tie goes to the one nearer the axis", {{1, 500, 300}, {2, 600, 350}, {3, 600, 320}}, 0, kRight, 2},
        {"a full tie goes to the first in the map", {{1, 500, 300}, {3, 600, 260}, {2, 600, 340}}, 0, kRight, 2},
        {"up", {{1, 500, 300}, {2, 500, 400}, {3, 500, 200}}, 0, kUp, 1},
        {"down", {{1, 500, 300}, {2, 500, 400}, {3, 500, 200}}, 0, kDown, 2},
        {"left", {{1, 500, 300}, {2, 400, 300}, {3, 600, 300}}, 0, kLeft, 1},
        {"100 across the axis is reached", {{1, 500, 300}, {2, 600, 400}}, 0, kRight, 1},
        {"more than 100 across is not", {{1, 500, 300}, {2, 600, 401}}, 0, kRight, 0},
        {"nothing that way", {{1, 500, 300}, {2, 400, 300}}, 0, kRight, 0},
        {"an unknown direction chooses nothing", {{1, 500, 300}, {2, 600, 300}}, 0, 16, 0},
        {"without a highlight the first button starts", {{2, 300, 300}, {1, 100, 300}}, -1, kRight, 0},
        {"and stays when nothing lies that way", {{2, 300, 300}, {1, 100, 300}}, -1, kLeft, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<fw::MenuItem*> items = openButtons(c.buttons);
        // Selecting the item is enough to make it the starting point, since the screen finds the
        // current highlight by the state of its items.
        if (c.highlightedBefore >= 0) items[static_cast<std::size_t>(c.highlightedBefore)]->selected();
        screen->moveHighlight(c.direction);
        EXPECT_EQ(highlighted(items), std::vector<int>{c.highlightedAfter});
        // The next case opens its own screen, so this one must not stay in the scene beside it.
        scene->removeChild(screen);
    }
}

TEST_F(HighlightTest, TheDefaultIsTheDeepestButtonAndPressingActivatesTheHighlightedOne)
{
    struct Case {
        const char* name;
        std::vector<Placed> buttons;
        std::vector<int> highlighted;
    };
    // The highest "Z Depth" wins, so of -1, 5 and 2 it is the second button. The search accepts 0
    // but nothing below it, which is why a screen with depths -3 and -1 gets no default at all.
    const Case cases[] = {
        {"deepest", {{1, 100, 100, -1}, {2, 200, 100, 5}, {3, 300, 100, 2}}, {1}},
        {"a later entry wins a tie", {{1, 100, 100, 5}, {2, 200, 100, 5}}, {1}},
        {"depth 0 qualifies", {{1, 100, 100, 0}}, {0}},
        {"negative depths do not", {{1, 100, 100, -3}, {2, 200, 100, -1}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<fw::MenuItem*> items = openButtons(c.buttons);
        screen->hilightDefaultButton();
        EXPECT_EQ(highlighted(items), c.highlighted);
        // With nothing highlighted the press must do nothing; the number of recorded actions is
        // then 0, like the number of expected indices.
        screen->pressHighlightedButton();
        // An ASSERT, because the check below takes the first action and needs it to exist.
        ASSERT_EQ(screen->actions.size(), c.highlighted.size());
        if (!c.highlighted.empty()) {
            EXPECT_EQ(uitest::widget(*screen, screen->actions.front()), items[static_cast<std::size_t>(c.highlighted[0])]);
        }
        scene->removeChild(screen);
    }
}

// Each call of showAds() counts as one visit. The counters live in the screen model, and a counter
// that reaches its frequency goes back to 0, which is how the test sees that an ad was due.
TEST_F(StoreScreenTest, AdsArePacedByTheVisitCountersOfTheScreenModel)
{
    auto model = makeScreenModel();
    uitest::setBool(*model, "Enable Banner Ad", true);
    model->getAttribute<JXAttributeFloat>("Banner Ad Freq.")->setValue(3.0f, true);
    uitest::setBool(*model, "Enable Interstitial Ad", true);
    model->getAttribute<JXAttributeFloat>("Interstitial Ad Freq.")->setValue(2.0f, true);
    TestScreen* screen = TestScreen::create(model);

    std::vector<int> banner;
    std::vector<int> interstitial;
    // Makes one visit and notes both counters after it, so the two lists read as a history of the
    // visits.
    auto visit = [&] {
        screen->showAds();
        banner.push_back(model->bannerVisitCount);
        interstitial.push_back(model->interstitialVisitCount);
    };
    visit();
    visit();
    // Holds for one visit: the third leaves the interstitial counter at 0, and the fourth counts
    // again and brings it to 1. The banner counter is not touched by it.
    screen->skipNextInterstitial();
    visit();
    visit();
    // With a frequency of 3 the counter runs 1, 2, then back to 0 on the third visit, and starts
    // again with 1.
    EXPECT_EQ(banner, (std::vector<int>{1, 2, 0, 1}));  // shown at the third visit
    EXPECT_EQ(interstitial, (std::vector<int>{1, 0, 0, 1}));  // the skipped visit is not counted

    // With the banner off the counter keeps rising.
    uitest::setBool(*model, "Enable Banner Ad", false);
    visit();
    visit();
    visit();
    EXPECT_EQ(banner.back(), 4);

    // Nothing once ads are removed.
    JXPSettingsController::getInstance()->setAdsRemoved(true);
    screen->skipNextInterstitial();
    visit();
    EXPECT_EQ(banner.back(), 4);
    // Compared with the visit before, because the interstitial counter went on during the three
    // visits without a banner. An unchanged value shows that this visit was not counted.
    EXPECT_EQ(interstitial.back(), interstitial[interstitial.size() - 2]);
}

class MusicTest : public StoreScreenTest {
protected:
    void SetUp() override
    {
        StoreScreenTest::SetUp();
        if (!view) return;
        std::filesystem::create_directories(dir.file("data/sounds"));
        // The sound models give relative paths, and this makes them lead to the tones written into
        // the temporary directory.
        fw::FileUtils::getInstance()->addSearchPath(dir.file(""), true);
    }
    // Sounds are stopped before the audio engines end. Destroying the file utilities drops the
    // search path added in SetUp, so a later test does not look in a directory that is removed
    // with this fixture.
    void TearDown() override
    {
        if (!view) return;
        JXSound::stopAll(JXSound::kAllKinds, true);
        fw::AudioEngine::end();
        fw::SimpleAudioEngine::end();
        fw::FileUtils::destroyInstance();
        StoreScreenTest::TearDown();
    }
    // The id is set first because the path depends on it; the tone is then written to just the
    // place where the model will look for its file.
    std::shared_ptr<JXModelSound> tone(int id)
    {
        auto sound = JXModelSound::create();
        sound->setId(id);
        audiotest::writeToneWav(dir.file(sound->getPath()), 1.0, 440.0);
        return sound;
    }
    // Null music is allowed and makes a screen that has none of its own.
    static std::shared_ptr<JXModelScreen> screenModel(const std::string& key, const std::shared_ptr<JXModelSound>& music)
    {
        auto model = makeScreenModel();
        uitest::setText(*model, "Key", key);
        model->setMusic(music);
        return model;
    }

    fwtest::TempDir dir;
};

TEST_F(MusicTest, TheScreenPlaysItsOwnMusicElseItsGameFieldsElseTheMainMenus)
{
    // Five different sounds, one for each possible source, so the model of the music that plays
    // tells which source was chosen.
    auto start = tone(1);
    auto own = tone(2);
    auto field = tone(3);
    auto mainMenu = tone(4);
    auto laterMainMenu = tone(5);
    // The order of registration matters for the two main menus: the first one's music is expected,
    // and the later one is there to show it. "Shop" has no music and must not be chosen.
    for (const auto& registered : {screenModel("JXPScreenStart", start), screenModel("Shop", nullptr),
                                   screenModel("JXPScreenMainMenu", mainMenu),
                                   screenModel("JXPScreenMainMenu", laterMainMenu)}) {
        JXModelController::getInstance()->addModel(registered);
    }
    struct Case {
        const char* name;
        std::shared_ptr<JXModelScreen> screen;
        bool overField;
        std::shared_ptr<JXModelSound> fieldMusic;
        std::shared_ptr<JXModelSound> heard;
    };
    // The first case gives the start screen another sound than its registered namesake, and the
    // registered one is heard. For the other screens the order is their own music, then the
    // field's, then the main menu's. The last case shows that the main menu is not asked when
    // there is no game field.
    const Case cases[] = {
        {"the start screen's registered music", screenModel("JXPScreenStart", own), false, nullptr, start},
        {"its own", screenModel("Hud", own), true, field, own},
        {"the game field's", screenModel("Hud", nullptr), true, field, field},
        {"the first main menu's", screenModel("Hud", nullptr), true, nullptr, mainMenu},
        {"none without a game field", screenModel("Hud", nullptr), false, nullptr, nullptr},
    };
    // One field for every case: a field made while another lives takes over its input controller.
    fw::Scene* fieldScene = storetest::RewardField::createScene();
    // The scene is not run by the director, so this reference keeps it and its field alive through
    // all cases.
    fieldScene->retain();
    auto* gameField = dynamic_cast<JXPScreenScene*>(fieldScene->getChildByTag(0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestScreen* screen = TestScreen::create(c.screen);
        // In the case without a field the screen has no parent to hold it.
        screen->retain();
        if (c.overField) {
            // The field takes its music from its model, so a new model per case is enough to
            // change it.
            gameField->setModel(screenModel("Field", c.fieldMusic));
            gameField->addChild(screen);
        }
        screen->playMusic();
        const JXSound* music = JXSound::getCurrentMusic();
        // A null model on both sides is the case in which no music may play.
        EXPECT_EQ(music ? music->getModel() : nullptr, c.heard);
        if (music) {
            EXPECT_EQ(music->getKind(), 0);
        }
        // The current music is shared state. Left playing, it would be taken for the result of the
        // next case.
        JXSound::stopAll(JXSound::kAllKinds, true);
        screen->removeFromParent();
        screen->release();
    }
    fieldScene->release();
}

class PowerupHandlerTest : public StoreScreenTest {
protected:
    static constexpr int kPowerupId = 40;
    void SetUp() override
    {
        StoreScreenTest::SetUp();
        if (!view) return;
        powerup = storetest::addPowerup(kPowerupId, "kPowerupCoin");
    }
    // Fetched anew on each call, because the test destroys the instance between its cases and a
    // reference kept from before would dangle.
    JXPSettingsController& settings() { return *JXPSettingsController::getInstance(); }

    std::shared_ptr<JXModelAssetPowerup> powerup;
};

TEST_F(PowerupHandlerTest, OnAGameFieldAnUnlimitedButtonAppliesWithoutCountingAndAnotherTakesOneUse)
{
    fw::Scene* fieldScene = storetest::RewardField::createScene();
    // Running the scene makes its field the running screen, which is the field the power-up
    // handler rewards.
    fwtest::runScene(fieldScene);
    auto* field = dynamic_cast<storetest::RewardField*>(fieldScene->getChildByTag(0));
    ASSERT_EQ(JXPScreen::getRunningScreen(), field);
    TestScreen* screen = TestScreen::create(makeScreenModel());

    struct Case {
        const char* name;
        bool unlimited;
        int count;
        bool applied;
        int countAfter;
        bool refillStarted;
    };
    // An unlimited button leaves the count at 1. A limited one takes it from 1 to 0, which is
    // below "Max Refill" and starts a refill. With a count of 0 nothing is applied, and as "Max
    // Refill" is 0 too, no refill starts.
    const Case cases[] = {
        {"unlimited", true, 1, true, 1, false},
        {"one left", false, 1, true, 0, true},
        {"none left", false, 0, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings().setInventoryCount(powerup, c.count);
        auto model = JXModelObjectButtonPowerup::create();
        uitest::setText(*model, "Powerup Selection", std::to_string(kPowerupId));
        uitest::setText(*model, "Layering", "kAboveCharacter");
        uitest::setBool(*model, "Unlimited Use", c.unlimited);
        // Set to the count itself, so the inventory is full when the button is made and only a use
        // can bring it below the limit.
        model->getAttribute<JXAttributeFloat>("Max Refill")->setValue(static_cast<float>(c.count), true);
        model->getAttribute<JXAttributeFloat>("Refill Timeout")->setValue(5.0f, true);
        JXPObjectButton* button = JXPObjectButton::createFromModel(model, screen);
        ASSERT_TRUE(settings().getRefills().empty()) << "a full inventory starts no refill";
        // The refill comes last: below "Max Refill" only after the count was taken.
        bool refillBeforeReward = false;
        // Runs at the moment of the reward and notes whether a refill was already there. It writes
        // to a variable of this pass, so each pass installs its own.
        field->onReward = [&] { refillBeforeReward = !settings().getRefills().empty(); };
        // The field is shared by the cases and would otherwise still hold the reward of the one
        // before.
        field->rewards.clear();

        screen->onPowerupButton(button);
        // An ASSERT, since the first reward is read below.
        ASSERT_EQ(field->rewards.size(), c.applied ? 1u : 0u);
        if (c.applied) {
            EXPECT_EQ(field->rewards.front().first, powerup);
            EXPECT_TRUE(field->rewards.front().second);
        }
        EXPECT_FALSE(refillBeforeReward);
        EXPECT_EQ(settings().getInventoryCount(powerup), c.countAfter);
        EXPECT_EQ(settings().getRefills().count(kPowerupId), c.refillStarted ? 1u : 0u);
        // Drops the refill that the second case started. The next case begins by expecting that
        // there is none.
        JXPSettingsController::destroyInstance();
    }
    // The field goes with its scene.
    fwtest::runScene(fw::Scene::create());
    frames(1);
}

TEST_F(PowerupHandlerTest, TheBaseRewardScoresCoinPowerupsInTheGlobalAndTheCurrentRecordAndSaves)
{
    TestScreen* screen = TestScreen::create(makeScreenModel());
    powerup->getAttribute<JXAttributeFloat>("Reward Coins")->setValue(5.0f, true);
    powerup->getAttribute<JXAttributeFloat>("Reward Points")->setValue(7.0f, true);
    auto magnet = storetest::addPowerup(41, "kPowerupMagnet");
    fw::Scene* fieldScene = storetest::RewardField::createScene();
    fieldScene->retain();
    std::optional<std::string> world;
    // Reads the local variable by reference, so a case changes the current world by assigning to
    // it. The source must be removed before that variable goes out of scope.
    JXPScoreTable::setCurrentWorldSource([&] { return world; });

    struct Case {
        const char* name;
        std::shared_ptr<JXModelAssetPowerup> powerup;
        bool field;
        std::optional<std::string> world;
        int globalCoins;
        int worldCoins;
        bool saved;
    };
    // Coins go into the global record and, with a game field, into that of the current world. A
    // world named "" has the global record as its own, so adding to both would give 10 instead of
    // 5. Another power-up type changes no score and saves nothing.
    const Case cases[] = {
        {"coins with a game field", powerup, true, "Canyon", 5, 5, true},
        {"coins without a game field", powerup, false, "Canyon", 5, 0, true},
        {"another type", magnet, true, "Canyon", 0, 0, false},
        {"a game field without a world counts once", powerup, true, std::nullopt, 5, 0, true},
        {"a world without a name is the global record: once", powerup, true, "", 5, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storetest::SavedProgress::clearTables();
        // Emptied for each case, so text found here afterwards can only come from a save made by
        // this reward.
        fw::UserDefault::getInstance()->setStringForKey("JXP_Scores", "");
        navigator.field = c.field ? dynamic_cast<JXPScreenScene*>(fieldScene->getChildByTag(0)) : nullptr;
        world = c.world;
        // A best value to compare with: a reward of 5 raises it to 5, and the magnet's 0 leaves it
        // at 3.
        JXPScoreTable::getRecord("").coins.best = 3;

        screen->addPowerupReward(c.powerup, false);
        const JXPScoreRecord& global = JXPScoreTable::getRecord("");
        EXPECT_EQ(global.coins.value, c.globalCoins);
        EXPECT_EQ(global.coins.total, c.globalCoins);
        EXPECT_EQ(global.coins.best, std::max(3, c.globalCoins));
        EXPECT_EQ(global.points.value, c.globalCoins ? 7 : 0);
        EXPECT_EQ(global.points.best, c.globalCoins ? 7 : 0);
        // For a case without that world the record is still empty, so the zeros show that nothing
        // was added to it.
        const JXPScoreRecord& canyon = JXPScoreTable::getRecord("Canyon");
        EXPECT_EQ(canyon.coins.value, c.worldCoins);
        EXPECT_EQ(canyon.points.total, c.worldCoins ? 7 : 0);
        EXPECT_EQ(fw::UserDefault::getInstance()->getStringForKey("JXP_Scores").empty(), !c.saved);
    }
    // The source refers to a local variable and the navigator to a field of the scene released
    // below, so both are cut before either goes away.
    JXPScoreTable::setCurrentWorldSource(nullptr);
    navigator.field = nullptr;
    fieldScene->release();
}

}  // namespace
