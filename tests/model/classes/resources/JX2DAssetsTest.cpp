/*
 * Checks the 2D asset models: their attribute lists and defaults, and what their getters and
 * set-up methods make of the attribute values. Values set on a powerup pass through
 * applyGameplaySettings, which rescales some of them and writes them to the shared
 * JXPGameplaySettings instance. A sprite container handed to an asset, directly or through an
 * animation attribute, comes back as its display model and can also give it a collision shape.
 * Because the settings instance is shared, the tuning test first sets or reads the values it later
 * compares against.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "JXAttributeAnimation.h"
#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributePoint.h"
#include "JXAttributeSize.h"
#include "JXAttributeStringList.h"
#include "JXModelAnimation.h"
#include "JXModelAssetActor.h"
#include "JXModelAssetCharacter.h"
#include "JXModelAssetObstacle.h"
#include "JXModelAssetPowerup.h"
#include "JXModelAssetUnitActorUi.h"
#include "JXModelPolygon.h"
#include "JXModelSprite.h"
#include "JXModelSpriteContainer.h"
#include "JXPGameplaySettings.h"
#include "model/fixtures/JXResourceModelTest.h"
#include "model/fixtures/JXTestModels.h"

namespace {

class Assets2D : public JXResourceModelTest {
protected:
    // Builds a container with a single sprite of the given size. That size is what an obstacle's
    // outline is derived from, so a test can work out the expected corners from its argument.
    static std::shared_ptr<JXModelSpriteContainer> container(const fw::Size& frameSize)
    {
        auto model = JXModelSpriteContainer::create();
        auto sprite = JXModelSprite::create();
        sprite->getAttribute<JXAttributeSize>("Size")->setValue(frameSize, true);
        model->addChild(sprite);
        return model;
    }
};

}  // namespace

// The counts and indices pin the order in which a class and its bases add their attributes.
// Adding, removing or moving an attribute means updating the numbers here.
TEST_F(Assets2D, AttributeOrderAndDefaults)
{
    auto character = JXModelAssetCharacter::create();
    const std::vector<std::string> names = attributeNames(*character);
    // This has to be an assertion that ends the test, because the lines below index up to
    // names[23].
    ASSERT_EQ(names.size(), 24u) << "Name, the asset's two, then 21";
    EXPECT_EQ(names[1], "Collision Shape");
    EXPECT_EQ(names[2], "Collision Group");
    EXPECT_EQ(names[3], "Default Animation");
    EXPECT_EQ(names[23], "Price");
    // The cast skips attributes that are not booleans. For the rest, one comparison covers both
    // sides: "Cast Shadow" must be true and each other flag false.
    for (const JXBaseAttribute* attribute : character->getAttributes()) {
        if (const auto* flag = dynamic_cast<const JXAttributeBool*>(attribute)) {
            EXPECT_EQ(flag->getValue(), attribute->getName() == "Cast Shadow") << attribute->getName();
        }
    }
    EXPECT_TRUE(character->isCastShadow());
    EXPECT_EQ(character->getStoreIdentifier(), "");
    EXPECT_FALSE(character->getDisplayModel()) << "no container recorded yet";

    auto actor = JXModelAssetActor::create();
    EXPECT_EQ(actor->getName(), "Actor");
    EXPECT_TRUE(actor->getAttribute<JXAttributeBool>("Can Be Selected")->getValue());
    EXPECT_EQ(attributeNames(*actor).size(), 8u);
    EXPECT_FALSE(actor->getDisplayModel());

    auto powerup = JXModelAssetPowerup::create();
    EXPECT_EQ(powerup->getName(), "Powerup");
    EXPECT_EQ(attributeNames(*powerup).size(), 42u);
    EXPECT_EQ(attributeNames(*powerup)[41], "Fixed Rotation");
    // Empty is a state of its own, apart from the value 0. applyGameplaySettings depends on it to
    // tell "no threshold given" from a threshold of zero.
    auto* threshold = powerup->getAttribute<JXAttributeFloat>("Ground Threshold");
    ASSERT_NE(threshold, nullptr);
    EXPECT_TRUE(threshold->canBeEmpty());
    EXPECT_TRUE(threshold->isEmpty());

    EXPECT_EQ(attributeNames(*JXModelAssetObstacle::create()).size(), 8u);
    // The four assets are held by their common base pointer, so the kind checks go by the type of
    // the object and not by that of the variable.
    for (const auto& asset : std::vector<std::shared_ptr<JXModelAsset>>{character, actor, powerup, JXModelAssetUnitActorUi::create()}) {
        EXPECT_TRUE(asset->isKindOf(JXModelAsset::staticTypeId())) << asset->className();
        EXPECT_TRUE(asset->isKindOf(JXModelCompound::staticTypeId())) << asset->className();
    }
    EXPECT_TRUE(JXModelAssetUnitActorUi::create()->isKindOf(JXModelAssetUnitActor::staticTypeId()));
}

// The inputs tell truncation from its neighbours: 2.9 would round to 3, and -2.9 would become -3
// if rounded or floored, but the getters must give 2 and -2.
TEST_F(Assets2D, PowerupRewardsTruncateTowardZero)
{
    auto powerup = JXModelAssetPowerup::create();
    const std::pair<float, int> cases[] = {{2.9f, 2}, {-2.9f, -2}, {0.5f, 0}};
    for (const auto& [value, expected] : cases) {
        powerup->getAttribute<JXAttributeFloat>("Reward Coins")->setValue(value);
        powerup->getAttribute<JXAttributeFloat>("Reward Points")->setValue(value);
        powerup->getAttribute<JXAttributeFloat>("Appearance Chance")->setValue(value);
        EXPECT_EQ(powerup->getRewardCoins(), expected) << value;
        EXPECT_EQ(powerup->getRewardPoints(), expected) << value;
        EXPECT_EQ(powerup->getAppearanceChance(), expected) << value;
    }
    powerup->getAttribute<JXAttributeStringList>("Powerup Type")->setValue("kPowerupGameplay");
    EXPECT_EQ(powerup->getPowerupType(), "kPowerupGameplay");
}

TEST_F(Assets2D, GameplayPowerupSetsTheTuning)
{
    JXPGameplaySettings* tuning = JXPGameplaySettings::getInstance();
    // A known starting value lets the check further down tell a threshold that was left alone from
    // one that was overwritten.
    tuning->setGroundThreshold(0.5f);
    // The nesting count belongs to the shared instance and may not start at 0, so the test
    // compares with this reading.
    const int depth = tuning->getSaveNesting();

    auto powerup = JXModelAssetPowerup::create();
    powerup->getAttribute<JXAttributePoint>("Max Speed")->setValue(fw::Vec2(30, 60));
    powerup->getAttribute<JXAttributeFloat>("Time Warp")->setValue(50);
    powerup->getAttribute<JXAttributePoint>("Air Drag")->setValue(fw::Vec2(10, 100));
    powerup->getAttribute<JXAttributePoint>("Gravity")->setValue(fw::Vec2(0, -20));
    powerup->getAttribute<JXAttributePoint>("Jump Force")->setValue(fw::Vec2(0, 8));
    powerup->getAttribute<JXAttributeFloat>("Left Lean Force")->setValue(50);
    powerup->getAttribute<JXAttributeFloat>("Game Speed Max")->setValue(100);
    powerup->getAttribute<JXAttributeFloat>("Bounce")->setValue(25);
    powerup->getAttribute<JXAttributePoint>("Bounce Force")->setValue(fw::Vec2(4, 2));
    powerup->getAttribute<JXAttributeFloat>("Platform Friction")->setValue(20);
    powerup->getAttribute<JXAttributeFloat>("Game Direction")->setValue(45);
    powerup->getAttribute<JXAttributeBool>("Fixed Rotation")->setValue(true);
    powerup->applyGameplaySettings();

    // The speed is divided by three: (30, 60) gives (10, 20).
    EXPECT_EQ(tuning->getMoveSpeed(), fw::Vec2(10, 20));
    EXPECT_FLOAT_EQ(tuning->getSimulationTimeScale(), 1.0f);
    // Drag is a percentage taken away from 1: 10 gives 1 - 0.10 = 0.9, and 100 gives 0.
    EXPECT_FLOAT_EQ(tuning->getCharacterFriction().x, 0.9f);
    EXPECT_FLOAT_EQ(tuning->getCharacterFriction().y, 0.0f);
    EXPECT_EQ(tuning->getGravity(), fw::Vec2(0, -20));
    // A quarter of the jump force arrives, 8 becoming 2, while gravity above passes through
    // unchanged.
    EXPECT_EQ(tuning->getUpForce(), fw::Vec2(0, 2));
    // Lean force and bounce are percentages, so 50 gives 0.5 and 25 gives 0.25. The maximum game
    // speed has a scale of its own, on which 100 gives 4.
    EXPECT_FLOAT_EQ(tuning->getLeftLeanForce(), 0.5f);
    EXPECT_FLOAT_EQ(tuning->getGameSpeedMax(), 4.0f);
    EXPECT_FLOAT_EQ(tuning->getRestitution(), 0.25f);
    // The bounce force is halved on both axes, (4, 2) to (2, 1).
    EXPECT_EQ(tuning->getBounceForce(), fw::Vec2(2, 1));
    EXPECT_FLOAT_EQ(tuning->getPlatformFriction(), 0.5f);
    EXPECT_FLOAT_EQ(tuning->getGameplayAngle(), 45.0f);
    EXPECT_TRUE(tuning->isFixedRotation());
    EXPECT_FLOAT_EQ(tuning->getGroundThreshold(), 0.5f) << "an empty ground threshold leaves the setting";
    // After one call the nesting stands one higher than before it.
    EXPECT_EQ(tuning->getSaveNesting(), depth + 1);

    auto* threshold = powerup->getAttribute<JXAttributeFloat>("Ground Threshold");
    // The attribute has to leave its empty state for the value to count. The second call then
    // replaces the 0.5 that the first one kept.
    threshold->setEmpty(false);
    threshold->setValue(0.2f);
    powerup->applyGameplaySettings();
    EXPECT_FLOAT_EQ(tuning->getGroundThreshold(), 0.2f);
}

// Unlike the other assets here, this one has a display container from the moment it is created.
// The container is neither in the store nor among the actor's children, so code that walks either
// of them won't meet it.
TEST_F(Assets2D, UnitActorUiOwnsItsDisplayContainer)
{
    auto actor = JXModelAssetUnitActorUi::create();
    auto display = actor->getDisplayModel();
    ASSERT_TRUE(display);
    EXPECT_EQ(display->getSprites().size(), 1u);
    EXPECT_FALSE(store()->isRegistered(*display));
    EXPECT_FALSE(actor->hasChild(display.get()));

    // Actor and container are added one by one, since the container is not a child of the actor.
    // The copy's container is expected in the store without such a call.
    store()->addModel(actor);
    store()->addModel(display);
    // A size set after creation shows that the clone copies the sprite's contents and does not
    // just build a fresh default container.
    display->getSprites()[0]->getAttribute<JXAttributeSize>("Size")->setValue(fw::Size(3, 4));
    auto copy = std::static_pointer_cast<JXModelAsset>(actor->clone(true, true));
    auto copied = copy->getDisplayModel();
    ASSERT_TRUE(copied);
    // The copy must be deep: a different container and a different sprite, yet the same frame size
    // of 3 by 4. If they were shared, editing the copy would change the original.
    EXPECT_NE(copied, display);
    ASSERT_EQ(copied->getSprites().size(), 1u);
    EXPECT_NE(copied->getSprites()[0], display->getSprites()[0]);
    EXPECT_EQ(copied->getFrameSizeAt(0), fw::Size(3, 4));
    EXPECT_TRUE(store()->isRegistered(*copied));
}

TEST_F(Assets2D, ObstacleIdleAnimationAndSetUp)
{
    auto obstacle = JXModelAssetObstacle::create();
    auto animation = JXModelAnimation::create();
    JXRecordingConsumer consumer;
    obstacle->addConsumer(&consumer);
    // Setting the same animation twice must report once; the second call changes nothing and so
    // sends no event.
    obstacle->setIdleAnimation(animation);
    obstacle->setIdleAnimation(animation);
    // The obstacle was given the address of a local object, so the consumer is taken off again
    // before it goes out of scope.
    obstacle->removeConsumer(&consumer);
    EXPECT_EQ(consumer.events, (std::vector<std::string>{"attr:Idle Animation:0"}));
    EXPECT_EQ(obstacle->getIdleAnimation(), animation);

    auto fallback = JXModelAssetObstacle::create();
    // Without a container the obstacle still gets an outline, a 10 by 10 square around the origin,
    // but no display model.
    fallback->initFromSpriteContainer(nullptr);
    ASSERT_TRUE(fallback->getCollisionShape());
    EXPECT_EQ(fallback->getCollisionShape()->getPoints(), (std::vector<fw::Vec2>{{-5, -5}, {5, -5}, {5, 5}, {-5, 5}}));
    EXPECT_FALSE(fallback->getDisplayModel());

    auto shown = JXModelAssetObstacle::create();
    auto frames = container(fw::Size(40, 20));
    // The outline is the frame centred on the origin: 40 by 20 gives corners at 20 and 10 to
    // either side. The same call creates the idle animation, with one object for the one sprite.
    shown->initFromSpriteContainer(frames);
    EXPECT_EQ(shown->getDisplayModel(), frames);
    ASSERT_TRUE(shown->getIdleAnimation());
    EXPECT_EQ(shown->getIdleAnimation()->getObjects().size(), 1u);
    EXPECT_EQ(shown->getCollisionShape()->getPoints(), (std::vector<fw::Vec2>{{-20, -10}, {20, -10}, {20, 10}, {-20, 10}}));
    EXPECT_TRUE(shown->hasValidCollisionShape(1, 1));
}

// The display model is looked up through an animation attribute, and which one depends on the
// class: "Default Animation" for a character, "Idle Animation" for a powerup.
TEST_F(Assets2D, DisplayModelsFollowTheRecordedContainer)
{
    auto character = JXModelAssetCharacter::create();
    auto frames = container(fw::Size(8, 8));
    character->getAttribute<JXAttributeAnimation>("Default Animation")->setSpriteContainer(frames);
    EXPECT_EQ(character->getDisplayModel(), frames);
    // Recording the container is enough to give the character a default animation; the test never
    // sets one.
    ASSERT_TRUE(character->getDefaultAnimation());

    auto powerup = JXModelAssetPowerup::create();
    powerup->getAttribute<JXAttributeAnimation>("Idle Animation")->setSpriteContainer(frames);
    EXPECT_EQ(powerup->getDisplayModel(), frames);
    // A plain unit actor starts without a display model; only the UI variant brings its own.
    EXPECT_FALSE(JXModelAssetUnitActor::create()->getDisplayModel());
}
