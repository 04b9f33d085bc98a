/*
 * Checks default values, asset references, store registration, file paths and typed lookups for a
 * range of model classes. Each test builds its models with create(), changes them through setters
 * or named attributes, and reads the outcome back through getters or the controller. The
 * controller is one shared store, so the fixture empties it around each test; a model left
 * registered could otherwise answer a later lookup.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "JXAllModelClasses.h"
#include "JXAttributeFloat.h"
#include "JXModelAssetActor.h"
#include "JXModelAssetCharacter.h"
#include "JXModelAssetObstacle.h"
#include "JXModelAssetPowerup.h"
#include "JXModelFont.h"
#include "JXModelSound.h"
#include "JXModelController.h"

namespace {

class AllModelClasses : public ::testing::Test {
protected:
    void SetUp() override { JXModelController::getInstance()->clear(); }
    void TearDown() override { JXModelController::getInstance()->clear(); }
};

}  // namespace

TEST_F(AllModelClasses, ComponentValuesReadByTheScreens)
{
    auto forced = JXModelComponentForcedMovement::create();
    EXPECT_FLOAT_EQ(forced->getForceMin(), 3.0f);
    EXPECT_FLOAT_EQ(forced->getForceMax(), 10.0f);
    EXPECT_FLOAT_EQ(forced->getForceIncrease(), 0.1f);
    // Attributes are found by their exact text, so this lookup holds only while the class
    // registers the name with this spelling.
    EXPECT_NE(forced->getAttribute("Froce Min"), nullptr);

    auto threshold = JXModelComponentDeletionThreshold::create();
    EXPECT_FLOAT_EQ(threshold->getBackDeletionThreshold(), 300.0f);
    EXPECT_FLOAT_EQ(threshold->getSidesDeletionThreshold(), 550.0f);

    auto health = JXModelComponentHealth::create();
    EXPECT_EQ(health->getLives(), 1);
    EXPECT_EQ(health->livesLeft, 1);
    // The float is cut toward zero: -2.9 gives -2, where rounding or flooring would give -3.
    health->getAttribute<JXAttributeFloat>("Lives")->setValue(-2.9f);
    EXPECT_EQ(health->getLives(), -2);
}

TEST_F(AllModelClasses, EntityAssetFollowsItsAsset)
{
    auto asset = JXModelAssetObstacle::create();
    auto other = JXModelAssetActor::create();
    auto entity = JXModelEntityAsset::create();
    entity->setAsset(asset);
    EXPECT_EQ(entity->getAsset(), asset);
    // The asset lists the attributes that refer to it. The entry has to move when the entity
    // changes its asset, and go when the asset is set to null.
    EXPECT_EQ(asset->getReferencingAttributes().size(), 1u);
    entity->setAsset(other);
    EXPECT_TRUE(asset->getReferencingAttributes().empty());
    EXPECT_EQ(other->getReferencingAttributes().size(), 1u);
    entity->setAsset(nullptr);
    EXPECT_FALSE(entity->getAsset());
    EXPECT_TRUE(other->getReferencingAttributes().empty());
}

// A sub-scene keeps the assets of its entity assets in the store while it is registered.
TEST_F(AllModelClasses, SubSceneKeepsTheAssetsOfItsEntities)
{
    auto* controller = JXModelController::getInstance();
    auto subScene = JXModelSubScene::create();
    auto group = JXModelEntityLabel::create();
    auto entity = JXModelEntityAsset::create();
    auto asset = JXModelAssetPowerup::create();
    entity->setAsset(asset);
    // The entity sits two levels down, below a label, so the sub-scene has to search its whole
    // tree for assets and not just its direct children.
    subScene->addChild(group);
    group->addChild(entity);

    controller->addModel(subScene);
    EXPECT_TRUE(controller->isRegistered(*entity));
    EXPECT_TRUE(controller->isRegistered(*asset));
    controller->removeModel(subScene);
    EXPECT_FALSE(controller->isRegistered(*entity));
    EXPECT_FALSE(controller->isRegistered(*asset));

    // Any other class does not follow entity assets' assets.
    auto scene = JXModelScene::create();
    auto plain = JXModelEntityAsset::create();
    auto unreached = JXModelAssetPowerup::create();
    plain->setAsset(unreached);
    scene->addChild(plain);
    controller->addModel(scene);
    EXPECT_TRUE(controller->isRegistered(*plain));
    EXPECT_FALSE(controller->isRegistered(*unreached));
}

TEST_F(AllModelClasses, SoundAndFontPaths)
{
    auto sound = JXModelSound::create();
    sound->setId(7);
    EXPECT_EQ(sound->getPath(), "data/sounds/JXModelSound_ID7.mp3");
    auto font = JXModelFont::create();
    font->setId(31);
    EXPECT_EQ(font->getPath(), "data/fonts/JXModelFont_ID31.fnt");
}

TEST_F(AllModelClasses, AssetAndFontLookups)
{
    auto* controller = JXModelController::getInstance();
    auto character = JXModelAssetCharacter::create();
    auto font = JXModelFont::create();
    auto object = JXModelObjectImage::create();
    for (const auto& model : std::vector<std::shared_ptr<JXModel>>{character, font, object}) {
        controller->addModel(model);
    }
    EXPECT_EQ(controller->getAsset(character->getId()), character);
    // The object is registered under this id but is no asset, so the typed lookup answers empty
    // instead of handing back a model of the wrong class.
    EXPECT_FALSE(controller->getAsset(object->getId()));
    EXPECT_EQ(controller->getFont(font->getId()), font);
    EXPECT_FALSE(controller->getFont(character->getId()));
    EXPECT_FALSE(controller->getFont(-1));

    // Ids of 0 or below find no asset, even one registered under such an id.
    auto zero = JXModelAssetCharacter::create();
    zero->setId(0);
    controller->addModel(zero);
    // Shows that the store does hold a model under 0. The empty answer below therefore comes from
    // getAsset refusing the id, not from a missing model.
    ASSERT_EQ(controller->getModel(0), zero);
    EXPECT_FALSE(controller->getAsset(0));
    EXPECT_FALSE(controller->getAsset(-5));
}
