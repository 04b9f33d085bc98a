// The trigger objects of the field: their shared body set-up, the gatekeeper's count, the screen
// jump's switch and the camera trigger's zoom.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "JXAttributePoint.h"
#include "JXAttributeStringList.h"
#include "JXModelObjectAssetCamera.h"
#include "JXModelObjectGatekeeper.h"
#include "JXModelObjectLogic.h"
#include "JXModelObjectScreenJump.h"
#include "JXPCheckpointTable.h"
#include "JXPObjectAssetCamera.h"
#include "JXPObjectAssetGatekeeper.h"
#include "JXPObjectAssetScreenJump.h"
#include "field2d/fixtures/TriggerFieldFixture.h"

namespace {

using fieldtest::Probe;
using fieldtest::TriggerField;

class Triggers : public TriggerField {
protected:
    static std::shared_ptr<JXModelObjectGatekeeper> gatekeeperModel(float passedAmount)
    {
        auto placed = JXModelObjectGatekeeper::create();
        placed->getAttribute<JXAttributeFloat>("Passed Amount")->setValue(passedAmount);
        return placed;
    }
    static std::shared_ptr<JXModelObjectScreenJump> screenJumpModel(const std::string& port, const std::string& function)
    {
        auto placed = JXModelObjectScreenJump::create();
        placed->setName(port);
        placed->getAttribute<JXAttributeStringList>("Function")->setValue(function);
        return placed;
    }
    // A camera trigger with a body; with zoom, the attributes offset (100, 50), scale (2, 3) and
    // speed 2 after those of a placed asset object, with a text between them that is skipped.
    static std::shared_ptr<JXModelObjectAssetCamera> cameraModel(bool zoom)
    {
        auto placed = JXModelObjectAssetCamera::create();
        placed->setAsset(zoneAsset());
        if (zoom) {
            (new JXAttributePoint("Offset", placed.get()))->setValue(fw::Vec2(100.0f, 50.0f));
            new JXAttributeString("Note", placed.get());
            (new JXAttributePoint("Target Scale", placed.get()))->setValue(fw::Vec2(2.0f, 3.0f));
            (new JXAttributeFloat("Speed", placed.get()))->setValue(2.0f);
        }
        return placed;
    }
};

class CameraTriggers : public Triggers {};

}  // namespace

// Each trigger's body is dynamic, its fixture a sensor, its gravity scale 0, and a contact runs
// none of the asset object's collision callbacks.
TEST_F(Triggers, TriggersHaveSensorBodiesWithoutGravityAndNoCollisionCallbacks)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    struct Case {
        const char* name;
        std::shared_ptr<JXModelObject> placed;
        int kind;
    };
    const Case cases[] = {
        {"teleport", teleportModel({}), 256},
        {"gatekeeper", gatekeeperModel(5.0f), 128},
        {"screen jump", screenJumpModel("Nowhere", ""), 128},
        {"camera trigger", cameraModel(false), 128},
        {"logic object", JXModelObjectLogic::create(), 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* trigger = make<JXPObjectAsset>(field, c.placed, fw::Vec2(200.0f, 200.0f));
        ASSERT_NE(trigger, nullptr);
        EXPECT_EQ(trigger->getType(), c.kind);
        EXPECT_EQ(trigger->getCollisionType(), JXPObjectAsset::kCharacterCollision);
        b2Body* body = trigger->getBody();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->GetType(), b2_dynamicBody);
        ASSERT_NE(body->GetFixtureList(), nullptr);
        EXPECT_TRUE(body->GetFixtureList()->IsSensor());
        EXPECT_EQ(body->GetGravityScale(), 0.0f);
        int callbacks = 0;
        trigger->addEventCallback(JXPObjectAsset::kCollisionEvent, trigger,
                                  [&callbacks](JXPObjectAsset*, JXPObjectAsset*) { ++callbacks; });
        trigger->beginContact(fieldtest::addProbe(field, 1), nullptr, true);
        EXPECT_EQ(callbacks, 0);
    }
}

// "Passed Amount" 2: the first two contacts of player-side objects pass, every later one removes
// its object at the object's next update; every report counts, also from the same object, and
// objects of other kinds are not counted.
TEST_F(Triggers, AGatekeeperRemovesWhatComesAfterItsPassedAmount)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    auto* gate = make<JXPObjectAssetGatekeeper>(field, gatekeeperModel(2.0f), fw::Vec2(200.0f, 200.0f));
    ASSERT_NE(gate, nullptr);
    gate->beginContact(fieldtest::addProbe(field, 2), nullptr, true);
    gate->beginContact(nullptr, nullptr, true);
    EXPECT_EQ(gate->getPassedCount(), 0);
    std::vector<Probe*> passing = {fieldtest::addProbe(field, 1), fieldtest::addProbe(field, 1),
                                   fieldtest::addProbe(field, 1)};
    for (Probe* probe : passing) gate->beginContact(probe, nullptr, true);
    EXPECT_EQ(passing[0]->getPendingState(), JXPObject::kNoPendingState);
    EXPECT_EQ(passing[1]->getPendingState(), JXPObject::kNoPendingState);
    EXPECT_EQ(passing[2]->getPendingState(), JXPObject::kStateRemove);
    passing[2]->update(fieldtest::kFrame);
    EXPECT_EQ(passing[2]->getState(), JXPObject::kStateRemove);
    EXPECT_EQ(logged("gatekeeper begin contact"), 5);

    auto* twice = make<JXPObjectAssetGatekeeper>(field, gatekeeperModel(2.0f), fw::Vec2(400.0f, 200.0f));
    Probe* again = fieldtest::addProbe(field, 1);
    for (int i = 0; i < 2; ++i) twice->beginContact(again, nullptr, true);
    EXPECT_EQ(again->getPendingState(), JXPObject::kNoPendingState);
    twice->beginContact(again, nullptr, true);
    EXPECT_EQ(again->getPendingState(), JXPObject::kStateRemove);
}

// Three characters that start on the gate at once: one of them is removed.
TEST_F(Triggers, AGatekeeperCountsRealContacts)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    make<JXPObjectAssetGatekeeper>(field, gatekeeperModel(2.0f), fw::Vec2(300.0f, 300.0f));
    std::vector<JXPObjectAssetCharacter*> characters;
    for (float x : {290.0f, 300.0f, 310.0f}) {
        characters.push_back(character(field, fw::Vec2(x, 300.0f)));
        characters.back()->retain();
    }
    frames(2);
    int removed = 0;
    for (JXPObjectAssetCharacter* made : characters) {
        removed += made->getState() == JXPObject::kStateRemove ? 1 : 0;
        made->release();
    }
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(logged("gatekeeper begin contact"), 3);
}

// Only a living player character sets a screen jump off; each such contact jumps at the jump's
// next update (here: paused, to the UI screen that the port of the screen shown leads to).
TEST_F(Triggers, AScreenJumpFiresOnEveryContactOfALivingCharacter)
{
    auto hud = addHud();
    auto shop = uiPort(*hud->getParents().front(), "Shop", "ShopScreen");
    uiPort(*shop, "Shop", "ShopScreen2");
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    auto placed = screenJumpModel("Shop", "");
    placed->getAttribute<JXAttributeBool>("Pause Current World")->setValue(true);
    auto* jump = make<JXPObjectAssetScreenJump>(field, placed, fw::Vec2(200.0f, 200.0f));
    ASSERT_NE(jump, nullptr);
    JXPObjectAssetCharacter* dead = character(field, fw::Vec2(600.0f, 300.0f));
    dead->setState(JXPObject::kStateDead);
    jump->beginContact(dead, nullptr, true);
    jump->beginContact(fieldtest::addProbe(field, 1), nullptr, true);
    EXPECT_EQ(jump->getPendingState(), JXPObject::kNoPendingState) << "a dead character or another kind-1 object";
    frames(1);
    EXPECT_EQ(navigator->getCurrentScreenKey(), "Hud");

    JXPObjectAssetCharacter* living = character(field, fw::Vec2(700.0f, 300.0f));
    for (const char* key : {"ShopScreen", "ShopScreen2"}) {
        jump->beginContact(living, nullptr, true);
        EXPECT_EQ(jump->getPendingState(), 1);
        frames(1);
        EXPECT_EQ(navigator->getCurrentScreenKey(), key);
        EXPECT_TRUE(field->isPaused());
        field->setPaused(false);
    }
}

namespace {

// One world switch per test: the jump's "Function" decides whether the world it leads to
// restarts (its checkpoint is cleared) or is entered as it was.
class ScreenJumpToWorld : public Triggers, public ::testing::WithParamInterface<const char*> {};

}  // namespace

TEST_P(ScreenJumpToWorld, OnlyACheckpointJumpKeepsTheWorldItLeadsTo)
{
    const std::string function = GetParam();
    worldLink(*worldNode, "Next", "Other");
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    JXPCheckpointTable::getCheckpoint("Other").sectionId = 5;
    make<JXPObjectAssetScreenJump>(field, screenJumpModel("Next", function), fw::Vec2(300.0f, 300.0f));
    character(field, fw::Vec2(300.0f, 300.0f));
    frames(2);
    EXPECT_EQ(navigator->getWorldName(), "Other");
    JXPScreenScene* next = navigator->getGameScreenNode();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(JXPScreen::getRunningScreen(), next);
    EXPECT_EQ(JXPCheckpointTable::getCheckpoint("Other").sectionId, function == "kStartCheckpointJump" ? 5 : -1);
}

INSTANTIATE_TEST_SUITE_P(Functions, ScreenJumpToWorld, ::testing::Values("kStartCheckpointJump", "kJump", ""));

// The first player-side contact leads the pivot to the model's scale (the second vector) and
// offset (the first) at its speed; later contacts and other kinds do nothing.
TEST_F(CameraTriggers, TheFirstPlayerSideContactZoomsOnce)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    auto* trigger = make<JXPObjectAssetCamera>(field, cameraModel(true), fw::Vec2(300.0f, 300.0f));
    ASSERT_NE(trigger, nullptr);
    ASSERT_TRUE(trigger->hasZoom());
    trigger->beginContact(fieldtest::addProbe(field, 2), nullptr, true);
    EXPECT_FALSE(trigger->hasFired());

    character(field, fw::Vec2(300.0f, 300.0f));
    frames(1);
    EXPECT_TRUE(trigger->hasFired());
    frames(30);
    fw::Node* pivot = field->getPivotNode();
    EXPECT_NEAR(pivot->getScaleX(), 2.0f, 1e-4f);
    EXPECT_NEAR(pivot->getScaleY(), 3.0f, 1e-4f);
    EXPECT_NEAR(pivot->getPositionX(), 668.0f, 1e-2f);
    EXPECT_NEAR(pivot->getPositionY(), 370.0f, 1e-2f);

    pivot->setScale(1.0f);
    trigger->beginContact(fieldtest::addProbe(field, 1), nullptr, true);
    frames(5);
    EXPECT_EQ(pivot->getScaleX(), 1.0f) << "no second zoom";
}

TEST_F(CameraTriggers, ATriggerWithoutZoomValuesNeverZooms)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    auto* trigger = make<JXPObjectAssetCamera>(field, cameraModel(false), fw::Vec2(300.0f, 300.0f));
    ASSERT_NE(trigger, nullptr);
    EXPECT_FALSE(trigger->hasZoom());
    EXPECT_EQ(logged("has no zoom"), 1);
    character(field, fw::Vec2(300.0f, 300.0f));
    frames(31);
    EXPECT_TRUE(trigger->hasFired());
    EXPECT_EQ(field->getPivotNode()->getScaleX(), 1.0f);
    EXPECT_EQ(field->getPivotNode()->getScaleY(), 1.0f);
}
