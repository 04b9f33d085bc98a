/*
 * Checks the scene entity models: the attributes and defaults of a new model, the limits its
 * values are pulled into, what a copy keeps and what loading rewrites. The tests create a model,
 * change it through its setters or through an attribute looked up by name, and read the result
 * back through the model's getters. Changes are observed by a recording consumer, which lists them
 * in order as texts such as "attr:Position:0". Loading goes through load(), which packs small
 * value maps under attribute names and hands them to the model's unpack, with the keys of the
 * loaded classes installed in SetUp.
 */
#include "model/classes/resources/JXModelFileFixture.h"

#include "JXAllModelClasses.h"
#include "JXAttributeBool.h"
#include "JXAttributeColor.h"
#include "JXAttributeFloat.h"
#include "JXAttributeInt.h"
#include "JXAttributeSprite.h"
#include "JXAttributeStringList.h"
#include "JXAttributeVector3D.h"
#include "JXModelCamera.h"
#include "JXModelComponentHealth.h"
#include "JXModelEntityLabel.h"
#include "JXModelLevelBorder.h"
#include "JXModelLightSun.h"
#include "model/fixtures/JXTestModels.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Adds map-building helpers to the model file fixture. The installed keys are those of the camera
// and the level border, the two classes these tests pass to load().
class EntityModels : public JXModelFileTest {
protected:
    void SetUp() override
    {
        JXModelFileTest::SetUp();
        // The locals keep both models alive while installKeys works on their raw pointers.
        auto camera = JXModelCamera::create();
        auto border = JXModelLevelBorder::create();
        installKeys({camera.get(), border.get()});
    }

    // A first-pass map holding the given attribute values, read back through the model's own
    // unpack (as the loader does).
    template <class Model>
    void load(Model& model, const std::vector<std::pair<const char*, JXMessagePackMap>>& values)
    {
        JXMessagePackMap map = packing();
        // The id written is the model's current one, so the data agrees with the model being
        // loaded.
        map.putUInt("id", static_cast<std::uint32_t>(model.getId()));
        // Each value sits in a map of its own under the attribute's name. Attributes that are not
        // listed do not occur in the data at all.
        for (const auto& [name, value] : values) {
            map.putMap(name, value);
        }
        model.unpack(roundTrip(map));
    }
    // Like integer() and flag(), this builds the map of one attribute, with its content under
    // "value". The three differ in the stored type, which has to suit the attribute being loaded.
    JXMessagePackMap text(const char* value)
    {
        JXMessagePackMap map = packing();
        map.putString("value", value);
        return map;
    }
    JXMessagePackMap integer(std::int32_t value)
    {
        JXMessagePackMap map = packing();
        map.putInt("value", value);
        return map;
    }
    JXMessagePackMap flag(bool value)
    {
        JXMessagePackMap map = packing();
        map.putBool("value", value);
        return map;
    }
};

// The attributes that every entity tested here begins with. Whole lists are compared, so the order
// counts as much as the names.
const std::vector<std::string> kEntityNames = {"Name",   "Position", "Rotation", "Scale",   "Hidden",
                                               "Locked", "Duration", "Looped",   "Global Z"};

// Works on a copy of the shared list, so kEntityNames stays as it is for the next test. A class's
// own attributes are expected after the nine common ones: three more for the point light make
// twelve.
std::vector<std::string> entityNamesAnd(std::initializer_list<const char*> more)
{
    std::vector<std::string> names = kEntityNames;
    names.insert(names.end(), more.begin(), more.end());
    return names;
}

}  // namespace

// Without keyframes the animated getters return zero at any of the sampled times. This holds for
// the scale as well, which reads (0, 0, 0) there although the entity's own scale is (1, 1, 1).
TEST_F(EntityModels, NewEntityIsStillAndUnanimated)
{
    auto entity = JXTestEntity::create();
    EXPECT_EQ(attributeNames(*entity), kEntityNames);
    EXPECT_EQ(entity->getScale(), fw::Vec3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(entity->getPosition(), fw::Vec3());
    // Counted in thirtieths of a second, as the wrap test below shows, so 100 is about 3.33 s.
    EXPECT_EQ(entity->getDuration(), 100);
    EXPECT_FALSE(entity->isLooped());
    EXPECT_FALSE(entity->isHidden());
    EXPECT_FALSE(entity->isAnimated());
    for (float time : {0.0f, 0.5f, 100.0f}) {
        EXPECT_EQ(entity->getAnimatedPosition(time), fw::Vec3());
        EXPECT_EQ(entity->getAnimatedRotation(time), fw::Vec3());
        EXPECT_EQ(entity->getAnimatedScale(time), fw::Vec3());
    }
}

// Adding a keyframe marks the entity as animated and reports a change, but leaves the plain
// position alone. The animated getter returns the keyframe's value by itself; adding it to the
// position is left to the caller.
TEST_F(EntityModels, KeyframesAreOffsetsUnderKeyZero)
{
    auto entity = JXTestEntity::create();
    // A position other than zero tells the two values apart: the animated read below gives (1, 2,
    // 3), not the sum (6, 2, 3). It is set before the consumer is attached, so it does not show up
    // among the events.
    entity->setPosition(fw::Vec3(5.0f, 0.0f, 0.0f));
    JXRecordingConsumer consumer;
    entity->addConsumer(&consumer);
    entity->addPositionKeyframe(fw::Vec3(1.0f, 2.0f, 3.0f), 0.5f);
    EXPECT_TRUE(entity->isAnimated());
    // One event for the whole vector, not one for each of its three components, and the same text
    // that setPosition causes.
    EXPECT_EQ(consumer.events, (std::vector<std::string>{"attr:Position:0"}));
    auto* position = entity->getAttribute<JXAttributeVector3D>("Position");
    // A single keyframe must leave no empty slot among the curves stored under this key.
    for (JXAnimationCurve* curve : position->getAnimations(JXModelEntity::kAnimationKey)) {
        EXPECT_NE(curve, nullptr);
    }
    EXPECT_EQ(entity->getPosition(), fw::Vec3(5.0f, 0.0f, 0.0f));
    EXPECT_EQ(entity->getAnimatedPosition(0.5f), fw::Vec3(1.0f, 2.0f, 3.0f));
    // The position keyframe does not reach the rotation, which still reads zero at the same time.
    EXPECT_EQ(entity->getAnimatedRotation(0.5f), fw::Vec3());

    // Rotation and scale keep their own curves.
    auto other = JXTestEntity::create();
    // A scale keyframe alone is enough to make the entity count as animated; no position curve is
    // needed.
    other->addScaleKeyframe(fw::Vec3(0.5f, 0.5f, 0.5f), 1.0f);
    EXPECT_TRUE(other->isAnimated());
    EXPECT_EQ(other->getAnimatedScale(1.0f), fw::Vec3(0.5f, 0.5f, 0.5f));
    other->addRotationKeyframe(fw::Vec3(0.0f, 90.0f, 0.0f), 1.0f);
    EXPECT_EQ(other->getAnimatedRotation(1.0f), fw::Vec3(0.0f, 90.0f, 0.0f));
}

// A setter compares with the stored value first, and an equal value causes no event. Consumers can
// therefore treat an event as a real change.
TEST_F(EntityModels, SettersReportOnlyRealChanges)
{
    auto entity = JXTestEntity::create();
    JXRecordingConsumer consumer;
    entity->addConsumer(&consumer);
    // Zero and (1, 1, 1) are the values a new entity already has, so both calls must stay silent.
    entity->setPosition(fw::Vec3());
    entity->setScale(fw::Vec3(1.0f, 1.0f, 1.0f));
    EXPECT_TRUE(consumer.events.empty());
    entity->setPosition(fw::Vec3(1.0f, 0.0f, 0.0f));
    entity->setRotation(fw::Vec3(0.0f, 45.0f, 0.0f));
    // The events come in the order of the calls, one for each changed attribute.
    EXPECT_EQ(consumer.events, (std::vector<std::string>{"attr:Position:0", "attr:Rotation:0"}));
    EXPECT_EQ(entity->getRotation(), fw::Vec3(0.0f, 45.0f, 0.0f));
}

// One frame's wrap: a looped entity goes back by "Duration" / 30 s once its time reaches it.
TEST_F(EntityModels, LoopedAnimationTimeWrapsByOneDuration)
{
    auto entity = JXTestEntity::create();
    // 90 / 30 gives a loop of 3 s, the limit that the cases below sit around.
    entity->getAttribute<JXAttributeInt>("Duration")->setValue(90);
    struct Case {
        bool looped;
        float time;
        float wrapped;
    };
    // The limit itself already wraps: 3.0 becomes 0, while 2.99 stays. Just one duration is taken
    // off, so 6.5 becomes 3.5 and not 0.5; a caller that steps further than one loop in a frame
    // still has time left over. Without looping, 3.01 and 7.0 pass through unchanged.
    const Case cases[] = {{true, 2.99f, 2.99f}, {true, 3.0f, 0.0f},   {true, 3.01f, 0.01f},
                          {true, 6.5f, 3.5f},   {false, 3.01f, 3.01f}, {false, 7.0f, 7.0f}};
    for (const Case& c : cases) {
        // All cases share one entity, so the flag is written before every call, the false ones
        // included.
        entity->getAttribute<JXAttributeBool>("Looped")->setValue(c.looped);
        // 3.01f minus 3 is not exactly 0.01f in float arithmetic, hence the small tolerance.
        EXPECT_NEAR(entity->wrapAnimationTime(c.time), c.wrapped, 1e-6f) << c.looped << " " << c.time;
    }
}

// The copy binds every member by name and exact class; a member whose attribute is missing or
// of another class stays empty and reads as the value type's default.
TEST_F(EntityModels, CopiesBindByNameAndExactClass)
{
    auto entity = JXTestEntity::create();
    // These values differ from the defaults, so a member that failed to bind in the copy would
    // show as a default value.
    entity->setPosition(fw::Vec3(1.0f, 2.0f, 3.0f));
    entity->getAttribute<JXAttributeInt>("Duration")->setValue(40);
    entity->getAttribute<JXAttributeBool>("Looped")->setValue(true);
    entity->getAttribute<JXAttributeFloat>("Global Z")->setValue(-2.0f);
    entity->addPositionKeyframe(fw::Vec3(1.0f, 1.0f, 1.0f), 0.25f);
    // clone() hands back a more general pointer; the exact cast also proves that the copy has the
    // same class as its source.
    auto copy = modelCastExact<JXTestEntity>(entity->clone(false, false));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getPosition(), fw::Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(copy->getDuration(), 40);
    EXPECT_TRUE(copy->isLooped());
    EXPECT_FLOAT_EQ(copy->getGlobalZ(), -2.0f);
    // The curves are copied along with the values.
    EXPECT_TRUE(copy->isAnimated());
    // Writing to the copy must not reach the source, so the two may not share attributes.
    copy->setScale(fw::Vec3(2.0f, 2.0f, 2.0f));
    EXPECT_EQ(entity->getScale(), fw::Vec3(1.0f, 1.0f, 1.0f));

    // Puts an attribute of the same name but another class in place of the position. The old one
    // is taken out of the entity before it is deleted, so the entity's list does not keep a
    // pointer to freed memory.
    JXBaseAttribute* position = entity->getAttribute("Position");
    entity->removeAttribute(position);
    delete position;
    // The entity is passed to the constructor, and that alone attaches the new attribute; no add
    // call follows.
    new JXAttributeFloat("Position", entity.get());
    auto orphan = modelCastExact<JXTestEntity>(entity->clone(false, false));
    EXPECT_EQ(orphan->getPosition(), fw::Vec3());
    // With the member empty, the setter and the keyframe call do nothing, and the animated read
    // stays at zero instead of returning (9, 9, 9).
    orphan->setPosition(fw::Vec3(9.0f, 9.0f, 9.0f));
    orphan->addPositionKeyframe(fw::Vec3(9.0f, 9.0f, 9.0f), 1.0f);
    EXPECT_EQ(orphan->getAnimatedPosition(1.0f), fw::Vec3());
    // One member that does not bind leaves the others intact: the duration is still the 40 set
    // above.
    EXPECT_EQ(orphan->getDuration(), 40);
}

// Intensity is held between 0 and 1000. The limit acts when the attribute is written, so a write
// that goes past the light's own setters is covered too.
TEST_F(EntityModels, LightColourAndIntensityRange)
{
    auto light = JXModelEntityPointLight::create();
    EXPECT_EQ(attributeNames(*light), entityNamesAnd({"Color", "Intensity", "Range"}));
    // Colour channels are floats on a scale up to 255, not up to 1.
    EXPECT_EQ(light->getColor(), fw::Color4F(255.0f, 255.0f, 255.0f, 255.0f));
    EXPECT_FLOAT_EQ(light->getIntensity(), 1.0f);
    auto* intensity = light->getAttribute<JXAttributeFloat>("Intensity");
    // One value above the range, one below and one inside: 5000 is stored as 1000, -1 as 0, and
    // 12.5 is kept.
    const std::pair<float, float> cases[] = {{5000.0f, 1000.0f}, {-1.0f, 0.0f}, {12.5f, 12.5f}};
    for (const auto& [set, stored] : cases) {
        intensity->setValue(set);
        EXPECT_FLOAT_EQ(light->getIntensity(), stored) << set;
    }
    // isKindOf also accepts base classes, unlike modelCastExact, which asks for the class itself.
    EXPECT_TRUE(light->isKindOf(JXBaseModelEntityLight::staticTypeId()));
    EXPECT_TRUE(light->isKindOf(JXModelEntity::staticTypeId()));
}

// Both lights have a "Range" but start differently, the point light at 10 and the spot light at
// 50. The angle is cut at 180 and the range at 0, so the 200 and -5 written here are stored as 180
// and 0.
TEST_F(EntityModels, PointAndSpotLightRangeAndCutOffAngle)
{
    auto point = JXModelEntityPointLight::create();
    auto spot = JXModelEntitySpotLight::create();
    EXPECT_EQ(attributeNames(*spot), entityNamesAnd({"Color", "Intensity", "Range", "Cut Off Angle"}));
    EXPECT_FLOAT_EQ(point->getRange(), 10.0f);
    EXPECT_FLOAT_EQ(spot->getRange(), 50.0f);
    EXPECT_FLOAT_EQ(spot->getCutOffAngle(), 45.0f);
    spot->getAttribute<JXAttributeFloat>("Cut Off Angle")->setValue(200.0f);
    point->getAttribute<JXAttributeFloat>("Range")->setValue(-5.0f);
    EXPECT_FLOAT_EQ(spot->getCutOffAngle(), 180.0f);
    EXPECT_FLOAT_EQ(point->getRange(), 0.0f);
    // A copy keeps both bound.
    auto copy = modelCastExact<JXModelEntitySpotLight>(spot->clone(false, false));
    ASSERT_TRUE(copy);
    EXPECT_FLOAT_EQ(copy->getCutOffAngle(), 180.0f);
    EXPECT_FLOAT_EQ(copy->getRange(), 50.0f);
    EXPECT_TRUE(spot->isKindOf(JXBaseModelEntityLight::staticTypeId()));
}

// Length and width are held between 0 and 300. The stored value is the limited one, so 500 reads
// back as 300 from the ground and from its copy.
TEST_F(EntityModels, GroundDefaultsRangesAndCopy)
{
    auto ground = JXModelEntityGround::create();
    EXPECT_EQ(ground->getName(), "Ground");
    EXPECT_EQ(attributeNames(*ground),
              entityNamesAnd({"Ground Type", "Texture", "Color", "Texture Scale", "Texture Offset", "Infinite", "Length",
                              "Width", "LengthHidden", "WidthHidden"}));
    // The type starts as an empty text, so code that reads it must be ready for a ground with no
    // type chosen.
    EXPECT_EQ(ground->getGroundType(), "");
    EXPECT_EQ(ground->getColor(), fw::Color4F(255.0f, 255.0f, 255.0f, 255.0f));
    EXPECT_EQ(ground->getTextureScale(), fw::Vec2(1.0f, 1.0f));
    EXPECT_EQ(ground->getTextureOffset(), fw::Vec2(0.0f, 0.0f));
    EXPECT_FALSE(ground->isInfinite());
    // The exclusion from the atlas is set by the ground itself when it is created; no caller has
    // to ask for it.
    EXPECT_TRUE(ground->getAttribute<JXAttributeSprite>("Texture")->getExcludedFromAtlasState());
    ground->getAttribute<JXAttributeFloat>("Length")->setValue(500.0f);
    ground->getAttribute<JXAttributeFloat>("Width")->setValue(-1.0f);
    ground->getAttribute<JXAttributeStringList>("Ground Type")->setValue("kNoTexture");
    EXPECT_FLOAT_EQ(ground->getLength(), 300.0f);
    EXPECT_FLOAT_EQ(ground->getWidth(), 0.0f);
    // A copy keeps every member bound.
    auto copy = modelCastExact<JXModelEntityGround>(ground->clone(false, false));
    ASSERT_TRUE(copy);
    EXPECT_FLOAT_EQ(copy->getLength(), 300.0f);
    EXPECT_EQ(copy->getGroundType(), "kNoTexture");
    EXPECT_EQ(copy->getTextureScale(), fw::Vec2(1.0f, 1.0f));
}

// Two camera getters convert: follow offset and follow threshold come out multiplied by 50, while
// the follow force is returned as stored. The attributes keep the smaller units, so code that
// writes to them must not pass a value taken from these getters.
TEST_F(EntityModels, CameraDefaultsRangesAndFollowUnits)
{
    auto camera = JXModelCamera::create();
    EXPECT_EQ(camera->getName(), "");
    EXPECT_EQ(attributeNames(*camera),
              entityNamesAnd({"Projection", "Position Follow", "Rotation Follow", "Rotation Advance", "Leaning Factor",
                              "Follow Force", "Follow Threshold", "Follow Offset", "Field Of View",
                              "Orthographic Scale", "Render Distance", "Near Render Distance"}));
    EXPECT_EQ(camera->getProjection(), "");
    EXPECT_FLOAT_EQ(camera->getFieldOfView(), 60.0f);
    EXPECT_FLOAT_EQ(camera->getOrthographicScale(), 1.0f);
    EXPECT_FLOAT_EQ(camera->getRenderDistance(), 4000.0f);
    EXPECT_FLOAT_EQ(camera->getNearRenderDistance(), 1.0f);
    EXPECT_EQ(camera->getFollowForce(), fw::Vec3(1.0f, 1.0f, 1.0f));

    // Through the factor of 50, (1, 0, -2) reads as (50, 0, -100) and the threshold of 0.5 as 25.
    camera->getAttribute<JXAttributeVector3D>("Follow Offset")->setValue(fw::Vec3(1.0f, 0.0f, -2.0f));
    camera->getAttribute<JXAttributeVector3D>("Follow Threshold")->setValue(fw::Vec3(0.5f, 0.0f, 0.0f));
    EXPECT_EQ(camera->getFollowOffset(), fw::Vec3(50.0f, 0.0f, -100.0f));
    EXPECT_EQ(camera->getFollowThreshold(), fw::Vec3(25.0f, 0.0f, 0.0f));

    // The ranges also pull the variable values in (the stored variance of "Render Distance" is
    // its minimum).
    auto* renderDistance = camera->getAttribute<JXAttributeFloat>("Render Distance");
    EXPECT_FLOAT_EQ(renderDistance->getMin(), 100.0f);
    EXPECT_FLOAT_EQ(renderDistance->getMax(), 100000.0f);
    EXPECT_FLOAT_EQ(renderDistance->getVariableValue(), 100.0f);
    // The lower limit of the field of view is 10, so 5 is raised to it.
    camera->getAttribute<JXAttributeFloat>("Field Of View")->setValue(5.0f);
    EXPECT_FLOAT_EQ(camera->getFieldOfView(), 10.0f);

    JXRecordingConsumer consumer;
    // Attached only now, so that the attribute writes above are not recorded.
    camera->addConsumer(&consumer);
    // Zero is raised to the minimum of 0.01. That still differs from the former 1, so one event is
    // due.
    camera->setOrthographicScale(0.0f);
    EXPECT_FLOAT_EQ(camera->getOrthographicScale(), 0.01f);
    // -5 is also raised to 0.01, which is already stored, so no second event follows. Three setter
    // calls thus give two events.
    camera->setOrthographicScale(-5.0f);
    camera->setProjection(JXModelCamera::kPerspective);
    EXPECT_EQ(camera->getProjection(), "kPerspective");
    EXPECT_EQ(consumer.events, (std::vector<std::string>{"attr:Orthographic Scale:0", "attr:Projection:0"}));
}

// Older follow texts are rewritten silently when the camera is loaded.
TEST_F(EntityModels, CameraFollowMigration)
{
    struct Case {
        const char* stored;
        const char* position;
        const char* rotation;
    };
    // Position and rotation have separate rules. "kCharacter" becomes "-2" for the position but
    // "-3" for the rotation, and "kPathHorizontal" is rewritten for the rotation alone. A number
    // such as "17" and an empty text pass through, so data in the newer form is not changed by
    // loading.
    const Case cases[] = {{"kNone", "0", "0"},         {"kPath", "-1", "-1"},          {"kCharacter", "-2", "-3"},
                          {"kPathHorizontal", "kPathHorizontal", "-2"}, {"17", "17", "17"}, {"", "", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        auto camera = JXModelCamera::create();
        JXRecordingConsumer consumer;
        // Attached before the load, so any event raised by the rewriting would be caught.
        camera->addConsumer(&consumer);
        // Both attributes receive the same text, so a differing result can only come from their
        // separate rules.
        load(*camera, {{"Position Follow", text(c.stored)}, {"Rotation Follow", text(c.stored)}});
        EXPECT_EQ(camera->getPositionFollow(), c.position);
        EXPECT_EQ(camera->getRotationFollow(), c.rotation);
        EXPECT_TRUE(consumer.events.empty());
    }
}

// Gives every member a value that can be recognised in the copy. Getters reach attributes through
// bound members, so a member bound to the wrong attribute would return another one's value.
TEST_F(EntityModels, CameraCopyKeepsAllTwelveMembers)
{
    auto camera = JXModelCamera::create();
    camera->setProjection("kOrthogonal");
    for (const char* name : {"Position Follow", "Rotation Follow"}) {
        // Each attribute's own name serves as its value, so a mix-up of the two would be seen at
        // once.
        camera->getAttribute<JXAttributeStringList>(name)->setValue(name);
    }
    // Six different numbers, inside the ranges, so that no limit changes them and no two can be
    // confused.
    const std::pair<const char*, float> floats[] = {{"Field Of View", 70.0f},       {"Orthographic Scale", 2.0f},
                                                    {"Render Distance", 900.0f},   {"Near Render Distance", 3.0f},
                                                    {"Rotation Advance", 0.25f},   {"Leaning Factor", 0.75f}};
    for (const auto& [name, value] : floats) {
        camera->getAttribute<JXAttributeFloat>(name)->setValue(value);
    }
    camera->getAttribute<JXAttributeVector3D>("Follow Force")->setValue(fw::Vec3(2.0f, 3.0f, 4.0f));
    camera->getAttribute<JXAttributeVector3D>("Follow Threshold")->setValue(fw::Vec3(1.0f, 1.0f, 1.0f));
    camera->getAttribute<JXAttributeVector3D>("Follow Offset")->setValue(fw::Vec3(0.0f, 2.0f, 0.0f));

    auto copy = modelCastExact<JXModelCamera>(camera->clone(false, false));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getProjection(), "kOrthogonal");
    EXPECT_EQ(copy->getPositionFollow(), "Position Follow");
    EXPECT_EQ(copy->getRotationFollow(), "Rotation Follow");
    EXPECT_FLOAT_EQ(copy->getFieldOfView(), 70.0f);
    EXPECT_FLOAT_EQ(copy->getOrthographicScale(), 2.0f);
    EXPECT_FLOAT_EQ(copy->getRenderDistance(), 900.0f);
    EXPECT_FLOAT_EQ(copy->getNearRenderDistance(), 3.0f);
    EXPECT_FLOAT_EQ(copy->getRotationAdvance(), 0.25f);
    EXPECT_FLOAT_EQ(copy->getLeaningFactor(), 0.75f);
    EXPECT_EQ(copy->getFollowForce(), fw::Vec3(2.0f, 3.0f, 4.0f));
    // The factor is applied on reading only: the stored 1 gives 50 in the copy. Had clone() stored
    // the converted value, the result would be 2500.
    EXPECT_EQ(copy->getFollowThreshold(), fw::Vec3(50.0f, 50.0f, 50.0f));
    EXPECT_EQ(copy->getFollowOffset(), fw::Vec3(0.0f, 100.0f, 0.0f));
    // The copy's setters act on its own attributes.
    copy->setOrthographicScale(500.0f);
    // The copy carries the upper limit of 100 as well as the value, and the source keeps its 2.
    EXPECT_FLOAT_EQ(copy->getOrthographicScale(), 100.0f);
    EXPECT_FLOAT_EQ(camera->getOrthographicScale(), 2.0f);
}

// The sun shares getColor() with the other lights, but its attribute is called "Light Color". Code
// that looks for "Color" by name finds nothing on a sun.
TEST_F(EntityModels, SunRenamesItsLightColour)
{
    auto sun = JXModelLightSun::create();
    EXPECT_EQ(sun->getName(), "Sun");
    EXPECT_EQ(attributeNames(*sun),
              entityNamesAnd({"Light Color", "Intensity", "Ambient Color", "Shadow Distance", "Shadow Intensity"}));
    EXPECT_FALSE(sun->hasAttribute("Color"));
    EXPECT_EQ(sun->getColor(), fw::Color4F(255.0f, 255.0f, 255.0f, 255.0f));
    // Black with a full fourth channel, so it is not the same as a colour of four zeros.
    EXPECT_EQ(sun->getAttribute<JXAttributeColor>("Ambient Color")->getValue(), fw::Color4F(0.0f, 0.0f, 0.0f, 255.0f));
    EXPECT_FLOAT_EQ(sun->getAttribute<JXAttributeFloat>("Shadow Distance")->getValue(), 2500.0f);
    auto* shadowIntensity = sun->getAttribute<JXAttributeFloat>("Shadow Intensity");
    EXPECT_FLOAT_EQ(shadowIntensity->getValue(), 0.65f);
    // The upper limit of the shadow intensity is 3.
    shadowIntensity->setValue(4.0f);
    EXPECT_FLOAT_EQ(shadowIntensity->getValue(), 3.0f);

    // The copy finds its colour under "Light Color".
    sun->getAttribute<JXAttributeColor>("Light Color")->setValue(fw::Color4F(10.0f, 20.0f, 30.0f, 255.0f));
    auto copy = modelCastExact<JXModelLightSun>(sun->clone(false, false));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getColor(), fw::Color4F(10.0f, 20.0f, 30.0f, 255.0f));
    EXPECT_FLOAT_EQ(copy->getIntensity(), 1.0f);
    EXPECT_TRUE(copy->isKindOf(JXBaseModelEntityLight::staticTypeId()));
}

// A new border has type 2, the one type in the migration test below whose index is kept on
// loading.
TEST_F(EntityModels, NewLevelBorder)
{
    auto border = JXModelLevelBorder::create();
    EXPECT_EQ(attributeNames(*border),
              entityNamesAnd({"Draw Path", "Border Type", "Border Index", "Draw Shape", "Texture"}));
    EXPECT_EQ(border->getBorderType(), 2);
    EXPECT_EQ(border->getBorderIndex(), 0);
    EXPECT_TRUE(border->isDrawPath());
    EXPECT_EQ(border->getDrawShape(), "");
    EXPECT_TRUE(border->getTexture()->getExcludedFromAtlasState());
    auto copy = modelCastExact<JXModelLevelBorder>(border->clone(false, false));
    // The exclusion from the atlas is a state of the attribute beside its value, and the copy must
    // carry it over.
    EXPECT_TRUE(copy->getTexture()->getExcludedFromAtlasState());
    EXPECT_EQ(copy->getBorderType(), 2);
}

// Entries load with index 0, exits with 255; "Draw Path" false becomes the shape "kNone".
TEST_F(EntityModels, LevelBorderMigration)
{
    struct Case {
        std::int32_t type;
        std::int32_t index;
        bool drawPath;
        std::int32_t loadedIndex;
        const char* loadedShape;
    };
    // Type 1 loads with index 255 and type 0 with index 0, whatever was stored; type 2 keeps its
    // 7. The shape "kStrip" survives unless the path flag was false, in which case "kNone"
    // replaces it. The last row applies both rules at once: index 3 becomes 255 and the shape
    // "kNone".
    const Case cases[] = {{1, 7, true, 255, "kStrip"}, {0, 9, true, 0, "kStrip"}, {2, 7, true, 7, "kStrip"},
                          {2, 7, false, 7, "kNone"}, {1, 3, false, 255, "kNone"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.index) + " " + std::to_string(c.drawPath));
        auto border = JXModelLevelBorder::create();
        load(*border, {{"Border Type", integer(c.type)},
                       {"Border Index", integer(c.index)},
                       {"Draw Path", flag(c.drawPath)},
                       {"Draw Shape", text("kStrip")}});
        EXPECT_EQ(border->getBorderType(), c.type);
        EXPECT_EQ(border->getBorderIndex(), c.loadedIndex);
        // True even where false was loaded: that meaning has moved into the shape, so callers must
        // look at the shape to learn that nothing is drawn.
        EXPECT_TRUE(border->isDrawPath());
        EXPECT_EQ(border->getDrawShape(), c.loadedShape);
    }
}

// The label's text lives in its first child of exactly the label-object class.
TEST_F(EntityModels, LabelTakesItsFirstLabelObject)
{
    auto label = JXModelEntityLabel::create();
    EXPECT_EQ(attributeNames(*label), kEntityNames);
    // Without a label object the result is null, so callers have to check it.
    EXPECT_EQ(label->getLabelObject(), nullptr);
    auto first = JXModelObjectLabel::create();
    auto second = JXModelObjectLabel::create();
    // Comes first among the children on purpose: the search must pass over a child of another
    // class.
    label->addChild(JXModelComponentHealth::create());
    label->addChild(first);
    label->addChild(second);
    EXPECT_EQ(label->getLabelObject(), first);
    label->removeChild(first);
    // The answer follows the current children, so after the removal the next label object takes
    // over.
    EXPECT_EQ(label->getLabelObject(), second);
}
