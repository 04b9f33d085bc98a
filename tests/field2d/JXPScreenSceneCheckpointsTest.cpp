// The game field's checkpoints, its navigation through the flow graph's ports and the services
// power-ups ask of it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "JXAttributeInt.h"
#include "JXAttributeStringList.h"
#include "JXPObjectAssetPowerup.h"
#include "JXModelAssetPowerup.h"
#include "JXModelObjectAssetPowerup.h"
#include "JXModelObjectButton.h"
#include "JXPCheckpointTable.h"
#include "JXPObjectAssetMirror.h"
#include "JXPScreenUi.h"
#include "field2d/fixtures/FieldFlowFixture.h"

namespace {

using fieldtest::FieldFlowTest;

std::shared_ptr<JXModelObjectAssetPowerup> powerupModel(const std::string& type)
{
    auto asset = JXModelAssetPowerup::create();
    asset->getAttribute<JXAttributeStringList>("Powerup Type")->setValue(type);
    auto placed = JXModelObjectAssetPowerup::create();
    placed->setAsset(asset);
    return placed;
}

// A power-up of that type at x on the parent (the game layer when null), in a state.
JXPObjectAssetPowerup* addPowerup(JXPScreenScene* field, const std::string& type, float x, int state = 0,
                                  fw::Node* parent = nullptr)
{
    auto* powerup = new JXPObjectAssetPowerup(powerupModel(type));
    powerup->init();
    powerup->autorelease();
    powerup->setPosition(x, 0.0f);
    (parent ? parent : field->getGameLayer())->addChild(powerup);
    powerup->setGameLayer(field->getGameLayer());
    if (state != 0) powerup->setState(state);
    return powerup;
}

class FieldCheckpoints : public FieldFlowTest {};

}  // namespace

TEST_F(FieldCheckpoints, SavingKeepsTheSectionDistancePositionAndCamera)
{
    JXPScreenScene* field = runWithCharacter(1);  // placed at (100, 300): the initial position
    ASSERT_NE(field, nullptr);
    auto reached = section(600.0f);
    reached->placementDistance = 800.0f;
    JXPScoreRecord& global = JXPScoreTable::getRecord("");
    global.points.value = 12;
    global.distance.value = 900.0f;
    logLines.clear();

    field->saveCheckpoint(fw::Vec2(1000.0f, 200.0f), reached->getId());
    const JXPCheckpoint& checkpoint = JXPCheckpointTable::getCheckpoint("Field");
    EXPECT_EQ(checkpoint.sectionOffset, 800.0f);
    EXPECT_EQ(checkpoint.positionX, 1000.0f);
    EXPECT_EQ(checkpoint.positionY, 200.0f);
    EXPECT_EQ(checkpoint.sectionId, reached->getId());
    // The foot of (1000, 200) - (100, 300) on the gameplay line through the origin, negated.
    EXPECT_NEAR(checkpoint.secondPointX, -900.0f, 0.01f);
    EXPECT_NEAR(checkpoint.secondPointY, 0.0f, 0.01f);
    EXPECT_EQ(global.points.savedValue(), 12);
    EXPECT_EQ(global.distance.savedValue(), 900.0f);
    EXPECT_EQ(logged("[JXPSettingsController] - save"), 1);

    // An unknown section keeps the distance.
    field->saveCheckpoint(fw::Vec2(5.0f, 6.0f), 987654);
    EXPECT_EQ(checkpoint.sectionOffset, 800.0f);
    EXPECT_EQ(checkpoint.sectionId, 987654);
}

TEST_F(FieldCheckpoints, TheNearestUncollectedCheckpointAheadIsFoundAlsoNested)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    addPowerup(field, "kPowerupCheckpoint", -50.0f);      // behind
    addPowerup(field, "kPowerupCheckpoint", 100.0f, 1);  // collected
    addPowerup(field, "kPowerupCoin", 120.0f);           // another kind
    fieldtest::Probe* holder = fieldtest::addProbe(field, 2, 0, fw::Vec2(200.0f, 0.0f));
    JXPObjectAssetPowerup* nested = addPowerup(field, "kPowerupCheckpoint", 0.0f, 0, holder);
    JXPObjectAssetPowerup* loose = addPowerup(field, "kPowerupCheckpoint", 300.0f);

    EXPECT_EQ(field->findCheckpointPowerup(nullptr), nested);
    nested->setState(4);
    EXPECT_EQ(field->findCheckpointPowerup(nullptr), loose);
    EXPECT_EQ(field->findCheckpointPowerup(holder), nullptr) << "only the holder's subtree";
    loose->setState(4);
    EXPECT_EQ(field->findCheckpointPowerup(nullptr), nullptr);

    // Activating finds one that is already on the field first.
    JXPObjectAssetPowerup* ahead = addPowerup(field, "kPowerupCheckpoint", 250.0f);
    logLines.clear();
    field->activateCheckpoint();
    EXPECT_EQ(ahead->getState(), 1);
    EXPECT_EQ(logged("Checkpoint powerup activated for object that already created with distance: 250.000000"), 1);
}

// Without one on the field the search goes forward through the sections: a section holding a
// checkpoint power-up gets it made and activated at the searched distance; one without it is
// tried eleven times, then the search gives up with a warning; no sections at all end it silently.
TEST_F(FieldCheckpoints, ActivatingMakesOneAheadOrGivesUp)
{
    struct Case {
        const char* label;
        bool checkpointSection;
        bool otherSection;
        bool made;
        int warnings;
    };
    const std::vector<Case> cases = {
        {"a section with a checkpoint", true, false, true, 0},
        {"a section without one", false, true, false, 1},
        {"no sections", false, false, false, 0},
    };
    auto start = section(1400.0f);
    start->getAttribute<JXAttributeBool>("Init Section")->setValue(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::shared_ptr<JXModelLevelSection> ahead;
        std::shared_ptr<JXModelObjectAssetPowerup> checkpoint;
        if (c.checkpointSection) {
            ahead = section(500.0f);
            checkpoint = place(ahead, powerupModel("kPowerupCheckpoint"), "powerup", fw::Vec2(40.0f, 0.0f));
        }
        if (c.otherSection) {
            ahead = section(500.0f, 1);
        }
        JXPScreenScene* field = runAgain();
        ASSERT_NE(field, nullptr);
        // What the level start streamed is gone: nothing to find on the field.
        field->getGameLayer()->removeAllChildren();
        const float queued = field->getQueuedDistance();
        logLines.clear();

        field->activateCheckpoint();
        fw::Node* made = checkpoint ? madeFor(field, checkpoint) : nullptr;
        EXPECT_EQ(made != nullptr, c.made);
        if (made) {
            EXPECT_EQ(static_cast<JXPObject*>(made)->getState(), 1);
            EXPECT_EQ(ahead->placementDistance, queued);
            EXPECT_EQ(made->getPosition().x, queued + 40.0f);
            EXPECT_EQ(logged("Checkpoint powerup activated for object that was not creatied at distance"), 1);
        }
        EXPECT_EQ(logged("Warning: checkpoint powerup NOT found"), c.warnings);
        // The next case streams only its own section.
        if (ahead) ahead->getAttribute<JXAttributeBool>("Muted")->setValue(true);
    }
}

namespace {

class FieldNavigation : public FieldFlowTest {};

}  // namespace

TEST_F(FieldNavigation, AJumpOpensAUiPortPausedAsAskedAndNothingWithoutALink)
{
    auto hud = addHud();
    auto hudNode = std::dynamic_pointer_cast<JXNodeUI>(hud->getParents().front());
    ASSERT_NE(hudNode, nullptr);
    uiPort(*hudNode, "Shop", "ShopScreen");

    // No link anywhere: nothing changes.
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    field->jumpToScreen("Nowhere", true, true, 0);
    EXPECT_FALSE(field->isPaused());
    EXPECT_EQ(navigator->getCurrentScreenKey(), "Hud");
    EXPECT_EQ(navigator->getWorldName(), "Field");

    // A UI port opens its screen, paused or not as asked.
    for (bool pause : {true, false}) {
        field = runAgain();
        ASSERT_NE(field, nullptr);
        field->jumpToScreen("Shop", pause, false, 0);
        EXPECT_EQ(field->isPaused(), pause);
        EXPECT_EQ(navigator->getCurrentScreenKey(), "ShopScreen");
        EXPECT_EQ(field->getUiLayer()->getModel()->getKey(), "ShopScreen");
    }
}

namespace {

// One world switch per test: a field made while another lives stands in for it.
class FieldWorldJump : public FieldFlowTest, public ::testing::WithParamInterface<bool> {};

}  // namespace

// A world port switches to the navigator's new scene; its field restarts its run only when asked
// (the other world's checkpoint is cleared).
TEST_P(FieldWorldJump, AWorldPortSwitchesToTheNavigatorsScene)
{
    const bool restartWorld = GetParam();
    addHud();
    worldLink(*worldNode, "Next", "Other");
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    JXPCheckpointTable::getCheckpoint("Other").sectionId = 5;
    field->jumpToScreen("Next", false, restartWorld, 0);
    EXPECT_EQ(navigator->getWorldName(), "Other");
    frames(1);
    JXPScreenScene* next = navigator->getGameScreenNode();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(JXPScreen::getRunningScreen(), next);
    EXPECT_EQ(JXPCheckpointTable::getCheckpoint("Other").sectionId, restartWorld ? -1 : 5);
}

INSTANTIATE_TEST_SUITE_P(RestartWorld, FieldWorldJump, ::testing::Bool());

TEST_F(FieldNavigation, AJumpDuringTheHudsCloseIsIgnoredAndOneAfterItWaitsForIt)
{
    auto hud = addHud();
    hud->getAttribute<JXAttributeInt>("Close Animation Frames")->setValue(6);
    auto hudNode = std::dynamic_pointer_cast<JXNodeUI>(hud->getParents().front());
    uiPort(*hudNode, "Shop", "ShopScreen");
    uiPort(*hudNode, "Map", "MapScreen");
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);

    field->jumpToScreen("Shop", false, false, 0);
    EXPECT_EQ(navigator->getCurrentScreenKey(), "Hud") << "waits for the close animation";
    field->jumpToScreen("Map", false, false, 0);
    for (int i = 0; i < 30; ++i) frames(1);
    EXPECT_EQ(navigator->getCurrentScreenKey(), "ShopScreen") << "the jump during the close was ignored";
    EXPECT_EQ(field->getUiLayer()->getModel()->getKey(), "ShopScreen");
}

// A button's action follows its model's "Name" from the world's node; no such port, nothing.
TEST_F(FieldNavigation, AButtonsNameLeadsToItsWorld)
{
    addHud();
    worldLink(*worldNode, "Bonus", "BonusWorld");
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    auto button = JXModelObjectButton::create();
    button->setName("Nope");
    field->performButtonAction(button);
    EXPECT_EQ(navigator->getWorldName(), "Field");
    button->setName("Bonus");
    field->performButtonAction(button);
    EXPECT_EQ(navigator->getWorldName(), "BonusWorld");
}

// The end of the world follows "End" from the UI node.
TEST_F(FieldNavigation, EndFollowsTheUiNodesEndPort)
{
    auto hud = addHud();
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    field->endWorld();
    EXPECT_EQ(navigator->getWorldName(), "Field") << "no End port";
    worldLink(*hud->getParents().front(), "End", "Finale");
    field->endWorld();
    EXPECT_EQ(navigator->getWorldName(), "Finale");
}

namespace {

// An asset object whose destroy and object types a test chooses.
class CheckpointEnemy : public JXPObjectAsset {
public:
    static CheckpointEnemy* create(int kind, int destroy, int object, bool awake)
    {
        auto* enemy = new CheckpointEnemy();
        enemy->init();
        enemy->autorelease();
        enemy->setType(kind);
        enemy->destroyType = destroy;
        enemy->objectType = object;
        if (awake) enemy->trigger();
        return enemy;
    }

private:
    CheckpointEnemy() : JXPObjectAsset(nullptr) {}
};

class FieldServices : public FieldFlowTest {};

}  // namespace

TEST_F(FieldServices, KillVisibleEnemiesTakesOnlyVisibleAwakeContactEnemies)
{
    struct Case {
        const char* label;
        int kind;
        int destroy;
        int object;
        bool awake;
        bool visible;
        bool nested;
        bool killed;
    };
    const std::vector<Case> cases = {
        {"enemy unit", 2, 1, 2, true, true, false, true},
        {"spawned copy (2 | 16)", 18, 1, 2, true, true, false, true},
        {"nested enemy", 2, 1, 2, true, true, true, true},
        {"power-up kind", 4, 1, 2, true, true, false, false},
        {"other destroy type", 2, 2, 2, true, true, false, false},
        {"asleep", 2, 1, 2, false, true, false, false},
        {"hidden", 2, 1, 2, true, false, false, false},
        {"platform object", 2, 1, 1, true, true, false, false},
    };
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    fieldtest::Probe* holder = fieldtest::addProbe(field, 2);
    std::vector<CheckpointEnemy*> made;
    for (const Case& c : cases) {
        CheckpointEnemy* enemy = CheckpointEnemy::create(c.kind, c.destroy, c.object, c.awake);
        (c.nested ? static_cast<fw::Node*>(holder) : field->getGameLayer())->addChild(enemy);
        enemy->setVisible(c.visible);
        made.push_back(enemy);
    }
    field->killVisibleEnemies();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].label);
        EXPECT_EQ(made[i]->getState() == 4, cases[i].killed);
    }
    EXPECT_EQ(holder->getState(), 0);
}

TEST_F(FieldServices, ActivePowerupsAndMirrors)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    // Coins: a second active power-up of an exclusive type would end the first.
    JXPObjectAssetPowerup* idle = addPowerup(field, "kPowerupCoin", 10.0f);
    JXPObjectAssetPowerup* first = addPowerup(field, "kPowerupCoin", 20.0f, 1);
    JXPObjectAssetPowerup* second = addPowerup(field, "kPowerupCoin", 30.0f, 1);
    addPowerup(field, "kPowerupStrike", 40.0f, 1);
    EXPECT_EQ(field->findActivePowerup("kPowerupCoin", nullptr), first);
    EXPECT_EQ(field->findActivePowerup("kPowerupCoin", first), second);
    EXPECT_EQ(field->findActivePowerup("kPowerupCoin", second), first);
    second->setState(4);
    EXPECT_EQ(field->findActivePowerup("kPowerupCoin", first), nullptr) << "the idle one is not active";
    EXPECT_EQ(idle->getState(), 0);
    EXPECT_EQ(field->findActivePowerup("kPowerupMagnet", nullptr), nullptr);

    auto* mirror = new JXPObjectAssetMirror(nullptr);
    mirror->init();
    mirror->autorelease();
    field->getGameLayer()->addChild(mirror);
    field->addMirror(mirror);
    field->addMirror(mirror);
    field->removeMirror(idle);
    EXPECT_EQ(field->getMirrors().size(), 2u) << "not a mirror";
    field->removeMirror(mirror);
    EXPECT_TRUE(field->getMirrors().empty());
}
