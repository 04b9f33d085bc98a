// Power-ups on a running game field: collection by the character, the rewards, the end and
// removal with and without reward labels, exclusive kinds, the gameplay tuning they lend, where
// their start animation stays, the field kinds, shadows and field rectangles, and the field's
// power-up reward.
#include <gtest/gtest.h>

#include <box2d/box2d.h>
#include <msgpack.hpp>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "JXAttributeAnimation.h"
#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributePoint.h"
#include "JXAttributeSound.h"
#include "JXAttributeStringList.h"
#include "JXKeyTable.h"
#include "JXMessagePackMap.h"
#include "JXModelAnimation.h"
#include "JXModelAssetPowerup.h"
#include "JXModelGeneralSettings.h"
#include "JXModelObjectAssetPowerup.h"
#include "JXModelSound.h"
#include "JXPAnimationObject.h"
#include "JXPCheckpointTable.h"
#include "JXPObjectAssetPowerup.h"
#include "JXSound.h"
#include "audio/AudioEngine.h"
#include "field2d/fixtures/CharacterWorldFixture.h"
#include "field2d/fixtures/FieldFlowFixture.h"
#include "label/LabelBMFont.h"
#include "services/fixtures/SoundTestSupport.h"
#include "ui/fixtures/ScreenTestSupport.h"

namespace {

using fieldtest::kFrame;
using fieldtest::Probe;
using PoweredCharacter = JXPObjectAssetCharacter;
using Powerup = JXPObjectAssetPowerup;

// Default position of both place() and character(), so a test that leaves both out gets two
// overlapping 20 x 20 shapes and a contact from the next world step. It is also the window centre
// that the screen constraint test expects, 568 and 320.
const fw::Vec2 kSpot(568.0f, 320.0f);

// Stores the value as the data file delivers it: setValue would clamp a value that is not a number.
void setPowerupFloat(JXModel& model, const char* name, float value)
{
    // The map is written and read while the key table knows "value"; the entry exists for the
    // length of this call only.
    JXKeyTable::replace({{"value", 0}});
    // Declared before the map that takes it, so that it is destroyed after the map.
    msgpack::zone zone;
    JXMessagePackMap map(zone);
    map.putFloat("value", value);
    model.getAttribute<JXAttributeFloat>(name)->unpack(map);
    // Leaves the table empty instead of putting back what it held, so a test with key entries of
    // its own has to install them after this call.
    JXKeyTable::replace({});
}
// The name has to be one of the model's string list attributes: the result of the lookup is used
// without a check.
void setText(JXModel& model, const char* name, const std::string& value)
{
    model.getAttribute<JXAttributeStringList>(name)->setValue(value);
}

// An animation of one image; with loop false its end is reported once.
std::shared_ptr<JXModelAnimation> oneImage(bool loop = true)
{
    auto animation = fieldtest::animationOf(1);
    animation->getAttribute<JXAttributeBool>("Loop")->setValue(loop, true);
    return animation;
}

// Fixture of the tests below. start() comes first in a test that uses place() or character(),
// because both work on the field it stores; asset() is static and needs no field. A power-up is
// then driven in one of three ways: by a real contact from the world step, by collect(), which
// reports the contact by hand, or by setState(1), which activates it at once and without a
// collector.
class Powerups : public fieldtest::FieldFlowTest {
protected:
    // The sounds and the engine are reached through static calls and would outlive the test, so
    // they are shut down after each one, before the base class takes its own set-up apart. A test
    // without sounds never filled the tone folder, and the reset does nothing then.
    void TearDown() override
    {
        tones.reset();
        JXSound::stopAll(JXSound::kAllKinds, true);
        fw::AudioEngine::end();
        FieldFlowTest::TearDown();
    }

    // Hands the field back as well as storing it, so that a test can stop with an ASSERT when the
    // run failed, before place() or character() would use a null field.
    JXPScreenScene* start()
    {
        field = run();
        return field;
    }

    // A power-up asset of the type with an idle animation of one image and a 20 x 20 shape.
    static std::shared_ptr<JXModelAssetPowerup> asset(const std::string& type, float duration = 0.0f)
    {
        // Built from scratch on each call, so a test may change the attributes of one asset
        // without touching another's.
        auto made = JXModelAssetPowerup::create();
        setText(*made, "Powerup Type", type);
        // Goes through the unpacking helper because one test passes a Duration that is not a
        // number.
        setPowerupFloat(*made, "Duration", duration);
        // Needed for collection: a power-up without an idle animation gets no body and can't be
        // touched.
        made->getAttribute<JXAttributeAnimation>("Idle Animation")->setValue(oneImage());
        // The world counts 20 points as one metre, so this shape is 1 x 1 metre around the
        // power-up's position.
        made->addCollisionRectangle(fw::Size(20, 20), fw::Vec2(0, 0));
        return made;
    }

    // The power-up of the asset at the position, on the parent (the game layer when null) with
    // its physics in the field's world.
    Powerup* place(const std::shared_ptr<JXModelAssetPowerup>& powerupAsset, fw::Vec2 position = kSpot,
                   fw::Node* parent = nullptr)
    {
        // The asset and the position go into the placement model before the power-up is built from
        // it. The physics comes last, when the power-up has its parent and its game layer.
        auto placed = JXModelObjectAssetPowerup::create();
        placed->setAsset(powerupAsset);
        placed->setPosition(position);
        auto* powerup = new Powerup(placed);
        powerup->init();
        // Gives up the reference from new; from addChild on the parent keeps the power-up alive.
        powerup->autorelease();
        (parent ? parent : field->getGameLayer())->addChild(powerup);
        // The game layer is set even when the parent is another node, as for the power-up inside a
        // holder in the tuning test.
        powerup->setGameLayer(field->getGameLayer());
        powerup->initPhysics(field->getWorld(), true);
        return powerup;
    }

    // A player character on the game layer with a 20 x 20 body, registered with the field.
    PoweredCharacter* character(fw::Vec2 position = kSpot)
    {
        // The collision rectangle belongs to the character's asset, the position to its placement,
        // so both are set before the object is made.
        auto placed = fieldtest::mortalCharacterModel();
        placed->getCharacterAsset()->addCollisionRectangle(fw::Size(20, 20), fw::Vec2(0, 0));
        placed->setPosition(position);
        auto* made = new PoweredCharacter(placed);
        made->init();
        made->autorelease();
        field->getGameLayer()->addChild(made);
        made->setGameLayer(field->getGameLayer());
        made->initPhysics(field->getWorld(), false);
        // Without this the input controller would not know the character, and the tests that ask
        // it for a live character or the focus point, or expect a reward to be collected, depend
        // on that.
        field->getInputController()->addCharacter(made);
        return made;
    }

    // The character touches the power-up; its next update activates it.
    static void collect(Powerup* powerup, JXPObjectAsset* by)
    {
        // Reporting the contact by hand means that the two need not overlap: most tests keep the
        // power-up at (100, 100) and the character at kSpot. The update both activates the
        // power-up and counts as the first frame of its duration, which the frame counts in the
        // duration tests include.
        powerup->beginContact(by, nullptr, true);
        powerup->update(kFrame);
    }

    // The power-ups on the game layer, in child order.
    std::vector<Powerup*> powerupsOnField() const
    {
        // Looks at direct children only, so a power-up inside another object is not found. One
        // that has ended is still listed for as long as it hangs on the layer.
        std::vector<Powerup*> found;
        for (fw::Node* child : field->getGameLayer()->getChildren()) {
            if (auto* powerup = dynamic_cast<Powerup*>(child)) found.push_back(powerup);
        }
        return found;
    }

    // Read by place() and character(). A test that runs several fields has to store each new one
    // here, or they would go on working with the previous field.
    JXPScreenScene* field = nullptr;
    // The tone files of the tests that play sounds.
    std::optional<soundtest::ToneFolder> tones;
};

}  // namespace

// ---- collection and rewards -----------------------------------------------------------------------

// On a 2D field the current record is the global one: a coin, and the same coin given as the
// field's reward, count there once each (they used to count twice).
TEST_F(Powerups, ACharacterCollectsInTheUpdateAfterTheContactAndTheRewardCountsOnce)
{
    ASSERT_NE(start(), nullptr);
    auto coin = asset("kPowerupCoin");
    setPowerupFloat(*coin, "Reward Coins", 5.0f);
    setPowerupFloat(*coin, "Reward Points", 7.0f);
    JXPScoreRecord& global = JXPScoreTable::getRecord("");
    // Chosen between the two totals to come: the first coin brings 5 and must leave the best at 8,
    // the second brings 10 and must raise it to 10.
    global.coins.best = 8;
    PoweredCharacter* hero = character();
    Powerup* powerup = place(coin);
    ASSERT_NE(powerup->getBody(), nullptr);
    // A sensor reports the contact but does not push the character away.
    EXPECT_TRUE(powerup->getBody()->GetFixtureList()->IsSensor());

    // Both stand at kSpot, so a single step is enough for Box2D to report the contact.
    field->getWorld()->Step(kFrame, 6, 6);
    EXPECT_EQ(powerup->getCollector(), hero);
    // Box2D locks the world while it reports contacts, and bodies can't be created or destroyed
    // then. The power-up therefore only notes the collector and the pending state 1, and leaves
    // the rest to its update.
    EXPECT_EQ(powerup->getState(), 0) << "nothing happens inside the contact report";
    EXPECT_EQ(powerup->getPendingState(), 1);
    EXPECT_TRUE(powerup->isCollected());
    EXPECT_EQ(global.coins.value, 0);

    // One call goes through the whole life: the pending state 1 activates the coin and pays the
    // reward, the Duration of 0 is over at once, and with no labels to wait for the end (4) leads
    // straight to the removal (7).
    powerup->update(kFrame);
    EXPECT_EQ(powerup->getState(), 7) << "a coin of Duration 0 without labels ends and goes in its first frame";
    EXPECT_EQ(global.coins.value, 5);
    EXPECT_EQ(global.coins.total, 5);
    EXPECT_EQ(global.coins.best, 8);
    EXPECT_EQ(global.points.value, 7);
    EXPECT_EQ(global.points.total, 7);
    EXPECT_EQ(global.points.best, 7);
    EXPECT_EQ(powerup->getCollector(), nullptr) << "released on removal";

    // The field pays for its own reward power-up exactly once: 5 + 5 = 10 coins and 7 + 7 = 14
    // points. Paying it twice would give 15 and 21.
    field->addPowerupReward(coin, true);
    EXPECT_EQ(global.coins.value, 10);
    EXPECT_EQ(global.coins.total, 10);
    EXPECT_EQ(global.coins.best, 10);
    EXPECT_EQ(global.points.value, 14);
}

// No start() here: the power-up has no field, layer or body, and the reward still has to reach the
// global record.
TEST_F(Powerups, WithoutARunningFieldTheRewardCountsOnce)
{
    auto coin = asset("kPowerupCoin");
    setPowerupFloat(*coin, "Reward Coins", 5.0f);
    setPowerupFloat(*coin, "Reward Points", 7.0f);
    auto placed = JXModelObjectAssetPowerup::create();
    placed->setAsset(coin);
    auto* powerup = new Powerup(placed);
    powerup->init();
    // A state set directly takes effect within the call, unlike one noted by a contact, which
    // waits for the update.
    powerup->setState(1);
    EXPECT_TRUE(powerup->isActive());
    EXPECT_EQ(JXPScoreTable::getRecord("").coins.value, 5);
    EXPECT_EQ(JXPScoreTable::getRecord("").points.value, 7);
    // Never handed to a parent or to autorelease, so the test gives back the reference from new
    // itself.
    powerup->release();
}

TEST_F(Powerups, OnlyALiveCharacterThatIsNotASpawnedCopyCollects)
{
    struct Case {
        const char* label;
        // The kind is a set of bits. 17 contains the character bit 1 as well as 16, so a test for
        // bit 1 alone would wrongly let the projectile collect.
        int kind;
        int state;
        bool collects;
    };
    const std::vector<Case> cases = {
        {"character", 1, 0, true},
        {"character's projectile (1 | 16)", 17, 0, false},
        {"unit", 2, 0, false},
        {"dead character", 1, 4, false},
        {"removed character", 1, 7, false},
    };
    ASSERT_NE(start(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh power-up for each case, so that a collector noted in an earlier one can't decide
        // the next.
        Powerup* powerup = place(asset("kPowerupCoin"), fw::Vec2(100, 100));
        Probe* other = fieldtest::addProbe(field, c.kind, c.state);
        powerup->beginContact(other, nullptr, true);
        EXPECT_EQ(powerup->getCollector() == other, c.collects);
        // A refused contact must leave no pending state either, or the next update would activate
        // a power-up that nobody collected.
        EXPECT_EQ(powerup->getPendingState(), c.collects ? 1 : JXPObject::kNoPendingState);
    }

    // Once activated (or ended) a power-up is not collected again.
    Powerup* used = place(asset("kPowerupInvincibility", 5.0f), fw::Vec2(100, 100));
    // The Duration of 5 keeps it in state 1, so the contact that follows meets a power-up in use
    // and not one that is already gone.
    used->setState(1);
    used->beginContact(fieldtest::addProbe(field, 1), nullptr, true);
    EXPECT_EQ(used->getCollector(), nullptr);
}

TEST_F(Powerups, WithoutAnIdleAnimationThereIsNoBodyAndNoCollection)
{
    ASSERT_NE(start(), nullptr);
    auto bare = asset("kPowerupCoin");
    bare->getAttribute<JXAttributeAnimation>("Idle Animation")->setValue(nullptr);
    // Stands at kSpot like the power-up, so a body on the power-up would be touched within the
    // frames below.
    character();
    Powerup* powerup = place(bare);
    EXPECT_EQ(powerup->getBody(), nullptr);
    powerup->trigger();
    EXPECT_FALSE(powerup->isTriggered()) << "awake only with a body";
    frames(3);
    EXPECT_EQ(powerup->getState(), 0);
    EXPECT_FALSE(powerup->isCollected());
}

// ---- duration, labels and removal ----------------------------------------------------------------

TEST_F(Powerups, TheEndRemovesAtOnceUnlessBothRewardLabelsFloat)
{
    struct Case {
        const char* label;
        bool coinLabel;
        bool pointsLabel;
        float duration;
        // 4 means ended but still on the field while the labels float, 7 means removed.
        int stateAfterEnd;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The rows with a single label are the telling ones: that label is created and shown, yet the
    // power-up does not wait for it. Only the pair delays the removal.
    const std::vector<Case> cases = {
        {"no labels", false, false, 0.0f, 7},
        {"both labels", true, true, 0.0f, 4},
        {"coin label only", true, false, 0.0f, 7},
        {"points label only", false, true, 0.0f, 7},
        {"a Duration that is not a number counts as 0", false, false, nan, 7},
    };
    fwtest::TempDir dir;
    uitest::makeFont(dir, 7001);
    ASSERT_NE(start(), nullptr);
    Probe* hero = fieldtest::addProbe(field, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto coin = asset("kPowerupCoin", c.duration);
        setPowerupFloat(*coin, "Reward Coins", 5.0f);
        setPowerupFloat(*coin, "Reward Points", 7.0f);
        coin->getAttribute<JXAttributeBool>("Show coin reward")->setValue(c.coinLabel, true);
        coin->getAttribute<JXAttributeBool>("Show points reward")->setValue(c.pointsLabel, true);
        // The log is cleared before the power-up is placed and read before it is collected, so the
        // message about the Duration must come from the set-up and appear exactly once.
        logLines.clear();
        Powerup* powerup = place(coin, fw::Vec2(100, 100));
        EXPECT_EQ(powerup->getCoinLabel() != nullptr, c.coinLabel);
        EXPECT_EQ(powerup->getPointsLabel() != nullptr, c.pointsLabel);
        EXPECT_EQ(logged("\"Duration\" is not a finite number"), std::isnan(c.duration) ? 1 : 0);
        // With a Duration of 0, or one that counts as 0, this one update both activates and ends
        // the power-up.
        collect(powerup, hero);
        EXPECT_FALSE(powerup->isActive());
        EXPECT_EQ(powerup->getState(), c.stateAfterEnd);
        // Takes the coin label when there is one and the points label otherwise. The expected text
        // follows that choice: "5" for coins, "7" for points. Without labels there is nothing to
        // check.
        if (fw::LabelBMFont* label = powerup->getCoinLabel() ? powerup->getCoinLabel() : powerup->getPointsLabel()) {
            EXPECT_EQ(label->getParent(), powerup) << "a label goes with its power-up";
            EXPECT_TRUE(label->isVisible());
            EXPECT_EQ(label->getString(), powerup->getCoinLabel() ? "5" : "7");
        }
        // In the other cases the power-up has already been removed and nothing floats.
        if (c.stateAfterEnd != 4) continue;

        // Both labels float for one second: t counts the activating frame too.
        for (int i = 1; i < 30; ++i) powerup->update(kFrame);
        for (fw::LabelBMFont* label : {powerup->getCoinLabel(), powerup->getPointsLabel()}) {
            // (t x 60, sin(t x pi) x 60 - t x 20) at t = 0.5, opacity (1 - t) x 255.
            EXPECT_NEAR(label->getPositionX(), 30.0f, 0.01f);
            // 60 x sin(pi / 2) - 0.5 x 20 = 60 - 10 = 50.
            EXPECT_NEAR(label->getPositionY(), 50.0f, 0.01f);
            // Half of 255 is 127.5, so the tolerance of 1 leaves open which way it is rounded.
            EXPECT_NEAR(label->getOpacity(), 127, 1);
        }
        // 30 frames have passed; these 28 make it 58, about 0.97 s, just short of the second.
        for (int i = 30; i < 58; ++i) powerup->update(kFrame);
        EXPECT_EQ(powerup->getState(), 4) << "one second has not passed yet";
        // Four more make 62 frames, about 1.03 s. Stopping two frames before and two after the
        // 60th keeps the rounding of the summed frame times out of the result.
        for (int i = 58; i < 62; ++i) powerup->update(kFrame);
        EXPECT_EQ(powerup->getState(), 7);
        EXPECT_FALSE(powerup->getCoinLabel()->isVisible());
        EXPECT_FALSE(powerup->getPointsLabel()->isVisible());
    }
}

TEST_F(Powerups, ADurationRunsInTheActiveStateOnly)
{
    ASSERT_NE(start(), nullptr);
    Powerup* powerup = place(asset("kPowerupInvincibility", 0.5f), fw::Vec2(100, 100));
    // Ten frames are a sixth of a second; counted by mistake, they would leave about 0.33 of the
    // 0.5 s.
    for (int i = 0; i < 10; ++i) powerup->update(kFrame);
    EXPECT_FLOAT_EQ(powerup->getRemainingTime(), 0.5f) << "not collected: the time waits";
    collect(powerup, fieldtest::addProbe(field, 1));
    powerup->setEnabled(false);
    EXPECT_TRUE(powerup->isEnabled()) << "an active power-up keeps moving";
    // With the frame inside collect() this makes 29 of the 30 frames in half a second.
    for (int i = 1; i < 29; ++i) powerup->update(kFrame);
    EXPECT_EQ(powerup->getState(), 1);
    // The 30th frame reaches 0.5 s on paper. The second update covers a tiny remainder that
    // rounding may leave.
    powerup->update(kFrame);
    powerup->update(kFrame);
    EXPECT_EQ(powerup->getState(), 7);
}

// ---- exclusive kinds, protection and the strike ----------------------------------------------------

TEST_F(Powerups, ASecondInvincibilityEndsTheFirstAndTheCharacterIsProtectedMeanwhile)
{
    ASSERT_NE(start(), nullptr);
    PoweredCharacter* hero = character();
    // Far below the other objects, so that damage comes only from the direct calls to
    // applyContactDamage and not from a contact in the world.
    fieldtest::Block* enemy = fieldtest::Block::create(fw::Vec2(0, -500), fw::Size(10, 10), field->getWorld(),
                                                       JXPObjectAsset::kCharacterCollision,
                                                       JXPObjectAsset::kDestroyCollision);
    field->getGameLayer()->addChild(enemy);
    // The layer holds the block from here on; the reference from create is given back.
    enemy->release();
    Powerup* first = place(asset("kPowerupInvincibility", 10.0f), fw::Vec2(100, 100));
    Powerup* second = place(asset("kPowerupInvincibility", 10.0f), fw::Vec2(200, 100));

    collect(first, hero);
    EXPECT_TRUE(first->isActive());
    EXPECT_TRUE(hero->hasActivePowerups());
    JXPObjectAsset::applyContactDamage(enemy, hero);
    EXPECT_FALSE(hero->isKillPending()) << "not hit";

    // The first ends before the second starts: ended and, without labels, removed at once.
    std::vector<int> firstStates;
    // Notes, at the moment the first is removed, whether the second is already active. A list
    // instead of a flag also shows that the event came exactly once.
    first->addEventCallback(JXPObjectAsset::kRemovalEvent, first, [&](JXPObjectAsset*, JXPObjectAsset*) {
        firstStates.push_back(second->isActive() ? 1 : 0);
    });
    collect(second, hero);
    EXPECT_EQ(firstStates, std::vector<int>{0}) << "the first went while the second was not active yet";
    EXPECT_EQ(first->getState(), 7);
    EXPECT_TRUE(second->isActive());
    // The first one's removal must take only itself off the character and leave the second one's
    // entry in place.
    EXPECT_TRUE(hero->hasActivePowerups());

    second->setState(4);
    EXPECT_FALSE(hero->hasActivePowerups()) << "each dropped itself from the character";
    // The same hit as before, now without an active invincibility. That it counts shows the
    // power-up was what stopped the earlier one.
    JXPObjectAsset::applyContactDamage(enemy, hero);
    EXPECT_TRUE(hero->isKillPending());
}

TEST_F(Powerups, TheStrikePushesAlongTheLongSideOfTheScreen)
{
    using GS = JXBaseModelGeneralSettings;
    struct Case {
        const char* label;
        GS::Orientation orientation;
        b2Vec2 push;
    };
    const std::vector<Case> cases = {
        {"landscape", GS::kLandscape, b2Vec2(30.0f, 0.0f)},
        {"portrait", GS::kPortrait, b2Vec2(0.0f, 30.0f)},
    };
    auto* orientation = JXModelGeneralSettings::getInstance()->getAttribute<GS::JXAttributeOrientation>("Orientation");
    // The settings are a single shared instance, so the orientation is remembered here and put
    // back at the end for the tests that follow.
    const GS::Orientation before = orientation->getValue();
    ASSERT_NE(start(), nullptr);
    PoweredCharacter* hero = character();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        orientation->setValue(c.orientation, true);
        // Clears the push of the previous case, so that the velocity read afterwards is this
        // strike's alone.
        hero->getBody()->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        Powerup* strike = place(asset("kPowerupStrike", 10.0f), fw::Vec2(100, 100));
        collect(strike, hero);
        // Read straight after the collection, with no world step in between, so gravity has not
        // yet added to it.
        EXPECT_EQ(hero->getBody()->GetLinearVelocity(), c.push);
        EXPECT_TRUE(hero->hasActivePowerups());
    }
    orientation->setValue(before, true);
}

// ---- gameplay tuning --------------------------------------------------------------------------------

TEST_F(Powerups, OverlappingGameplayPowerupsRestoreTheTuningFromBeforeTheFirst)
{
    ASSERT_NE(start(), nullptr);
    // The tuning lives in two places, the settings and the physics world. Both are checked after
    // each change, because one could be restored without the other.
    const fw::Vec2 gravityBefore = settings->getGravity();
    const fw::Vec2 speedBefore = settings->getMoveSpeed();
    auto gameplay = [](fw::Vec2 gravity, fw::Vec2 maxSpeed) {
        auto made = asset("kPowerupGameplay", 10.0f);
        made->getAttribute<JXAttributePoint>("Gravity")->setValue(gravity, true);
        made->getAttribute<JXAttributePoint>("Max Speed")->setValue(maxSpeed, true);
        return made;
    };
    auto worldGravity = [this]() {
        const b2Vec2 g = field->getWorld()->GetGravity();
        return fw::Vec2(g.x, g.y);
    };
    // The first inside another object: the field's search for an active power-up of the same type
    // looks at the game layer's own children only, so the two overlap.
    Probe* holder = fieldtest::addProbe(field, 2);
    // Gravity and speed differ between the two power-ups and from each other's results, so each
    // check can tell whose tuning is in force.
    Powerup* first = place(gameplay(fw::Vec2(0, -20), fw::Vec2(30, 0)), fw::Vec2(0, 0), holder);
    Powerup* second = place(gameplay(fw::Vec2(0, -40), fw::Vec2(60, 0)), fw::Vec2(100, 100));

    first->setState(1);
    EXPECT_EQ(settings->getGravity(), fw::Vec2(0, -20));
    EXPECT_EQ(settings->getMoveSpeed(), fw::Vec2(10, 0)) << "Max Speed / 3";
    EXPECT_EQ(worldGravity(), fw::Vec2(0, -20));
    second->setState(1);
    EXPECT_TRUE(first->isActive());
    EXPECT_EQ(settings->getGravity(), fw::Vec2(0, -40));
    EXPECT_EQ(worldGravity(), fw::Vec2(0, -40));
    // The older one ends first. Putting back its saved values here would take the tuning away from
    // the second, which is still active.
    first->setState(4);
    EXPECT_EQ(settings->getGravity(), fw::Vec2(0, -40)) << "the first's end changes nothing";
    // 60 / 3 = 20, still the second one's speed.
    EXPECT_EQ(settings->getMoveSpeed(), fw::Vec2(20, 0));
    EXPECT_EQ(worldGravity(), fw::Vec2(0, -40));
    // The last one to end restores the values from before the first. Had it saved what it found on
    // its own start, the gravity would stay at the first one's -20.
    second->setState(4);
    EXPECT_EQ(settings->getGravity(), gravityBefore);
    EXPECT_EQ(settings->getMoveSpeed(), speedBefore);
    EXPECT_EQ(worldGravity(), gravityBefore);
}

// ---- placement of the start animation ------------------------------------------------------------

TEST_F(Powerups, ACharacterConstraintFollowsTheCollectorAndNeedsALiveCharacter)
{
    ASSERT_NE(start(), nullptr);
    // A magnet: under an invincibility the character could not die.
    auto follower = asset("kPowerupMagnet", 10.0f);
    setText(*follower, "Animation Placement", "kPowerupCharacterConstraint");
    // The image loops, so the animation does not end while the test runs.
    follower->getAttribute<JXAttributeAnimation>("Start Animation")->setValue(oneImage());
    PoweredCharacter* hero = character(fw::Vec2(500, 300));
    Powerup* powerup = place(follower, fw::Vec2(100, 100));
    collect(powerup, hero);
    ASSERT_NE(powerup->getStartAnimation(), nullptr);
    // The animation stays a child of the power-up, and the power-up itself moves with the
    // character. The replacing behaviour further down hangs it on the character instead.
    EXPECT_EQ(powerup->getStartAnimation()->getParent(), powerup);
    EXPECT_TRUE(powerup->getStartAnimation()->isVisible());
    EXPECT_EQ(powerup->getIdleAnimation()->getParent(), nullptr) << "the idle animation is taken away";

    hero->setPosition(600, 350);
    hero->setScale(2.0f);
    powerup->update(kFrame);
    EXPECT_EQ(powerup->getPosition(), fw::Vec2(600, 350));
    EXPECT_FLOAT_EQ(powerup->getScaleX(), 2.0f);
    // The body has to follow the node: 600 / 20 = 30 and 350 / 20 = 17.5 metres. Otherwise it
    // would stay at the old place in the world.
    const b2Vec2& body = powerup->getBody()->GetPosition();
    EXPECT_NEAR(body.x, 30.0f, 1e-4f);
    EXPECT_NEAR(body.y, 17.5f, 1e-4f);

    // No live character: the start animation is not shown.
    hero->setState(4);
    // Checks the precondition of the second half: with another live character registered, the late
    // power-up would have someone to follow.
    ASSERT_FALSE(field->getInputController()->hasLiveCharacter());
    Powerup* late = place(follower, fw::Vec2(100, 100));
    late->setState(1);
    EXPECT_TRUE(late->isActive());
    EXPECT_EQ(late->getStartAnimation()->getParent(), nullptr);
    EXPECT_FALSE(late->getStartAnimation()->isVisible());
}

TEST_F(Powerups, AScreenConstraintKeepsThePowerupAtTheWindowCentre)
{
    ASSERT_NE(start(), nullptr);
    auto fixed = asset("kPowerupMagnet", 10.0f);
    setText(*fixed, "Animation Placement", "kPowerupScreenConstraint");
    Powerup* powerup = place(fixed, fw::Vec2(100, 100));
    powerup->setState(1);
    // Moves the layer under the window. The centre (568, 320) then lies at (668, 370) in the
    // layer's own coordinates, and the power-up has to make up for the shift in its next update.
    field->getGameLayer()->setPosition(-100.0f, -50.0f);
    powerup->update(kFrame);
    EXPECT_EQ(powerup->getPosition(), fw::Vec2(568 + 100, 320 + 50));
}

TEST_F(Powerups, AReplacingStartAnimationLeavesTheCharacterWhenItEnds)
{
    ASSERT_NE(start(), nullptr);
    auto replacing = asset("kPowerupInvincibility", 10.0f);
    setText(*replacing, "Animation Placement", "kPowerupCharacterConstraint");
    setText(*replacing, "Animation Behaviour", "kReplaceBehaviour");
    // Must not loop: only an animation that ends reports its end, and the clean-up under test
    // hangs on that report.
    replacing->getAttribute<JXAttributeAnimation>("Start Animation")->setValue(oneImage(false));
    PoweredCharacter* hero = character();
    Powerup* powerup = place(replacing, fw::Vec2(100, 100));
    collect(powerup, hero);
    JXPAnimationObject* animation = powerup->getStartAnimation();
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->getParent(), hero);
    EXPECT_EQ(hero->getCurrentStateAnimation(), animation);

    ASSERT_TRUE(animation->animationEndedCallback);
    // The test reports the end itself instead of running frames until the image is over.
    animation->animationEndedCallback();
    EXPECT_NE(animation->getParent(), hero);
    EXPECT_EQ(hero->getCurrentStateAnimation(), nullptr);
    EXPECT_FALSE(animation->isVisible());
    EXPECT_TRUE(powerup->isActive()) << "the power-up itself goes on";
}

TEST_F(Powerups, TheCollectorsRemovalClearsTheCollectorAndTheStartSound)
{
    // The folder is kept in the fixture and not in the test body, so the tone file stays until
    // TearDown.
    const auto sound = tones.emplace().tone(7101);
    auto sounding = asset("kPowerupInvincibility", 10.0f);
    sounding->getAttribute<JXAttributeSound>("Start Sound")->setValue(sound, true);

    ASSERT_NE(start(), nullptr);
    PoweredCharacter* hero = character();
    Powerup* powerup = place(sounding, fw::Vec2(100, 100));
    collect(powerup, hero);
    JXSound* playing = powerup->getStartSound();
    ASSERT_NE(playing, nullptr);
    EXPECT_EQ(playing->getKind(), 1);
    EXPECT_TRUE(playing->isDeleteWhenFinished());

    // State 7 raises the removal event, through which the power-up drops the collector. It must
    // drop the sound too, as nobody is left for it to belong to.
    hero->setState(7);
    EXPECT_EQ(powerup->getCollector(), nullptr);
    EXPECT_EQ(powerup->getStartSound(), nullptr);
    // Searches the live sounds by their model, because the pointer taken above may no longer be
    // valid at this point.
    for (const JXSound* live : JXSound::getLiveSounds()) EXPECT_NE(live->getModel(), sound);
}

// ---- the field kinds ---------------------------------------------------------------------------------

TEST_F(Powerups, TheMagnetAndKillAllEnemiesActOnTheField)
{
    ASSERT_NE(start(), nullptr);
    Powerup* magnet = place(asset("kPowerupMagnet", 10.0f), fw::Vec2(100, 100));
    magnet->setState(1);
    EXPECT_TRUE(field->isMagnetActive());
    magnet->setState(4);
    EXPECT_FALSE(field->isMagnetActive());

    fieldtest::Block* enemy = fieldtest::Block::create(kSpot, fw::Size(10, 10), field->getWorld(),
                                                       JXPObjectAsset::kCharacterCollision,
                                                       JXPObjectAsset::kDestroyCollision, 2, 2);
    field->getGameLayer()->addChild(enemy);
    enemy->release();
    // The enemy is triggered before the power-up goes off.
    enemy->trigger();
    // Activating is enough: the enemy is dead when setState returns, without an update or a world
    // step.
    place(asset("kPowerupKillAllEnemies"), fw::Vec2(100, 100))->setState(1);
    EXPECT_EQ(enemy->getState(), 4);
}

TEST_F(Powerups, ACheckpointPowerupSavesItsPositionAndSection)
{
    ASSERT_NE(start(), nullptr);
    Powerup* checkpoint = place(asset("kPowerupCheckpoint"), fw::Vec2(700, 200));
    checkpoint->setLevelSectionId(4321);
    checkpoint->setState(1);
    // The checkpoint is filed under the name of the world the test runs in.
    const JXPCheckpoint& saved = JXPCheckpointTable::getCheckpoint("Field");
    // The saved place is the power-up's own, not a character's: this test has no character.
    EXPECT_EQ(saved.positionX, 700.0f);
    EXPECT_EQ(saved.positionY, 200.0f);
    EXPECT_EQ(saved.sectionId, 4321);
}

TEST_F(Powerups, RestartAndNextCheckpointRestartTheLevel)
{
    for (const char* type : {"kPowerupRestartCheckpoint", "kPowerupNextCheckpoint"}) {
        SCOPED_TRACE(type);
        // Each type needs a new field, since the pass before ended with a restart of its level.
        field = runAgain();
        ASSERT_NE(field, nullptr);
        Probe* marker = fieldtest::addProbe(field, 2);
        // Kept alive by the test, so that its parent can still be asked for after the restart has
        // taken it off the layer.
        marker->retain();
        // An uncollected checkpoint ahead: the next-checkpoint power-up activates it first.
        Powerup* ahead = place(asset("kPowerupCheckpoint"), fw::Vec2(900, 100));
        logLines.clear();
        Powerup* powerup = place(asset(type), fw::Vec2(100, 100));
        powerup->setState(1);
        powerup->update(kFrame);
        const bool next = std::string(type) == "kPowerupNextCheckpoint";
        // Read before the frame that restarts the level: unlike the marker, this power-up is not
        // retained and may be gone afterwards.
        EXPECT_EQ(ahead->getState(), next ? 1 : 0);
        EXPECT_EQ(logged("Checkpoint powerup activated for object that already created"), next ? 1 : 0);
        EXPECT_EQ(marker->getParent(), field->getGameLayer()) << "the restart waits for the next frame";
        frames(1);
        EXPECT_EQ(marker->getParent(), nullptr) << "the level started again";
        marker->release();
    }
}

TEST_F(Powerups, TheEndOfTheGameFollowsTheEndPort)
{
    auto hud = addHud();
    // The link leads from the world's port "End" to "Finale" and stands before the field starts.
    worldLink(*hud->getParents().front(), "End", "Finale");
    ASSERT_NE(start(), nullptr);
    Powerup* end = place(asset("kPowerupEndGame"), fw::Vec2(100, 100));
    end->setState(1);
    // The activation only asks for the end of the game; the world changes in the update.
    EXPECT_EQ(navigator->getWorldName(), "Field") << "in the next update";
    end->update(kFrame);
    EXPECT_EQ(navigator->getWorldName(), "Finale");
}

// ---- shadows and field rectangles --------------------------------------------------------------------

TEST_F(Powerups, TheShadowFollowsTheIdleAnimation)
{
    ASSERT_NE(start(), nullptr);
    Powerup* shown = place(asset("kPowerupCoin"), fw::Vec2(100, 100));
    EXPECT_TRUE(shown->blocksLight());
    shown->setVisible(false);
    EXPECT_FALSE(shown->blocksLight());

    // Has no start animation, so once the idle one is taken away nothing is left to cast a shadow.
    auto follower = asset("kPowerupInvincibility", 10.0f);
    setText(*follower, "Animation Placement", "kPowerupCharacterConstraint");
    Powerup* taken = place(follower, fw::Vec2(100, 100));
    taken->setState(1);
    EXPECT_FALSE(taken->blocksLight()) << "the idle animation was taken away";

    auto placed = JXModelObjectAssetPowerup::create();
    placed->setAsset(asset("kPowerupCoin"));
    // Set on the placement before the power-up is built, which needs neither a field nor a layer
    // for this check.
    placed->getAttribute<JXAttributeFloat>("Opacity")->setValue(0.0f, true);
    auto* clear = new Powerup(placed);
    clear->init();
    EXPECT_FALSE(clear->blocksLight()) << "opacity 0";
    clear->release();
}

TEST_F(Powerups, EveryPowerupsFieldRectangleHasTheSizeOfTheFirstAsked)
{
    ASSERT_NE(start(), nullptr);
    Powerup* small = place(asset("kPowerupCoin"), fw::Vec2(100, 100));
    Powerup* large = place(asset("kPowerupCoin"), fw::Vec2(400, 200));
    // The idle animations' footprints: 30 x 50 and 70 x 90.
    small->getIdleAnimation()->getObjectNode(0)->setContentSize(fw::Size(30, 50));
    // The new content size reaches the animation's footprint only through this call.
    small->getIdleAnimation()->updateRect();
    large->getIdleAnimation()->getObjectNode(0)->setContentSize(fw::Size(70, 90));
    large->getIdleAnimation()->updateRect();

    // Compared with each other and not with 30 x 50: the shared size comes from the first power-up
    // ever asked, which need not be this one.
    const fw::Rect first = small->getFieldRect();
    const fw::Rect second = large->getFieldRect();
    EXPECT_EQ(second.size, first.size);
    EXPECT_NE(second.size, fw::Size(70, 90));
    // Only the size is shared; each rectangle stays centred on its own power-up.
    EXPECT_FLOAT_EQ(first.getMidX(), 100.0f);
    EXPECT_FLOAT_EQ(second.getMidX(), 400.0f);
    EXPECT_FLOAT_EQ(second.getMidY(), 200.0f);
}

// ---- the field's power-up reward ---------------------------------------------------------------------

TEST_F(Powerups, ARewardGoesToTheFocusPointAndIsCollectedByTheFirstCharacter)
{
    ASSERT_NE(start(), nullptr);
    auto lasting = asset("kPowerupInvincibility", 10.0f);
    // A reward without an asset is ignored.
    field->addPowerupReward(nullptr, true);
    EXPECT_TRUE(powerupsOnField().empty());

    field->addPowerupReward(lasting, false);
    ASSERT_EQ(powerupsOnField().size(), 1u);
    Powerup* alone = powerupsOnField()[0];
    EXPECT_EQ(alone->getPosition(), fw::Vec2(0, 0)) << "the focus point before any character";
    EXPECT_EQ(alone->getLocalZOrder(), -1);
    EXPECT_EQ(alone->getGameLayer(), field->getGameLayer());
    EXPECT_EQ(alone->getCollector(), nullptr);
    EXPECT_TRUE(alone->isActive());
    // The field sets up the physics itself; place() had no part in this power-up.
    EXPECT_NE(alone->getBody(), nullptr);

    PoweredCharacter* hero = character();
    // An unusual order, so that the 6 expected below can only come from the character's 5 plus 1.
    hero->setLocalZOrder(5);
    // Lets the input controller take the new character into its focus point, which is read before
    // the reward is given.
    frames(1);
    const fw::Vec2 focus = field->getInputController()->getFocusPoint();
    field->addPowerupReward(lasting, true);
    // The one that ended still hangs on the layer, so both are counted.
    ASSERT_EQ(powerupsOnField().size(), 2u);
    EXPECT_EQ(alone->getState(), 7) << "the same exclusive type: the first ended";
    // Picks the one that is not the first, because the order of the children is not relied on.
    Powerup* collected = powerupsOnField()[0] == alone ? powerupsOnField()[1] : powerupsOnField()[0];
    EXPECT_EQ(collected->getCollector(), hero);
    EXPECT_EQ(collected->getLocalZOrder(), 6);
    EXPECT_EQ(collected->getPosition(), focus);
    EXPECT_TRUE(collected->isActive());
    EXPECT_TRUE(hero->hasActivePowerups());
}
