/*
 * Checks the gameplay component models, first against a table of default names and attribute
 * texts, then in the cases a table cannot show: key spelling, number conversion, references,
 * random rates and the ownership of collision polygons. Models come from their own create() or
 * from the factory that the controller holds under the class name. Tests that load data install
 * the keys of the class first, then pass a map to unpack() for values or to unpackConnections()
 * for references to other models. References are looked up by id in the controller's store, so the
 * target has to be added there beforehand.
 */
#include "model/classes/resources/JXModelFileFixture.h"

#include "JXAllModelClasses.h"
#include "JXAttributeAnimation.h"
#include "JXAttributeFloat.h"
#include "JXAttributePoint.h"
#include "JXAttributeShape.h"
#include "JXAttributeStringList.h"
#include "JXModelAnimation.h"
#include "JXModelComponentCharacterGameplaySettings.h"
#include "JXModelComponentCharacterIcon.h"
#include "JXModelComponentDamage.h"
#include "JXModelComponentForcedMovement.h"
#include "JXModelComponentIsoJump.h"
#include "JXModelComponentMotor.h"
#include "JXModelComponentMove.h"
#include "JXModelComponentSlide.h"
#include "JXModelComponentSpawner.h"
#include "JXModelPolygon.h"
#include "JXModelSound.h"
#include "model/fixtures/JXAttributeValueText.h"
#include "model/fixtures/JXTestModels.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using GameplayComponentModels = JXModelFileTest;

// One expected class. The class name also serves as the key for the factory, so it must match the
// registered name exactly.
struct ComponentLayout {
    const char* className;
    const char* defaultName;
    // Every attribute after "Name" and "Self", in list order (see JXAttributeValueText.h).
    std::vector<std::string> attributes;
};

// Lists are compared whole, so an attribute added to a class or moved within it needs the same
// change in its row. Names such as "Froce Min" and "Syncronize Animation" are spelled as the
// models spell them; correcting them here alone makes the test fail.
const ComponentLayout kLayouts[] = {
    {"JXModelComponentCharacterGameplaySettings", "Character Gameplay Settings",
     {"Max Speed=(27, 0)", "Bounce Force=(0, 50)", "Jump Force=(0, 0)", "Jump Timeout=0.25", "Jump Counter=0",
      "Ground Threshold=0.01", "Jump From Ground=false", "Left Lean Force=0", "Right Lean Force=0",
      "Platform Friction=0", "Rotation Drag=1", "Air Drag=(1, 1)", "Direct Movement=false", "Forced Movement=true",
      "Fixed Rotation=false", "Image Direction=false"}},
    {"JXModelComponentCharacterIcon", "Character Icon", {"Regular Icon=none", "Locked Icon=none", "Selected Icon=none"}},
    {"JXModelComponentDamage", "Damage", {"Damage=1", "Damage delay=0"}},
    {"JXModelComponentDeletionThreshold", "Object Deletion Threshold",
     {"Back Deletion Threshold=300", "Sides Deletion Threshold=550"}},
    {"JXModelComponentForcedMovement", "Forced Movement", {"Froce Min=3", "Force Max=10", "Force Increase=0.1"}},
    {"JXModelComponentScore", "Score", {"Reset Coins=false", "Reset Points=false", "Reset Distance=false"}},
    {"JXModelComponentWakeup", "Wake Up", {"Wake Up=''", "Wakeup Distance=0", "Sleep=''", "Sleep Distance=0"}},
    {"JXModelComponentIsoJump", "Ghost Jump",
     {"Jump Velocity=(0, 50)", "Jump Gravity=(0, 100)", "Jump Speed=1", "Jump Duration=0.75", "Jump Timeout=0.25",
      "Jump Count=1", "Continuous Jump=false", "Activate On Release=false", "Event=''", "Syncronize Animation=false",
      "Collision Shape=JXModelPolygon", "Animation=none", "Ground=none", "Jump Sound=none", "Double Jump Sound=none"}},
    {"JXModelComponentMotor", "Motor",
     {"Linear Velocity=(0, 0)", "Angular Velocity=0", "Event=''", "Linear Multiplier=(1, 1)", "Angular Multiplier=1",
      "Affected asset=''"}},
    {"JXModelComponentMove", "Advanced Move",
     {"Collision Shape=JXModelPolygon", "Animation=none", "Sound=none", "Activate On Release=false",
      "Forced Switch Button=false", "Linear Velocity=(0, 0) (empty)", "Angular Velocity=0 (empty)",
      "Mathematical Operation=''", "Event=''", "Affected asset=''", "Timeout=0"}},
    {"JXModelComponentRotationMapper", "Rotation Mapper", {"Animation=none"}},
    {"JXModelComponentSlide", "Slide", {"Collision Shape=none", "Animation=none", "Event=''", "Slide Sound=none"}},
    {"JXModelComponentSpawner", "Spawner",
     {"Enabled=false [in]", "Object=- [out]", "Spawn Rate=1 ~", "Spawn Action=''", "Spawn Asset=''"}},
};

}  // namespace

// Each class from its factory: default name, attributes in order with their defaults, kinds and
// ports; a copy binds every member again and keeps the values; a component's polygon is its own.
TEST_F(GameplayComponentModels, DefaultsOfEveryClass)
{
    for (const ComponentLayout& layout : kLayouts) {
        SCOPED_TRACE(layout.className);
        // The factory is looked up by name and called at once; the class name check below proves
        // that it made the right class.
        const std::shared_ptr<JXModel> model = JXModelController::getInstance()->getFactory(layout.className)();
        ASSERT_TRUE(model);
        EXPECT_STREQ(model->className(), layout.className);
        EXPECT_TRUE(model->isKindOf(JXModelComponent::staticTypeId()));
        EXPECT_EQ(model->getName(), layout.defaultName);
        // The 2 skips "Name" and "Self", which the table leaves out; the name is compared
        // separately above.
        EXPECT_EQ(attributeValueTexts(*model, 2), layout.attributes);

        const std::shared_ptr<JXModel> copy = model->clone(false, false);
        EXPECT_EQ(attributeValueTexts(*copy, 2), layout.attributes);
        // The attribute pointer is null for a class without a collision shape, and the value is
        // empty for the slide, so only the jump and the move get into the branch.
        if (auto* shape = model->getAttribute<JXAttributeShape>("Collision Shape"); shape && shape->getValue()) {
            // The text comparison cannot show this, as both polygons read "JXModelPolygon". A
            // shared polygon would let an edit of the copy change the source.
            EXPECT_NE(copy->getAttribute<JXAttributeShape>("Collision Shape")->getValue(), shape->getValue());
        }
    }
}

// The first key keeps its misspelling both ways; another spelling is not read.
TEST_F(GameplayComponentModels, ForcedMovementKeyIsSpelledFroce)
{
    auto forced = JXModelComponentForcedMovement::create();
    // "Force Min" is not the name of any attribute of this model, so it is passed in addition to
    // the model's own keys.
    installKeys({forced.get()}, {"Force Min"});
    JXMessagePackMap saved;
    ASSERT_TRUE(packed(*forced).getMap("Froce Min", saved));
    float value = 0.0f;
    ASSERT_TRUE(saved.getFloat("value", value));
    EXPECT_FLOAT_EQ(value, 3.0f);

    // The same model reads one map after the other and ends at 7.5. Which of the two keys brought
    // the value is settled by the fresh model below, which is given "Force Min" alone and stays at
    // its default of 3.
    for (const char* key : {"Force Min", "Froce Min"}) {
        JXMessagePackMap map = packing();
        map.putUInt("id", 9);
        JXMessagePackMap minimum = packing();
        minimum.putFloat("value", 7.5f);
        map.putMap(key, minimum);
        forced->unpack(roundTrip(map));
    }
    EXPECT_FLOAT_EQ(forced->getForceMin(), 7.5f);
    auto other = JXModelComponentForcedMovement::create();
    JXMessagePackMap misspelt = packing();
    JXMessagePackMap minimum = packing();
    minimum.putFloat("value", 7.5f);
    misspelt.putMap("Force Min", minimum);
    other->unpack(roundTrip(misspelt));
    EXPECT_FLOAT_EQ(other->getForceMin(), 3.0f);
    // The other two values do not occur in the data and keep their defaults.
    EXPECT_FLOAT_EQ(other->getForceMax(), 10.0f);
    EXPECT_FLOAT_EQ(other->getForceIncrease(), 0.1f);
}

// Damage reads truncated toward zero; its setters report only a real change. Icons resolve only
// animation models.
TEST_F(GameplayComponentModels, DamageAndIcons)
{
    auto damage = JXModelComponentDamage::create();
    auto* value = damage->getAttribute<JXAttributeFloat>("Damage");
    // -1.9 separates truncation from rounding down, which would give -2. A stored 0.4 counts as no
    // damage at all.
    for (const auto& [stored, read] : {std::pair{1.9f, 1}, std::pair{-1.9f, -1}, std::pair{0.4f, 0}}) {
        value->setValue(stored);
        EXPECT_EQ(damage->getDamage(), read) << stored;
    }
    // The loop left 0.4 behind. Going back to 1 before the consumer is attached makes setDamage(1)
    // below a call without a change.
    value->setValue(1.0f);
    JXRecordingConsumer consumer;
    damage->addConsumer(&consumer);
    damage->setDamage(1);
    damage->setDamageDelay(0.0f);
    EXPECT_TRUE(consumer.events.empty());
    damage->setDamage(3);
    damage->setDamageDelay(0.5f);
    EXPECT_EQ(consumer.events, (std::vector<std::string>{"attr:Damage:0", "attr:Damage delay:0"}));
    EXPECT_EQ(damage->getDamage(), 3);
    // The consumer is a local declared after the model and is destroyed before it, so it is
    // detached while both still exist.
    damage->removeConsumer(&consumer);

    auto* store = JXModelController::getInstance();
    auto icon = JXModelComponentCharacterIcon::create();
    auto animation = JXModelAnimation::create();
    auto sound = JXModelSound::create();
    // Both models are in the store, so the empty locked icon below is due to the sound's class and
    // not to an unknown id.
    store->addModel(animation);
    store->addModel(sound);
    installKeys({icon.get()});
    icon->unpackConnections(referenceMap(*icon, "Regular Icon", static_cast<std::uint32_t>(animation->getId())));
    // The second pass names another attribute and must leave the regular icon from the first in
    // place.
    icon->unpackConnections(referenceMap(*icon, "Locked Icon", static_cast<std::uint32_t>(sound->getId())));
    EXPECT_EQ(icon->getRegularIcon(), animation);
    EXPECT_FALSE(icon->getLockedIcon());
}

// Whether the move sets each velocity follows the empty flags the data gives; the affected asset
// of the move and the motor is the number its text begins with.
TEST_F(GameplayComponentModels, MoveVelocitiesAndAffectedAsset)
{
    auto move = JXModelComponentMove::create();
    // A new move has all its velocities marked empty, which is different from a velocity of zero.
    EXPECT_FALSE(move->hasAngularVelocity());
    EXPECT_FALSE(move->hasLinearVelocityX());
    EXPECT_FALSE(move->hasLinearVelocityY());

    installKeys({move.get()});
    JXMessagePackMap map = packing();
    map.putUInt("id", 5);
    JXMessagePackMap velocity = packing();
    const float xy[2] = {4.0f, 0.0f};
    velocity.putFloatArray("value", xy, 2);
    // The flags are kept for each axis: x counts as set, y does not, though the data holds a
    // number for both.
    velocity.putBool("isXEmpty", false);
    velocity.putBool("isYEmpty", true);
    map.putMap("Linear Velocity", velocity);
    move->unpack(roundTrip(map));
    EXPECT_TRUE(move->hasLinearVelocityX());
    EXPECT_FALSE(move->hasLinearVelocityY());
    // The map says nothing about the angular velocity, so its empty mark stays.
    EXPECT_FALSE(move->hasAngularVelocity());
    // The getter returns both numbers whatever the flags say, so callers have to ask
    // hasLinearVelocityX() and hasLinearVelocityY() first.
    EXPECT_EQ(move->getLinearVelocity(), fw::Vec2(4.0f, 0.0f));

    auto motor = JXModelComponentMotor::create();
    // Reading stops at the first character that is not part of the number, so "12abc" gives 12. A
    // text without a leading number gives 0, the same as an empty one, so 0 cannot tell the two
    // apart.
    const std::pair<const char*, int> texts[] = {{"12", 12}, {"12abc", 12}, {"abc", 0}, {"", 0}, {"-3", -3}};
    for (const auto& [text, id] : texts) {
        move->getAttribute<JXAttributeStringList>("Affected asset")->setValue(text);
        motor->getAttribute<JXAttributeStringList>("Affected asset")->setValue(text);
        EXPECT_EQ(move->getAffectedAssetId(), id) << text;
        EXPECT_EQ(motor->getAffectedAssetId(), id) << text;
    }
}

// A fresh draw on every call within rate plus or minus variance; the setters report.
TEST_F(GameplayComponentModels, SpawnerRateAndSetters)
{
    auto spawner = JXModelComponentSpawner::create();
    auto* rate = spawner->getAttribute<JXAttributeFloat>("Spawn Rate");
    spawner->setSpawnRate(2.0f);
    // Until a variance is set, the draw returns the rate itself, which allows an exact comparison.
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(spawner->getRandomizedSpawnRate(), 2.0f);
    }
    // A rate of 2 with a variance of 0.5 allows draws from 1.5 to 2.5.
    rate->setVariableValue(0.5f);
    // The starting values lie outside that range on the far side, so the first draw replaces both.
    float lowest = 3.0f;
    float highest = 0.0f;
    for (int i = 0; i < 500; ++i) {
        const float drawn = spawner->getRandomizedSpawnRate();
        lowest = std::min(lowest, drawn);
        highest = std::max(highest, drawn);
    }
    EXPECT_GE(lowest, 1.5f);
    EXPECT_LE(highest, 2.5f);
    // If the draws are spread evenly, each has a one in ten chance of falling below 1.6, so 500
    // draws that all miss it are practically impossible. The upper end works the same way.
    EXPECT_LT(lowest, 1.6f) << "the draws spread over the range";
    EXPECT_GT(highest, 2.4f);

    JXRecordingConsumer consumer;
    spawner->addConsumer(&consumer);
    // The rate is still 2, as the draws do not alter it, so this call is silent, and so is the
    // repeated action below. Four calls leave two events.
    spawner->setSpawnRate(2.0f);
    spawner->setSpawnAction("kPermanentSpawning");
    spawner->setSpawnAction("kPermanentSpawning");
    spawner->setSpawnRate(4.0f);
    EXPECT_EQ(consumer.events, (std::vector<std::string>{"attr:Spawn Action:0", "attr:Spawn Rate:0"}));
    spawner->removeConsumer(&consumer);
    EXPECT_EQ(spawner->getSpawnAction(), "kPermanentSpawning");
    // The spawn asset is returned as text, unlike the affected asset above, which is turned into a
    // number.
    spawner->getAttribute<JXAttributeStringList>("Spawn Asset")->setValue("42");
    EXPECT_EQ(spawner->getSpawnAsset(), "42");

    // Made registered, under the name "Spawner".
    auto registered = JXModelComponentSpawner::createRegistered();
    EXPECT_EQ(registered->getName(), "Spawner");
    // No addModel call is needed here, in contrast to the models that the tests create with
    // create() and then add to the store.
    EXPECT_TRUE(JXModelController::getInstance()->isRegistered(*registered));
}

// As the loader runs it: the model enters the store with its own polygon; the connections pass
// that names another outline takes the own polygon out of the store, one that names none or the
// same keeps it. A slide has no polygon of its own.
TEST_F(GameplayComponentModels, JumpAndMoveGiveUpTheirPolygonForTheLoadedOne)
{
    auto* store = JXModelController::getInstance();
    auto loaded = JXModelPolygon::create();
    // The id is set before the polygon enters the store, and the reference maps below name it by
    // the same 57.
    loaded->setId(57);
    store->addModel(loaded);
    // The temporary models live until the end of the full statement, so the raw pointers are valid
    // throughout the call.
    installKeys({JXModelComponentIsoJump::create().get(), JXModelComponentMove::create().get()});

    for (const char* className : {"JXModelComponentIsoJump", "JXModelComponentMove"}) {
        SCOPED_TRACE(className);
        enum Data { kNamesAnother, kNamesNone, kNamesItsOwn };
        // Every case starts from a new model, because the first one takes the polygon away from
        // its component.
        for (Data data : {kNamesAnother, kNamesNone, kNamesItsOwn}) {
            const std::shared_ptr<JXModel> model = store->getFactory(className)();
            store->addModel(model);
            auto* shape = model->getAttribute<JXAttributeShape>("Collision Shape");
            // This shared pointer keeps the polygon alive after the component lets go of it, so
            // the store can still be asked about it below.
            const std::shared_ptr<JXModelPolygon> own = shape->getValue();
            ASSERT_TRUE(own);
            EXPECT_TRUE(own->getPoints().empty());
            // Only the component was added, yet its polygon is found in the store too.
            EXPECT_TRUE(store->isRegistered(*own));

            if (data == kNamesAnother) {
                model->unpackConnections(referenceMap(*model, "Collision Shape", 57));
                EXPECT_EQ(shape->getValue(), loaded);
                EXPECT_FALSE(store->isRegistered(*own));
                // The replacement must stay registered, as the next class refers to the same
                // polygon again.
                EXPECT_TRUE(store->isRegistered(*loaded));
            } else {
                JXMessagePackMap map = packing();
                map.putUInt("id", static_cast<std::uint32_t>(model->getId()));
                model->unpackConnections(data == kNamesNone ? roundTrip(map)
                                                            : referenceMap(*model, "Collision Shape",
                                                                        static_cast<std::uint32_t>(own->getId())));
                // A reference to the polygon the component already holds must not count as a
                // replacement, or the polygon would leave the store while still in use.
                EXPECT_EQ(shape->getValue(), own);
                EXPECT_TRUE(store->isRegistered(*own));
            }
        }
    }
    // The slide's shape stays empty until data names one, so code using it has to allow for null.
    EXPECT_FALSE(JXModelComponentSlide::create()->getCollisionShapeAttribute()->getValue());
    EXPECT_FALSE(JXModelComponentSlide::create()->getSlideSound());
}
