// The animation display node: its timing and end callback, what it builds from an animation
// model (nesting, placement, footprint, unknown and self-listing objects), tinting, tags, and the
// spawning of entity proxies on a game field.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributePoint.h"
#include "JXAttributeSprite.h"
#include "JXModelAnimation.h"
#include "JXModelGeneralSettings.h"
#include "JXModelObjectAssetUnit.h"
#include "JXModelObjectEntityProxy.h"
#include "JXModelObjectImage.h"
#include "JXModelObjectLight.h"
#include "JXModelObjectParticles.h"
#include "JXPAnimationObject.h"
#include "JXPObjectImage.h"
#include "JXPObjectAssetParticles.h"
#include "app/Director.h"
#include "gl/GLView.h"
#include "field2d/fixtures/AssetObjectFixture.h"
#include "field2d/fixtures/EmitterFixture.h"
#include "particles/ParticleSystemQuad.h"
#include "field2d/fixtures/GameFieldFixture.h"
#include "field2d/fixtures/ImageFrames.h"
#include "JXModelSpriteContainer.h"
#include "scene/Sprite.h"
#include "ui/fixtures/ScreenTestSupport.h"

namespace {

using fieldtest::FactoryScope;
using fieldtest::framesRun;
using fieldtest::kFrame;
using fieldtest::TestAsset;

// Gives a model that lists no objects yet. Objects have to be added with placed before the node is
// created, because the node builds its object nodes during create.
std::shared_ptr<JXModelAnimation> animation(float duration, float speed, bool loop)
{
    auto model = JXModelAnimation::create();
    model->setDuration(duration);
    model->getAttribute<JXAttributeFloat>("Speed")->setValue(speed);
    model->setLoop(loop);
    return model;
}

// The order of the calls is the order of the objects in the model, and so the index a test later
// passes to getObjectNode. With a null parent the object is returned belonging to no animation.
template <class Model>
std::shared_ptr<Model> placed(const std::shared_ptr<JXModelAnimation>& parent, fw::Vec2 position = fw::Vec2(0, 0),
                              fw::Vec2 scale = fw::Vec2(1, 1))
{
    auto model = Model::create();
    model->template getAttribute<JXAttributePoint>("Position")->setValue(position, true);
    model->template getAttribute<JXAttributePoint>("Scale")->setValue(scale, true);
    if (parent) parent->addChild(model);
    return model;
}

// Asset objects of the factory: particle models give particle objects, every other model a test
// object of the content size the test asks for.
struct Factory {
    // Read anew at each call, so a test can change the size between two builds. The tests pass the
    // factory with std::ref, so that such a change, and the count below, act on the very instance
    // they hold.
    fw::Size size{10.0f, 10.0f};
    int made = 0;
    JXPObjectAsset* operator()(const std::shared_ptr<JXModel>& model)
    {
        // Counted ahead of the branch, so particle objects and test objects both add to the
        // number.
        ++made;
        if (auto placed = modelCastExact<JXModelObjectParticles>(model)) {
            auto* particles = new JXPObjectAssetParticles(placed);
            particles->init();
            // The pool owns the object from here on; it lives past the pool's next clearing only
            // if someone retains it, as a parent node does when the object is added to it.
            particles->autorelease();
            return particles;
        }
        TestAsset* object = TestAsset::create();
        object->setContentSize(size);
        return object;
    }
};

class AnimationObject : public fieldtest::GameFieldTest {};

TEST_F(AnimationObject, TheEndCallbackComesInTheFirstUpdatePastTheDurationAndTimeRestartsFromZero)
{
    // At speed 1, 120 updates of 1/60 only reach the 2 s duration, and update 121 is the first
    // past it. At speed 0.5 each update adds 1/120, so 240 reach it and 241 passes. The second
    // call at twice the period proves the restart from zero: a remainder of 1/60 carried over
    // would bring it at update 241 instead of 242.
    struct Case {
        float speed;
        int period;  // updates of 1/60 between two calls
    };
    for (const Case& c : {Case{1.0f, 121}, Case{0.5f, 241}}) {
        SCOPED_TRACE(c.speed);
        JXPAnimationObject* node = JXPAnimationObject::create(animation(2.0f, c.speed, true), nullptr, true);
        std::vector<int> calls;
        // Declared outside the loop and captured by reference, so the callback records the number
        // of the update that is running when it fires.
        int update = 0;
        node->animationEndedCallback = [&] { calls.push_back(update); };
        for (update = 1; update <= 2 * c.period; ++update) node->update(kFrame);
        EXPECT_EQ(calls, (std::vector<int>{c.period, 2 * c.period}));
        EXPECT_FLOAT_EQ(node->getElapsed(), 0.0f) << "no remainder is carried over";

        node->setVisible(false);
        // Three whole periods, enough for three more calls if time ran on while the node is
        // hidden.
        for (int i = 0; i < 3 * c.period; ++i) node->update(kFrame);
        EXPECT_EQ(calls.size(), 2u) << "a hidden node's time stands still";
    }
}

TEST_F(AnimationObject, ParticlesAdvanceAtFrameTimeOtherObjectsAtTheAnimationSpeed)
{
    fieldtest::EmitterFiles files;
    Factory factory;
    FactoryScope scope(std::ref(factory));
    // A duration of 0.5 s at half speed takes 60 updates, so the 40 updates over which particles
    // are counted lie well inside the first cycle, before the emitters stop.
    auto model = animation(0.5f, 0.5f, false);
    files.emitter(placed<JXModelObjectParticles>(model), 30.0f);
    placed<JXModelObjectLight>(model);
    JXPAnimationObject* node = JXPAnimationObject::create(model, nullptr, true);
    // Index 0 is the particle model and index 1 the light, in the order they were placed.
    auto* particles = dynamic_cast<JXPObjectAssetParticles*>(node->getObjectNode(0));
    auto* light = dynamic_cast<TestAsset*>(node->getObjectNode(1));
    ASSERT_NE(particles, nullptr);
    ASSERT_NE(light, nullptr);
    ASSERT_EQ(particles->getEmitterSystems().size(), 1u);
    fw::ParticleSystemQuad* system = particles->getEmitterSystems()[0];
    EXPECT_EQ(system->getParent(), particles) << "outside a game field the systems move with the object";

    node->update(kFrame);
    ASSERT_EQ(light->steps.size(), 1u);
    // One update of the node gives the light exactly one step, already multiplied by the speed:
    // 0.5 x 1/60 = 1/120 s.
    EXPECT_FLOAT_EQ(light->steps[0], 0.5f * kFrame);
    // 30 particles a second at frame time: 20 in 40 frames (10 at the animation's half speed).
    for (int i = 1; i < 40; ++i) node->update(kFrame);
    // One particle of tolerance, since the emission adds up fractions of a particle, half of one
    // per frame at this rate.
    EXPECT_NEAR(system->getParticleCount(), 20, 1);

    // Without "Loop" the end of the first cycle stops the emitters until play.
    for (int i = 0; i < 60 && system->isActive(); ++i) node->update(kFrame);
    // The loop above is bounded, so emitters that never stop fail this check instead of hanging
    // the test. It allows 100 updates in all, where the cycle ends after about 60.
    EXPECT_FALSE(system->isActive());
    node->play();
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), 0) << "play restarts the emission afresh";
}

TEST_F(AnimationObject, WithoutLoopTheImagesFreezeAtTheFirstWrapUntilPlay)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    fwtest::TempDir dir;
    auto container = uitest::makePicture(dir, 901, fw::Color4B::RED);
    // Moves the sprite of a second picture into the first container, which gives the image two
    // frames to run through.
    container->addChild(uitest::makePicture(dir, 902, fw::Color4B::GREEN)->getSprites()[0], true);
    container->getAttribute<JXAttributeFloat>("Animation Speed")->setValue(0.1f);  // 0.67 s per pass
    // The cycle of 0.1 s is much shorter than one pass of the frames, so a stop seen after it
    // comes from the animation's end and not from the frames having run out.
    auto model = animation(0.1f, 1.0f, false);
    auto image = placed<JXModelObjectImage>(model);
    image->getAttribute<JXAttributeSprite>("Image")->setValue(container, true);
    JXPAnimationObject* node = JXPAnimationObject::create(model, nullptr, true);
    field->getGameLayer()->addChild(node);
    auto* widget = dynamic_cast<JXPObjectImage*>(node->getObjectNode(0));
    ASSERT_NE(widget, nullptr);
    ASSERT_NE(widget->getSprite(), nullptr);
    EXPECT_TRUE(framesRun(*widget)) << "before the end of the cycle";

    int calls = 0;
    node->animationEndedCallback = [&calls] { ++calls; };
    while (calls == 0) node->update(kFrame);
    EXPECT_FALSE(framesRun(*widget));
    // Twenty more updates are about three times the duration, so time passing the end again must
    // not set the frames going either.
    for (int i = 0; i < 20; ++i) node->update(kFrame);
    EXPECT_FALSE(framesRun(*widget));
    node->play();
    EXPECT_TRUE(framesRun(*widget));
    // The frame cache is shared by the whole process; destroying it keeps the frames of this
    // test's pictures from being found by a later one.
    fw::SpriteFrameCache::destroyInstance();
}

TEST_F(AnimationObject, ChildrenArePlacedNestedAndMeasuredFromTheNodesOwnPosition)
{
    Factory factory;
    FactoryScope scope(std::ref(factory));
    // At 30 frames a second 1.99 s is 59.7 frames. The expected 59 shows that the fraction is cut
    // off, where rounding would give 60.
    auto model = animation(1.99f, 1.0f, true);
    auto wide = placed<JXModelObjectLight>(model, fw::Vec2(30, 0), fw::Vec2(1, 1));
    factory.size = fw::Size(100, 50);
    // Built while the model holds only the wide light; the objects added below belong to the
    // second node's checks.
    JXPAnimationObject* first = JXPAnimationObject::create(model, nullptr, true);
    EXPECT_EQ(first->getDurationFrames(), 59);

    auto tall = placed<JXModelObjectLight>(model, fw::Vec2(0, 0), fw::Vec2(2, 2));
    // Listed in the animation itself and, by the next line, also in the tall light. The first
    // gives it index 2 in the node, the second makes the tall light's node its parent.
    auto inner = placed<JXModelObjectLight>(model, fw::Vec2(5, 6));
    tall->addChild(inner);  // the inner light's first object parent is the tall one
    // Built one model at a time: the factory gives sizes in model order.
    std::vector<fw::Size> sizes = {fw::Size(100, 50), fw::Size(40, 80), fw::Size(10, 10)};
    // Advances with each object built, giving 100 x 50 to the wide light, 40 x 80 to the tall one
    // and 10 x 10 to the inner one. The modulo keeps the index in range if more objects than sizes
    // are asked for.
    std::size_t next = 0;
    FactoryScope sized([&](const std::shared_ptr<JXModel>&) -> JXPObjectAsset* {
        TestAsset* object = TestAsset::create();
        object->setContentSize(sizes[next++ % sizes.size()]);
        return object;
    });
    JXPAnimationObject* node = JXPAnimationObject::create(model, nullptr, true);
    fw::Node* wideNode = node->getObjectNode(0);
    fw::Node* tallNode = node->getObjectNode(1);
    fw::Node* innerNode = node->getObjectNode(2);
    ASSERT_TRUE(wideNode && tallNode && innerNode);
    EXPECT_EQ(wideNode->getParent(), node);
    EXPECT_EQ(innerNode->getParent(), tallNode);
    EXPECT_EQ(wideNode->getPosition(), fw::Vec2(30, 0)) << "an empty node's half size is 0";
    // Half of the holder's unscaled 40 x 80 is (20, 40), and the model's position is added to it.
    // The holder's scale of 2 does not enter, because a child's position is given in its parent's
    // own coordinates.
    EXPECT_EQ(innerNode->getPosition(), fw::Vec2(20 + 5, 40 + 6)) << "centred in the holder";
    // The scale does count in the footprint checked next. The tall light covers 80 x 160, from
    // (-40, -80) to (40, 80), and the wide one 100 x 50, from (-50, -25) to (50, 25). Together
    // they span x -50 to 50 and y -80 to 80; the wide light's offset of 30 is left out.
    EXPECT_FLOAT_EQ(tallNode->getScaleX(), 2.0f);
    // Only this node's own children count, each centred on the node's own position.
    EXPECT_EQ(node->getRect(), fw::Rect(-50, -80, 100, 160));
    // Counts the objects of the model, the nested one included, though only two of them are direct
    // children of the node.
    EXPECT_EQ(node->getFrameCount(), 3);
}

TEST_F(AnimationObject, UnknownObjectsAreSkippedWithAWarningAndTheOthersBuilt)
{
    Factory factory;
    FactoryScope scope(std::ref(factory));
    auto model = animation(1.0f, 1.0f, true);
    // The plain base model stands for a type the node has no object for. It comes first, so the
    // next check can show that building goes on after it.
    placed<JXModelObject>(model);
    placed<JXModelObjectLight>(model);
    // The capture spans the creation alone, so the text found must have been written while the
    // node was being built.
    testing::internal::CaptureStderr();
    JXPAnimationObject* node = JXPAnimationObject::create(model, nullptr, true);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Warning uknown object type"), std::string::npos);
    // The skipped object keeps its index and answers with null, so the light stays at index 1,
    // matching its place in the model, and does not move up to 0.
    EXPECT_EQ(node->getObjectNode(0), nullptr);
    EXPECT_NE(node->getObjectNode(1), nullptr);
    EXPECT_EQ(node->getChildrenCount(), 1u);

    // With no objects to measure, both rectangles must collapse to zero at the origin.
    JXPAnimationObject* empty = JXPAnimationObject::create(animation(1.0f, 1.0f, true), nullptr, true);
    EXPECT_EQ(empty->getBoundingBox(), fw::Rect(0, 0, 0, 0));
    EXPECT_EQ(empty->getRect(), fw::Rect(0, 0, 0, 0));
}

TEST_F(AnimationObject, ASelfListingAnimationStopsNestingAtSixteenLevels)
{
    auto model = animation(1.0f, 1.0f, true);
    placed<JXModelObjectAssetUnit>(model);
    int made = 0;
    // A unit showing the same animation as its idle animation, as units build theirs.
    FactoryScope scope([&](const std::shared_ptr<JXModel>&) -> JXPObjectAsset* {
        // Each unit made builds another node from the same model, which asks the factory for the
        // next unit. Only the node's own limit ends this recursion, and as every level makes one
        // unit, the count equals the number of levels built.
        ++made;
        TestAsset* unit = TestAsset::create();
        unit->addChild(JXPAnimationObject::create(model, unit, true));
        return unit;
    });
    testing::internal::CaptureStderr();
    JXPAnimationObject* node = JXPAnimationObject::create(model, nullptr, true);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(made, JXPAnimationObject::kMaxNesting);
    EXPECT_NE(log.find("Warning: animation nesting too deep"), std::string::npos);
    // Reaching the limit cuts off the innermost level only; the outermost node still has its unit.
    EXPECT_NE(node->getObjectNode(0), nullptr);
}

TEST_F(AnimationObject, TintsTagsAndVisibilityReachTheObjectNodes)
{
    fwtest::TempDir dir;
    Factory factory;
    FactoryScope scope(std::ref(factory));
    auto model = animation(1.0f, 1.0f, true);
    auto image = placed<JXModelObjectImage>(model);
    image->getAttribute<JXAttributeSprite>("Image")->setValue(uitest::makePicture(dir, 903, fw::Color4B::WHITE), true);
    placed<JXModelObjectLight>(model);
    JXPAnimationObject* node = JXPAnimationObject::create(model, nullptr, true);
    auto* widget = dynamic_cast<JXPObjectImage*>(node->getObjectNode(0));
    auto* light = dynamic_cast<TestAsset*>(node->getObjectNode(1));
    ASSERT_TRUE(widget && widget->getSprite() && light);

    // Colour and opacity arrive in one value but spread differently: the opacity goes to both
    // objects, the red only to the image's sprite.
    node->setColor4F(fw::Color4F(1.0f, 0.0f, 0.0f, 0.5f));
    EXPECT_FLOAT_EQ(node->getOpacity(), 0.5f);
    // A sprite's opacity is a byte: 0.5 x 255 = 127.5, cut down to 127.
    EXPECT_EQ(widget->getSprite()->getOpacity(), 127);
    EXPECT_FLOAT_EQ(light->getObjectOpacity(), 0.5f);
    EXPECT_EQ(widget->getSprite()->getColor(), fw::Color3B(255, 0, 0));
    EXPECT_EQ(light->getColor(), fw::Color3B::WHITE) << "other objects keep their colour";

    fw::Node* parent = fw::Node::create();
    // The tag is set before the node is added, because the node takes it from its parent on being
    // added and hands it on to its objects.
    parent->setTag(7);
    parent->addChild(node);
    EXPECT_EQ(node->getTag(), 7);
    EXPECT_EQ(widget->getTag(), 7);
    EXPECT_EQ(light->getTag(), 7);

    node->setVisible(false);
    EXPECT_FALSE(widget->isVisible());
    EXPECT_FALSE(light->isVisible());
    fw::SpriteFrameCache::destroyInstance();
}

// A frame image sits where its animation puts it, relative to the object that shows it: the
// anchoring of screen images to the window's edges ("Stick To Edge", on by default) would move
// every sprite of a 2D level away from its body in a window of another shape than the design's.
// The same image model shown on a screen still keeps to the edge.
TEST_F(AnimationObject, FrameImagesIgnoreTheWindowEdgesThatScreenImagesKeepTo)
{
    fw::GLView* view = fw::Director::getInstance()->getOpenGLView();
    ASSERT_TRUE(view);
    // The settings and the view are shared by the whole process, so the design size is kept here
    // and put back at the end, together with the window size and policy.
    const fw::Size savedDesign = JXModelGeneralSettings::getInstance()->getDesignSize();
    JXModelGeneralSettings::getInstance()->setDesignSize(1136.0f, 640.0f);
    // With a fixed width the window shows 800 points of height, 160 more than the design and so 80
    // beyond each edge. The lower edge lies at -80, and an image 10 above it at -70. With a fixed
    // height only 800 of 1136 points of width show, 168 being cut off at each side, so the image
    // 20 from the left edge lands at 188.
    struct Case {
        fw::ResolutionPolicy policy;
        fw::Size frame;
        fw::Vec2 onScreen;  // where a screen shows the image placed at (20, 10)
    };
    // A window taller than the design (a fixed width), then a narrower one (a fixed height).
    for (const Case& c : {Case{fw::ResolutionPolicy::FIXED_WIDTH, {1136, 800}, {20, -70}},
                          Case{fw::ResolutionPolicy::FIXED_HEIGHT, {800, 640}, {188, 10}}}) {
        SCOPED_TRACE(c.frame.width);
        view->setDesignResolutionSize(1136.0f, 640.0f, c.policy);
        view->setFrameSize(c.frame.width, c.frame.height);
        auto model = animation(1.0f, 1.0f, true);
        auto image = placed<JXModelObjectImage>(model, fw::Vec2(20, 10));
        // Without this flag neither display would move the image, and the comparison would prove
        // nothing.
        ASSERT_TRUE(image->isStickToEdge());
        JXPAnimationObject* node = JXPAnimationObject::create(model, nullptr, true);
        fw::Node* frame = node->getObjectNode(0);
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->getPosition(), fw::Vec2(20, 10));
        node->update(kFrame);
        // The image is also updated directly, so that an edge adjustment made in its own update
        // would show.
        frame->update(kFrame);
        EXPECT_EQ(frame->getPosition(), fw::Vec2(20, 10)) << "nor after an update";

        // The same model, now displayed without an animation node, as a screen does it; here the
        // edges must take effect.
        JXPObjectImage* onScreen = JXPObjectImage::create(image, 1.0f, true);
        EXPECT_EQ(onScreen->getPosition(), c.onScreen);
    }
    view->setDesignResolutionSize(1136.0f, 640.0f, fw::ResolutionPolicy::UNKNOWN);
    view->setFrameSize(1136.0f, 640.0f);
    JXModelGeneralSettings::getInstance()->setDesignSize(savedDesign.width, savedDesign.height);
}

TEST_F(AnimationObject, EntityProxiesSpawnOnARunningFieldOnlyOutsideTheWorldsStep)
{
    Factory factory;
    FactoryScope scope(std::ref(factory));
    auto model = animation(1.0f, 1.0f, true);
    placed<JXModelObjectEntityProxy>(model, fw::Vec2(10, 0));
    JXPAnimationObject* outside = JXPAnimationObject::create(model, nullptr, true);
    EXPECT_EQ(factory.made, 0) << "proxies make nothing at construction";
    outside->spawnObjects();
    EXPECT_EQ(factory.made, 0) << "no running field";

    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    // A fresh node is used, created after the field has started and then placed in its game layer.
    JXPAnimationObject* node = JXPAnimationObject::create(model, nullptr, true);
    field->getGameLayer()->addChild(node);
    node->setPosition(100, 50);
    // Taken after the node itself was added, so the difference below counts only spawned objects.
    // They become children of the game layer, not of the node.
    const std::size_t before = field->getGameLayer()->getChildrenCount();
    node->spawnObjects();
    node->spawnObjects();
    EXPECT_EQ(factory.made, 2) << "every call spawns again";
    ASSERT_EQ(field->getGameLayer()->getChildrenCount(), before + 2);
    // The last child is the newest spawn. It stands at the node's position plus the proxy's: (100
    // + 10, 50 + 0).
    EXPECT_EQ(field->getGameLayer()->getChildren().back()->getPosition(), fw::Vec2(110, 50));

    // From a contact report, inside the world's step: nothing.
    b2World* world = field->getWorld();
    TestAsset* a = TestAsset::create();
    TestAsset* b = TestAsset::create();
    field->getGameLayer()->addChild(a);
    field->getGameLayer()->addChild(b);
    for (TestAsset* object : {a, b}) {
        b2BodyDef def;
        def.type = object == a ? b2_dynamicBody : b2_staticBody;
        // Both boxes are 1 x 1, so centres 0.9 apart overlap by 0.1, and the contact begins in the
        // first step without any fall.
        def.position.Set(0.0f, object == a ? 0.9f : 0.0f);
        b2Body* body = world->CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(0.5f, 0.5f);
        b2FixtureDef fixture;
        fixture.shape = &box;
        fixture.density = 1.0f;
        // Contact reports find the game objects through this pointer; without it the collision
        // event below would not run.
        fixture.userData.pointer = reinterpret_cast<std::uintptr_t>(object);
        body->CreateFixture(&fixture);
        object->setBody(body);
        object->initPhysics(world, true);
    }
    int contacts = 0;
    // The callback runs while Box2D is inside its step. The world is locked then and does not
    // allow bodies to be created, which is why a spawn asked for here must do nothing.
    a->addEventCallback(JXPObjectAsset::kCollisionEvent, a, [&](JXPObjectAsset*, JXPObjectAsset*) {
        ++contacts;
        node->spawnObjects();
    });
    frames(2);
    // Makes sure the callback did run; otherwise an unchanged count of 2 would say nothing about
    // spawning during the step.
    EXPECT_GE(contacts, 1);
    EXPECT_EQ(factory.made, 2);
}

}  // namespace
