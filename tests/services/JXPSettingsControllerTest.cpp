/*
 * Tests the settings controller through creation, load, save, refills and reset, with a real
 * UserDefault file in a temporary directory. The controller holds inventory, characters, refills
 * and switches, while scores, checkpoints, lock states and models live in process-wide tables, and
 * script state passes through recording hooks. A save needs the data-loaded mark and gathers all
 * this into the store; a load spreads it out again. To act as the next program run, a test calls
 * restart, then creates a controller and loads. Many checks compare log lines letter for letter,
 * so their wording counts as behaviour.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "JXAllModelClasses.h"
#include "JXAttributeFloat.h"
#include "JXAttributeString.h"
#include "JXAttributeStringList.h"
#include "JXModelAssetCharacter.h"
#include "JXModelAssetPowerup.h"
#include "JXModelScreen.h"
#include "JXModelScreenStart.h"
#include "JXModelController.h"
#include "JXModelGeneralSettings.h"
#include "JXPAdController.h"
#include "JXPCheckpointTable.h"
#include "JXPLockStateTable.h"
#include "JXPScoreTable.h"
#include "JXPSettingsController.h"
#include "JXPSettingsScriptHooks.h"
#include "JXServices.h"
#include "JXSoundMuteSettings.h"
#include "app/Director.h"
#include "base/Clock.h"
#include "fixtures/JXUtf8Check.h"
#include "os/DebugOutput.h"
#include "store/UserDefault.h"

namespace stdfs = std::filesystem;

namespace {

// The fake clock counts in nanoseconds, so times given in seconds are multiplied by this. The
// start time becomes 10^15, well within 64 bits.
constexpr std::int64_t kSecond = 1000000000;
constexpr std::int64_t kStartTime = 1000000;  // seconds since the epoch on the fake clock

// Plays the part of the scripts. A save takes its script text from json, a load hands the saved
// text to jsonToSettings, and restoreStopped makes that call return false, as a restore that was
// cut short does.
struct RecordingScriptHooks final : JXPSettingsScriptHooks {
    std::optional<std::string> settingsToJson() override { return json; }
    bool jsonToSettings(const std::string& text) override
    {
        loaded.push_back(text);
        return !restoreStopped;
    }
    void resetSettings() override { ++resets; }

    // Unset until a test assigns it, and then a save gets no script text at all, which is not the
    // same as an empty text.
    std::optional<std::string> json;
    std::vector<std::string> loaded;
    bool restoreStopped = false;
    int resets = 0;
};

// Every test gets its own $XDG_DATA_HOME, an empty model store and empty progress tables, a fake
// wall clock, a fresh controller and the log lines.
class SettingsController : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/jx_settings_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        // Copied into a string at once, because the setenv below may invalidate the pointer getenv
        // returned.
        if (const char* old = std::getenv("XDG_DATA_HOME")) oldXdg_ = old;
        setenv("XDG_DATA_HOME", root_.c_str(), 1);
        // Purged after the variable is changed, so that the next getInstance opens the store under
        // the new directory and not one kept from an earlier test.
        fw::UserDefault::purgeSharedUserDefault();
        fw::Clock::setFake(0, kStartTime * kSecond);
        JXModelController::getInstance()->clear();
        clearTables();
        JXPSettingsController::destroyInstance();
        JXPSettingsController::setDataLoaded(false);
        // Installed before any controller exists, since creating one already calls resetSettings.
        // No controller is created here: the first controller() call does that, which lets a test
        // add its models beforehand and have them seen at creation.
        JXPSettingsScriptHooks::install(&hooks);
        fw::setDebugOutputSink([this](const std::string& line) { log.push_back(line); });
    }

    void TearDown() override {
        // The sink captures this fixture and the hooks are one of its members, so both must be
        // detached before the fixture is destroyed. The hooks stay until the controller that uses
        // them is gone.
        fw::setDebugOutputSink(nullptr);
        JXPSettingsController::destroyInstance();
        JXPSettingsController::setDataLoaded(false);
        JXPSettingsScriptHooks::install(nullptr);
        clearTables();
        JXModelController::getInstance()->clear();
        fw::Clock::useSystem();
        fw::UserDefault::purgeSharedUserDefault();
        // An unset variable differs from an empty one, so it is removed again rather than set to
        // an empty text.
        if (oldXdg_) {
            setenv("XDG_DATA_HOME", oldXdg_->c_str(), 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
        stdfs::remove_all(root_);
    }

    static void clearTables() {
        JXPScoreTable::clear();
        JXPCheckpointTable::clear();
        JXPLockStateTable::clear();
    }

    static JXPSettingsController& controller() { return *JXPSettingsController::getInstance(); }

    // As the next run of the program sees it: a new controller reading the file from scratch.
    static void restart() {
        // The model store is left standing, so the ids written to the file still name the same
        // models afterwards. References from controller() taken before this call are dangling.
        JXPSettingsController::destroyInstance();
        fw::UserDefault::purgeSharedUserDefault();
        clearTables();
    }

    static bool fileExists() { return stdfs::exists(fw::UserDefault::getXMLFilePath()); }

    // A saved-settings file of these entries (attribute text, escaped by the caller), as the next
    // start finds it.
    static void writeFile(const std::vector<std::pair<std::string, std::string>>& entries) {
        // Comes first so that no store in memory still holds older entries; the next getInstance
        // then reads what is written here.
        restart();
        std::ofstream out(fw::UserDefault::getXMLFilePath(), std::ios::binary | std::ios::trunc);
        out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<userDefaultRoot>\n";
        for (const auto& [key, value] : entries) out << "<entry key=\"" << key << "\" value=\"" << value << "\"/>\n";
        out << "</userDefaultRoot>\n";
    }

    static std::string fileBytes() {
        std::ifstream in(fw::UserDefault::getXMLFilePath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    int countLogged(const std::string& part) const {
        return static_cast<int>(std::count_if(log.begin(), log.end(),
                                              [&](const std::string& line) { return line.find(part) != std::string::npos; }));
    }

    // Compares whole lines, whereas countLogged accepts the text anywhere in a line. Use this one
    // when a shorter message is also the beginning of a longer one.
    bool logged(const std::string& line) const {
        for (const std::string& l : log) {
            if (l == line) return true;
        }
        return false;
    }

    static std::shared_ptr<JXModelAssetCharacter> addCharacter(const std::string& purchaseMethod) {
        auto character = JXModelAssetCharacter::create();
        // An empty argument leaves the attribute at its default, which gives a character with no
        // purchase method chosen.
        if (!purchaseMethod.empty()) {
            character->getAttribute<JXAttributeStringList>("Purchase Method")->setValue(purchaseMethod, true);
        }
        JXModelController::getInstance()->addModel(character);
        return character;
    }

    static std::shared_ptr<JXModelAssetPowerup> addPowerup() {
        auto powerup = JXModelAssetPowerup::create();
        JXModelController::getInstance()->addModel(powerup);
        return powerup;
    }

    // A power-up button selecting the model, with its "Max Refill", placed on the screen (or on
    // nothing) and registered.
    static void addButton(const std::shared_ptr<JXModel>& screen, const std::shared_ptr<JXModel>& selection,
                          float maxRefill) {
        auto button = JXModelObjectButtonPowerup::create();
        // The button refers to its target by the id written as decimal text, so it can equally
        // point at something that is not a power-up.
        button->getAttribute<JXAttributeStringList>("Powerup Selection")->setValue(std::to_string(selection->getId()), true);
        button->getAttribute<JXAttributeFloat>("Max Refill")->setValue(maxRefill, true);
        if (screen) screen->addChild(button, true);
        JXModelController::getInstance()->addModel(button);
    }

    // Collected into a map so that two states can be compared whatever order the table visits its
    // entries in.
    static std::map<std::string, bool> lockStates() {
        std::map<std::string, bool> states;
        JXPLockStateTable::forEach([&states](const std::string& name, bool locked) { states[name] = locked; });
        return states;
    }

    RecordingScriptHooks hooks;
    std::vector<std::string> log;

private:
    std::string root_;
    std::optional<std::string> oldXdg_;
};

}  // namespace

TEST_F(SettingsController, CreationStateAndLoadWithoutAFile) {
    JXPSettingsController& settings = controller();
    const JXSoundMuteSettings* asMuteSettings = &settings;
    EXPECT_TRUE(logged("settings controller create"));
    // Id 0 is unlocked from the start, although the model store holds no character at all.
    EXPECT_EQ(settings.getCharacters(), (JXPSettingsController::Characters{{0u, true}}));
    EXPECT_EQ(hooks.resets, 1);
    // Creation also makes the controller the process-wide mute settings and schedules its refill
    // tick. Code that asks only for JXSoundMuteSettings therefore sees the switches the controller
    // holds.
    EXPECT_EQ(&JXSoundMuteSettings::get(), asMuteSettings);
    EXPECT_TRUE(fw::Director::getInstance()->getScheduler()->isScheduled(&JXPSettingsController::updateRefills,
                                                                          &settings));

    settings.load();
    EXPECT_FALSE(settings.isAdsRemoved());
    EXPECT_FALSE(settings.isFullscreen());
    EXPECT_TRUE(settings.useModelFullscreen());
    EXPECT_FALSE(settings.isEffectsMuted());
    EXPECT_FALSE(settings.isMusicMuted());
    EXPECT_EQ(settings.getSelectedCharacter(), 0);
    EXPECT_EQ(settings.getLanguage(), "EN");
    EXPECT_FALSE(logged("error Loading JS")) << "no saved script state yet is no error";
    EXPECT_TRUE(logged("[JXPSettingsController] - load complete"));
    EXPECT_TRUE(hooks.loaded.empty());

    JXPSettingsController::destroyInstance();
    // Only the address is used here, as the controller behind it is gone; get() must have gone
    // back to another object.
    EXPECT_NE(&JXSoundMuteSettings::get(), asMuteSettings);
}

TEST_F(SettingsController, SaveThenLoadReproducesEveryTableAndSetting) {
    auto free = addCharacter("kFree");
    auto bought = addCharacter("kInAppPurchase");
    auto coin = addPowerup();
    auto shield = addPowerup();
    JXModelGeneralSettings::getInstance()->getAttribute<JXAttributeString>("QV Version")->setValue("2.1", true);

    // The name holds both separators of the score text, so the round trip also passes through the
    // escaping.
    JXPScoreRecord& world = JXPScoreTable::getRecord("World: one;");
    world.distance.best = 12.5f;
    world.points.total = 40;
    world.coins.best = 3;
    world.points.checkpointCopy().best = 7;
    JXPScoreTable::getRecord("").coins.total = 99;
    JXPLockStateTable::insert("Gate", false);
    JXPLockStateTable::insert("Vault", true);
    JXPCheckpoint& checkpoint = JXPCheckpointTable::getCheckpoint("World");
    checkpoint.positionX = 1.5f;
    checkpoint.secondPointY = 2.0f;
    checkpoint.sectionId = 42;

    JXPSettingsController& settings = controller();
    settings.setInventoryCount(coin, 5);
    settings.startRefill(static_cast<std::uint32_t>(shield->getId()), 2, 3);
    settings.unlockCharacter(static_cast<std::uint32_t>(bought->getId()));
    EXPECT_TRUE(settings.isCharacterUnlocked(static_cast<std::uint32_t>(free->getId())));
    settings.setSelectedCharacter(1);
    settings.setAdsRemoved(true);
    settings.setFullscreen(true);
    settings.setUseModelFullscreen(false);
    settings.setEffectsMuted(true);
    settings.setMusicMuted(true);
    hooks.json = "{\"level\":3}";

    // What is expected must be taken before restart(), which clears the tables and destroys the
    // controller. Plain auto matters here: it copies the three maps, where a reference would
    // dangle.
    const std::string scores = JXPScoreTable::toText();
    const auto locks = lockStates();
    const std::string checkpoints = JXPCheckpointTable::toText();
    const auto refills = settings.getRefills();
    const auto inventory = settings.getInventory();
    const auto characters = settings.getCharacters();
    ASSERT_EQ(refills.size(), 1u);

    // Without this mark the save would write nothing and the file check below would fail.
    JXPSettingsController::setDataLoaded(true);
    settings.save();
    EXPECT_TRUE(logged("[JXPSettingsController] - save complete"));
    EXPECT_TRUE(logged("save: {\"level\":3}"));
    ASSERT_TRUE(fileExists());

    restart();
    // From here on only this reference is valid; settings still refers to the destroyed
    // controller.
    JXPSettingsController& reloaded = controller();
    reloaded.load();
    EXPECT_EQ(JXPScoreTable::toText(), scores);
    EXPECT_EQ(lockStates(), locks);
    EXPECT_EQ(JXPCheckpointTable::toText(), checkpoints);
    EXPECT_EQ(reloaded.getRefills().size(), 1u);
    EXPECT_EQ(reloaded.getRefills().begin()->second.toText(), refills.begin()->second.toText());
    EXPECT_EQ(reloaded.getInventory(), inventory);
    EXPECT_EQ(reloaded.getCharacters(), characters);
    EXPECT_EQ(reloaded.getSelectedCharacter(), 1);
    EXPECT_TRUE(reloaded.isAdsRemoved());
    EXPECT_TRUE(reloaded.isFullscreen());
    EXPECT_FALSE(reloaded.useModelFullscreen());
    EXPECT_TRUE(JXSoundMuteSettings::get().isEffectsMuted());
    EXPECT_TRUE(JXSoundMuteSettings::get().isMusicMuted());
    EXPECT_EQ(hooks.loaded, std::vector<std::string>{"{\"level\":3}"});

    // The keys as stored: entries by model id, the window-mode choices under their names.
    fw::UserDefault* store = fw::UserDefault::getInstance();
    EXPECT_EQ(store->getStringForKey("QV_Version"), "2.1");
    EXPECT_EQ(store->getStringForKey("JXP_Inventory_0"), std::to_string(coin->getId()) + ":5");
    // Id 0 is listed besides the two characters, which makes three. The entries follow the order
    // of the ids, so the bought character comes last, at index 2, with 1 for unlocked.
    EXPECT_EQ(store->getIntegerForKey("JXP_Characters_count"), 3);
    EXPECT_EQ(store->getStringForKey("JXP_Character_2"), std::to_string(bought->getId()) + ":1");
    // The fields are id, maximum, interval and start time. startRefill was given 2 minutes and a
    // maximum of 3, and the interval is stored in seconds, hence 3 and 120.
    EXPECT_EQ(store->getStringForKey("JXP_RefillPowerup_0"),
              std::to_string(shield->getId()) + ":3:120:" + std::to_string(kStartTime));
    EXPECT_TRUE(store->getBoolForKey("JXP_fullscreen", false));
    EXPECT_FALSE(store->getBoolForKey("JXP_useModelFullscreen", true));
}

TEST_F(SettingsController, SaveBeforeTheDataIsLoadedWritesNothing) {
    controller().setAdsRemoved(true);
    controller().save();
    EXPECT_TRUE(logged("[JXPSettingsController] - save while not loaded  = reset - issue prevented"));
    // The line expected above begins with this text, but logged matches whole lines, so this
    // passes only if the ordinary save message was not written.
    EXPECT_FALSE(logged("[JXPSettingsController] - save"));
    EXPECT_FALSE(fileExists());
    EXPECT_FALSE(fw::UserDefault::getInstance()->getBoolForKey("JXP_removeAds", false));
}

TEST_F(SettingsController, ScriptBlockIsKeptWhenTheHookGivesNoText) {
    JXPSettingsController::setDataLoaded(true);
    hooks.json = "{\"a\":1}";
    controller().save();
    hooks.json.reset();
    // Given no text, the save reports an error and leaves the script key as the first save wrote
    // it, instead of replacing good values with nothing.
    controller().save();
    EXPECT_TRUE(logged("save JS error"));
    EXPECT_EQ(fw::UserDefault::getInstance()->getStringForKey("SettingsJS"), "{\"a\":1}");
}

TEST_F(SettingsController, RefillsYieldOneUnitPerCompletedInterval) {
    auto powerup = addPowerup();
    const auto id = static_cast<std::uint32_t>(powerup->getId());
    JXPSettingsController& settings = controller();

    settings.startRefill(id, 2, 3);
    EXPECT_EQ(settings.getRefillSecondsLeft(id), 120);
    // One second short of the 120 the refill takes, so the tick must add nothing and leave the
    // start time alone.
    fw::Clock::advance(119 * kSecond);
    settings.updateRefills(1.0f);
    EXPECT_EQ(settings.getInventoryCount(powerup), 0);
    EXPECT_EQ(settings.getRefillSecondsLeft(id), 1);

    fw::Clock::advance(1 * kSecond);
    settings.updateRefills(1.0f);
    EXPECT_EQ(settings.getInventoryCount(powerup), 1);
    EXPECT_EQ(settings.getRefillSecondsLeft(id), 120);  // the next interval starts at this tick

    // Ten hours with the game closed still yield a single unit.
    fw::Clock::advance(36000 * kSecond);
    settings.updateRefills(1.0f);
    // A second tick at the same moment must add nothing. The new interval has to begin at the
    // current time: counted on from the old start, the 36000 seconds would cover 300 intervals and
    // every tick would add a unit.
    settings.updateRefills(1.0f);
    EXPECT_EQ(settings.getInventoryCount(powerup), 2);

    // The last unit reaches the maximum: no further refill, and none can start.
    fw::Clock::advance(120 * kSecond);
    settings.updateRefills(1.0f);
    EXPECT_EQ(settings.getInventoryCount(powerup), 3);
    EXPECT_TRUE(settings.getRefills().empty());
    EXPECT_EQ(settings.getRefillSecondsLeft(id), 0);
    // The inventory already stands at the maximum of 3 passed here, so the request is dropped
    // without leaving an entry.
    settings.startRefill(id, 2, 3);
    EXPECT_TRUE(settings.getRefills().empty());
}

TEST_F(SettingsController, SavedRefillCompletesOnTheFirstTickAfterStartUp) {
    fw::UserDefault* store = fw::UserDefault::getInstance();
    store->setIntegerForKey("JXP_RefillPowerup_count", 1);
    // Id 7 with a maximum of 3, an interval of 150 seconds and a start at 1000. The clock stands
    // at 1000000, so the interval ended long ago. No model has to be added for this, as the
    // inventory is keyed by the bare id.
    store->setStringForKey("JXP_RefillPowerup_0", "7:3:150:1000");
    JXPSettingsController& settings = controller();
    settings.load();
    ASSERT_EQ(settings.getRefills().count(7u), 1u);
    const JXPPowerupRefill loaded = settings.getRefills().at(7u);
    EXPECT_EQ(loaded.maximum, 3);
    EXPECT_EQ(loaded.interval, 150);
    EXPECT_EQ(loaded.startTime, 1000);
    EXPECT_TRUE(logged("REFILL 0: 7:3:150:1000"));

    // Through the Director's scheduler: its first tick arms the 1.0 s timer, the next one fires.
    fw::Director* director = fw::Director::getInstance();
    director->mainLoop(0.0f);
    director->mainLoop(1.0f);
    EXPECT_EQ(settings.getInventory().at(7u), 1);
    ASSERT_EQ(settings.getRefills().count(7u), 1u);
    EXPECT_EQ(settings.getRefills().at(7u).startTime, kStartTime);
    // The next interval is worked out in minutes: 150 / 60 gives 2, and 2 * 60 gives 120.
    EXPECT_EQ(settings.getRefills().at(7u).interval, 120);  // whole minutes from now on
}

TEST_F(SettingsController, HandEditedFileLoadsWithoutCrashing) {
    {
        // The block around this stream closes it, and so flushes it, before the controller reads
        // the file.
        std::ofstream out(fw::UserDefault::getXMLFilePath());
        out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<userDefaultRoot>\n"
               "<entry key=\"JXP_RefillPowerup_count\" value=\"4\"/>\n"
               "<entry key=\"JXP_RefillPowerup_0\" value=\"7:3\"/>\n"
               "<entry key=\"JXP_RefillPowerup_1\" value=\"8:two:60:soon\"/>\n"
               "<entry key=\"JXP_RefillPowerup_2\" value=\"::9::2:60:5\"/>\n"
               "<entry key=\"JXP_Inventory_count\" value=\"lots\"/>\n"
               "<entry key=\"JXP_Characters_count\" value=\"5\"/>\n"
               "<entry key=\"JXP_Character_0\" value=\"12\"/>\n"
               "<entry key=\"JXP_Character_1\" value=\"13:yes\"/>\n"
               "<entry key=\"JXP_Character_2\" value=\"x:1\"/>\n"
               "<entry key=\"JXP_Character_3\" value=\"14:1\"/>\n"
               "<entry key=\"JXP_Scores\" value=\"::;;w:1 x 3;:7\"/>\n"
               "<entry key=\"JXP_selectedCharacter\" value=\"-3\"/>\n"
               "</userDefaultRoot>\n";
    }
    JXPSettingsController& settings = controller();
    settings.load();

    // Too few fields: skipped and logged. An entry the count names but the file lacks is not read;
    // the count's disagreement is one line.
    EXPECT_TRUE(logged("[JXPSettingsController] - skipped JXP_RefillPowerup_0 = 7:3: too few fields"));
    EXPECT_TRUE(logged("[JXPSettingsController] - skipped JXP_Character_0 = 12: too few fields"));
    EXPECT_TRUE(logged("[JXPSettingsController] - JXP_RefillPowerup_count is 4, the file holds 3 of those entries: "
                       "reading those"));
    EXPECT_TRUE(logged("[JXPSettingsController] - JXP_Characters_count is 5, the file holds 4 of those entries: "
                       "reading those"));
    // Fields that are not numbers read as 0; empty fields are skipped as strtok skips them.
    const JXPSettingsController::Refills& refills = settings.getRefills();
    // Of the four refills the count names, entry 0 is too short and entry 3 is not there, which
    // leaves the ids 8 and 9.
    ASSERT_EQ(refills.size(), 2u);
    EXPECT_EQ(refills.at(8u).toText(), "8:0:60:0");
    EXPECT_EQ(refills.at(9u).toText(), "9:2:60:5");
    EXPECT_TRUE(logged("invenotory count: 0"));
    const JXPSettingsController::Characters& characters = settings.getCharacters();
    // "yes" is not a number and reads as 0, so the character is listed but locked.
    EXPECT_EQ(characters.at(13u), false);
    EXPECT_EQ(characters.at(0u), true);  // "x" reads as id 0 with the value 1
    EXPECT_EQ(characters.at(14u), true);
    // A negative selection is taken over as it stands; the load does not force it into the range
    // of existing characters.
    EXPECT_EQ(settings.getSelectedCharacter(), -3);
    // Reading the scores stops at the x, but the best distance in front of it has already been
    // stored.
    EXPECT_EQ(JXPScoreTable::getRecord("w").distance.best, 1.0f);
    EXPECT_TRUE(logged("[JXPSettingsController] - load complete"));
}

// A count is only a claim: the entries the file holds are read, so a count of 2e9 costs what an
// empty file costs plus those entries (the work counted in lines logged: at most two per entry
// read, and one for each count that disagrees).
TEST_F(SettingsController, HugeCountsReadOnlyTheEntriesTheFileHolds) {
    // The log is emptied first, so only this start is counted. Because writeFile drops the
    // controller, both measurements include the lines of creating one, and the difference comes
    // from the entries alone.
    const auto linesOfAStart = [this] {
        log.clear();
        controller().load();
        return log.size();
    };
    writeFile({});
    const std::size_t emptyFile = linesOfAStart();

    writeFile({{"JXP_Inventory_count", "2000000000"},
               {"JXP_Inventory_0", "7:3"},
               {"JXP_Inventory_1", "8:4"},
               {"JXP_Characters_count", "2000000000"},
               {"JXP_Character_0", "7:1"},
               {"JXP_RefillPowerup_count", "2000000000"},
               {"JXP_RefillPowerup_0", "7:3:150:1000"}});
    // Four entries at no more than two lines each and three counts that disagree allow 11 lines
    // above the empty file. Work in proportion to the count would go far beyond that.
    EXPECT_LE(linesOfAStart(), emptyFile + 2 * 4 + 3) << ::testing::PrintToString(log);
    EXPECT_EQ(controller().getInventory(), (JXPSettingsController::Inventory{{7u, 3}, {8u, 4}}));
    EXPECT_EQ(controller().getCharacters().at(7u), true);
    EXPECT_EQ(controller().getRefills().size(), 1u);
    EXPECT_TRUE(logged("[JXPSettingsController] - JXP_Inventory_count is 2000000000, the file holds 2 of those "
                       "entries: reading those"));
    // Characters and refills hold one entry each, so this message appears once for each of the
    // two.
    EXPECT_EQ(countLogged("the file holds 1 of those entries"), 2);
}

// Which keys are a family's entries: "<family><index>" as the save writes it, for an index below
// the count, applied in index order (a later index wins for the same id).
TEST_F(SettingsController, NumberedEntriesAreTheCanonicalIndicesBelowTheCount) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> entries;
        JXPSettingsController::Inventory inventory;
        std::vector<std::string> lines;  // each logged once; none about the count when empty
    };
    // Indices 2 and 10 both set id 5. In numeric order 10 comes last and the count becomes 2; in
    // text order "10" would come before "2" and leave 1. The other keys are not spelled as a save
    // spells an index, or, like 12, are not below the count. In the second case index 1 is ignored
    // without a line.
    const Case cases[] = {
        {"index order and odd keys",
         {{"JXP_Inventory_count", "12"},
          {"JXP_Inventory_10", "5:2"},
          {"JXP_Inventory_2", "5:1"},
          {"JXP_Inventory_02", "6:1"},
          {"JXP_Inventory_-1", "6:2"},
          {"JXP_Inventory_+3", "6:3"},
          {"JXP_Inventory_ 4", "6:4"},
          {"JXP_Inventory_99999999999", "6:5"},
          {"JXP_Inventory_12", "6:6"}},
         {{5u, 2}},
         {"JXP_Inventory_count is 12, the file holds 2 of those entries"}},
        {"entries of an earlier, longer save",
         {{"JXP_Inventory_count", "1"}, {"JXP_Inventory_0", "5:1"}, {"JXP_Inventory_1", "6:1"}},
         {{5u, 1}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(c.entries);
        log.clear();
        controller().load();
        EXPECT_EQ(controller().getInventory(), c.inventory);
        for (const std::string& line : c.lines) {
            EXPECT_EQ(countLogged(line), 1) << ::testing::PrintToString(log);
        }
        if (c.lines.empty()) {
            EXPECT_EQ(countLogged("of those entries"), 0) << ::testing::PrintToString(log);
        }
    }
}

// A count that is not a plain decimal number within the integer range cannot be what a save wrote:
// the entries the file holds from index 0 up to the first missing one are read instead, with one
// line naming the key and what it held, and the count is written back right, so a second load (the
// start loads twice) finds nothing to say and a save and reload keep every entry.
TEST_F(SettingsController, UnreadableCountsReadTheEntriesInARow) {
    struct List {
        const char* countKey;
        const char* family;
        std::vector<std::string> entries;  // at indices 0, 1 and, after a gap, 3
        // Turns one family's entries in memory into text, so that the same loop can check three
        // maps of different types.
        std::function<std::string(const JXPSettingsController&)> loaded;
        std::string expected;  // the two entries before the gap, as `loaded` shows them
        int savedCount;        // entries in memory once loaded (a character 0 is always there)
    };
    const List lists[] = {
        {"JXP_Inventory_count", "JXP_Inventory_", {"7:3", "8:1", "9:4"},
         [](const JXPSettingsController& s) {
             std::string text;
             for (const auto& [id, count] : s.getInventory()) {
                 text += std::to_string(id) + ":" + std::to_string(count) + " ";
             }
             return text;
         },
         "7:3 8:1 ", 2},
        {"JXP_Characters_count", "JXP_Character_", {"7:1", "8:0", "9:1"},
         [](const JXPSettingsController& s) {
             std::string text;
             for (const auto& [id, unlocked] : s.getCharacters()) text += std::to_string(id) + (unlocked ? "+ " : "- ");
             return text;
         },
         "0+ 7+ 8- ", 3},
        {"JXP_RefillPowerup_count", "JXP_RefillPowerup_", {"7:3:150:1000", "8:2:60:1000", "9:1:60:1000"},
         [](const JXPSettingsController& s) {
             std::string text;
             for (const auto& [id, refill] : s.getRefills()) text += refill.toText() + " ";
             return text;
         },
         "7:3:150:1000 8:2:60:1000 ", 2},
    };
    // Each breaks the rule in its own way: letters, nothing at all, a hex prefix, a sign, a space,
    // a fraction or too many digits. Several would pass a lenient parser; atoi, for one, reads 2
    // from "2abc", " 2", "+2" and "2.0".
    const char* const badCounts[] = {"abc", "", "0x2", "-5", "2abc", " 2", "+2", "2.0",
                                     "1234567890123456789012345678901234567890"};
    for (const List& list : lists) {
        for (const char* bad : badCounts) {
            SCOPED_TRACE(std::string(list.countKey) + " = \"" + bad + "\"");
            const std::string family = list.family;
            writeFile({{list.countKey, bad},
                       {family + "0", list.entries[0]},
                       {family + "1", list.entries[1]},
                       {family + "3", list.entries[2]}});
            log.clear();
            controller().load();
            controller().load();
            EXPECT_EQ(list.loaded(controller()), list.expected);
            // One line over both loads: the first must have put the count right in the store, or
            // the second would complain again.
            EXPECT_EQ(countLogged(list.countKey), 1) << ::testing::PrintToString(log);
            EXPECT_TRUE(logged("[JXPSettingsController] - " + std::string(list.countKey) + " = \"" + bad +
                               "\" is not a count: read the 2 entries the file holds up to the first missing one"))
                << ::testing::PrintToString(log);

            // The save below needs the mark. It is static and outlives the controller, so it is
            // cleared again at the end of each round.
            JXPSettingsController::setDataLoaded(true);
            controller().save();
            restart();
            log.clear();
            controller().load();
            EXPECT_EQ(list.loaded(controller()), list.expected);
            EXPECT_EQ(fw::UserDefault::getInstance()->getStringForKey(list.countKey), std::to_string(list.savedCount));
            EXPECT_EQ(countLogged(list.countKey), 0) << ::testing::PrintToString(log);
            JXPSettingsController::setDataLoaded(false);
        }
    }
}

// A file edited in Latin-1 and 8-bit script text: what is read is written back as valid UTF-8 and
// reads back as the same bytes. A selected character beyond the integer range is logged with the
// -1 the next save writes.
TEST_F(SettingsController, EightBitTextIsWrittenBackAsValidUtf8) {
    // The byte E9 is an accented e in Latin-1, but standing alone before a quote it is not valid
    // UTF-8.
    const std::string scriptState = "{\"name\":\"Jos\xE9\"}";
    writeFile({{"JXP_LockStates", "Caf\xE9:1"},
               {"SettingsJS", "{&quot;name&quot;:&quot;Jos\xE9&quot;}"},
               {"JXP_selectedCharacter", "1234567890123456789012345678901234567890"}});
    controller().load();
    // The 1 stored for a lock state means open, so the locked flag read back is false.
    EXPECT_EQ(lockStates(), (std::map<std::string, bool>{{"Caf\xE9", false}}));
    EXPECT_EQ(hooks.loaded, std::vector<std::string>{scriptState});
    EXPECT_EQ(controller().getSelectedCharacter(), -1);
    EXPECT_TRUE(logged("[UserDefault] JXP_selectedCharacter = 1234567890123456789012345678901234567890 is beyond "
                       "the integer range; read as -1"));

    JXPSettingsController::setDataLoaded(true);
    hooks.json = scriptState;
    controller().save();
    const std::string saved = fileBytes();
    EXPECT_TRUE(isValidUtf8(saved)) << saved;
    // In the file the single byte E9 has become the pair C3 A9, the UTF-8 form of the same
    // character. The load further down must turn the pair back into E9, or names would change with
    // every save.
    EXPECT_NE(saved.find("Caf\xC3\xA9:1"), std::string::npos) << saved;
    EXPECT_NE(saved.find("key=\"JXP_selectedCharacter\" value=\"-1\""), std::string::npos) << saved;

    restart();
    hooks.loaded.clear();
    controller().load();
    EXPECT_EQ(lockStates(), (std::map<std::string, bool>{{"Caf\xE9", false}}));
    EXPECT_EQ(hooks.loaded, std::vector<std::string>{scriptState});
}

// A load whose "JSONToSettings" was stopped (a close) left the scripts without the saved values:
// saves keep the saved text rather than ask the scripts for theirs, until a load restores it whole.
TEST_F(SettingsController, ScriptBlockIsKeptWhileItsRestoreWasStopped) {
    writeFile({{"SettingsJS", "{&quot;a&quot;:1}"}});
    JXPSettingsController::setDataLoaded(true);
    // What the scripts would answer when they never received their saved values. Storing it would
    // wipe out the {"a":1} in the file.
    hooks.json = "{}";
    hooks.restoreStopped = true;
    controller().load();
    controller().save();
    EXPECT_TRUE(logged("save JS kept: \"JSONToSettings\" was stopped before the saved values were loaded, so they "
                       "stay as they were"));
    EXPECT_EQ(fw::UserDefault::getInstance()->getStringForKey("SettingsJS"), "{\"a\":1}");

    hooks.restoreStopped = false;
    // This restore runs to its end, which lifts the block: the next save asks the hook again and
    // stores its {}.
    controller().load();
    controller().save();
    EXPECT_EQ(fw::UserDefault::getInstance()->getStringForKey("SettingsJS"), "{}");
}

// "error Loading JS" is for a saved script state that cannot be loaded (saved, but empty); a store
// without one is simply a first start.
TEST_F(SettingsController, ScriptStateErrorOnlyWhenASavedStateIsEmpty) {
    writeFile({{"SettingsJS", ""}});
    // The key is present but empty, which must be told apart from an absent key. The empty text is
    // reported and not passed on to the scripts.
    controller().load();
    EXPECT_TRUE(logged("error Loading JS"));
    EXPECT_TRUE(hooks.loaded.empty());
}

TEST_F(SettingsController, CharactersAreKeyedByModelId) {
    addCharacter("kInAppPurchase");  // the first in store order; the index 0 is not its key
    auto free = addCharacter("kFree");
    auto web = addCharacter("kWebLink");
    auto unmarked = addCharacter("");
    const auto freeId = static_cast<std::uint32_t>(free->getId());
    const auto webId = static_cast<std::uint32_t>(web->getId());

    JXPSettingsController& settings = controller();
    EXPECT_TRUE(settings.isCharacterUnlocked(freeId));
    EXPECT_FALSE(settings.isCharacterUnlocked(webId));
    // With no purchase method chosen the character counts as locked; of the four added here only
    // the kFree one is open without a purchase.
    EXPECT_FALSE(settings.isCharacterUnlocked(static_cast<std::uint32_t>(unmarked->getId())));
    EXPECT_FALSE(settings.isCharacterUnlocked(9999u));
    EXPECT_EQ(settings.getCharacters().count(9999u), 1u);  // recorded locked
    settings.unlockCharacter(webId);
    EXPECT_TRUE(settings.isCharacterUnlocked(webId));
    std::vector<std::uint32_t> keys;
    for (const auto& [id, unlocked] : settings.getCharacters()) keys.push_back(id);
    std::vector<std::uint32_t> expected{0u, 9999u};
    // The first character was never asked about, yet its id is expected too, so creation must have
    // listed the models. The ids are sorted afterwards because the map yields its keys in
    // ascending order.
    for (const auto& model : JXModelController::getInstance()->getModels<JXModelAssetCharacter>()) {
        expected.push_back(static_cast<std::uint32_t>(model->getId()));
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(keys, expected);
}

TEST_F(SettingsController, ResetRelocksPaidCharactersAndDeletesTheFile) {
    auto free = addCharacter("kFree");
    auto paid = addCharacter("kInGameCurrency");
    auto coin = addPowerup();
    auto screen = JXModelScreen::create();
    JXModelController::getInstance()->addModel(screen);
    // This button gives the power-up a default count of 4, the number that reset is expected to
    // restore.
    addButton(screen, coin, 4.0f);

    JXPSettingsController& settings = controller();
    const auto paidId = static_cast<std::uint32_t>(paid->getId());
    settings.unlockCharacter(paidId);
    settings.setSelectedCharacter(1);
    settings.setInventoryCount(coin, 1);
    settings.startRefill(static_cast<std::uint32_t>(coin->getId()), 1, 4);
    settings.setAdsRemoved(true);
    settings.setMusicMuted(true);
    JXPScoreTable::getRecord("w").coins.best = 5;
    JXPSettingsController::setDataLoaded(true);
    settings.save();
    // Counted after the save, so it is not part of what that save wrote; the reset must clear it
    // all the same.
    settings.addScreenPlay("Menu");
    ASSERT_TRUE(fileExists());
    const int resetsBefore = hooks.resets;

    settings.reset(true);
    EXPECT_FALSE(settings.isCharacterUnlocked(paidId));
    EXPECT_TRUE(settings.isCharacterUnlocked(static_cast<std::uint32_t>(free->getId())));
    EXPECT_TRUE(settings.isCharacterUnlocked(0u));
    EXPECT_EQ(settings.getSelectedCharacter(), 0);
    EXPECT_TRUE(settings.getRefills().empty());
    // The count goes from 1 to the button's "Max Refill" of 4, and not to 0.
    EXPECT_EQ(settings.getInventory(), (JXPSettingsController::Inventory{{static_cast<std::uint32_t>(coin->getId()), 4}}));
    EXPECT_EQ(hooks.resets, resetsBefore + 1);
    EXPECT_FALSE(fileExists());
    EXPECT_EQ(settings.getScreenPlayCount("Menu"), 0);  // the store starts empty
    // What reset leaves alone.
    EXPECT_TRUE(settings.isAdsRemoved());
    EXPECT_TRUE(settings.isMusicMuted());
    EXPECT_EQ(JXPScoreTable::getRecord("w").coins.best, 5);

    settings.reset(false);  // keeps the file the next save writes
    // reset(true) deleted the file, so this save has to create it anew for the last check to mean
    // anything. The data-loaded mark is still the one set above.
    settings.save();
    settings.reset(false);
    EXPECT_TRUE(fileExists());
}

TEST_F(SettingsController, InventoryMapTakesMaxRefillOfPowerupButtonsOnScreens) {
    auto coin = addPowerup();
    auto shield = addPowerup();
    auto gem = addPowerup();
    auto character = addCharacter("kFree");
    auto screen = JXModelScreen::create();
    auto start = JXModelScreenStart::create();
    JXModelController::getInstance()->addModel(screen);
    JXModelController::getInstance()->addModel(start);

    addButton(screen, coin, 3.0f);
    addButton(screen, coin, 2.7f);       // a later button naming the same asset wins, truncated
    addButton(nullptr, shield, 5.0f);    // on no screen
    addButton(start, shield, 6.0f);      // the start screen is not searched
    addButton(screen, gem, 0.0f);        // no refill ceiling
    addButton(screen, character, 8.0f);  // not a power-up
    addButton(screen, screen, 9.0f);

    JXPSettingsController& settings = controller();
    // Only the two coin buttons count, and the later one gives 2.7, cut to 2. The gem is left out
    // entirely instead of being listed with 0.
    EXPECT_EQ(settings.getInventory(), (JXPSettingsController::Inventory{{static_cast<std::uint32_t>(coin->getId()), 2}}));
    EXPECT_TRUE(logged("[JXPSettingsController] - refill - 2"));

    // Load starts from the buttons' defaults; saved entries replace them.
    fw::UserDefault* store = fw::UserDefault::getInstance();
    store->setIntegerForKey("JXP_Inventory_count", 1);
    store->setStringForKey("JXP_Inventory_0", std::to_string(coin->getId()) + ":9");
    // Set to 0 so that the 9 read below can only come from the load. The button default of 2 is
    // applied first, and the saved entry then replaces it.
    settings.setInventoryCount(coin, 0);
    settings.setInventoryCount(shield, 1);
    settings.load();
    EXPECT_EQ(settings.getInventoryCount(coin), 9);
    EXPECT_EQ(settings.getInventoryCount(shield), 1);  // not in the store: kept
    // A null power-up is answered with 0 and does not have to be ruled out by the caller.
    EXPECT_EQ(settings.getInventoryCount(nullptr), 0);
}

TEST_F(SettingsController, ScreenPlaysCountUnderTheNameWithUnderscores) {
    JXPSettingsController& settings = controller();
    settings.addScreenPlay("Level 1  Boss");
    settings.addScreenPlay("Level 1  Boss");
    EXPECT_EQ(settings.getScreenPlayCount("Level 1  Boss"), 2);
    // Drops the store held in memory, so the count of 2 below must come from the file. Each space
    // becomes one underscore, so the double space gives two.
    restart();
    // Written at once, before any save and whatever the data-loaded mark.
    EXPECT_EQ(fw::UserDefault::getInstance()->getIntegerForKey("ScreenPlayed-Level_1__Boss"), 2);
}

TEST_F(SettingsController, ServicesReadTheSettings) {
    controller().setAdsRemoved(true);
    EXPECT_FALSE(JXPAdController::getInstance().showBanner());
    EXPECT_TRUE(logged("[Ad Controller] Call for showBanner(), but ads have been removed"));

    JXModelGeneralSettings::getInstance()->getAttribute<JXAttributeString>("Score Type")->setValue("Global Coins", true);
    JXServices::getInstance().submitScore();
    // The table was empty until now, so the global record exists only because submitScore looked
    // up the coins of the chosen score type.
    EXPECT_EQ(JXPScoreTable::getRecords().count(""), 1u);

    auto character = addCharacter("kFree");
    character->getAttribute<JXAttributeFloat>("Game Over Delay")->setValue(2.5f, true);
    // The selected character is a position among the character models, unlike the ids used for
    // unlocking. Position 0 is the one just added, with its delay of 2.5.
    EXPECT_FLOAT_EQ(JXModelGeneralSettings::getInstance()->getSelectedCharacterGameOverDelay(), 2.5f);
    controller().setSelectedCharacter(1);
    // There is no second character, so position 1 finds no model and the delay falls back to 1.0.
    EXPECT_FLOAT_EQ(JXModelGeneralSettings::getInstance()->getSelectedCharacterGameOverDelay(), 1.0f);
}
