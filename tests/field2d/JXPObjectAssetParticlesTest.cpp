// The particle object: the systems it makes from its emitter list and their configuration, their
// place on the game field (z order, positions, once-per-frame steps), hiding, opacity, resume,
// and the size compensation inside scaled containers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeGradient.h"
#include "JXAttributeInt.h"
#include "JXAttributePoint.h"
#include "JXAttributeSprite.h"
#include "JXAttributeStringList.h"
#include "JXModelAnimation.h"
#include "JXPAnimationObject.h"
#include "JXPObjectAssetParticles.h"
#include "field2d/fixtures/EmitterFixture.h"
#include "field2d/fixtures/GameFieldFixture.h"
#include "particles/ParticleSystemQuad.h"
#include "platform/fixtures/CapturedLog.h"
#include "scene/Layer.h"

namespace {

using fieldtest::kFrame;
using PositionType = fw::ParticleSystemQuad::PositionType;

// Compared with whole log lines, so it must match the message exactly.
constexpr const char* kRefusedLine = "JXPObjectAssetParticles::createEmitter - unable to init emitter";

// Sets a value together with its random spread. Leaving out the variance writes 0 over whatever
// the emitter had. A missing attribute ends only this helper, not the calling test, but the
// failure is still recorded under the attribute's name.
void setParticlesFloat(JXModel& model, const std::string& name, float value, float variance = 0.0f)
{
    auto* attribute = model.getAttribute<JXAttributeFloat>(name);
    ASSERT_NE(attribute, nullptr) << name;
    attribute->setValue(value, true);
    attribute->setVariableValue(variance);
}

void setParticlesPoint(JXModel& model, const std::string& name, fw::Vec2 value)
{
    auto* attribute = model.getAttribute<JXAttributePoint>(name);
    ASSERT_NE(attribute, nullptr) << name;
    attribute->setValue(value, true);
}

// A particle's start colour comes from the gradient's stop at 0 and its end colour from the stop
// at 1, so these two stops are all the particle system needs.
void setColours(JXModelObjectParticlesEmitter& emitter, const std::string& name, const fw::Color4F& start,
                const fw::Color4F& end)
{
    auto* gradient = emitter.getAttribute<JXAttributeGradient>(name);
    ASSERT_NE(gradient, nullptr) << name;
    gradient->setStop(0.0f, start, true);
    gradient->setStop(1.0f, end, true);
}

::testing::AssertionResult colourEq(const fw::Color4F& actual, const fw::Color4F& expected)
{
    const float d[] = {actual.r - expected.r, actual.g - expected.g, actual.b - expected.b, actual.a - expected.a};
    for (float v : d) {
        // Allows 1e-6 per component, because a product such as 0.6 * 0.5 need not round to exactly
        // the same float as the literal 0.3.
        if (std::fabs(v) > 1e-6f) {
            return ::testing::AssertionFailure() << "got (" << actual.r << "," << actual.g << "," << actual.b << ","
                                                 << actual.a << ") expected (" << expected.r << "," << expected.g
                                                 << "," << expected.b << "," << expected.a << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

// Builds particle objects from a model whose emitters come from the files fixture. Emitters must
// be added and configured before make or placeOnField, because the object creates its particle
// systems from them at that point. Tests that loop over cases replace the model, so that each case
// starts with an empty emitter list.
class Particles : public fieldtest::GameFieldTest {
protected:
    // The factory's object for the model.
    JXPObjectAssetParticles* make() { return dynamic_cast<JXPObjectAssetParticles*>(JXPObjectAsset::create(model)); }

    // The object on the field's game layer at z order z and position p.
    JXPObjectAssetParticles* placeOnField(JXPScreenScene* field, int z, fw::Vec2 p = fw::Vec2(100.0f, 200.0f))
    {
        JXPObjectAssetParticles* object = make();
        field->getGameLayer()->addChild(object, z);
        object->setPosition(p);
        // Telling the object its game layer is what moves its systems out of the object and into
        // that layer. Without this call they stay the object's own children.
        object->setGameLayer(field->getGameLayer());
        return object;
    }

    fieldtest::EmitterFiles files;
    std::shared_ptr<JXModelObjectParticles> model = JXModelObjectParticles::create();
};

// Six emitters go in and two systems come out. The four unusable ones are skipped one by one,
// without stopping those after them or the object itself.
TEST_F(Particles, EmittersWithoutATextureOrWithACountTheSystemRefusesMakeNoSystem)
{
    // Created before the object, since the refusals are logged while it builds its systems.
    fwtest::CapturedLog log;
    auto noTexture = files.emitter(model);
    noTexture->getAttribute<JXAttributeSprite>("Texture")->setValue(nullptr, true);
    auto missingImage = files.emitter(model);
    // Here a texture is set but its image is missing, unlike the emitter above, which has no
    // texture at all.
    missingImage->getAttribute<JXAttributeSprite>("Texture")->setValue(files.texture(true), true);
    auto negative = files.emitter(model);
    setParticlesFloat(*negative, "Total Particles", -5.0f);
    auto notANumber = files.emitter(model);
    // NaN fails every ordered comparison, so a plain check for a count below zero would let it
    // through.
    setParticlesFloat(*notANumber, "Total Particles", std::numeric_limits<float>::quiet_NaN());
    auto shown = files.emitter(model);
    auto alsoShown = files.emitter(model);

    JXPObjectAssetParticles* object = make();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->getType(), 32);
    ASSERT_EQ(object->getEmitterSystems().size(), 2u);
    // Systems keep the order of their emitters and skipped ones leave no gap: the fifth and sixth
    // emitters get indices 0 and 1. Lookup by emitter model is therefore more reliable than lookup
    // by position in the list.
    EXPECT_EQ(object->getEmitter(shown.get()), object->getEmitterSystems()[0]);
    EXPECT_EQ(object->getEmitter(alsoShown.get()), object->getEmitterSystems()[1]);
    for (const auto& skipped : {noTexture, missingImage, negative, notANumber}) {
        EXPECT_EQ(object->getEmitter(skipped.get()), nullptr);
    }
    int refused = 0;
    for (const std::string& line : log.lines) refused += line == kRefusedLine ? 1 : 0;
    // Four emitters are skipped but only the negative and the NaN count are logged. A missing
    // texture is passed over silently.
    EXPECT_EQ(refused, 2) << "only the refused counts are reported";
    for (fw::ParticleSystemQuad* system : object->getEmitterSystems()) {
        // Without a game layer the systems are children of the object itself.
        EXPECT_EQ(system->getParent(), object);
        EXPECT_EQ(system->getDuration(), fw::ParticleSystemQuad::DURATION_INFINITY);
        EXPECT_EQ(system->getEmitterMode(), fw::ParticleSystemQuad::Mode::GRAVITY);
    }
}

// Sets the emitter's attributes away from their defaults and reads each one back from the system.
// The loop repeats this for the three position types and for an empty text, which falls back to
// the free type.
TEST_F(Particles, TheSystemTakesEveryValueOfItsEmitterModel)
{
    struct Case {
        const char* text;
        PositionType type;
    };
    for (const Case& c : {Case{"kCCPositionTypeRelative", PositionType::RELATIVE},
                          Case{"kCCPositionTypeGrouped", PositionType::GROUPED},
                          Case{"kCCPositionTypeFree", PositionType::FREE}, Case{"", PositionType::FREE}}) {
        SCOPED_TRACE(c.text);
        model = JXModelObjectParticles::create();
        auto emitter = files.emitter(model);
        // The count is cut down to a whole number, not rounded: 77.9 becomes 77.
        setParticlesFloat(*emitter, "Total Particles", 77.9f);
        setParticlesFloat(*emitter, "Emission Rate", 12.0f);
        emitter->getAttribute<JXAttributeBool>("Blend Additive")->setValue(true, true);
        setParticlesPoint(*emitter, "Position", fw::Vec2(5.0f, 6.0f));
        setParticlesFloat(*emitter, "Rotation", 30.0f);
        emitter->getAttribute<JXAttributeInt>("Z Depth")->setValue(3, true);
        setParticlesPoint(*emitter, "Scale", fw::Vec2(2.0f, 3.0f));
        // From here the pairs run 11 with 1, 22 with 2 and so on up to 77 with 7, so a value or
        // variance that lands in the wrong setter is noticed.
        setParticlesFloat(*emitter, "Start Size", 11.0f, 1.0f);
        setParticlesFloat(*emitter, "End Size", 22.0f, 2.0f);
        setParticlesFloat(*emitter, "Start Spin", 33.0f, 3.0f);
        setParticlesFloat(*emitter, "End Spin", 44.0f, 4.0f);
        setParticlesPoint(*emitter, "Gravity", fw::Vec2(7.0f, -8.0f));
        setParticlesFloat(*emitter, "Radial Acceleration", 55.0f, 5.0f);
        setParticlesFloat(*emitter, "Speed", 66.0f, 6.0f);
        setParticlesFloat(*emitter, "Angle", 77.0f, 7.0f);
        setParticlesFloat(*emitter, "Life", 8.0f, 0.5f);
        setColours(*emitter, "Color", fw::Color4F(0.1f, 0.2f, 0.3f, 0.4f), fw::Color4F(0.5f, 0.6f, 0.7f, 0.8f));
        // The variation gradient holds a tenth of the colour gradient's values, which tells the
        // two apart.
        setColours(*emitter, "Color Variation", fw::Color4F(0.01f, 0.02f, 0.03f, 0.04f),
                   fw::Color4F(0.05f, 0.06f, 0.07f, 0.08f));
        emitter->getAttribute<JXAttributeStringList>("Position Type")->setValue(c.text, true);
        emitter->getAttribute<JXAttributeBool>("Hidden")->setValue(true, true);

        // Made only now, because the system takes its values from the emitter when it is created.
        JXPObjectAssetParticles* object = make();
        ASSERT_EQ(object->getEmitterSystems().size(), 1u);
        const fw::ParticleSystemQuad& s = *object->getEmitterSystems()[0];
        // The system uses the texture at index 0 of the emitter's sprite.
        EXPECT_EQ(s.getTexture(), emitter->getTexture()->getTexture(0));
        EXPECT_EQ(s.getTotalParticles(), 77);
        EXPECT_FLOAT_EQ(s.getEmissionRate(), 12.0f);
        EXPECT_TRUE(s.isBlendAdditive());
        EXPECT_EQ(s.getPosition(), fw::Vec2(5.0f, 6.0f));
        // The emitter's position goes to the system alone. All particles start at that one point,
        // with no spread.
        EXPECT_EQ(s.getPosVar(), fw::Vec2(0.0f, 0.0f));
        EXPECT_FLOAT_EQ(s.getRotation(), 30.0f);
        EXPECT_EQ(s.getLocalZOrder(), 3);
        EXPECT_FLOAT_EQ(s.getScaleX(), 2.0f);
        EXPECT_FLOAT_EQ(s.getScaleY(), 3.0f);
        EXPECT_FLOAT_EQ(s.getStartSize(), 11.0f);
        EXPECT_FLOAT_EQ(s.getStartSizeVar(), 1.0f);
        EXPECT_FLOAT_EQ(s.getEndSize(), 22.0f);
        EXPECT_FLOAT_EQ(s.getEndSizeVar(), 2.0f);
        EXPECT_FLOAT_EQ(s.getStartSpin(), 33.0f);
        EXPECT_FLOAT_EQ(s.getStartSpinVar(), 3.0f);
        EXPECT_FLOAT_EQ(s.getEndSpin(), 44.0f);
        EXPECT_FLOAT_EQ(s.getEndSpinVar(), 4.0f);
        EXPECT_EQ(s.getGravity(), fw::Vec2(7.0f, -8.0f));
        EXPECT_FLOAT_EQ(s.getRadialAccel(), 55.0f);
        EXPECT_FLOAT_EQ(s.getRadialAccelVar(), 5.0f);
        EXPECT_FLOAT_EQ(s.getSpeed(), 66.0f);
        EXPECT_FLOAT_EQ(s.getSpeedVar(), 6.0f);
        EXPECT_FLOAT_EQ(s.getAngle(), 77.0f);
        EXPECT_FLOAT_EQ(s.getAngleVar(), 7.0f);
        EXPECT_FLOAT_EQ(s.getLife(), 8.0f);
        EXPECT_FLOAT_EQ(s.getLifeVar(), 0.5f);
        EXPECT_TRUE(colourEq(s.getStartColor(), fw::Color4F(0.1f, 0.2f, 0.3f, 0.4f)));
        EXPECT_TRUE(colourEq(s.getEndColor(), fw::Color4F(0.5f, 0.6f, 0.7f, 0.8f)));
        EXPECT_TRUE(colourEq(s.getStartColorVar(), fw::Color4F(0.01f, 0.02f, 0.03f, 0.04f)));
        EXPECT_TRUE(colourEq(s.getEndColorVar(), fw::Color4F(0.05f, 0.06f, 0.07f, 0.08f)));
        EXPECT_EQ(s.getPositionType(), c.type);
        EXPECT_FALSE(s.isVisible()) << "a hidden emitter";
    }
}

// On a field the system is a sibling of its object in the layer, so it does not inherit the
// object's position or z order. The object's update has to copy them over, and the object has to
// take the system away when it goes.
TEST_F(Particles, OnTheFieldTheSystemsLiveInTheGameLayerAndFollowTheirEmitters)
{
    struct Case {
        int objectZ;
        int systemZ;  // one below for an object without a z order of its own
    };
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    fw::Node* layer = field->getGameLayer();
    for (const Case& c : {Case{5, 5}, Case{0, -1}}) {
        SCOPED_TRACE(c.objectZ);
        model = JXModelObjectParticles::create();
        // This position is relative to the object, not to the layer.
        setParticlesPoint(*files.emitter(model), "Position", fw::Vec2(10.0f, 20.0f));
        JXPObjectAssetParticles* object = placeOnField(field, c.objectZ);
        // Keeps the object alive past its removal from the layer, so that the release below is
        // what ends it.
        object->retain();
        ASSERT_EQ(object->getEmitterSystems().size(), 1u);
        fw::ParticleSystemQuad* system = object->getEmitterSystems()[0];
        // The system is already in the layer before the first update.
        EXPECT_EQ(system->getParent(), layer);

        object->update(kFrame);
        EXPECT_EQ(system->getLocalZOrder(), c.systemZ);
        // Object plus emitter: 100 + 10 and 200 + 20.
        EXPECT_EQ(system->getPosition(), fw::Vec2(110.0f, 220.0f));
        for (int i = 0; i < 10; ++i) object->update(kFrame);
        // Remembered so that the move below can be shown to lose no particles.
        const int live = system->getParticleCount();
        EXPECT_GT(live, 0);

        // The object moves on; the system goes along in the layer while its particles (not its
        // children) stay where they were emitted.
        object->setPosition(fw::Vec2(300.0f, 200.0f));
        object->update(kFrame);
        // 300 + 10 and 200 + 20: the system follows at the next update, not in setPosition itself.
        EXPECT_EQ(system->getPosition(), fw::Vec2(310.0f, 220.0f));
        EXPECT_EQ(system->getParent(), layer);
        EXPECT_GE(system->getParticleCount(), live);

        // Gone with the object.
        system->retain();
        layer->removeChild(object, true);
        object->release();
        fw::AutoreleasePool::getInstance().clear();
        // Destroying the object must also take its system out of the layer, since the layer would
        // otherwise go on drawing it.
        EXPECT_EQ(system->getParent(), nullptr);
        // The one reference left is the test's, so neither the layer nor the object still holds
        // the system.
        EXPECT_EQ(system->getReferenceCount(), 1u) << "the object released its system";
        system->release();
    }
}

// A system sits in the layer but is advanced through its object's update, so there are two ways
// for it to be stepped in a frame. The particle count shows whether both are taken.
TEST_F(Particles, EachSystemAdvancesOncePerFrameOnARunningField)
{
    files.emitter(model, 30.0f);
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    JXPObjectAssetParticles* object = placeOnField(field, 1);
    fw::ParticleSystemQuad* system = object->getEmitterSystems().at(0);
    frames(60);
    // 30 a second: one second of frames makes 30, where a second step per frame would make 60.
    EXPECT_NEAR(system->getParticleCount(), 30, 1);
}

// Hiding sets the emission rate to zero and leaves the system active, while stopEmitters makes it
// inactive. The test goes through both states and back out of each.
TEST_F(Particles, HidingOnTheFieldStopsOnlyNewParticlesAndResumeRestartsEmission)
{
    // 30 particles a second, each living one second. The frame counts below are based on these two
    // numbers.
    files.emitter(model, 30.0f, 1.0f);
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    JXPObjectAssetParticles* object = placeOnField(field, 1);
    fw::ParticleSystemQuad* system = object->getEmitterSystems().at(0);
    // Half a second, which makes about 15 particles.
    for (int i = 0; i < 30; ++i) object->update(kFrame);
    const int live = system->getParticleCount();
    ASSERT_GT(live, 10);

    object->setVisible(false);
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 0.0f);
    EXPECT_EQ(system->getParticleCount(), live) << "live particles go on";
    int most = 0;
    // 70 frames are about 1.17 seconds, longer than a particle lives, so all the live ones must
    // expire within the loop.
    for (int i = 0; i < 70; ++i) {
        system->update(kFrame);
        // Follows the highest count, because a new particle could come and go unseen if only the
        // final count were checked.
        most = std::max(most, system->getParticleCount());
    }
    EXPECT_EQ(most, live) << "no new particle";
    EXPECT_EQ(system->getParticleCount(), 0) << "the live ones ran out their life";

    object->setVisible(true);
    // Showing the object again brings back the emitter's own rate.
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 30.0f);
    object->stopEmitters();
    EXPECT_FALSE(system->isActive());
    object->resume();
    // resume makes the stopped system active again.
    EXPECT_TRUE(system->isActive());
    for (int i = 0; i < 30; ++i) object->update(kFrame);
    // The system was empty, so half a second at 30 a second gives 15. One more or less allows for
    // rounding of the time steps.
    EXPECT_NEAR(system->getParticleCount(), 15, 1);
}

// Opacity multiplies red, green and blue as well as alpha, and the variation colours along with
// the main ones, so the random spread shrinks in step with the colour.
TEST_F(Particles, OpacityScalesTheFourComponentsOfEveryColour)
{
    auto emitter = files.emitter(model);
    setColours(*emitter, "Color", fw::Color4F(0.2f, 0.4f, 0.6f, 0.8f), fw::Color4F(1.0f, 0.8f, 0.6f, 0.4f));
    setColours(*emitter, "Color Variation", fw::Color4F(0.1f, 0.2f, 0.3f, 0.4f), fw::Color4F(0.4f, 0.3f, 0.2f, 0.1f));
    files.emitter(model);
    JXPObjectAssetParticles* object = make();
    // Applied to systems that already exist, so the object has to recompute their colours and not
    // just remember the value.
    object->setOpacity(0.5f);
    EXPECT_FLOAT_EQ(object->getObjectOpacity(), 0.5f);
    const fw::ParticleSystemQuad& s = *object->getEmitter(emitter.get());
    // Half of (0.2, 0.4, 0.6, 0.8).
    EXPECT_TRUE(colourEq(s.getStartColor(), fw::Color4F(0.1f, 0.2f, 0.3f, 0.4f)));
    EXPECT_TRUE(colourEq(s.getEndColor(), fw::Color4F(0.5f, 0.4f, 0.3f, 0.2f)));
    EXPECT_TRUE(colourEq(s.getStartColorVar(), fw::Color4F(0.05f, 0.1f, 0.15f, 0.2f)));
    EXPECT_TRUE(colourEq(s.getEndColorVar(), fw::Color4F(0.2f, 0.15f, 0.1f, 0.05f)));
    // The emitter's default colours: white to black.
    const fw::ParticleSystemQuad& other = *object->getEmitterSystems().at(1);
    EXPECT_TRUE(colourEq(other.getStartColor(), fw::Color4F(0.5f, 0.5f, 0.5f, 0.5f)));
    // Black has nothing to halve in its colour channels, so only alpha drops, from 1 to 0.5.
    EXPECT_TRUE(colourEq(other.getEndColor(), fw::Color4F(0.0f, 0.0f, 0.0f, 0.5f)));
}

// The expected scales are not plain reciprocals. A container at 2 gives 0.5, but one at 0.5 gives
// 1.5 and not 2. Both axes get the same size, and each takes the sign of the container's axis: (4,
// -0.5) gives (1.5, -1.5), the same size as for a container at 0.5.
TEST_F(Particles, InsideAScaledContainerTheObjectKeepsItsParticlesSize)
{
    struct Case {
        fw::Vec2 container;
        fw::Vec2 expected;
    };
    const Case cases[] = {
        {fw::Vec2(0.5f, 0.5f), fw::Vec2(1.5f, 1.5f)},
        {fw::Vec2(2.0f, 2.0f), fw::Vec2(0.5f, 0.5f)},
        {fw::Vec2(-2.0f, 2.0f), fw::Vec2(-0.5f, 0.5f)},
        {fw::Vec2(4.0f, -0.5f), fw::Vec2(1.5f, -1.5f)},
    };
    files.emitter(model);
    // One animation serves all cases, and each case creates its own node from it, so no scale
    // carries over.
    auto animation = JXModelAnimation::create();
    animation->addChild(model);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.container.x << "," << c.container.y);
        fw::Node* container = fw::Node::create();
        container->setScaleX(c.container.x);
        container->setScaleY(c.container.y);
        JXPAnimationObject* node = JXPAnimationObject::create(animation, nullptr, true);
        // The node needs its parent before the update, because the compensation depends on the
        // scale of the container it sits in.
        container->addChild(node);
        auto* object = dynamic_cast<JXPObjectAssetParticles*>(node->getObjectNode(0));
        ASSERT_NE(object, nullptr);
        // The object is not on a field here, so its systems are its own children and take on its
        // scale.
        EXPECT_EQ(object->getGameLayer(), nullptr);
        // The compensated scale is read only after an update.
        node->update(kFrame);
        EXPECT_FLOAT_EQ(object->getScaleX(), c.expected.x);
        EXPECT_FLOAT_EQ(object->getScaleY(), c.expected.y);
    }

    // A layer is no container: the object keeps its own scale.
    fw::Layer* layer = fw::Layer::create();
    // If the layer counted as a container, its scale of 2 would give the object 0.5, as in the
    // second case above.
    layer->setScale(2.0f);
    JXPAnimationObject* node = JXPAnimationObject::create(animation, nullptr, true);
    layer->addChild(node);
    auto* object = dynamic_cast<JXPObjectAssetParticles*>(node->getObjectNode(0));
    ASSERT_NE(object, nullptr);
    node->update(kFrame);
    // The scale stays at 1 even after an update, so the particles grow with the layer like
    // everything else in it.
    EXPECT_FLOAT_EQ(object->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(object->getScaleY(), 1.0f);
}

}  // namespace
