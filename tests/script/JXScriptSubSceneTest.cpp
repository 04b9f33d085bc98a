// The script classes "Sub Scene", "Keyframe Animation" and "Keyframe Animation Model" on the
// player's script context against a headless 3D screen: a skinned sub-scene of two bones ("root"
// and "tip") inside an asset entity, its model node's transform, keyframe animations played and
// tuned through their model objects, joint values, attach nodes, colours and mesh components; a
// sub-scene without node; the keyframe-animation component's animation; the messages.
#include "script/fixtures/ScriptPhysicsSupport.h"

#include "components/fixtures/JXSubSceneSupport.h"

#include "JXAttributeKeyframeAnimation.h"
#include "JXComponentKeyframeAnimation.h"
#include "JXModelComponentKeyframeAnimation.h"
#include "JXScriptKeyframeAnimationModel.h"
#include "3d/AttachNode.h"

#include <memory>
#include <string>

namespace {

using physicstest::set;

class SubSceneScriptTest : public ScriptPhysicsTest {
protected:
    void SetUp() override
    {
        ScriptPhysicsTest::SetUp();
        if (IsSkipped()) return;
        // The start-up scripts are read by now: the mesh, animation and shader files take the
        // search paths.
        fw::Sprite3DCache::getInstance()->removeAllSprite3DData();
        files = std::make_unique<render3dtest::GameFiles>();
        files->write("data/shaders/JXGeneric.vsh", fwtest::shaderText("JXGeneric.vsh"));
        files->write("data/shaders/JXGeneric.fsh", fwtest::shaderText("JXGeneric.fsh"));
    }
    void TearDown() override
    {
        fw::Animate3D::setTransitionTime(subscenetest::kDefaultTransitionTime);
        fw::Animation3DCache::destroyInstance();
        fw::AutoreleasePool::getInstance().clear();
        fw::Sprite3DCache::getInstance()->removeAllSprite3DData();
        if (screen) screen->release();
        screen = nullptr;
        fw::AutoreleasePool::getInstance().clear();
        files.reset();
        ScriptPhysicsTest::TearDown();
    }

    // An entity at the origin with an enabled sub-scene component (showing a two-bone skinned
    // strip when withScene is set) and the extra component models; the sub-scene's object in the
    // global "sub".
    JXComponentSubScene* subSceneAt(bool withScene,
                                    std::initializer_list<std::shared_ptr<JXModelComponent>> others = {})
    {
        auto model = JXModelComponentSubScene::create();
        if (withScene) {
            auto shown = JXModelSubScene::create();
            shown->addChild(subscenetest::stripEntity(*files, 11));
            shown->addChild(subscenetest::twoBoneSkeleton());
            model->getAttribute<JXAttributeSubScene>("Scene")->setValue(shown);
            scenes.push_back(shown);
        }
        set<JXAttributeBool>(model, "Enabled", true);
        auto asset = JXModelAsset::create();
        asset->addChild(model);
        for (const auto& other : others) asset->addChild(other);
        owner = entityOf(asset, fw::Vec3());
        auto* component = dynamic_cast<JXComponentSubScene*>(owner->getComponentByModel(model.get()));
        withGlobal("sub", component ? component->getJsObject() : nullptr);
        return component;
    }
    // A keyframe animation of the tip bone's rotation, its file written, its model object in the
    // global of that name.
    std::shared_ptr<JXModelKeyframeAnimation> tipTurn(int id, const char* global, float duration = 1.0f)
    {
        auto animation = animationfile::model(id, global, duration);
        using animationfile::frame;
        const meshfile::Value file = animationfile::file(
            {animationfile::node("tip", {frame(0, {{"rotation", subscenetest::turnAboutZ(0)}}),
                                         frame(duration, {{"rotation", subscenetest::turnAboutZ(90)}})})},
            "2");
        animationfile::write(files->dir.file(""), *animation, meshfile::packed(file));
        JXModelController::getInstance()->addModel(animation);
        withModelGlobal(global, KeyframeAnimationModelScriptClassRecord(), animation);
        return animation;
    }
    // The joint's four values as the component reads them.
    struct Joint {
        fw::Vec3 translation;
        fw::Quaternion rotation;
        fw::Vec3 scale;
        float weight = 0.0f;
    };
    static Joint jointOf(const JXComponentSubScene& component, const std::string& bone)
    {
        Joint joint;
        component.getJointValue(bone, joint.translation, joint.rotation, joint.scale, joint.weight);
        return joint;
    }

    std::unique_ptr<render3dtest::GameFiles> files;
    std::vector<std::shared_ptr<JXModelSubScene>> scenes;
    JXEntityAssetCc* owner = nullptr;
};

}  // namespace

// The model node's position crosses in model units (x 50), its rotation in degrees, its scale
// unscaled; setters take one object or three numbers.
TEST_F(SubSceneScriptTest, TheModelNodesTransform)
{
    JXComponentSubScene* component = subSceneAt(true);
    ASSERT_NE(component, nullptr);
    JXSprite3D* node = component->getSprite();
    ASSERT_NE(node, nullptr);
    expectOutcomes({
        {"sub.setPosition(1, 2, 3)", "undefined"},
        {"sub.position()", "{\"x\":1,\"y\":2,\"z\":3}"},
        {"sub.setScale(2, 2, 2)", "undefined"},
        {"sub.scale()", "{\"x\":2,\"y\":2,\"z\":2}"},
        {"sub.setScale({x: 1, y: 0.5, z: 3})", "undefined"},
        {"sub.scale()", "{\"x\":1,\"y\":0.5,\"z\":3}"},
        {"sub.setRotation({x: 0, y: 90, z: 0})", "undefined"},
        {"sub.rotation()", "{\"x\":0,\"y\":90,\"z\":0}"},
        {"sub.setPosition(1, 2)", "throws: expecting 1 or 3 arguments - Vec3 or x,y,z"},
        {"sub.setPosition(1)", "throws: expecting 1 or 3 arguments - Vec3 or x,y,z"},
        {"sub.setScale(1, 'a', 3)", "throws: expecting 1 or 3 arguments - Vec3 or x,y,z"},
        {"sub.setRotationQuat()", "throws: expecting 1 argument - Quat"},
        {"sub.setRotationQuat({x: NaN})", "throws: expecting 1 argument - Quat"},
        {"sub.position(1)", "throws: expecting 0 arguments"},
        {"sub.name()", "\"Sub Scene\""},
    });
    EXPECT_EQ(node->getPosition3D(), fw::Vec3(50.0f, 100.0f, 150.0f));
    EXPECT_FLOAT_EQ(node->getScaleY(), 0.5f);
    ASSERT_TRUE(context().evaluate("sub.setRotationQuat({x: 0, y: 0, z: 1, w: 0}); var q = sub.rotationQuat();"));
    EXPECT_NEAR(std::abs(number("q.z")), 1.0, 1e-5);
    EXPECT_NEAR(node->getRotationQuat().z * node->getRotationQuat().z, 1.0, 1e-5);
}

// Animations are held by model: one entry per model, restarted when played again; the shared
// transition time changes only for a held animation and a time that is not negative.
TEST_F(SubSceneScriptTest, KeyframeAnimationsThroughTheirModelObjects)
{
    JXComponentSubScene* component = subSceneAt(true);
    ASSERT_NE(component, nullptr);
    const auto walk = tipTurn(1, "walk");
    const auto jump = tipTurn(2, "jump", 0.5f);
    expectOutcomes({
        {"walk.name()", "\"walk\""},
        {"jump.duration()", "0.5"},
        {"sub.animationTimeElapsed(walk)", "-1"},
        {"sub.animationSpeed(walk)", "0"},
        {"sub.animationTransitionTime(walk)", "0"},
        {"sub.isAnimationPlaying(walk)", "false"},
        {"sub.playAnimation(walk)", "undefined"},
        {"sub.playAnimation(walk, true)", "undefined"},
        {"sub.animations().length", "1"},
        {"sub.playAnimation(jump, false)", "undefined"},
        {"sub.animations().map(a => a.name()).join()", "\"walk,jump\""},
        {"sub.isAnimationPlaying(walk)", "true"},
        {"sub.animationTimeElapsed(walk)", "0"},
        {"sub.setAnimationSpeed(walk, 2)", "undefined"},
        {"sub.animationSpeed(walk)", "2"},
        {"sub.setAnimationTransitionTime(walk, 0.25)", "undefined"},
        {"sub.animationTransitionTime(walk)", "0.25"},
        {"sub.setAnimationTransitionTime(walk, -1)", "undefined"},
        {"sub.animationTransitionTime(jump)", "0.25"},
        {"sub.stopAnimation(walk)", "undefined"},
        {"sub.isAnimationPlaying(walk)", "false"},
        {"sub.setAnimationTransitionTime(walk, 0.5)", "undefined"},
        {"sub.animationTransitionTime(jump)", "0.25"},
        {"sub.animations().length", "1"},
    });
    EXPECT_FLOAT_EQ(fw::Animate3D::getTransitionTime(), 0.25f);
    ASSERT_EQ(component->getAnimations().size(), 1u);
    EXPECT_EQ(component->getAnimations()[0], jump);

    expectOutcomes({
        {"sub.playAnimation()", "throws: expecting 1 or 2 arguments - animation, looped[optional]"},
        {"sub.playAnimation(walk, 1)", "throws: expecting 1 or 2 arguments - animation, looped[optional]"},
        {"sub.playAnimation({})", "throws: expecting 1 or 2 arguments - animation, looped[optional]"},
        {"sub.stopAnimation(sub)", "throws: expecting 1 argument - animation"},
        {"sub.isAnimationPlaying()", "throws: expecting 1 argument - animation"},
        {"sub.setAnimationSpeed(walk, 'a')", "throws: expecting 2 arguments - animation, speed"},
        {"sub.setAnimationTransitionTime(walk)", "throws: expecting 2 arguments - animation, time"},
        {"sub.setAnimationTransitionTime(5, 1)", "throws: expecting 1 argument - animation"},
        {"sub.animations(1)", "throws: expecting 0 arguments"},
        {"walk.duration(1)", "throws: expecting 0 arguments"},
    });
}

// Joints: an unknown bone reads the neutral values and is never written; a setter replaces one
// value and keeps the others; translations read and written back leave the bone as it was.
TEST_F(SubSceneScriptTest, JointValues)
{
    JXComponentSubScene* component = subSceneAt(true);
    ASSERT_NE(component, nullptr);
    expectOutcomes({
        {"sub.jointTranslation('elbow')", "{\"x\":0,\"y\":0,\"z\":0}"},
        {"sub.jointScale('elbow')", "{\"x\":0,\"y\":0,\"z\":0}"},
        {"sub.jointWeight('elbow')", "0"},
        {"sub.jointRotationQuat('elbow').w", "1"},
        {"sub.setJointWeight('elbow', 0.5)", "undefined"},
        {"sub.jointWeight('elbow')", "0"},
        {"sub.jointScale('tip')", "{\"x\":1,\"y\":1,\"z\":1}"},
    });
    const Joint before = jointOf(*component, "tip");
    ASSERT_TRUE(context().evaluate("sub.setJointWeight('tip', 0.5);"));
    Joint after = jointOf(*component, "tip");
    EXPECT_EQ(after.translation, before.translation);
    EXPECT_EQ(after.rotation, before.rotation);
    EXPECT_EQ(after.scale, before.scale);
    EXPECT_FLOAT_EQ(after.weight, 0.5f);

    ASSERT_TRUE(context().evaluate("sub.setJointTranslation('tip', sub.jointTranslation('tip'));"));
    after = jointOf(*component, "tip");
    EXPECT_NEAR(after.translation.x, before.translation.x, 1e-5);
    EXPECT_NEAR(after.translation.y, before.translation.y, 1e-5);
    EXPECT_FLOAT_EQ(after.weight, 0.5f);
    ASSERT_TRUE(context().evaluate("sub.setJointTranslation('tip', 1, 2, 3);"));
    EXPECT_EQ(jointOf(*component, "tip").translation, fw::Vec3(50.0f, 100.0f, 150.0f));
    expectVector("sub.jointTranslation('tip')", fw::Vec3(1, 2, 3));

    ASSERT_TRUE(context().evaluate("sub.setJointRotation('tip', 0, 0, 30);"));
    expectVector("sub.jointRotation('tip')", fw::Vec3(0, 0, 30), 1e-3f);
    ASSERT_TRUE(context().evaluate("sub.setJointScale('tip', {x: 2, y: 2, z: 2});"
                                   " sub.setJointRotationQuat('tip', {x: 0, y: 0, z: 0, w: 1});"));
    after = jointOf(*component, "tip");
    EXPECT_EQ(after.scale, fw::Vec3(2, 2, 2));
    EXPECT_NEAR(after.rotation.w, 1.0f, 1e-6);
    EXPECT_EQ(after.translation, fw::Vec3(50.0f, 100.0f, 150.0f));

    expectOutcomes({
        {"sub.jointTranslation()", "throws: expecting 1 argument - joint"},
        {"sub.jointWeight(5)", "throws: expecting 1 argument - joint"},
        {"sub.setJointTranslation('tip', 1, 2)", "throws: expecting 2 arguments - joint, Vec3 or x,y,z"},
        {"sub.setJointRotation(5, 1, 2, 3)", "throws: expecting 2 arguments - joint, Vec3 or x,y,z"},
        {"sub.setJointScale('tip', 5)", "throws: expecting 2 arguments - joint, Vec3 or x,y,z"},
        {"sub.setJointRotationQuat('tip', {x: NaN})", "throws: expecting 2 arguments - joint, Quat"},
        {"sub.setJointWeight('tip')", "throws: expecting 2 arguments - joint, weight"},
        {"sub.setJointWeight('tip', 'a')", "throws: expecting 1 argument - joint"},
    });
}

// Entities hang on attach nodes of bones the skeleton has; the colour reaches the sub-scene's
// mesh components, whose objects it lists.
TEST_F(SubSceneScriptTest, AttachEntityColourAndMeshComponents)
{
    JXComponentSubScene* component = subSceneAt(true);
    ASSERT_NE(component, nullptr);
    JXEntityAssetCc* hat = bodyAt("kStatic", fw::Vec3(3, 0, 0), "hat");
    fw::Node* holder = hat->getParent();
    expectOutcomes({
        {"sub.attachEntity('elbow', hat)", "undefined"},
        {"sub.attachEntity('tip')", "throws: expecting 2 arguments - joint, entity"},
        {"sub.attachEntity('tip', sub)", "throws: expecting 2 arguments - joint, entity"},
        {"sub.attachEntity(1, hat)", "throws: expecting 2 arguments - joint, entity"},
    });
    EXPECT_EQ(hat->getParent(), holder);
    EXPECT_EQ(outcome("sub.attachEntity('tip', hat)"), "undefined");
    auto* attach = dynamic_cast<fw::AttachNode*>(hat->getParent());
    ASSERT_NE(attach, nullptr);
    EXPECT_EQ(attach->getParent(), component->getSprite());
    EXPECT_EQ(attach->getCameraMask(), hat->getCameraMask());

    expectOutcomes({
        {"sub.setColor(255, 0, 0)", "undefined"},
        {"sub.setColor(1, 2)", "throws: expecting 3 or 4 arguments - r,g,b,a[optional]"},
        {"sub.setColor(1, 2, 'a')", "throws: expecting number arguments"},
        {"sub.meshComponents().length", "1"},
        {"sub.meshComponents()[0] instanceof Model3D", "true"},
    });
    ASSERT_EQ(component->getMeshComponents().size(), 1u);
    EXPECT_EQ(component->getMeshComponents()[0]->getColor(), fw::Color4F(255, 0, 0, 255));
}

// Without a sub-scene the node's functions give (0, 0, 0) or the identity and change nothing,
// the joints read neutral values and animations are never held; once the component is gone,
// "null reference".
TEST_F(SubSceneScriptTest, WithoutNodeAndAfterTheComponentIsGone)
{
    JXComponentSubScene* component = subSceneAt(false);
    ASSERT_NE(component, nullptr);
    ASSERT_EQ(component->getSprite(), nullptr);
    tipTurn(1, "walk");
    withGlobal("entity", owner->getJsObject());
    expectOutcomes({
        {"sub.setPosition(1, 2, 3)", "undefined"},
        {"sub.position()", "{\"x\":0,\"y\":0,\"z\":0}"},
        {"sub.scale()", "{\"x\":0,\"y\":0,\"z\":0}"},
        {"sub.rotationQuat().w", "1"},
        {"sub.setRotationQuat({x: 0, y: 0, z: 1, w: 0})", "undefined"},
        {"sub.playAnimation(walk)", "undefined"},
        {"sub.animations().length", "0"},
        {"sub.setJointRotation('tip', 0, 0, 30)", "undefined"},
        {"sub.jointRotation('tip')", "{\"x\":0,\"y\":0,\"z\":0}"},
        {"sub.attachEntity('tip', entity)", "undefined"},
        {"sub.meshComponents().length", "0"},
    });

    destroy(owner);
    expectOutcomes({
        {"sub.position()", "throws: null reference"},
        {"sub.setPosition(1, 2)", "throws: expecting 1 or 3 arguments - Vec3 or x,y,z"},
        {"sub.playAnimation(walk)", "throws: null reference"},
        {"sub.jointWeight('tip')", "throws: null reference"},
        {"sub.setColor(1, 2, 'a')", "throws: null reference"},
    });
}

// The keyframe-animation component names the animation its model refers to; one that refers to
// none gives an object without model.
TEST_F(SubSceneScriptTest, AKeyframeAnimationComponentNamesItsAnimation)
{
    const auto walk = tipTurn(1, "walk", 1.5f);
    auto playing = JXModelComponentKeyframeAnimation::create();
    playing->getAttribute<JXAttributeKeyframeAnimation>("Animation")->setValue(walk);
    auto idle = JXModelComponentKeyframeAnimation::create();
    ASSERT_NE(subSceneAt(true, {playing, idle}), nullptr);
    withGlobal("playing", owner->getComponentByModel(playing.get())->getJsObject());
    withGlobal("idle", owner->getComponentByModel(idle.get())->getJsObject());
    expectOutcomes({
        {"playing.animation().name()", "\"walk\""},
        {"playing.animation().duration()", "1.5"},
        {"playing.animation() instanceof globalThis['Keyframe Animation Model']", "true"},
        {"playing.name()", "\"Keyframe Animation\""},
        {"idle.animation().name()", "throws: null reference"},
        {"idle.animation().duration()", "throws: null reference"},
        {"idle.animation(1)", "throws: expecting 0 arguments"},
    });
}
