// The level start of a game field: the first sections, the horizon filled with whole frames, the
// start id of the navigator, the restore of a saved checkpoint, the scores, the power-up refills
// and the camera's smoothing.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "JXAttributeStringList.h"
#include "JXPObjectBackgroundLayer.h"
#include "JXModelAssetPowerup.h"
#include "JXModelObjectAssetCharacter.h"
#include "JXModelObjectAssetPowerup.h"
#include "JXModelObjectBackground.h"
#include "JXModelObjectButtonPowerup.h"
#include "JXModelScreen.h"
#include "JXPCheckpointTable.h"
#include "JXPGameFieldCamera.h"
#include "JXPScoreTable.h"
#include "JXPScreenNavigator.h"
#include "JXPSettingsController.h"
#include "base/__Array.h"
#include "field2d/fixtures/LevelFixture.h"

namespace {

using fieldtest::LevelTest;

// Confines the section to distances from 90000 to 90001. A queue of a few thousand never gets
// there, so such a section appears just where the level start asks for it: as the first section,
// by the start id or by a checkpoint.
void farAway(const std::shared_ptr<JXModelLevelSection>& section)
{
    section->getAttribute<JXAttributeFloat>("Start Distance")->setValue(90000.0f);
    section->getAttribute<JXAttributeFloat>("End Distance")->setValue(90001.0f);
}

// Counts the layer's children of kind 2. The cast skips nodes that are not game objects.
int unitsOnLayer(JXPScreenScene* field)
{
    int count = 0;
    for (fw::Node* child : field->getGameLayer()->getChildren())
        if (auto* object = dynamic_cast<JXPObject*>(child); object && object->getType() == 2) ++count;
    return count;
}

}  // namespace

// The start section brings the queue to 500 and two frames bring it to 1000 and 1500. That passes
// the horizon of 1400 and ends the fill, with one unit made for each of the three sections.
TEST_F(LevelTest, TheStartFillsTheHorizonWithWholeFrames)
{
    auto first = section(500.0f, 1);
    section(500.0f, 1);
    section(500.0f, 1);
    model->getAttribute<JXAttributeFloat>("Camera Smooth")->setValue(0.25f);
    // The level start writes its log lines while run() is working, so the capture has to enclose
    // that call.
    testing::internal::CaptureStderr();
    JXPScreenScene* field = run();
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(navigator->getStartSceneId(), first->getId());
    EXPECT_NE(log.find("[start] updaing object creation queue"), std::string::npos);
    // 500 from the start section, then one section per frame until the queue passes 1400.
    EXPECT_FLOAT_EQ(field->getQueuedDistance(), 1500.0f);
    EXPECT_EQ(unitsOnLayer(field), 3);
    EXPECT_FLOAT_EQ(field->getGameLayer()->getSmoothing(), 0.25f);
}

// Both sections are 2000 wide, which already passes the horizon of 1400. The one queued first is
// thus the only one, and the objects on the layer tell which it was.
TEST_F(LevelTest, TheNavigatorsStartIdQueuesItsSectionFirst)
{
    auto first = section(2000.0f, 1);
    farAway(first);
    auto chosen = section(2000.0f, 2);
    farAway(chosen);
    navigator->setStartSceneId(chosen->getId());
    testing::internal::CaptureStderr();
    JXPScreenScene* field = run();
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_NE(field, nullptr);
    EXPECT_NE(log.find("[destinetion] updaing object creation queue"), std::string::npos);
    EXPECT_EQ(log.find("[start] updaing"), std::string::npos);
    EXPECT_EQ(navigator->getStartSceneId(), chosen->getId());
    EXPECT_NE(madeFor(field, chosen->getObjects().front()), nullptr);
    EXPECT_EQ(madeFor(field, first->getObjects().front()), nullptr);
    EXPECT_FLOAT_EQ(field->getQueuedDistance(), 2000.0f);
}

// The first entry stores the start section's id in the navigator, and the second start finds it
// there. Only then are the init section's characters made, at their own coordinates with no
// section offset added.
TEST_F(LevelTest, ARestartMakesTheCharactersOfTheInitSections)
{
    // At 2000 wide this section fills the horizon alone, so the init section cannot get its
    // character made by ordinary streaming.
    auto start = section(2000.0f, 1);
    farAway(start);
    auto init = section(100.0f);
    init->getAttribute<JXAttributeBool>("Init Section")->setValue(true);
    auto character = place(init, JXModelObjectAssetCharacter::create(), "character", fw::Vec2(50.0f, 60.0f));
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(madeFor(field, character), nullptr) << "no start id was known when the field was entered";
    field->startLevel();
    fw::Node* made = madeFor(field, character);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getPosition(), fw::Vec2(50.0f, 60.0f));
    EXPECT_EQ(field->getInputController()->getCharacters()->count(), 1u);
}

// The checkpoint lies at x 2100 in a section that begins at 2000, which is local x 100: the place
// of the power-up "reached". Its section ends at 2000 + 400 = 2400, and the 300 wide section
// before it begins at 1700.
TEST_F(LevelTest, ASavedCheckpointIsWhereTheLevelResumes)
{
    auto start = section(1000.0f);
    farAway(start);
    auto character = place(start, JXModelObjectAssetCharacter::create(), "character", fw::Vec2(100.0f, 100.0f));
    auto before = section(300.0f, 1);
    auto own = section(400.0f);
    farAway(own);
    auto asset = JXModelAssetPowerup::create();
    // This value makes both power-ups checkpoints. They share the asset, so just their position
    // can tell the reached one from the other.
    asset->getAttribute<JXAttributeStringList>("Powerup Type")->setValue("kPowerupCheckpoint");
    JXModelController::getInstance()->addModel(asset);
    auto reached = place(own, JXModelObjectAssetPowerup::create(), "powerup", fw::Vec2(100.0f, 150.0f));
    reached->setAsset(asset);
    auto elsewhere = place(own, JXModelObjectAssetPowerup::create(), "powerup", fw::Vec2(300.0f, 150.0f));
    elsewhere->setAsset(asset);
    auto hanging = place(own, JXModelObject::create(), "linear", fw::Vec2(120.0f, 150.0f));
    link(own, reached, hanging);
    auto unit = place(own, JXModelObject::create(), "unit", fw::Vec2(50.0f, 100.0f));
    auto background = JXModelObjectBackground::create();
    background->setPosition(fw::Vec2(10.0f, 20.0f));
    model->addChild(background);

    // The current checkpoint belongs to the world in play, so the world has to be started before
    // it is fetched.
    navigator->startWorld("Field");
    JXPCheckpoint* checkpoint = JXPCheckpointTable::getCurrent();
    ASSERT_NE(checkpoint, nullptr);
    checkpoint->positionX = 2100.0f;
    checkpoint->positionY = 150.0f;
    checkpoint->secondPointX = -500.0f;
    checkpoint->sectionOffset = 2000.0f;
    checkpoint->sectionId = own->getId();

    JXPScoreRecord& record = JXPScoreTable::getRecord("");
    record.points.value = 50;
    // Only the points get a checkpoint copy. They must fall from 50 to 20, while the coins, with
    // no copy, fall from 7 to 0.
    record.points.checkpointCopy().value = 20;
    record.coins.value = 7;

    testing::internal::CaptureStderr();
    JXPScreenScene* field = run();
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_NE(field, nullptr);

    // The section before the checkpoint ends where the checkpoint's section begins.
    fw::Node* early = madeFor(field, before->getObjects().front());
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(early->getPosition(), fw::Vec2(1700.0f, 100.0f));
    fw::Node* madeUnit = madeFor(field, unit);
    ASSERT_NE(madeUnit, nullptr);
    EXPECT_EQ(madeUnit->getPosition(), fw::Vec2(2050.0f, 100.0f));
    EXPECT_FLOAT_EQ(field->getQueuedDistance(), 2400.0f);

    EXPECT_EQ(madeFor(field, reached), nullptr) << "the reached checkpoint is not made again";
    EXPECT_EQ(madeFor(field, hanging), nullptr) << "nor what hangs on it";
    EXPECT_NE(madeFor(field, elsewhere), nullptr);

    auto* player = dynamic_cast<JXPObjectAssetCharacter*>(madeFor(field, character));
    ASSERT_NE(player, nullptr);
    // The character was made in the start section at (100, 100); the checkpoint's position reaches
    // it as a direct target.
    EXPECT_EQ(player->getDirectTarget(), fw::Vec2(2100.0f, 150.0f));
    EXPECT_NE(log.find("Restore Camera Positon: -500.000000 0.000000"), std::string::npos);
    EXPECT_EQ(field->getGameLayer()->getPosition(), fw::Vec2(-500.0f, 0.0f));
    // The horizon is 1400 with the camera at 0, and a camera at -500 moves it on by 500. The queue
    // of 2400 already covers that, so no further section is needed.
    EXPECT_FLOAT_EQ(field->getSpawnHorizon(), 1900.0f);
    ASSERT_EQ(field->getBackgroundLayers().size(), 1u);
    // Without an "Image" the layer stays at the default position; the camera moves it back.
    EXPECT_EQ(field->getBackgroundLayers().front()->getPosition(), fw::Vec2(500.0f, 0.0f));

    EXPECT_EQ(record.points.value, 20) << "back to the checkpoint's value";
    EXPECT_EQ(record.coins.value, 0) << "0 without a checkpoint value";
}

// A saved checkpoint the level cannot be played from (a damaged or hand-edited settings file) had the
// level start fill the horizon for hours: it gets one line and the level starts from its beginning.
// A far one where bodies still move resumes there, the fill taking only the frames its sections take.
TEST_F(LevelTest, ACheckpointTheLevelCannotBePlayedFromStartsItFromItsBeginning)
{
    auto start = section(1000.0f);
    farAway(start);
    auto character = place(start, JXModelObjectAssetCharacter::create(), "character", fw::Vec2(100.0f, 100.0f));
    section(300.0f, 1);
    auto own = section(400.0f);
    farAway(own);
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    // The reference for a start from the beginning: 1000 from the start section, then 300 at a
    // time, 1300 and 1600, until 1400 is passed. A refused checkpoint must lead to this same
    // value.
    const float freshQueue = field->getQueuedDistance();
    ASSERT_FLOAT_EQ(freshQueue, 1600.0f);
    const auto countIn = [](const std::string& log, const std::string& line) {
        int count = 0;
        for (std::size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++count;
        return count;
    };
    // Looks the character up anew on each call, because every startLevel makes its objects again
    // and an earlier pointer would be stale.
    const auto player = [&] { return dynamic_cast<JXPObjectAssetCharacter*>(madeFor(field, character)); };

    struct Case {
        const char* name;
        float x, cameraX, distance;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // As a world coordinate 1.35e9 is 6.75e7, where neighbouring floats lie 8 apart, so a body's
    // step of less than 4 is rounded away. The rows with 1e8 fail for another reason: their
    // section begins at 2000, far behind the character or the view.
    const Case unplayable[] = {
        {"x 1e38", 1e38f, -500.0f, 2000.0f},
        {"camera infinite", 2100.0f, -inf, 2000.0f},
        {"distance not a number", 2100.0f, -500.0f, std::numeric_limits<float>::quiet_NaN()},
        {"x where no body moves", 1.35e9f, -500.0f, 2000.0f},
        {"camera where no body moves", 2100.0f, -1.35e9f, 2000.0f},
        {"the character far ahead of its section", 1.0e8f, -500.0f, 2000.0f},
        {"the view far ahead of its section", 2100.0f, -1.0e8f, 2000.0f},
    };
    // A reference into the table, so each assignment below replaces the saved checkpoint that the
    // next startLevel reads.
    JXPCheckpoint& checkpoint = JXPCheckpointTable::getCheckpoint("Field");
    for (const Case& c : unplayable) {
        SCOPED_TRACE(c.name);
        // The values go by position: the character's x and y, the camera's x and y, the section's
        // offset and its id.
        checkpoint = JXPCheckpoint{c.x, 150.0f, c.cameraX, 0.0f, c.distance, own->getId()};
        testing::internal::CaptureStderr();
        field->startLevel();
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(countIn(log, "[JXPScreenScene] the saved checkpoint"), 1) << log;
        EXPECT_EQ(countIn(log, "Restore Camera"), 0);
        EXPECT_FLOAT_EQ(field->getQueuedDistance(), freshQueue);
        EXPECT_EQ(field->getGameLayer()->getPosition(), fw::Vec2(0.0f, 0.0f));
        ASSERT_NE(player(), nullptr);
        EXPECT_EQ(player()->getDirectTarget(), fw::Vec2(0.0f, 0.0f)) << "not placed";
    }

    // A checkpoint taken high above the level's line (a climb) resumes, and the height queues no
    // more sections than the view's place along the level needs.
    struct Tall {
        const char* name;
        float y, cameraY;
        int sections;
    };
    const Tall playable[] = {{"on the line", 150.0f, 0.0f, 3}, {"a climb", 3700.0f, -3500.0f, 3},
                             {"far above", 150.0f, -1.0e8f, 3}};
    // Only the heights differ between the rows. Sections follow one another along x, so a camera
    // at y -1e8 must cost the same three sections as one on the line.
    for (const Tall& c : playable) {
        SCOPED_TRACE(c.name);
        checkpoint = JXPCheckpoint{2100.0f, c.y, -1800.0f, c.cameraY, 2000.0f, own->getId()};
        testing::internal::CaptureStderr();
        field->startLevel();
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(countIn(log, "[JXPScreenScene] the saved checkpoint"), 0) << log;
        EXPECT_EQ(countIn(log, "Restore Camera"), 1);
        EXPECT_EQ(countIn(log, "add level section"), c.sections) << log;
        ASSERT_NE(player(), nullptr);
        EXPECT_EQ(player()->getDirectTarget(), fw::Vec2(2100.0f, c.y));
    }

    // Here the section begins at 1e8 as well, so character and view are close to it and the
    // checkpoint is accepted. In world units that is 5e6, where floats lie 0.5 apart.
    checkpoint = JXPCheckpoint{1.0e8f + 100.0f, 150.0f, -1.0e8f, 0.0f, 1.0e8f, own->getId()};
    testing::internal::CaptureStderr();
    field->startLevel();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(countIn(log, "[JXPScreenScene] the saved checkpoint"), 0);
    EXPECT_EQ(countIn(log, "Restore Camera Positon: -100000000.000000 0.000000"), 1) << log;
    ASSERT_NE(player(), nullptr);
    // Floats near 1e8 lie 8 apart, so 1e8 + 100 is stored as 100000096. The expected value uses
    // the same expression and rounds the same way.
    EXPECT_EQ(player()->getDirectTarget(), fw::Vec2(1.0e8f + 100.0f, 150.0f));
    // The start section, the one before the checkpoint and its own; the view (this character has
    // no body, so it stays where it was made and the camera goes back to it) needs no more.
    EXPECT_EQ(countIn(log, "add level section"), 3) << log;
    EXPECT_FLOAT_EQ(field->getQueuedDistance(), 1.0e8f + 400.0f);
}

// A refill raises the stock to the maximum without its fraction, so 5.7 gives 5. It never lowers a
// stock: 9 stays 9 with a maximum of 5. With the refill off, 1 stays 1.
TEST_F(LevelTest, PowerupButtonsRefillAtTheStartUpToTheirMaximum)
{
    auto screen = JXModelScreen::create();
    JXModelController::getInstance()->addModel(screen);
    JXPSettingsController* settings = JXPSettingsController::getInstance();
    struct Case {
        bool refill;
        float maximum;
        int before;
        int after;
    };
    const Case cases[] = {{true, 5.0f, 2, 5}, {true, 5.7f, 0, 5}, {true, 5.0f, 9, 9}, {false, 5.0f, 1, 1}};
    std::vector<std::shared_ptr<JXModelAssetPowerup>> assets;
    for (const Case& c : cases) {
        auto asset = JXModelAssetPowerup::create();
        JXModelController::getInstance()->addModel(asset);
        auto button = JXModelObjectButtonPowerup::create();
        // The button names its asset by id, written as text, so the asset must have its id before
        // this line.
        button->getAttribute<JXAttributeStringList>("Powerup Selection")->setValue(std::to_string(asset->getId()));
        button->getAttribute<JXAttributeBool>("Refill At Start")->setValue(c.refill);
        button->getAttribute<JXAttributeFloat>("Max Refill")->setValue(c.maximum);
        JXModelController::getInstance()->addModel(button);
        screen->addChild(button);
        // The stock is set before run(), since the refill happens during the level start.
        settings->setInventoryCount(asset, c.before);
        assets.push_back(asset);
    }
    ASSERT_NE(run(), nullptr);
    for (std::size_t i = 0; i < assets.size(); ++i) {
        EXPECT_EQ(settings->getInventoryCount(assets[i]), cases[i].after) << "case " << i;
    }
}
