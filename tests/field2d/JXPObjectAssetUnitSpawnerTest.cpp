// Spawner units on a running game field, the character's bullet unit, and the units' sounds.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "JXAttributeSound.h"
#include "JXModelObjectAssetCharacter.h"
#include "JXModelSound.h"
#include "JXPAnimationObject.h"
#include "JXPInputController.h"
#include "JXSound.h"
#include "field2d/fixtures/UnitFixture.h"
#include "services/fixtures/SoundTestSupport.h"

namespace fieldtest {
namespace {

using Frames = std::vector<int>;

// UnitShooting derives from this fixture too, so the shooting tests and the permanent-spawning
// tests place the same kind of spawner and differ in the action name they pass.
class UnitSpawner : public UnitWorld {
protected:
    // A platform in view of the field with a spawner of that action and period.
    std::shared_ptr<JXModelObjectAssetUnit> spawnerModel(const std::string& action, float rate)
    {
        auto model = unitModel("kPlatformObjectType", fw::Vec2(300, 300), fw::Size(20, 20));
        addSpawner(model, action, rate);
        return model;
    }
};

TEST_F(UnitSpawner, PermanentSpawnerCopiesAtOnceThenEveryRunDownPeriod)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    JXPObjectAssetUnit* unit = placeUnit(field, spawnerModel("kPermanentSpawning", 1.0f));
    EXPECT_TRUE(unit->isSpawnActive());
    ASSERT_NE(unit->getBody(), nullptr);
    EXPECT_TRUE(unit->getBody()->GetFixtureList()->IsSensor()) << "a spawner never blocks";
    EXPECT_FALSE(unit->getIdleAnimation()->isVisible()) << "a spawner is not shown";

    // The timer is tested before it runs down, and 60 steps of 1/60 leave it just above 0.
    EXPECT_EQ(spawnFrames(field, unit, 130), (Frames{1, 62, 123}));

    std::vector<JXPObjectAssetUnit*> copies = copiesOn(field);
    ASSERT_EQ(copies.size(), 3u);
    JXPObjectAssetUnit* copy = copies.front();
    // A placed unit has type 2; a copy carries 16 on top of it.
    EXPECT_EQ(copy->getType(), 2 | 16);
    EXPECT_FALSE(copy->isSpawnedByCharacter());
    // A copy is awake before its first update, while a placed unit has to pass its wake-up rule
    // first.
    EXPECT_TRUE(copy->isTriggered());
    EXPECT_EQ(copy->getPosition(), unit->getPosition());
    EXPECT_EQ(copy->getLocalZOrder(), unit->getModel()->getZDepth());
    ASSERT_NE(copy->getBody(), nullptr);
    EXPECT_FALSE(copy->getBody()->GetFixtureList()->IsSensor());
    copy->update(kFrame);
    EXPECT_TRUE(copy->getIdleAnimation()->isVisible());
    // 70 updates are longer than one period, so a copy that had kept a running spawner would show
    // up here. If copies could spawn, their number would multiply with each period.
    EXPECT_EQ(spawnFrames(field, copy, 70), Frames{}) << "copies never spawn";

    // Hiding a copy changes its state inside the call, with no update in between. Its sibling
    // keeps state 0, so the removal concerns the hidden copy alone.
    copy->setVisible(false);
    EXPECT_EQ(copy->getState(), JXPObject::kStateRemove) << "a copy out of view is removed";
    EXPECT_EQ(copies[1]->getState(), 0);
}

TEST_F(UnitSpawner, ASpawnPeriodThatIsNotANumberCountsAsOneSecond)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    auto model = spawnerModel("kPermanentSpawning", 1.0f);
    // The NaN goes in as the variation of the rate, beside the base value of 1, so the period
    // drawn from both is not a number. The expected updates 1 and 62 are those of a one-second
    // timer.
    model->getSpawnerComponent()->getAttribute<JXAttributeFloat>("Spawn Rate")->setVariableValue(
        std::numeric_limits<float>::quiet_NaN());
    JXPObjectAssetUnit* unit = placeUnit(field, model);
    EXPECT_EQ(spawnFrames(field, unit, 70), (Frames{1, 62}));
}

struct ShootingCase {
    const char* action;
    // Updates are counted from the second press. The first shot fell on update 1 and its timer
    // ends at update 62; 10 + 5 = 15 updates have passed by then, so a timer left running fires at
    // 62 - 15 = 47. A zeroed one fires at 1 and again at 62.
    Frames secondPress;  // after 10 held and 5 released updates
};

class UnitShooting : public UnitSpawner, public ::testing::WithParamInterface<ShootingCase> {};

// The first press fires at once; a second press zeroes the running timer only for the resetting
// kind.
TEST_P(UnitShooting, FiresOnTheShootActionAndTheSecondPressFollowsTheTimerRule)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    JXPObjectAssetUnit* unit = placeUnit(field, spawnerModel(GetParam().action, 1.0f));
    JXPInputController* controller = JXPInputController::getInstance();
    EXPECT_EQ(spawnFrames(field, unit, 3), Frames{}) << "nothing before the press";
    controller->pressAction(8, nullptr);
    EXPECT_EQ(spawnFrames(field, unit, 10), Frames{1});
    controller->releaseAction(8, nullptr);
    // The timer goes on running down during these 5 released updates; the 47 of the second case
    // depends on it.
    EXPECT_EQ(spawnFrames(field, unit, 5), Frames{});
    controller->pressAction(8, nullptr);
    EXPECT_EQ(spawnFrames(field, unit, 70), GetParam().secondPress);
}

INSTANTIATE_TEST_SUITE_P(Actions, UnitShooting,
                         ::testing::Values(ShootingCase{"kShootingSpawning", Frames{1, 62}},
                                           ShootingCase{"kNonResetShootingSpawning", Frames{47}}),
                         [](const ::testing::TestParamInfo<ShootingCase>& info) {
                             // Drops the leading "k", so the first case is named
                             // "ShootingSpawning".
                             return std::string(info.param.action).substr(1);
                         });

TEST_F(UnitSpawner, TheCharacterBulletUnitShootsWhileTheActionIsHeld)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    // The shot's animation has to be in the asset before the character is built from it below.
    setAnimation("Bullet Animation", animationOf(1, "Shot"));
    auto placed = JXModelObjectAssetCharacter::create();
    placed->setAsset(asset);
    placed->getAttribute<JXAttributePoint>("Position")->setValue(fw::Vec2(300, 300), true);
    auto* character = new JXPObjectAssetCharacter(placed);
    character->init();
    field->getGameLayer()->addChild(character);
    character->setGameLayer(field->getGameLayer());
    character->initPhysics(field->getWorld(), false);
    // The layer holds the character since addChild, so the reference from new can be given up
    // while the pointer stays usable.
    character->release();

    JXPInputController* controller = JXPInputController::getInstance();
    EXPECT_EQ(spawnFrames(field, character, 5), Frames{});
    controller->pressAction(8, nullptr);
    // "Spawn Rate" 0.25: 15 steps of 1/60 leave the timer just above 0.
    EXPECT_EQ(spawnFrames(field, character, 40), (Frames{1, 17, 33}));
    controller->releaseAction(8, nullptr);
    EXPECT_EQ(spawnFrames(field, character, 40), Frames{});
    for (JXPObjectAssetUnit* shot : copiesOn(field)) {
        EXPECT_EQ(shot->getType(), 2 | 16);
        EXPECT_EQ(shot->getLinearVelocity(), fw::Vec2(60, 0));
    }
}

TEST_F(UnitSpawner, ARefusedSpawnIsRetriedOnALaterFrame)
{
    auto model = spawnerModel("kPermanentSpawning", 1.0f);
    // No game field runs yet: the awake spawner waits without touching its timer.
    JXPObjectAssetUnit* outside = makeUnit(model);
    // This flag marks a unit whose spawner is live; copies have it false. It is set by hand
    // because the unit was made without being placed on a field.
    outside->setSpawnedByCharacter(true);
    outside->update(kFrame);
    outside->update(kFrame);
    EXPECT_TRUE(outside->isTriggered());
    // A timer still at 0 means that no period was started for a spawn that did not happen, so the
    // first update with a running field spawns.
    EXPECT_EQ(outside->getSpawnTimer(), 0.0f);

    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(spawnFrames(field, outside, 1), Frames{1});

    // Inside the world's step the spawn is refused; the next update makes it.
    JXPObjectAssetUnit* unit = placeUnit(field, model);
    int refused = 0;
    unit->addEventCallback(JXPObjectAsset::kCollisionEvent, unit, [&](JXPObjectAsset* self, JXPObjectAsset*) {
        const std::size_t before = copiesOn(field).size();
        // Box2D locks its world while it reports contacts, and no body can be created then.
        // Comparing the number of copies before and after shows that the call made none.
        self->spawnTick();
        if (copiesOn(field).size() == before && self->getWorld()->IsLocked()) ++refused;
    });
    Probe* probe = addProbe(field, 1, 0, unit->getPosition());
    b2BodyDef definition;
    // The body must be dynamic, since Box2D makes no contact between two bodies that are both not
    // dynamic. It is centred on the spawner so that they overlap in the first step.
    definition.type = b2_dynamicBody;
    definition.position = unit->getBody()->GetPosition();
    b2Body* body = field->getWorld()->CreateBody(&definition);
    b2PolygonShape box;
    box.SetAsBox(0.2f, 0.2f);
    b2FixtureDef fixture;
    fixture.shape = &box;
    // The cast to JXPObjectAsset comes first because the stored integer has to be turned back into
    // exactly the pointer type it was made from.
    fixture.userData.pointer = reinterpret_cast<std::uintptr_t>(static_cast<JXPObjectAsset*>(probe));
    body->CreateFixture(&fixture);
    // The world is stepped directly, so no update of the unit comes between the refusal and the
    // checks below.
    field->getWorld()->Step(kFrame, 6, 6);
    field->getWorld()->DestroyBody(body);
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(unit->getSpawnTimer(), 0.0f);
    EXPECT_EQ(spawnFrames(field, unit, 1), Frames{1});
}

// ---- sounds -------------------------------------------------------------------------------------

class UnitSounds : public UnitWorld {
protected:
    void SetUp() override
    {
        UnitWorld::SetUp();
        tones.emplace();
    }
    // Teardown runs in the reverse order of set-up: the units and their sounds go before the tones
    // they play from.
    void TearDown() override
    {
        UnitWorld::TearDown();
        tones.reset();
    }
    // The obstacle's sound attribute gets a one-second tone of its own.
    std::shared_ptr<JXModelSound> sound(const std::shared_ptr<JXModelObjectAssetUnit>& unit, const char* name, int id)
    {
        auto model = tones->tone(id);
        obstacleOf(unit)->getAttribute<JXAttributeSound>(name)->setValue(model, true);
        return model;
    }
    static std::vector<int> playing(const std::shared_ptr<JXModelSound>& model)
    {
        return soundtest::ToneFolder::playingKinds(model);
    }

    // Optional, so that the tones are made and dropped at fixed points in SetUp and TearDown and
    // not with the fixture object.
    std::optional<soundtest::ToneFolder> tones;
};

TEST_F(UnitSounds, WakeUpAndDeathSoundsPlayOnceOfKindOne)
{
    for (const char* wakeUp : {"kTimeBasedWakeup", "kNoWakeup"}) {
        SCOPED_TRACE(wakeUp);
        auto model = unitModel();
        addWakeup(model, wakeUp, 500.0f);
        const auto wake = sound(model, "WakeUp Sound", 9101);
        const auto death = sound(model, "Death Sound", 9102);
        JXPObjectAssetUnit* unit = makeUnit(model);
        ASSERT_NE(unit->getWakeUpSound(), nullptr);
        unit->update(kFrame);
        ASSERT_TRUE(unit->isTriggered());
        // A unit without a wake-up rule is woken as well, and its sound object exists, but the
        // sound stays silent.
        const bool rule = std::string(wakeUp) != "kNoWakeup";
        EXPECT_EQ(playing(wake), rule ? std::vector<int>{1} : std::vector<int>{});
        if (rule) {
            EXPECT_FALSE(unit->getWakeUpSound()->isLooping());
        }

        unit->setState(JXPObject::kStateDead);
        EXPECT_EQ(playing(death), std::vector<int>{1});
        // The model has no defeated animation, so death leads to removal within the same call; the
        // death sound is playing nevertheless.
        EXPECT_EQ(unit->getState(), JXPObject::kStateRemove);
        EXPECT_EQ(unit->getWakeUpSound()->getState(), JXSound::kStateStopped) << "removal stops it";
        // The one-second death tone outlasts the unit. It is stopped here so that it does not
        // sound on into the pass for the next rule.
        JXSound::stopAll(JXSound::kAllKinds, false);
    }
}

}  // namespace
}  // namespace fieldtest
