// The sub-scene component: its entity tree, start and switch rules, depth, the playing list and
// its 3D animation actions (restart, cross-fade ending a loop, finished entries dropped, the shared
// transition time), bone values, attach nodes, colour, and what its skinned node draws.
#include "components/fixtures/JXSubSceneSupport.h"

#include "JXAnimate3D.h"
#include "JXAnimateForever.h"
#include "JXCompound.h"
#include "JXModelController.h"
#include "os/DebugOutput.h"
#include "3d/AttachNode.h"
#include "3d/Bone3D.h"
#include "3d/Skeleton3D.h"

#include <algorithm>
#include <limits>

using namespace subscenetest;

namespace {

fw::Animate3D* innerOf(fw::ActionInterval* action)
{
    if (auto* forever = dynamic_cast<fw::RepeatForever*>(action)) return dynamic_cast<fw::Animate3D*>(forever->getInnerAction());
    return dynamic_cast<fw::Animate3D*>(action);
}

}  // namespace

// Root entity, then its children, each of the screen; the skeleton on the node, which is placed,
// hidden until start and shown by an unlinked true "Enabled".
TEST_F(SubSceneTest, BuildsItsTreeAndShowsAtStart)
{
    auto rootEntity = subScene->getFirstChild<JXModelEntityAsset>();
    rootEntity->addChild(stripEntity(12));
    rootEntity->addChild(stripEntity(13));
    meshtest::setAttribute<JXAttributeVector3D>(subSceneModel, "Position", fw::Vec3(1, 2, 3));
    meshtest::setAttribute<JXAttributeVector3D>(subSceneModel, "Scale", fw::Vec3(2, 3, 4));
    show();
    JXComponentSubScene* component = subSceneComponent();
    ASSERT_NE(component, nullptr);
    JXSprite3D* node = component->getSprite();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getParent(), owner());
    ASSERT_EQ(component->getEntities().size(), 3u);
    EXPECT_EQ(component->getRootEntity(), component->getEntities()[0]);
    EXPECT_EQ(component->getEntities()[0]->getParent(), node);
    EXPECT_EQ(component->getEntities()[1]->getParent(), component->getEntities()[0]);
    EXPECT_EQ(component->getEntities()[2]->getModel(), rootEntity->getChildren()[1]);
    for (JXEntityAssetCc* entity : component->getEntities()) EXPECT_EQ(entity->getScreen(), screen);
    ASSERT_NE(node->getSkeleton(), nullptr);
    EXPECT_NE(node->getSkeleton()->getBoneByName("tip"), nullptr);
    EXPECT_EQ(node->getLightMask(), 1u);
    EXPECT_EQ(node->getPosition3D(), fw::Vec3(50, 100, 150));
    EXPECT_EQ(node->getScaleX(), 2.0f);
    EXPECT_EQ(node->getScaleZ(), 4.0f);
    EXPECT_EQ(node->getLocalZOrder(), 150);
    EXPECT_FLOAT_EQ(component->getDepth(), 150.0f);
    EXPECT_EQ(component->getMeshComponents().size(), 3u);
    // Started with the screen: the entities' components started, the node shown.
    EXPECT_TRUE(component->isActive());
    EXPECT_TRUE(node->isVisible());
    EXPECT_TRUE(component->getMeshComponents()[2]->isActive());
}

// A linked "Enabled" waits for a signal; while inactive the node is hidden and its actions paused.
TEST_F(SubSceneTest, LinkedEnabledWaitsAndInactiveNodeIsHiddenAndPaused)
{
    auto source = JXRecordingModel::create();
    auto* out = new JXAttributeBool("Out", source.get());
    out->setConnectionType(JXBaseAttribute::kConnectionOutput, true);
    out->connect(subSceneModel->getAttribute("Enabled"));
    show();
    frames();
    JXComponentSubScene* component = subSceneComponent();
    ASSERT_NE(component, nullptr);
    EXPECT_FALSE(component->isActive());
    EXPECT_FALSE(component->getSprite()->isVisible());

    JXBaseAttribute* enabled = subSceneModel->getAttribute("Enabled");
    component->onBoolSignal(nullptr, enabled, true);
    EXPECT_TRUE(component->getSprite()->isVisible());
    auto bend = tipTurn(1, 0, 90);
    ASSERT_NE(component->playAnimation(bend, false), nullptr);
    frames(10);
    const float running = component->getAnimationTimeElapsed(bend);
    EXPECT_NEAR(running, 9 * kDt, 1e-4f);

    component->onBoolSignal(nullptr, enabled, false);
    EXPECT_FALSE(component->getSprite()->isVisible());
    frames(10);
    EXPECT_FLOAT_EQ(component->getAnimationTimeElapsed(bend), running);
    // Another port's name does not switch it.
    component->onBoolSignal(nullptr, subSceneModel->getAttribute("Animation"), true);
    EXPECT_FALSE(component->isActive());
}

// Three entities at global depth 5: 5 plus one step, two steps and three steps, summed in float
// (asset entities take a global Z in an essential 2D scene).
TEST_F(SubSceneTest, GlobalDepthStepsThroughTheEntitiesInFloat)
{
    meshtest::setAttribute<JXAttributeBool>(scene, "Essential Mode", true);
    meshtest::setAttribute<JXAttributeBool>(scene, "2D Mode", true);
    auto rootEntity = subScene->getFirstChild<JXModelEntityAsset>();
    rootEntity->addChild(stripEntity(12));
    rootEntity->addChild(stripEntity(13));
    show();
    JXComponentSubScene* component = subSceneComponent();
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->setGlobalDepth(5.0f), 5.0f);
    float expected = 5.0f;
    for (JXEntityAssetCc* entity : component->getEntities()) {
        expected += 0.0001f;
        EXPECT_EQ(entity->getGlobalZOrder(), expected);
    }
    EXPECT_NEAR(component->getEntities()[2]->getGlobalZOrder(), 5.0003f, 1e-6f);
}

// Playing a model that is already playing restarts its action, whatever the loop argument; a
// finished animation that is not looped leaves the list at the next update.
TEST_F(SubSceneTest, ReplayRestartsAndFinishedAnimationIsDropped)
{
    show();
    frames();
    JXComponentSubScene* component = subSceneComponent();
    ASSERT_NE(component, nullptr);
    auto bend = tipTurn(1, 0, 90, 0.5f);
    fw::ActionInterval* action = component->playAnimation(bend, false);
    ASSERT_NE(dynamic_cast<JXAnimate3D*>(action), nullptr);
    EXPECT_EQ(component->getAnimations(), std::vector<std::shared_ptr<JXModelKeyframeAnimation>>{bend});
    frames(20);
    EXPECT_GT(component->getAnimationTimeElapsed(bend), 0.25f);

    EXPECT_EQ(component->playAnimation(bend, true), action);
    EXPECT_NE(dynamic_cast<JXAnimate3D*>(action), nullptr);
    EXPECT_FLOAT_EQ(component->getAnimationTimeElapsed(bend), 0.0f);
    EXPECT_EQ(component->getAnimations().size(), 1u);

    action->retain();
    int frame = 0;
    while (!action->isDone() && frame++ < 60) frames();
    EXPECT_TRUE(action->isDone());
    EXPECT_FALSE(component->isAnimationPlaying(bend));
    EXPECT_TRUE(component->getAnimations().empty());
    action->release();
}

// A second animation started while a looped one runs fades the looped one out: its forever action
// ends instead of restarting and the update that follows drops it.
TEST_F(SubSceneTest, CrossFadeEndsTheLoopOfTheAnimationFadedOut)
{
    show();
    frames();
    JXComponentSubScene* component = subSceneComponent();
    ASSERT_NE(component, nullptr);
    auto up = tipTurn(1, 90, 90, 0.25f);
    auto down = tipTurn(2, -90, -90, 1.0f);
    auto* looped = dynamic_cast<JXAnimateForever*>(component->playAnimation(up, true));
    ASSERT_NE(looped, nullptr);
    looped->retain();
    frames(20);  // past one round of 0.25 s: the loop restarted
    EXPECT_FALSE(looped->isDone());
    EXPECT_LT(component->getAnimationTimeElapsed(up), 0.25f);

    fw::Animate3D::setTransitionTime(0.2f);
    ASSERT_NE(component->playAnimation(down, false), nullptr);
    EXPECT_EQ(innerOf(looped)->getState(), fw::Animate3DState::FadeOut);
    int frame = 0;
    while (!looped->isDone() && frame++ < 60) frames();
    EXPECT_TRUE(looped->isDone());
    EXPECT_LE(frame, 14);  // the 0.2 s fade, not a new round
    EXPECT_EQ(looped->getTarget(), nullptr);
    EXPECT_FALSE(component->isAnimationPlaying(up));
    EXPECT_EQ(component->getAnimations(), std::vector<std::shared_ptr<JXModelKeyframeAnimation>>{down});
    looped->release();
}

// A new start lowers the shared transition time to the time left by a playing entry; the setter
// refuses negative times and models that are not playing; models not playing get neutral answers.
TEST_F(SubSceneTest, SharedTransitionTimeAndNeutralAnswers)
{
    show();
    frames();
    JXComponentSubScene* component = subSceneComponent();
    ASSERT_NE(component, nullptr);
    auto shortTurn = tipTurn(1, 0, 90, 0.5f);
    auto other = tipTurn(2, 0, -90, 1.0f);
    auto idle = tipTurn(3, 0, 45, 1.0f);
    ASSERT_NE(component->playAnimation(shortTurn, false), nullptr);
    frames(19);  // 18 counted steps: 0.3 s elapsed, 0.2 s left
    fw::Animate3D::setTransitionTime(0.5f);
    const fw::Animate3D* playing = innerOf(component->getPlayingAnimations()[0].action);
    const float left = playing->getDuration() - playing->getElapsed();
    ASSERT_NEAR(left, 0.2f, 1e-4f);
    ASSERT_NE(component->playAnimation(other, false), nullptr);
    EXPECT_FLOAT_EQ(fw::Animate3D::getTransitionTime(), left);

    component->setAnimationTransitionTime(other, -1.0f);
    component->setAnimationTransitionTime(idle, 0.7f);
    EXPECT_FLOAT_EQ(fw::Animate3D::getTransitionTime(), left);
    component->setAnimationTransitionTime(other, 0.3f);
    EXPECT_FLOAT_EQ(component->getAnimationTransitionTime(other), 0.3f);

    component->setAnimationSpeed(other, 2.0f);
    EXPECT_FLOAT_EQ(component->getAnimationSpeed(other), 2.0f);
    component->setAnimationSpeed(idle, 3.0f);
    EXPECT_FLOAT_EQ(component->getAnimationSpeed(idle), 0.0f);
    EXPECT_FLOAT_EQ(component->getAnimationTimeElapsed(idle), -1.0f);
    EXPECT_FLOAT_EQ(component->getAnimationTransitionTime(idle), 0.0f);
    EXPECT_FALSE(component->isAnimationPlaying(idle));
    component->stopAnimation(idle);
    component->stopAnimation(other);
    EXPECT_FALSE(component->isAnimationPlaying(other));
    EXPECT_EQ(component->getAnimations().size(), 1u);

    // A model without a readable file plays nothing.
    EXPECT_EQ(component->playAnimation(animationfile::model(9), false), nullptr);
    EXPECT_EQ(component->playAnimation(nullptr, false), nullptr);
}

// A file the reader cannot read (missing, or not an animation at all) plays nothing and is named
// once in the log, however often the game asks for it; the sub-scene plays on.
TEST_F(SubSceneTest, UnreadableAnimationFileIsNamedOnce)
{
    show();
    frames();
    JXComponentSubScene* component = subSceneComponent();
    ASSERT_NE(component, nullptr);
    auto garbage = animationfile::model(8, "wave");
    animationfile::write(files.dir.file(""), *garbage, "garbage\n");
    auto missing = animationfile::model(9, "walk");
    std::vector<std::string> log;
    fw::setDebugOutputSink([&](const std::string& line) { log.push_back(line); });
    for (bool loop : {false, true}) {
        EXPECT_EQ(component->playAnimation(garbage, loop), nullptr);
        EXPECT_EQ(component->playAnimation(missing, loop), nullptr);
    }
    fw::setDebugOutputSink(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{
                       "[JXComponentSubScene] cannot read the keyframe animation \"wave\" from "
                       "data/animations/JXModelKeyframeAnimation_ID8.pack_animation: it does not play",
                       "[JXComponentSubScene] cannot read the keyframe animation \"walk\" from "
                       "data/animations/JXModelKeyframeAnimation_ID9.pack_animation: it does not play"}));
    ASSERT_NE(component->playAnimation(tipTurn(1, 0, 90), false), nullptr);
}

// Bone values: an unknown bone leaves translation, rotation and weight and gives a zero scale; a
// known one gives its pose, or the manual value set on it.
TEST_F(SubSceneTest, JointValues)
{
    show();
    JXComponentSubScene* component = subSceneComponent();
    ASSERT_NE(component, nullptr);
    fw::Vec3 translation(7, 7, 7);
    fw::Quaternion rotation(0.5f, 0.5f, 0.5f, 0.5f);
    fw::Vec3 scale(7, 7, 7);
    float weight = 7.0f;
    component->getJointValue("elbow", translation, rotation, scale, weight);
    EXPECT_EQ(translation, fw::Vec3(7, 7, 7));
    EXPECT_EQ(rotation, fw::Quaternion(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(weight, 7.0f);
    EXPECT_EQ(scale, fw::Vec3(0, 0, 0));

    component->getJointValue("tip", translation, rotation, scale, weight);
    EXPECT_EQ(translation, fw::Vec3(1, 0, 0));
    EXPECT_EQ(scale, fw::Vec3(1, 1, 1));
    EXPECT_EQ(weight, 1.0f);

    component->setJointValue("tip", fw::Vec3(0, 2, 0), fw::Quaternion::identity(), fw::Vec3(3, 3, 3), 0.5f);
    component->getJointValue("tip", translation, rotation, scale, weight);
    EXPECT_EQ(translation, fw::Vec3(0, 2, 0));
    EXPECT_EQ(scale, fw::Vec3(3, 3, 3));
    EXPECT_EQ(weight, 0.5f);
    component->setJointValue("elbow", fw::Vec3(), fw::Quaternion::identity(), fw::Vec3(), 1.0f);
}

// An entity moves under the attach node of a bone, which takes the entity's camera mask; an
// unknown bone leaves it where it is. The colour reaches every mesh of the sub-scene.
TEST_F(SubSceneTest, AttachEntityAndColour)
{
    subScene->getFirstChild<JXModelEntityAsset>()->addChild(stripEntity(12));
    show();
    JXComponentSubScene* component = subSceneComponent();
    ASSERT_NE(component, nullptr);
    JXEntityAssetCc* hat = makeEntity();
    fw::Node* holder = fw::Node::create();
    holder->addChild(hat);
    hat->setCameraMask(8);

    component->attachEntity("elbow", hat);
    EXPECT_EQ(hat->getParent(), holder);
    component->attachEntity("tip", hat);
    auto* attach = dynamic_cast<fw::AttachNode*>(hat->getParent());
    ASSERT_NE(attach, nullptr);
    EXPECT_EQ(attach->getAttachBone()->getName(), "tip");
    EXPECT_EQ(attach->getParent(), component->getSprite());
    EXPECT_EQ(attach->getCameraMask(), 8u);
    EXPECT_TRUE(holder->getChildren().empty());

    component->setColor(fw::Color4F(255, 0, 0, 128));
    ASSERT_EQ(component->getMeshComponents().size(), 2u);
    for (const JXComponentAnimation3D* mesh : component->getMeshComponents()) {
        EXPECT_EQ(mesh->getColor(), fw::Color4F(255, 0, 0, 128));
    }
}

// Without an owning asset entity, or without a sub-scene model, nothing is built and every
// operation answers its neutral value. An entity model that contains itself is built once.
TEST_F(SubSceneTest, InertWithoutOwnerOrSceneAndSelfContainingTreeIsCut)
{
    auto sceneOwned = JXModelComponentSubScene::create();
    sceneOwned->getAttribute<JXAttributeSubScene>("Scene")->setValue(subScene);
    scene->addChild(sceneOwned);
    auto bare = JXModelComponentSubScene::create();
    asset->addChild(bare);
    auto rootEntity = subScene->getFirstChild<JXModelEntityAsset>();
    rootEntity->addChild(rootEntity);
    std::vector<std::string> log;
    fw::setDebugOutputSink([&](const std::string& line) { log.push_back(line); });
    show();
    frames();
    fw::setDebugOutputSink(nullptr);

    for (JXComponentSubScene* inert :
         {dynamic_cast<JXComponentSubScene*>(screen->getComponentByModel(sceneOwned.get())), runtime(bare)}) {
        ASSERT_NE(inert, nullptr);
        EXPECT_EQ(inert->getSprite(), nullptr);
        EXPECT_TRUE(inert->getEntities().empty());
        EXPECT_EQ(inert->getDepth(), std::numeric_limits<float>::max());
        EXPECT_EQ(inert->playAnimation(tipTurn(1, 0, 90), true), nullptr);
        EXPECT_TRUE(inert->getMeshComponents().empty());
        inert->setActive(true);
        inert->attachEntity("tip", owner());
        EXPECT_EQ(owner()->getParent(), screen);
    }
    EXPECT_EQ(subSceneComponent()->getEntities().size(), 1u);
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& line) { return line.find("[JXComponentSubScene]") == 0; }),
              1)
        << ::testing::PrintToString(log);
    rootEntity->removeChild(rootEntity);
}

// Drawn offscreen: at 0 s the strip lies straight; after 1 s of a quarter turn of the tip bone its
// far half points up. Halfway through a cross-fade from the tip turned up to the tip turned down
// the two poses blend into the straight strip.
TEST_F(SubSceneTest, SkinnedPoseDrawsTheAnimationAndTheCrossFade)
{
    show();
    frames();
    JXComponentSubScene* component = subSceneComponent();
    ASSERT_NE(component, nullptr);
    const fw::Vec3 alongX(0.6f, 0, 0);
    const fw::Vec3 up(0, 0.6f, 0);
    const fw::Vec3 down(0, -0.6f, 0);
    EXPECT_TRUE(lit(pixelAt(alongX)));
    EXPECT_TRUE(lit(pixelAt(fw::Vec3(-0.6f, 0, 0))));
    EXPECT_TRUE(dark(pixelAt(up)));

    ASSERT_NE(component->playAnimation(tipTurn(1, 0, 90), false), nullptr);
    frames(2);
    EXPECT_TRUE(lit(pixelAt(alongX)));
    EXPECT_TRUE(dark(pixelAt(up)));
    frames(60);
    EXPECT_TRUE(dark(pixelAt(alongX)));
    EXPECT_TRUE(lit(pixelAt(up)));
    EXPECT_TRUE(lit(pixelAt(fw::Vec3(-0.6f, 0, 0))));  // the root bone stays

    auto turnedUp = tipTurn(2, 90, 90);
    auto turnedDown = tipTurn(3, -90, -90);
    ASSERT_NE(component->playAnimation(turnedUp, true), nullptr);
    frames(20);
    fw::Animate3D::setTransitionTime(0.5f);
    ASSERT_NE(component->playAnimation(turnedDown, true), nullptr);
    // The fades count from the first step after the start: 15 more steps are 0.25 s, half of 0.5 s.
    frames(16);
    EXPECT_TRUE(lit(pixelAt(alongX)));
    EXPECT_TRUE(dark(pixelAt(up)));
    EXPECT_TRUE(dark(pixelAt(down)));
    frames(30);
    EXPECT_TRUE(dark(pixelAt(alongX)));
    EXPECT_TRUE(lit(pixelAt(down)));
}
