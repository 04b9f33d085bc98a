/*
 * Compares the registry that maps model class names to factories with a hand-written list of names
 * and defaults. The tests ask the controller for a factory by name, call it, and check what the
 * new object reports about its class, name, identity and place in the store. The general settings
 * stand apart from the list because their factory hands out one shared, registered instance, while
 * the listed factories make separate objects outside the store. Further tests cover the class
 * tree, repeated registration and the class counts quoted in the documentation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "JXAllModelClasses.h"
#include "JXModelAssetUnitActor.h"
#include "JXModelController.h"
#include "JXModelGeneralSettings.h"
#include "JXModelSprite.h"
#include "fixtures/JXDocumentedFigures.h"

namespace {

// One row of expectations. The class name is both the key for the factory lookup and the text that
// className() of the made object must return. Rows that give only two values leave the flag false
// and have their default name compared; rows that set it skip that comparison, so their empty
// default name says nothing about the name the object really has.
struct RegisteredClass {
    const char* className;
    // The name the factory gives.
    const char* defaultName;
    // The world and UI nodes name an unnamed node themselves.
    bool nameFromConstructor = false;
};

// Every registered class after the general settings, in registration order.
const std::vector<RegisteredClass> kClasses = {
    {"JXModelSprite", ""},
    {"JXModelSound", ""},
    {"JXModelFont", "Default Font"},
    {"JXModelPolygon", ""},
    {"JXModelCircle", ""},
    {"JXModelSpriteContainer", ""},
    {"JXModelAnimation", ""},
    {"JXModelAtlas", ""},
    {"JXModelSdk", ""},
    {"JXModelAsset", ""},
    {"JXModelAssetCharacter", ""},
    {"JXModelAssetObstacle", "Obstacle"},
    {"JXModelAssetPowerup", "Powerup"},
    {"JXModelLinker", ""},
    {"JXModelObject", "Untitled"},
    {"JXModelObjectAccelerometer", ""},
    {"JXModelObjectAsset", ""},
    {"JXModelObjectAssetCharacter", ""},
    {"JXModelObjectAssetPowerup", ""},
    {"JXModelObjectAssetUnit", ""},
    {"JXModelObjectEntityProxy", ""},
    {"JXModelObjectBackground", "Untitled"},
    {"JXModelObjectButton", "Navigation Button"},
    {"JXModelObjectButtonCharacterUnlock", "Single Unlock"},
    {"JXModelObjectButtonControl", "Control Button"},
    {"JXModelObjectButtonFacebook", "Facebook Button"},
    {"JXModelObjectButtonPowerup", "Action Button"},
    {"JXModelObjectButtonPurchase", "Purchase Button"},
    {"JXModelObjectButtonRevokeConsent", "Revoke Consent Button"},
    {"JXModelObjectButtonSoundControl", "Audio Button"},
    {"JXModelObjectButtonSwitch", "Switch Button"},
    {"JXModelObjectButtonUrl", "URL Button"},
    {"JXModelObjectCharacterSelector", ""},
    {"JXModelObjectEventObserver", "Event Observer"},
    {"JXModelObjectFlag", "Flag"},
    {"JXModelObjectGatekeeper", "Gatekeeper"},
    {"JXModelObjectGroup", "My Group Layer"},
    {"JXModelObjectImage", "Image"},
    {"JXModelObjectInstance", ""},
    {"JXModelObjectLight", "Light"},
    {"JXModelObjectLoadingBar", "Loading Bar"},
    {"JXModelObjectLockButton", "Lock Button"},
    {"JXModelObjectLogic", "Transform"},
    {"JXModelObjectManipulator", ""},
    {"JXModelObjectMirror", "Mirror"},
    {"JXModelObjectParticles", "Particle"},
    {"JXModelObjectParticlesEmitter", ""},
    {"JXModelObjectPath", "Path"},
    {"JXModelObjectScreenJump", "Menu Jump"},
    {"JXModelObjectSwipeControl", ""},
    {"JXModelObjectTeleport", "Portal"},
    {"JXModelObjectTrail", "Trail"},
    {"JXModelObjectUnlocker", "Unlock"},
    {"JXModelObjectLabel", "Untitled"},
    {"JXModelLevelSection", ""},
    {"JXModelScreen", ""},
    {"JXModelScreenStart", "Start"},
    {"JXModelScreenScene", ""},
    {"JXNodeScene", "", true},
    {"JXNodeUI", "", true},
    {"JXNodeUIStart", "", true},
    {"JXModelComponentCharacterGameplaySettings", "Character Gameplay Settings"},
    {"JXModelComponentCharacterIcon", "Character Icon"},
    {"JXModelComponentDamage", "Damage"},
    {"JXModelComponentDeletionThreshold", "Object Deletion Threshold"},
    {"JXModelComponentForcedMovement", "Forced Movement"},
    {"JXModelComponentHealth", "Health"},
    {"JXModelComponentIsoJump", "Ghost Jump"},
    {"JXModelComponentMotor", "Motor"},
    {"JXModelComponentMove", "Advanced Move"},
    {"JXModelComponentRotationMapper", "Rotation Mapper"},
    {"JXModelComponentSlide", "Slide"},
    {"JXModelComponentSpawner", "Spawner"},
    {"JXModelComponentWakeup", "Wake Up"},
    {"JXModelComponentScore", "Score"},
    {"JXModelComponentAnimation3D", "3D Model"},
    {"JXModelComponentAnimation", "Animation"},
    {"JXModelComponentPhysics3D", "Physics"},
    {"JXModelComponentPhysics3DMove", "Move"},
    {"JXModelComponentMove3D", "Move"},
    {"JXModelAssetUnitActor", "Unit"},
    {"JXModelAssetUnitActorUi", ""},
    {"JXModelAssetActor", "Actor"},
    {"JXModelEntityAsset", ""},
    {"JXModelLightSun", "Sun"},
    {"JXModelScene", ""},
    {"JXModelCamera", ""},
    {"JXModelMesh", ""},
    {"JXModelComponentConverter", "Converter"},
    {"JXModelComponentJoystick", "Touch Move"},
    {"JXModelComponentTimer", "Timer"},
    {"JXModelComponentAnimationCurve", "Animation Curve"},
    {"JXModelComponentMath", "Math"},
    {"JXModelLevelBorder", ""},
    {"JXModelComponentLevelPath", "Move Path"},
    {"JXModelComponentDistance", "Distance"},
    {"JXModelComponentFollow", "Follow"},
    {"JXModelComponentTrail", "Trail"},
    {"JXModelComponentCollision", "If Collide"},
    {"JXModelComponentState", "State"},
    {"JXModelComponentDelay", "Delay"},
    {"JXModelComponentRemove", "Remove"},
    {"JXModelComponentAttraction", "Attraction"},
    {"JXModelComponentTouch", "Touch"},
    {"JXModelComponentShape", "Shape"},
    {"JXModelComponentLinker", "Linker"},
    {"JXModelComponentScript", "Script"},
    {"JXModelComponentLabel", "Label"},
    {"JXModelComponentEvent", "Event"},
    {"JXModelComponentSound", "Sound"},
    {"JXModelComponentKeyButton", "Keyboard Button"},
    {"JXModelComponentKeyMove", "Keyboard Move"},
    {"JXModelComponentParticles", "Particles"},
    {"JXModelComponentUIButton", "UI Button"},
    {"JXModelEntityLabel", ""},
    {"JXModelComponentMouseButton", "Mouse Button"},
    {"JXModelComponentMouseMove", "Mouse Move"},
    {"JXModelComponentMouseScroll", "Mouse Scroll"},
    {"JXModelEntityLinker", "Linker"},
    {"JXModelLevelPath", ""},
    {"JXModelEntityPointLight", "Point Light"},
    {"JXModelEntitySpotLight", "Spot Light"},
    {"JXModelEntityGround", "Ground"},
    {"JXModelRandomNode", "Random"},
    {"JXModelComponentBillboardIcon", "Billboard Icon"},
    {"JXModelComponentGroup", ""},
    {"JXModelComponentPostEffects", "Post Effects"},
    {"JXModelComponentSimpleEffects", "Simple Effects"},
    {"JXModelComponentGaussianBlurEffect", "Gaussian Blur"},
    {"JXModelKeyframeAnimation", ""},
    {"JXModelComponentSubScene", "Sub Scene"},
    {"JXModelSkeleton", ""},
    {"JXModelSubScene", "Sub Scene"},
    {"JXModelComponentKeyframeAnimation", "Keyframe Animation"},
    {"JXModelComponentTriggerBrainEvent", "Trigger Brainevent"},
    {"JXModelComponentGotoEvent", "Goto Event"},
    {"JXModelComponentBrainEvent", ""},
    {"JXModelBrainEvent", ""},
    {"JXModelComponentScriptedGenerator", "Generator"},
    {"JXModelComponentGraphicsSettings", "Graphics Settings"},
    {"JXModelComponentTileSheet", ""},
    {"JXModelComponentTileMap", ""},
};

// Every registered class: the general settings and the list.
const std::size_t kClassCount = kClasses.size() + 1;

class ModelClassRegistry : public ::testing::Test {
protected:
    // The controller is shared by the whole process, so clearing before the test removes what
    // earlier code left behind, and clearing afterwards keeps this test's objects from later ones.
    // Clearing leaves the registrations in place: the tests look up factories right after this
    // call.
    void SetUp() override { JXModelController::getInstance()->clear(); }
    void TearDown() override { JXModelController::getInstance()->clear(); }
};

}  // namespace

// A new class has to be added to the list at the position where it is registered, not just
// anywhere, because the order is compared as well as the names.
TEST_F(ModelClassRegistry, HoldsEveryClassOnceInTableOrder)
{
    auto* controller = JXModelController::getInstance();
    EXPECT_EQ(controller->getRegisteredClassCount(), kClassCount);

    // The general settings are registered ahead of the listed classes, so their name starts the
    // expected order.
    std::vector<std::string> expected{"JXModelGeneralSettings"};
    for (const auto& registered : kClasses) {
        expected.emplace_back(registered.className);
    }
    // This comparison has to come before the sorting below, which destroys the registration order
    // held in the expected list.
    EXPECT_EQ(controller->getRegistrationOrder(), expected);

    // The second listing of names is compared without regard to order, so both sides are sorted
    // first.
    std::vector<std::string> walked = controller->getRegisteredClassNames();
    std::sort(walked.begin(), walked.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(walked, expected);
    // A set keeps one copy of equal names. If a name appeared twice both in the registry and in
    // the list, the comparison above would still pass, but the set would be one short of the
    // count.
    EXPECT_EQ(std::set<std::string>(walked.begin(), walked.end()).size(), kClassCount);
}

// The places that tell readers how many classes there are: a new class fails here until each
// says so.
TEST_F(ModelClassRegistry, DocumentedCountIsTheRegistrysCount)
{
    // The parentheses in each pattern mark the number to be read out. The README has two rows
    // because it states the count in two differently worded sentences, and both must be kept up to
    // date.
    const struct {
        const char* path;
        const char* pattern;
    } places[] = {
        {"README.md", "prints the (\\d+) class names"},
        {"README.md", "the (\\d+) names the player registers"},
        {"docs/what-works-now.md", "registry of all (\\d+) model classes"},
    };
    const std::size_t registered = JXModelController::getInstance()->getRegisteredClassCount();
    for (const auto& place : places) {
        const std::vector<std::size_t> figures = documented::figures(place.path, place.pattern);
        // Exactly one figure is required before the first is read. None means that the sentence
        // was reworded and the pattern here must follow; more than one would leave it unclear
        // which to compare. A failure here ends the test, so the places after it are not checked
        // in that run.
        ASSERT_EQ(figures.size(), 1u) << place.path << " no longer says \"" << place.pattern << "\" once";
        EXPECT_EQ(figures[0], registered) << place.path << ": \"" << place.pattern << "\"";
    }
}

// Covers the listed classes only. The general settings would fail here, since two calls to their
// factory give the same object and that object is registered.
TEST_F(ModelClassRegistry, EachFactoryMakesItsOwnClassWithItsDefaultNameOutsideTheStore)
{
    auto* controller = JXModelController::getInstance();
    for (const auto& registered : kClasses) {
        SCOPED_TRACE(registered.className);
        auto factory = controller->getFactory(registered.className);
        // An assertion rather than an expectation, because the factory is called in the next step.
        // A missing class therefore ends the loop, and the rows after it are not tested.
        ASSERT_TRUE(factory);
        // Two objects are made from one factory so that what belongs to the class can be told from
        // what belongs to the object: the type id must match, while the pointers and the object
        // ids must differ.
        auto first = factory();
        auto second = factory();
        ASSERT_TRUE(first);
        ASSERT_TRUE(second);
        EXPECT_EQ(std::string(first->className()), registered.className);
        EXPECT_EQ(first->typeId(), second->typeId());
        EXPECT_NE(first, second);
        EXPECT_NE(first->getId(), second->getId());
        // The object must already know its own handle when the factory returns it, without any
        // further setup by the caller.
        EXPECT_EQ(first->getSelf(), first);
        if (!registered.nameFromConstructor) {
            EXPECT_EQ(first->getName(), registered.defaultName);
        }
        // Making an object does not enter it in the controller's store; that remains a separate
        // step.
        EXPECT_FALSE(controller->isRegistered(*first));
    }
}

TEST_F(ModelClassRegistry, ClassesAreDistinctByIdentity)
{
    auto* controller = JXModelController::getInstance();
    // Equal ids collapse into one entry, so the set reaches the full class count only if no two
    // classes share an id. A single clash would leave it one short.
    std::set<std::uint32_t> typeIds;
    for (const auto& registered : kClasses) {
        // The object lives only for this statement and just its type id is kept. The factory is
        // called without a check, so each listed class must be registered.
        typeIds.insert(controller->getFactory(registered.className)()->typeId());
    }
    // The settings are missing from the list, so their id is added by hand to match a count that
    // includes them.
    typeIds.insert(JXModelGeneralSettings::staticTypeId());
    EXPECT_EQ(typeIds.size(), kClassCount);
}

TEST_F(ModelClassRegistry, LookupIsExact)
{
    auto* controller = JXModelController::getInstance();
    // The first nine names belong to no registered class, and several of them, such as
    // JXModelCompound and JXNode, are base classes that have a type id but no factory. The rest
    // are near misses: wrong case, a space after or before, empty text and one letter too many. A
    // lookup that trimmed, ignored case or matched prefixes would fail here.
    for (const char* text : {"JXModel", "JXModelCompound", "JXModelComponent", "JXModelEntity", "JXModelNode",
                             "JXNode", "JXBaseNode", "JXBaseModelScreen", "JXBaseModelEntityLight",
                             "jxmodelsprite", "JXModelSprite ", " JXModelSprite", "", "JXModelSprites"}) {
        SCOPED_TRACE(text);
        // An unknown name gives an empty factory instead of an exception, so a caller has to test
        // the result before calling it.
        EXPECT_FALSE(controller->getFactory(text));
    }
    // The exact spelling is looked up as well, to show that the near misses fail because of their
    // text and not because the registry is empty.
    auto sprite = controller->getFactory("JXModelSprite")();
    EXPECT_EQ(sprite->typeId(), JXModelSprite::staticTypeId());
}

// A registry of its own, filled by the same constructor, to register into once more.
class SecondController : public JXModelController {
public:
    using JXModelController::registerModel;
};

TEST_F(ModelClassRegistry, SecondRegistrationIsDropped)
{
    // A separate controller keeps the repeated registrations out of the shared one that the other
    // tests use. The derived class makes registerModel callable from here.
    SecondController controller;
    EXPECT_EQ(controller.getRegisteredClassCount(), kClassCount);
    // One class from near the start of the order and one from much further on are registered
    // again. Neither call reports an error; the repeat simply has no effect.
    controller.registerModel<JXModelSprite>();
    controller.registerModel<JXModelCamera>();
    EXPECT_EQ(controller.getRegisteredClassCount(), kClassCount);
    // The order list is checked apart from the count, because it would grow if a repeated name
    // were appended before being recognised as a duplicate.
    EXPECT_EQ(controller.getRegistrationOrder().size(), kClassCount);
    EXPECT_EQ(controller.getFactory("JXModelSprite")()->typeId(), JXModelSprite::staticTypeId());
}

TEST_F(ModelClassRegistry, SettingsFactoryReturnsTheOneRegisteredInstance)
{
    auto* controller = JXModelController::getInstance();
    auto factory = controller->getFactory("JXModelGeneralSettings");
    ASSERT_TRUE(factory);
    auto first = factory();
    auto second = factory();
    EXPECT_EQ(first, second);
    // The factory and a direct call to create() lead to the same object, so a change made through
    // one is seen through the other.
    EXPECT_EQ(first, JXModelGeneralSettings::create());
    EXPECT_EQ(first->getName(), "");
    // The fixture cleared the store just before, yet the instance counts as registered by the time
    // the factory has returned it.
    EXPECT_TRUE(controller->isRegistered(*first));
}

TEST_F(ModelClassRegistry, EntityAssetFactoryRefersToNoAsset)
{
    // Made without naming an asset, the entity answers getAsset() with a value that tests false,
    // so code that uses the asset has to allow for having none.
    auto entity = JXModelEntityAsset::create();
    EXPECT_EQ(entity->getName(), "");
    EXPECT_FALSE(entity->getAsset());
}

// The class tree: each class answers the kind tests of its ancestors with identity, and no other.
TEST_F(ModelClassRegistry, KindTestsFollowTheClassTree)
{
    // A row asks whether an object of the named class counts as the kind with the given type id.
    // The flag is the expected answer, so the table can also state what a class is not.
    struct Case {
        const char* className;
        std::uint32_t ancestor;
        bool kind;
    };
    // The Facebook button is followed up its whole line: URL button, button, image, object,
    // compound and model all answer true. The false rows mark where branches part: a circle is a
    // polygon but not a compound, and a tile map is a component but not a compound. Similar names
    // prove nothing, since a flag object counts as an asset object while a group object does not.
    const Case cases[] = {
        {"JXModelObjectButtonFacebook", JXModelObjectButtonUrl::staticTypeId(), true},
        {"JXModelObjectButtonFacebook", JXModelObjectButton::staticTypeId(), true},
        {"JXModelObjectButtonFacebook", JXModelObjectImage::staticTypeId(), true},
        {"JXModelObjectButtonFacebook", JXModelObject::staticTypeId(), true},
        {"JXModelObjectButtonFacebook", JXModelCompound::staticTypeId(), true},
        {"JXModelObjectButtonFacebook", JXModel::staticTypeId(), true},
        {"JXModelObjectButtonPowerup", JXModelObjectButton::staticTypeId(), true},
        {"JXModelObjectAccelerometer", JXModelObjectManipulator::staticTypeId(), true},
        {"JXModelObjectFlag", JXModelObjectAsset::staticTypeId(), true},
        {"JXModelObjectGroup", JXModelObjectAsset::staticTypeId(), false},
        {"JXModelObjectAssetCharacter", JXModelObjectAsset::staticTypeId(), true},
        {"JXModelCircle", JXModelPolygon::staticTypeId(), true},
        {"JXModelCircle", JXModelCompound::staticTypeId(), false},
        {"JXModelAssetUnitActorUi", JXModelAssetUnitActor::staticTypeId(), true},
        {"JXModelAssetActor", JXModelAsset::staticTypeId(), true},
        {"JXModelAsset", JXModelCompound::staticTypeId(), true},
        {"JXModelScreenStart", JXModelScreen::staticTypeId(), true},
        {"JXModelScreenScene", JXModelScreen::staticTypeId(), true},
        {"JXModelScene", JXModelCompound::staticTypeId(), true},
        {"JXModelLevelSection", JXModelCompound::staticTypeId(), false},
        {"JXNodeUIStart", JXNodeUI::staticTypeId(), true},
        {"JXNodeUIStart", JXNode::staticTypeId(), true},
        {"JXNodeScene", JXModelCompound::staticTypeId(), false},
        {"JXModelRandomNode", JXModelNode::staticTypeId(), true},
        {"JXModelRandomNode", JXModelCompound::staticTypeId(), true},
        {"JXModelLightSun", JXBaseModelEntityLight::staticTypeId(), true},
        {"JXModelEntitySpotLight", JXBaseModelEntityLight::staticTypeId(), true},
        {"JXModelEntitySpotLight", JXModelEntity::staticTypeId(), true},
        {"JXModelCamera", JXBaseModelEntityLight::staticTypeId(), false},
        {"JXModelEntityAsset", JXModelEntity::staticTypeId(), true},
        {"JXModelComponentParticles", JXBaseModelComponentParticles::staticTypeId(), true},
        {"JXModelComponentPhysics3D", JXModelComponentShape::staticTypeId(), true},
        {"JXModelComponentCollision", JXModelComponentShape::staticTypeId(), true},
        {"JXModelComponentGotoEvent", JXModelComponentTriggerBrainEvent::staticTypeId(), true},
        {"JXModelComponentScriptedGenerator", JXModelComponentScript::staticTypeId(), true},
        {"JXModelComponentTileMap", JXModelComponentTileSheet::staticTypeId(), true},
        {"JXModelComponentTileMap", JXModelComponent::staticTypeId(), true},
        {"JXModelComponentTileMap", JXModelCompound::staticTypeId(), false},
        {"JXModelSprite", JXModelCompound::staticTypeId(), false},
        {"JXModelGeneralSettings", JXModel::staticTypeId(), true},
    };
    auto* controller = JXModelController::getInstance();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.className);
        // The object is made through the registry by name, so the answer comes from the class that
        // the factory really builds. Calling the factory unchecked relies on each name in the
        // table being registered.
        auto model = controller->getFactory(test.className)();
        EXPECT_EQ(model->isKindOf(test.ancestor), test.kind);
    }
}
