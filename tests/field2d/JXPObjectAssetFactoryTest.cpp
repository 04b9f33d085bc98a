// The asset object factory: the runtime class picked by the model's exact class, instances in
// their own placement, units only with an obstacle asset, the power-ups' appearance draw, the
// player character on the saved selection, and the autoreleased result.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "JXAttributeFloat.h"
#include "JXAttributeObjectAsset.h"
#include "JXAttributePoint.h"
#include "JXPObjectAssetCharacter.h"
#include "JXPObjectAssetFlag.h"
#include "JXPObjectAssetLight.h"
#include "JXPObjectAssetTrail.h"
#include "JXPObjectAssetMirror.h"
#include "JXPObjectAssetParticles.h"
#include "JXPObjectAssetPowerup.h"
#include "JXModelAssetCharacter.h"
#include "JXModelAssetObstacle.h"
#include "JXModelAssetPowerup.h"
#include "JXModelController.h"
#include "JXModelObjectAssetCamera.h"
#include "JXModelObjectAssetCharacter.h"
#include "JXModelObjectAssetPowerup.h"
#include "JXModelObjectAssetUnit.h"
#include "JXModelObjectEntityProxy.h"
#include "JXModelObjectFlag.h"
#include "JXModelObjectGatekeeper.h"
#include "JXModelObjectImage.h"
#include "JXModelObjectInstance.h"
#include "JXModelObjectLabel.h"
#include "JXModelObjectLight.h"
#include "JXModelObjectLogic.h"
#include "JXModelObjectMirror.h"
#include "JXModelObjectParticles.h"
#include "JXModelObjectPath.h"
#include "JXModelObjectScreenJump.h"
#include "JXModelObjectTeleport.h"
#include "JXModelObjectTrail.h"
#include "JXPInputController.h"
#include "JXPObjectAsset.h"
#include "JXPObjectAssetCamera.h"
#include "JXPObjectAssetGatekeeper.h"
#include "JXPObjectAssetLogic.h"
#include "JXPObjectAssetPath.h"
#include "JXPObjectAssetScreenJump.h"
#include "JXPObjectAssetTeleport.h"
#include "JXPObjectAssetUnit.h"
#include "JXPObjectAssetUnitActor.h"
#include "JXPSettingsController.h"
#include "base/AutoreleasePool.h"
#include "base/Crt.h"
#include "base/__Array.h"
#include "field2d/fixtures/GameFieldFixture.h"

namespace {

// Fixture for the factory tests. The selected character sits in a settings singleton that outlives
// each test, so it is read before the test and written back afterwards; otherwise a test that
// selects a character would change what later tests play.
class AssetObjectFactory : public fieldtest::GameFieldTest {
protected:
    void SetUp() override
    {
        GameFieldTest::SetUp();
        savedSelection = JXPSettingsController::getInstance()->getSelectedCharacter();
    }
    void TearDown() override
    {
        // The selection goes back before the base fixture is torn down, the reverse of the order
        // in SetUp.
        JXPSettingsController::getInstance()->setSelectedCharacter(savedSelection);
        GameFieldTest::TearDown();
    }

    int savedSelection = 0;
};

// Builds a model of the given class and sets its position. It returns the base pointer, so a
// caller that needs the concrete type has to cast it back, as the instance test does for its
// reference.
template <class Model>
std::shared_ptr<JXModel> placedAt(fw::Vec2 position)
{
    auto model = Model::create();
    // The "template" keyword is required because the type of model depends on Model; without it
    // the "<" would be parsed as a comparison.
    model->template getAttribute<JXAttributePoint>("Position")->setValue(position, true);
    return model;
}

// True for Object and also for classes derived from it, and false for null. Being a plain function
// template, it can be put straight into the table's std::function column.
template <class Object>
bool is(const JXPObjectAsset* object)
{
    return dynamic_cast<const Object*>(object) != nullptr;
}

// A null asset is allowed here: the table uses it for the unit that must not become an object.
std::shared_ptr<JXModel> unitOf(const std::shared_ptr<JXModelAsset>& asset)
{
    auto unit = JXModelObjectAssetUnit::create();
    unit->setAsset(asset);
    return unit;
}

// The chance is a percentage compared with a draw from 0 to 99, so 100 makes the power-up on every
// draw and -1 on none.
std::shared_ptr<JXModelObjectAssetPowerup> powerupWithChance(float chance)
{
    auto asset = JXModelAssetPowerup::create();
    asset->getAttribute<JXAttributeFloat>("Appearance Chance")->setValue(chance, true);
    auto powerup = JXModelObjectAssetPowerup::create();
    powerup->setAsset(asset);
    return powerup;
}

TEST_F(AssetObjectFactory, TheModelsExactClassPicksTheRuntimeClass)
{
    // One row per model class. The kind is the value expected from getType(); it is 0 in the rows
    // without an object, where it is not compared.
    struct Case {
        const char* name;
        std::shared_ptr<JXModel> model;
        std::function<bool(const JXPObjectAsset*)> made;  // empty: no object
        int kind;
    };
    // The power-up row uses a chance of 100 so that the random draw cannot change the result. The
    // three unit rows share one model class and differ only in the asset, which shows that the
    // asset decides there.
    const Case cases[] = {
        {"null", nullptr, {}, 0},
        {"plain object", JXModelObject::create(), {}, 0},
        {"image", JXModelObjectImage::create(), {}, 0},
        {"label", JXModelObjectLabel::create(), {}, 0},
        {"placed asset", JXModelObjectAsset::create(), {}, 0},
        {"unit of an obstacle", unitOf(JXModelAssetObstacle::create()), is<JXPObjectAssetUnit>, 2},
        {"unit of a power-up asset", unitOf(JXModelAssetPowerup::create()), {}, 0},
        {"unit without asset", unitOf(nullptr), {}, 0},
        {"entity proxy", JXModelObjectEntityProxy::create(), is<JXPObjectAssetUnitActor>, 2},
        {"power-up", powerupWithChance(100.0f), is<JXPObjectAssetPowerup>, 4},
        {"light", JXModelObjectLight::create(), is<JXPObjectAssetLight>, 32},
        {"logic", JXModelObjectLogic::create(), is<JXPObjectAssetLogic>, 128},
        {"camera trigger", JXModelObjectAssetCamera::create(), is<JXPObjectAssetCamera>, 128},
        {"trail", JXModelObjectTrail::create(), is<JXPObjectAssetTrail>, 32},
        {"flag", JXModelObjectFlag::create(), is<JXPObjectAssetFlag>, 32},
        {"path", JXModelObjectPath::create(), is<JXPObjectAssetPath>, 128},
        {"teleport", JXModelObjectTeleport::create(), is<JXPObjectAssetTeleport>, 256},
        {"gatekeeper", JXModelObjectGatekeeper::create(), is<JXPObjectAssetGatekeeper>, 128},
        {"mirror", JXModelObjectMirror::create(), is<JXPObjectAssetMirror>, 2048},
        {"particles", JXModelObjectParticles::create(), is<JXPObjectAssetParticles>, 32},
        {"screen jump", JXModelObjectScreenJump::create(), is<JXPObjectAssetScreenJump>, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JXPObjectAsset* object = JXPObjectAsset::create(c.model);
        // An empty std::function converts to false, which marks the rows where the factory must
        // return null. The loop moves on before anything dereferences the object.
        if (!c.made) {
            EXPECT_EQ(object, nullptr);
            continue;
        }
        ASSERT_NE(object, nullptr);
        EXPECT_TRUE(c.made(object));
        EXPECT_EQ(object->getType(), c.kind);
        // Comparing the shared pointers checks identity: the object holds the very model it was
        // made from, not a copy with equal values.
        EXPECT_EQ(object->getModel(), c.model);
    }
}

TEST_F(AssetObjectFactory, AnInstancePlaysItsReferenceInItsOwnPlacement)
{
    // The light gets its own position and rotation, different from those of the instance below, so
    // the final checks can tell whose placement was used.
    auto light = placedAt<JXModelObjectLight>(fw::Vec2(10, 10));
    light->getAttribute<JXAttributeFloat>("Rotation")->setValue(5.0f, true);
    auto instance = JXModelObjectInstance::create();
    instance->getAttribute<JXAttributePoint>("Position")->setValue(fw::Vec2(100, 50), true);
    instance->getAttribute<JXAttributeFloat>("Rotation")->setValue(30.0f, true);
    instance->getAttribute<JXAttributePoint>("Scale")->setValue(fw::Vec2(2, 3), true);
    EXPECT_EQ(JXPObjectAsset::create(instance), nullptr) << "no reference, no object";

    // placedAt returned a base model pointer, so it is cast to the type the Reference attribute
    // takes. The same instance that made nothing a moment ago now makes an object.
    instance->getAttribute<JXAttributeObjectAsset>("Reference")
        ->setValue(std::dynamic_pointer_cast<JXModelObjectAsset>(light), true);
    JXPObjectAsset* object = JXPObjectAsset::create(instance);
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(is<JXPObjectAssetLight>(object));
    // The two sources are split here: class and model come from the referenced light, while
    // position, rotation and scale come from the instance.
    EXPECT_EQ(object->getModel(), light);
    EXPECT_EQ(object->getPosition(), fw::Vec2(100, 50));
    EXPECT_FLOAT_EQ(object->getRotation(), 30.0f);
    EXPECT_FLOAT_EQ(object->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(object->getScaleY(), 3.0f);
}

// The draw is rand() % 100 <= chance with the runtime's generator: a chance of 0 makes the
// power-up exactly when the draw is 0.
TEST_F(AssetObjectFactory, ThePowerupsAppearanceDrawFollowsTheGenerator)
{
    const auto powerup = powerupWithChance(0.0f);
    int madeCount = 0;
    for (unsigned int seed = 1; seed <= 400; ++seed) {
        // The generator is seeded twice with the same value. The first draw predicts the result,
        // and the second seeding rewinds the generator so that the factory sees the same number.
        // This holds only while the appearance draw is the factory's first use of the generator.
        fw::srand(seed);
        const bool expected = fw::rand() % 100 == 0;
        fw::srand(seed);
        const bool made = JXPObjectAsset::create(powerup) != nullptr;
        EXPECT_EQ(made, expected) << "seed " << seed;
        madeCount += made ? 1 : 0;
    }
    // These bounds keep the comparison above from passing on a trivial run. With a chance of about
    // 1 in 100, 400 seeds should make around 4 power-ups, so none at all or 40 and more would mean
    // the draw is off.
    EXPECT_GT(madeCount, 0);
    EXPECT_LT(madeCount, 40);

    struct Case {
        float chance;
        bool made;
    };
    // The largest draw is 99, so 99 <= 99 already makes a chance of 99 certain, just like 99.9,
    // 100 and 250. The smallest draw is 0, and 0 <= -1 is false, so a negative chance makes
    // nothing.
    for (const Case& c : {Case{100.0f, true}, Case{250.0f, true}, Case{99.0f, true}, Case{99.9f, true},
                          Case{-1.0f, false}}) {
        const auto model = powerupWithChance(c.chance);
        for (unsigned int seed = 1; seed <= 100; ++seed) {
            fw::srand(seed);
            ASSERT_EQ(JXPObjectAsset::create(model) != nullptr, c.made) << "chance " << c.chance << " seed " << seed;
        }
    }
}

// Adds helpers for placed characters and inherits the saving of the selection. The selection is an
// index into the registered character assets in the order they were added, so the order of the
// characterAsset calls in a test matters.
class CharacterFactory : public AssetObjectFactory {
protected:
    // A character asset registered in the store, with a 20 x 20 collision shape when asked.
    static std::shared_ptr<JXModelAssetCharacter> characterAsset(bool withShape)
    {
        auto asset = JXModelAssetCharacter::create();
        if (withShape) asset->addCollisionRectangle(fw::Size(20, 20), fw::Vec2(0, 0));
        // Registering the asset is what lets a selection index reach it; a model that only refers
        // to it would not put it in that list.
        JXModelController::getInstance()->addModel(asset);
        return asset;
    }
    // The placed model is not registered in the store, and its asset may be null or of another
    // asset class.
    static std::shared_ptr<JXModelObjectAssetCharacter> placed(const std::shared_ptr<JXModelAsset>& asset)
    {
        auto model = JXModelObjectAssetCharacter::create();
        model->setAsset(asset);
        return model;
    }
    static void select(int index) { JXPSettingsController::getInstance()->setSelectedCharacter(index); }

    // The character made from the model, with the number of "character created" lines it logged.
    static JXPObjectAssetCharacter* make(const std::shared_ptr<JXModel>& model, int* logged)
    {
        // Stderr is captured only around the factory call. Googletest allows one capture at a
        // time, so each capture must be fetched before the next one starts.
        testing::internal::CaptureStderr();
        JXPObjectAsset* object = JXPObjectAsset::create(model);
        const std::string log = testing::internal::GetCapturedStderr();
        *logged = 0;
        // Counts the matches by searching again one character past the last one, until find
        // returns npos.
        for (std::size_t at = log.find("character created"); at != std::string::npos;
             at = log.find("character created", at + 1)) {
            ++*logged;
        }
        auto* character = dynamic_cast<JXPObjectAssetCharacter*>(object);
        // Both pointers must be null or both set. An object of some other class would leave only
        // the cast result null and fail here, instead of passing for "no character".
        EXPECT_EQ(character == nullptr, object == nullptr) << "a placed character makes a character or nothing";
        return character;
    }
    static bool registered(const JXPObject* character)
    {
        fw::__Array* characters = JXPInputController::getInstance()->getCharacters();
        return characters->containsObject(const_cast<JXPObject*>(character));
    }
};

TEST_F(CharacterFactory, TheSavedSelectionPlaysOnACopyAndThePlacedModelKeepsItsAsset)
{
    auto first = characterAsset(true);
    auto second = characterAsset(true);
    auto model = placed(first);
    // Index 1 is the second asset while the model was placed with the first, so the two sources
    // disagree and the test shows that the selection wins.
    select(1);
    int logged = 0;
    JXPObjectAssetCharacter* character = make(model, &logged);
    ASSERT_NE(character, nullptr);
    const auto played = std::dynamic_pointer_cast<JXModelObjectAssetCharacter>(character->getModel());
    ASSERT_NE(played, nullptr);
    // The chosen asset is set on a different model object. If it were written to the placed model,
    // that model would lose its own asset and the later check with selection 0 would start from a
    // changed one.
    EXPECT_NE(played, model);
    EXPECT_EQ(played->getAsset(), second);
    EXPECT_EQ(model->getAsset(), first);
    EXPECT_EQ(JXModelController::getInstance()->getModel(played->getId()), nullptr) << "the copy is not registered";
    EXPECT_TRUE(registered(character));
    EXPECT_EQ(logged, 1);
    EXPECT_EQ(character->getType(), 1);

    // The selection already placed still plays on a copy.
    select(0);
    character = make(model, &logged);
    ASSERT_NE(character, nullptr);
    EXPECT_NE(character->getModel(), model);
    EXPECT_EQ(std::dynamic_pointer_cast<JXModelObjectAsset>(character->getModel())->getAsset(), first);
}

TEST_F(CharacterFactory, ASelectionOutsideTheListPlaysThePlacedModelItself)
{
    characterAsset(true);
    auto own = characterAsset(true);
    auto model = placed(own);
    // With two registered assets the valid indexes are 0 and 1. So 2 is the first one past the
    // end, 7 lies well beyond it and -1 lies below the start.
    for (int selection : {2, 7, -1}) {
        SCOPED_TRACE(selection);
        select(selection);
        int logged = 0;
        JXPObjectAssetCharacter* character = make(model, &logged);
        ASSERT_NE(character, nullptr);
        // No copy is made in this fallback, unlike with a valid selection: the character holds the
        // placed model itself.
        EXPECT_EQ(character->getModel(), model);
        EXPECT_EQ(logged, 1);
        EXPECT_TRUE(registered(character));
    }
}

TEST_F(CharacterFactory, NoCharacterWithoutAValidShapeOrACharacterAssetToPlay)
{
    auto shaped = characterAsset(true);
    auto bare = characterAsset(false);
    struct Case {
        const char* name;
        int selection;
        std::shared_ptr<JXModelAsset> placedAsset;
    };
    // With shaped at index 0 and bare at index 1, the first row shows that a chosen asset without
    // a shape is not replaced by the placed one that has a shape. Selections 5 and -1 are out of
    // range, so in the other rows the placed asset decides.
    const Case cases[] = {
        {"chosen asset without a shape", 1, shaped},
        {"own asset without a shape", 5, bare},
        {"no asset", 5, nullptr},
        {"an obstacle asset", -1, JXModelAssetObstacle::create()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        select(c.selection);
        int logged = 0;
        EXPECT_EQ(make(placed(c.placedAsset), &logged), nullptr);
        EXPECT_EQ(logged, 0);
    }
    // A refused character must leave no trace in the input controller, so the list is still empty
    // after all four attempts.
    EXPECT_EQ(JXPInputController::getInstance()->getCharacters()->count(), 0u);
    // An empty list counts as having a live character, so a true result does not prove that a
    // character exists.
    EXPECT_TRUE(JXPInputController::getInstance()->hasLiveCharacter()) << "no character existed";
}

// The result lives only as long as the frame's autorelease pool unless somebody takes it.
TEST_F(AssetObjectFactory, TheResultDiesWithThePoolUnlessAdded)
{
    std::vector<std::string> removed;
    fw::Node* holder = fw::Node::create();
    // The created node belongs to the autorelease pool, so without this retain the clear below
    // would destroy the holder too. The matching release comes near the end of the test.
    holder->retain();
    // The callback keeps a reference to the removed list, so the list must outlive both objects.
    // It does, because the holder is released before the test returns.
    const auto watch = [&removed, holder](JXPObjectAsset* object, const char* name) {
        object->addEventCallback(JXPObjectAsset::kRemovalEvent, holder,
                                 [&removed, name](JXPObjectAsset*, JXPObjectAsset*) { removed.push_back(name); });
    };
    JXPObjectAsset* dropped = JXPObjectAsset::create(JXModelObjectLight::create());
    JXPObjectAsset* kept = JXPObjectAsset::create(JXModelObjectLight::create());
    ASSERT_TRUE(dropped && kept);
    watch(dropped, "dropped");
    watch(kept, "kept");
    holder->addChild(kept);
    // Clearing the pool gives up its references. Nothing else holds the dropped light, so it is
    // removed at once, while the kept one survives as a child of the holder.
    fw::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(removed, std::vector<std::string>{"dropped"});
    // This gives up the last reference to the holder, which lets go of its child, so the kept
    // light is reported second.
    holder->release();
    EXPECT_EQ(removed, (std::vector<std::string>{"dropped", "kept"}));
}

}  // namespace
