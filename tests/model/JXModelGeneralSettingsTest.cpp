/*
 * Tests the one shared settings model: the attributes and defaults it starts with, its identity,
 * what it reports on a change and how it reads packed maps. The fixture first gives ids to the key
 * names the maps need, because the key table is global and starts out empty. The round-trip tests
 * then change the shared instance, pack it into a Packed and unpack that into the same instance,
 * or into a fresh one made after destroyShared. The last test works through the store instead: it
 * adds characters and checks the delay the settings derive from the selected one.
 */
#include <gtest/gtest.h>

#include <msgpack.hpp>

#include <stdexcept>
#include <string>
#include <vector>

#include "JXAttributeFloat.h"
#include "JXAttributeKey.h"
#include "JXAttributeSize.h"
#include "JXAttributeSprite.h"
#include "JXAttributeString.h"
#include "JXAttributeUInt.h"
#include "JXKeyTable.h"
#include "JXMessagePackMap.h"
#include "JXModelAssetActor.h"
#include "JXModelAssetCharacter.h"
#include "JXModelController.h"
#include "JXModelGeneralSettings.h"
#include "model/fixtures/JXTestModels.h"

namespace {

// Builds its key table from the names the settings themselves report, so that a new settings
// attribute gets an id without a list to edit here.
class GeneralSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        JXModelController::getInstance()->clear();
        // Every key the settings use, plus platform and value names.
        JXKeyTable::replace({});
        // While collecting is on, collectKeys leaves the names it meets in keyNameSet. The set is
        // emptied first so that names from earlier work get no id, and collecting is switched off
        // again before any test packs a map.
        JXKeyTable::setCollectingKeys(true);
        JXMessagePackMap::keyNameSet().clear();
        JXModelGeneralSettings::getInstance()->collectKeys();
        JXKeyTable::setCollectingKeys(false);
        JXKeyTable::NameTable table;
        for (const std::string& key : JXMessagePackMap::keyNameSet()) {
            // The size is taken before the insertion, so the ids run 0, 1, 2 and so on without
            // gaps.
            table.emplace(key, static_cast<std::int32_t>(table.size()));
        }
        // Names that occur only in the tests' own platform texts and maps. One that was already
        // collected keeps its id, since emplace does not overwrite, and the size then stays the
        // same, so the next new name still gets the next free id.
        for (const char* key : {"Windows", "Steam", "Android", "appId", "adUnit", "children"}) {
            table.emplace(key, static_cast<std::int32_t>(table.size()));
        }
        // The table goes in before the store is cleared for the second time: collecting has
        // already used the shared settings, and the test should not start with what that left in
        // the store.
        JXKeyTable::replace(table);
        JXModelController::getInstance()->clear();
    }
    void TearDown() override
    {
        JXModelController::getInstance()->clear();
        // The table is shared by the whole process, so these ids must not reach the next test.
        JXKeyTable::replace({});
    }

    // The settings' map as a data file holds it, read back as the loader reads it.
    struct Packed {
        // Holds the memory the object points into, so a Packed must live as long as any map taken
        // from it. A zone cannot be copied, which is why pack fills a Packed given by the caller.
        msgpack::zone zone;
        msgpack::object object;
        JXMessagePackMap map() const { return JXMessagePackMap::fromObject(object); }
    };
    static void pack(const JXModel& model, Packed& out)
    {
        JXMessagePackMap map(out.zone);
        model.pack(map);
        // Built in the same zone as the map, so the finished object depends on nothing that ends
        // with this function.
        out.object = JXMessagePackMap::toObject(map, out.zone);
    }
};

}  // namespace

TEST_F(GeneralSettings, FreshModelHasEveryAttributeInOrderWithItsDefault)
{
    auto settings = JXModelGeneralSettings::getInstance();
    const std::vector<std::string> names = {
        "Name", "QV Version", "Last ID", "Orientation", "Edge 0", "Edge 1", "Edge 2", "Edge 3", "Screen Adjustment",
        "Game Angle Direction", "Use Encryption", "Scenes Randomized", "Object Frame", "Design Size", "Score Type",
        "Share Screen", "Version Number", "Application Name", "Comments", "Reset text", "Not Enough Currency Text",
        "Build Date", "User ID", "Icon", "Move Up Key", "Move Down Key", "Move Left Key", "Move Right Key",
        "Motor CW Key", "Motor CCW Key", "Rotate Left Key", "Rotate Right Key", "Shoot Key", "Jump Key",
        "Network Order", "Fullscreen"};
    std::vector<std::string> actual;
    // Comparing the whole list of names catches an attribute that was added, dropped, renamed or
    // moved; looking each one up by name would miss a changed order.
    for (const JXBaseAttribute* attribute : settings->getAttributes()) {
        actual.push_back(attribute->getName());
    }
    EXPECT_EQ(actual, names);

    EXPECT_EQ(settings->getName(), "");
    EXPECT_EQ(settings->getScreenAdjustment(), JXBaseModelGeneralSettings::kFromAspectRatio);
    EXPECT_EQ(settings->getOrientation(), JXBaseModelGeneralSettings::kPortrait);
    EXPECT_EQ(settings->getDesignSize(), fw::Size(640.0f, 1136.0f));
    EXPECT_EQ(settings->getObjectFrame(), fw::Rect(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(settings->isScenesRandomized());
    EXPECT_FALSE(settings->isUseEncryption());
    EXPECT_FALSE(settings->isFullscreen());
    EXPECT_EQ(settings->getLastId(), 0u);
    EXPECT_EQ(settings->getScoreType(), "Distance");
    EXPECT_EQ(settings->getShareScreen(), "Game Field Screen");
    EXPECT_EQ(settings->getVersionNumber(), "1.0");
    EXPECT_EQ(settings->getApplicationName(), "Untitled");
    EXPECT_EQ(settings->getAttribute<JXAttributeString>("Comments")->getValue(), "add comments here");
    EXPECT_EQ(settings->getResetText(),
              "PLEASE NOTE:  You are about to reset all your game progress and start completely over.  Are you "
              "sure you want to do that?");
    EXPECT_EQ(settings->getNotEnoughCurrencyText(), "Sorry, you don't have enough currency!");
    EXPECT_EQ(settings->getUserId(), "");
    EXPECT_TRUE(settings->getIconAttribute()->getExcludedFromAtlasState());
    EXPECT_FALSE(settings->getIconAttribute()->getValue());

    const std::pair<const char*, std::int32_t> keys[] = {
        {"Move Up Key", 16777235}, {"Move Down Key", 16777237}, {"Move Left Key", 16777234},
        {"Move Right Key", 16777236}, {"Motor CW Key", 88}, {"Motor CCW Key", 90}, {"Rotate Left Key", 44},
        {"Rotate Right Key", 46}, {"Shoot Key", 32}, {"Jump Key", 74}};
    for (const auto& [name, code] : keys) {
        EXPECT_EQ(settings->getKey(name), code) << name;
    }
    // The largest 32-bit unsigned number, so no id is cut off by the attribute's range.
    EXPECT_EQ(settings->getAttribute<JXAttributeUInt>("Last ID")->getMax(), 4294967295u);

    const JXGameplayDefaults& defaults = settings->getGameplayDefaults();
    EXPECT_EQ(defaults.gravity, fw::Vec2(0.0f, -50.0f));
    EXPECT_EQ(defaults.characterFriction, fw::Vec2(0.8f, 1.0f));
    EXPECT_FLOAT_EQ(defaults.gameSpeedIncrease, 0.1f);
    EXPECT_TRUE(defaults.forcedMovement);
}

// Both create and clone, whatever its flags, hand back the shared instance, so code that copies
// models cannot end up with a second set of settings.
TEST_F(GeneralSettings, OneInstanceCloneIsItselfAndNeverAChild)
{
    auto* controller = JXModelController::getInstance();
    auto settings = JXModelGeneralSettings::getInstance();
    EXPECT_EQ(JXModelGeneralSettings::create(), settings);
    EXPECT_EQ(settings->clone(true, true), settings);
    EXPECT_EQ(settings->clone(false, false), settings);
    EXPECT_TRUE(controller->isRegistered(*settings));

    auto parent = JXTestModel::create();
    // The call is accepted without an error but adds nothing.
    parent->addChild(settings);
    EXPECT_TRUE(parent->getChildren().empty());

    // A size other than the default tells the two instances apart below: the fresh one must show
    // 640 x 1136 and the old one must keep 320 x 480.
    settings->setDesignSize(320.0f, 480.0f);
    // Ends the sharing and the registration, not the object: the local pointer keeps the old
    // settings alive. That also means the fresh instance cannot get the same address, so comparing
    // the pointers is meaningful.
    JXModelGeneralSettings::destroyShared();
    EXPECT_FALSE(controller->isRegistered(*settings));
    auto fresh = JXModelGeneralSettings::getInstance();
    EXPECT_NE(fresh, settings);
    EXPECT_NE(fresh->getId(), settings->getId());
    EXPECT_TRUE(controller->isRegistered(*fresh));
    EXPECT_EQ(fresh->getDesignSize(), fw::Size(640.0f, 1136.0f));
    EXPECT_EQ(settings->getDesignSize(), fw::Size(320.0f, 480.0f));
}

TEST_F(GeneralSettings, SetDesignSizeReportsOnlyAChange)
{
    auto settings = JXModelGeneralSettings::getInstance();
    JXRecordingConsumer consumer;
    settings->addConsumer(&consumer);
    // Equal to the default size, so nothing changes and no event may come. The swapped sides that
    // follow give exactly one.
    settings->setDesignSize(640.0f, 1136.0f);
    EXPECT_TRUE(consumer.events.empty());
    settings->setDesignSize(1136.0f, 640.0f);
    EXPECT_EQ(consumer.events, std::vector<std::string>{"attr:Design Size:0"});
    // The consumer is a local object and the settings are shared, so it has to be taken off before
    // it goes out of scope.
    settings->removeConsumer(&consumer);
}

TEST_F(GeneralSettings, RoundTripsThroughPackAndUnpack)
{
    auto settings = JXModelGeneralSettings::getInstance();
    settings->setName("Settings");
    settings->setDesignSize(768.0f, 1024.0f);
    settings->getAttribute<JXAttributeString>("Application Name")->setValue("Rocket");
    settings->getAttribute<JXAttributeString>("User ID")->setValue("abc-123");
    // A negative code checks that the sign survives packing.
    settings->getAttribute<JXAttributeKey>("Jump Key")->setValue(-7);
    settings->setPlatformValue("Windows", "appId", "w1");
    settings->setPlatformValue("Steam", "appId", "s1");
    // An empty text is still an entry; the comparison of the whole dictionaries below would notice
    // if packing dropped it.
    settings->setPlatformValue("Steam", "adUnit", "");
    const std::int32_t id = settings->getId();

    Packed packed;
    pack(*settings, packed);
    // Without this, getInstance would return the changed object and the checks would pass even if
    // unpack read nothing. The old settings stay alive through the local pointer for the
    // comparison.
    JXModelGeneralSettings::destroyShared();
    auto loaded = JXModelGeneralSettings::getInstance();
    loaded->unpack(packed.map());

    // The fresh instance was made with an id of its own, so this one can only come from the map.
    EXPECT_EQ(loaded->getId(), id);
    EXPECT_EQ(loaded->getName(), "Settings");
    EXPECT_EQ(loaded->getDesignSize(), fw::Size(768.0f, 1024.0f));
    EXPECT_EQ(loaded->getApplicationName(), "Rocket");
    EXPECT_EQ(loaded->getUserId(), "abc-123");
    EXPECT_EQ(loaded->getKey("Jump Key"), -7);
    EXPECT_EQ(loaded->getPlatformSpecificValues(), settings->getPlatformSpecificValues());

    // Packing the loaded settings again must give the same bytes, which also covers attributes
    // that have no check of their own above.
    Packed again;
    pack(*loaded, again);
    msgpack::sbuffer first;
    msgpack::sbuffer second;
    msgpack::pack(first, packed.object);
    msgpack::pack(second, again.object);
    EXPECT_EQ(std::string(first.data(), first.size()), std::string(second.data(), second.size()));
}

TEST_F(GeneralSettings, LastIdMovesTheStoresNextId)
{
    auto settings = JXModelGeneralSettings::getInstance();
    settings->getAttribute<JXAttributeUInt>("Last ID")->setValue(500);
    Packed packed;
    pack(*settings, packed);
    // Reading the settings moves the store's counter: with a last id of 500 the next model made
    // gets 501.
    settings->unpack(packed.map());
    EXPECT_EQ(JXTestModel::create()->getId(), 501);
}

// Only a size with both sides zero counts as empty. A size with one zero side, such as 0 x 480, is
// kept as stored.
TEST_F(GeneralSettings, EmptyDesignSizeBecomesTheDefaultOthersStay)
{
    const std::pair<fw::Size, fw::Size> cases[] = {
        {fw::Size(0.0f, 0.0f), fw::Size(640.0f, 1136.0f)},
        {fw::Size(0.0f, 480.0f), fw::Size(0.0f, 480.0f)},
        {fw::Size(320.0f, 0.0f), fw::Size(320.0f, 0.0f)},
    };
    for (const auto& [stored, expected] : cases) {
        auto settings = JXModelGeneralSettings::getInstance();
        // Set on the attribute itself, so that the unusual sizes reach the packed map as they are.
        settings->getAttribute<JXAttributeSize>("Design Size")->setValue(stored, true);
        Packed packed;
        pack(*settings, packed);
        settings->unpack(packed.map());
        EXPECT_EQ(settings->getDesignSize(), expected);
    }
}

TEST_F(GeneralSettings, PlatformValuesAreReplacedWholeOrKept)
{
    auto settings = JXModelGeneralSettings::getInstance();
    settings->setPlatformValue("Android", "adUnit", "old");

    // An empty "platformSpecificValues" keeps what is there.
    Packed empty;
    {
        // Another model's map supplies the ordinary entries, and the empty platform map is the
        // only platform data in it.
        auto other = JXTestModel::create();
        JXMessagePackMap map(empty.zone);
        other->pack(map);
        map.putMap("platformSpecificValues", JXMessagePackMap(empty.zone));
        empty.object = JXMessagePackMap::toObject(map, empty.zone);
    }
    settings->unpack(empty.map());
    EXPECT_EQ(settings->getPlatformValue("Android", "adUnit"), "old");

    // Two platforms replace the whole dictionary.
    Packed two;
    {
        // This map holds nothing but the platform values, so unpack also has to cope with the
        // other keys being absent.
        JXMessagePackMap map(two.zone);
        JXMessagePackMap platforms(two.zone);
        JXMessagePackMap windows(two.zone);
        windows.putString("appId", "w");
        JXMessagePackMap steam(two.zone);
        steam.putString("appId", "s");
        platforms.putMap("Windows", windows);
        platforms.putMap("Steam", steam);
        map.putMap("platformSpecificValues", platforms);
        two.object = JXMessagePackMap::toObject(map, two.zone);
    }
    settings->unpack(two.map());
    // Two entries, not three: "Android" was not merged with the new platforms but dropped, and
    // asking for its value now gives an empty text.
    EXPECT_EQ(settings->getPlatformSpecificValues().size(), 2u);
    EXPECT_EQ(settings->getPlatformValue("Windows", "appId"), "w");
    EXPECT_EQ(settings->getPlatformValue("Steam", "appId"), "s");
    EXPECT_EQ(settings->getPlatformValue("Android", "adUnit"), "");
}

TEST_F(GeneralSettings, MistypedPlatformValueRaisesTheTypeErrorAndKeepsTheTexts)
{
    auto settings = JXModelGeneralSettings::getInstance();
    settings->setPlatformValue("Android", "adUnit", "old");
    Packed packed;
    JXMessagePackMap map(packed.zone);
    JXMessagePackMap platforms(packed.zone);
    JXMessagePackMap windows(packed.zone);
    // A number where a text is expected. The old text must still be there after the exception, so
    // the dictionary may not be emptied before the new values have been read.
    windows.putInt("appId", 5);
    platforms.putMap("Windows", windows);
    map.putMap("platformSpecificValues", platforms);
    packed.object = JXMessagePackMap::toObject(map, packed.zone);
    EXPECT_THROW(settings->unpack(packed.map()), msgpack::type_error);
    EXPECT_EQ(settings->getPlatformValue("Android", "adUnit"), "old");
}

TEST_F(GeneralSettings, GameOverDelayOfTheSelectedCharacter)
{
    JXModelController* store = JXModelController::getInstance();
    // Adds a character to the store; the order of the calls decides the index by which it is
    // selected.
    auto character = [store](float cameraFlash, float gameOverDelay) {
        auto model = JXModelAssetCharacter::create();
        model->getAttribute<JXAttributeFloat>("Camera Flash")->setValue(cameraFlash, true);
        model->getAttribute<JXAttributeFloat>("Game Over Delay")->setValue(gameOverDelay, true);
        store->addModel(model);
    };
    character(2.0f, 0.5f);
    character(0.25f, 1.5f);
    // Other assets do not count as characters.
    store->addModel(JXModelAssetActor::create());

    int selected = 0;
    JXModelGeneralSettings::setSelectedCharacterSource([&selected] { return selected; });
    // Each character's delay is the larger of its two values: 2.0 from (2.0, 0.5) and 1.5 from
    // (0.25, 1.5). Index 2 would be the actor if other assets counted, but it gives the fallback
    // 1.0, as does -1.
    const std::pair<int, float> cases[] = {{0, 2.0f}, {1, 1.5f}, {2, 1.0f}, {-1, 1.0f}};
    for (const auto& [index, expected] : cases) {
        selected = index;
        EXPECT_FLOAT_EQ(JXModelGeneralSettings::getInstance()->getSelectedCharacterGameOverDelay(), expected)
            << "index " << index;
    }
    // The source refers to a local variable, so it must be taken out before the test returns. With
    // no source the first character counts as selected, hence 2.0 again.
    JXModelGeneralSettings::setSelectedCharacterSource(nullptr);
    EXPECT_FLOAT_EQ(JXModelGeneralSettings::getInstance()->getSelectedCharacterGameOverDelay(), 2.0f);
}
