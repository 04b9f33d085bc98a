// The sub-scene and keyframe-animation component models: defaults, the start rules of their
// switch ports, and their references shared by every copy.
#include "model/classes/resources/JXModelFileFixture.h"

#include "JXAttribute.h"
#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeKeyframeAnimation.h"
#include "JXAttributeSubScene.h"
#include "JXModelComponentKeyframeAnimation.h"
#include "JXModelComponentSubScene.h"
#include "JXModelController.h"
#include "JXModelKeyframeAnimation.h"
#include "JXModelSprite.h"
#include "JXModelSubScene.h"

#include <memory>

namespace {

using SubSceneKeyframeModels = JXModelFileTest;

}  // namespace

// Exercises the two component models through their named attributes, comparing what the typed
// getters report with what was written, linked, cloned or unpacked. Defaults and attribute order
// are pinned first, then the effect of a link on the switch ports. The later tests follow a
// reference from a component's attribute to a shared model, and count the attributes which that
// model lists as pointing at it. Those counts depend on object lifetime, so the scopes and the
// order of the checks matter.
TEST_F(SubSceneKeyframeModels, DefaultsAndPorts)
{
    auto subScene = JXModelComponentSubScene::create();
    EXPECT_EQ(subScene->getName(), "Sub Scene");
    const char* subSceneNames[] = {"Name", "Self", "Scene", "Enabled", "Animation", "Position", "Rotation", "Scale"};
    // The count is asserted, not just expected, so that a mismatch ends the test before the loop
    // indexes attributes by position.
    ASSERT_EQ(subScene->attributeCount(), std::size(subSceneNames));
    for (std::size_t i = 0; i < std::size(subSceneNames); ++i) EXPECT_EQ(subScene->getAttributeAt(i)->getName(), subSceneNames[i]);
    EXPECT_EQ(subScene->getScale(), fw::Vec3(1, 1, 1));
    EXPECT_EQ(subScene->getPosition(), fw::Vec3(0, 0, 0));
    EXPECT_EQ(subScene->getScene(), nullptr);
    EXPECT_FALSE(subScene->isEnabledAtStart());
    EXPECT_EQ(subScene->getAttribute("Enabled")->getConnectionType(), JXBaseAttribute::kConnectionInput);
    EXPECT_EQ(subScene->getAttribute("Animation")->getConnectionType(), JXBaseAttribute::kConnectionInput);

    auto keyframe = JXModelComponentKeyframeAnimation::create();
    EXPECT_EQ(keyframe->getName(), "Keyframe Animation");
    const char* keyframeNames[] = {"Name", "Self", "Animation", "Looped", "Speed", "Transition Time", "Play", "Stop", "End"};
    ASSERT_EQ(keyframe->attributeCount(), std::size(keyframeNames));
    for (std::size_t i = 0; i < std::size(keyframeNames); ++i) EXPECT_EQ(keyframe->getAttributeAt(i)->getName(), keyframeNames[i]);
    EXPECT_FLOAT_EQ(keyframe->getSpeed(), 1.0f);
    EXPECT_FLOAT_EQ(keyframe->getTransitionTime(), 0.5f);
    EXPECT_FALSE(keyframe->isLooped());
    EXPECT_FALSE(keyframe->isPlayingAtStart());
    // A negative time reads back as zero: -1.0 goes in and getTransitionTime() gives 0.0, not the
    // earlier default of 0.5.
    keyframe->getAttribute<JXAttributeFloat>("Transition Time")->setValue(-1.0f);
    EXPECT_FLOAT_EQ(keyframe->getTransitionTime(), 0.0f);
    EXPECT_EQ(keyframe->getAttribute("Play")->getConnectionType(), JXBaseAttribute::kConnectionInput);
    EXPECT_EQ(keyframe->getAttribute("Stop")->getConnectionType(), JXBaseAttribute::kConnectionInput);
    EXPECT_EQ(keyframe->getAttribute("End")->getConnectionType(), JXBaseAttribute::kConnectionOutput);
}

// A switch port acts at start only while it is unlinked and true.
TEST_F(SubSceneKeyframeModels, StartRulesOfTheSwitchPorts)
{
    auto subScene = JXModelComponentSubScene::create();
    auto keyframe = JXModelComponentKeyframeAnimation::create();
    auto* enabled = subScene->getAttribute<JXAttributeBool>("Enabled");
    auto* play = keyframe->getAttribute<JXAttributeBool>("Play");
    // Both switches are set to true and checked while unlinked, so that the false results further
    // down can only come from the links.
    enabled->setValue(true);
    play->setValue(true);
    EXPECT_TRUE(subScene->isEnabledAtStart());
    EXPECT_TRUE(keyframe->isPlayingAtStart());

    auto source = JXModelComponentKeyframeAnimation::create();
    // One output feeds both inputs. Neither switch is written again after this, so a link alone is
    // enough to stop the start action, whatever value was set before.
    source->getAttribute("End")->connect(enabled);
    source->getAttribute("End")->connect(play);
    EXPECT_FALSE(subScene->isEnabledAtStart());
    EXPECT_FALSE(keyframe->isPlayingAtStart());
}

// A deep clone of the component shares the very same sub-scene model; the clone's death takes its
// attribute off the model's referencing list. Copies bind every member again.
TEST_F(SubSceneKeyframeModels, ClonesShareTheReferencedModels)
{
    auto scene = JXModelSubScene::create();
    auto component = JXModelComponentSubScene::create();
    component->getAttribute<JXAttributeSubScene>("Scene")->setValue(scene);
    component->getAttribute<JXAttributeBool>("Enabled")->setValue(true);
    {
        // The clone lives only in this inner block. Its release at the closing brace is what the
        // reference count after the block relies on.
        auto clone = modelCastExact<JXModelComponentSubScene>(component->clone(true, false));
        ASSERT_NE(clone, nullptr);
        EXPECT_EQ(clone->getScene(), scene);
        EXPECT_TRUE(clone->isEnabledAtStart());
        EXPECT_EQ(clone->getScale(), fw::Vec3(1, 1, 1));
        // Two attributes now point at the scene: the "Scene" attribute of the component and that
        // of its clone.
        EXPECT_EQ(scene->getReferencingAttributes().size(), 2u);
    }
    // With the clone gone, only the original component's attribute is left, so the count drops
    // from 2 to 1.
    EXPECT_EQ(scene->getReferencingAttributes().size(), 1u);

    auto walk = JXModelKeyframeAnimation::create();
    auto keyframe = JXModelComponentKeyframeAnimation::create();
    keyframe->getAttribute<JXAttributeKeyframeAnimation>("Animation")->setValue(walk);
    // A speed of 2.0 differs from the default of 1.0, so finding it in the copy shows that the
    // value was carried over and not merely initialised again.
    keyframe->getAttribute<JXAttributeFloat>("Speed")->setValue(2.0f);
    auto copy = modelCastExact<JXModelComponentKeyframeAnimation>(keyframe->clone(true, false));
    EXPECT_EQ(copy->getAnimation(), walk);
    EXPECT_FLOAT_EQ(copy->getSpeed(), 2.0f);
    EXPECT_FLOAT_EQ(copy->getTransitionTime(), 0.5f);
    // The copy is still in scope here, unlike the clone above, so its attribute and the original's
    // both count.
    EXPECT_EQ(walk->getReferencingAttributes().size(), 2u);
}

// The connection pass resolves "value" to a keyframe animation only.
TEST_F(SubSceneKeyframeModels, AnimationReferenceResolvesOnlyKeyframeAnimations)
{
    auto* store = JXModelController::getInstance();
    auto walk = JXModelKeyframeAnimation::create();
    auto sprite = JXModelSprite::create();
    // Both models go into the controller because the connection data carries only an id, which has
    // to be looked up there.
    store->addModel(walk);
    store->addModel(sprite);
    auto keyframe = JXModelComponentKeyframeAnimation::create();
    installKeys({keyframe.get()}, {"value"});

    keyframe->unpackConnections(referenceMap(*keyframe, "Animation", static_cast<std::uint32_t>(walk->getId())));
    EXPECT_EQ(keyframe->getAnimation(), walk);
    // The sprite is registered as well, so the null result comes from its class and not from an
    // unknown id. The failed lookup also replaces the earlier reference instead of keeping it.
    keyframe->unpackConnections(referenceMap(*keyframe, "Animation", static_cast<std::uint32_t>(sprite->getId())));
    EXPECT_EQ(keyframe->getAnimation(), nullptr);
    // The list held the "Animation" attribute after the first pass. It must be empty once that
    // attribute resolves to null, or the animation would still list an attribute that no longer
    // points at it.
    EXPECT_TRUE(walk->getReferencingAttributes().empty());
}
