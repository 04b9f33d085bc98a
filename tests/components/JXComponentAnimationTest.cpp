// The billboard frame-animation component: the first state from the "Enabled" link, restarts,
// the billboard, wrapper and flat placements and the moves between them, replacing the
// animation, the "End" signal of every pass, and the bounds.
#include "components/fixtures/JXMeshEntitySupport.h"

#include "fixtures/JXRecordingComponent.h"
#include "fixtures/JXRecordingModel.h"
#include "JXAttributeAnimation.h"
#include "JXAttributeInt.h"
#include "JXAttributePoint.h"
#include "JXComponentAnimation.h"
#include "JXModelAnimation.h"
#include "JXModelComponentAnimation.h"
#include "JXModelObjectImage.h"
#include "JXPAnimationObject.h"
#include "3d/BillBoard.h"
#include "ui/fixtures/ScreenTestSupport.h"

#include <algorithm>
#include <limits>

namespace {

using meshtest::setAttribute;

// One step of a 60 Hz update, so half a second of animation takes about 30 steps.
constexpr float kAnimationDt = 1.0f / 60.0f;
// The depth reported while the component has no animation object.
constexpr float kLargestFrame = std::numeric_limits<float>::max();

// Models made by animationModel join the asset at once, so an entity made afterwards gets a
// component for each of them. A test must therefore finish its models before it calls makeEntity,
// and look components up by model when there are several.
class AnimationComponentTest : public meshtest::MeshEntityTest {
protected:
    // An animation of that duration (seconds) with one image, looping.
    static std::shared_ptr<JXModelAnimation> frames(float duration = 0.5f, int children = 1)
    {
        auto model = JXModelAnimation::create();
        model->setDuration(duration);
        model->setLoop(true);
        // With a count of 0 the model is valid but yields no animation object, which the
        // replacement test relies on.
        for (int i = 0; i < children; ++i) model->addChild(JXModelObjectImage::create());
        return model;
    }
    std::shared_ptr<JXModelComponentAnimation> animationModel(const std::shared_ptr<JXModelAnimation>& animation)
    {
        auto model = JXModelComponentAnimation::create();
        model->getAttribute<JXAttributeAnimation>("Animation")->setValue(animation);
        // The default for these tests; a case that wants the flat placement turns it off again
        // before making the entity.
        setAttribute<JXAttributeBool>(model, "3D Mode", true);
        asset->addChild(model);
        return model;
    }
    JXComponentAnimation* animationOf(JXEntityAssetCc* entity, const std::shared_ptr<JXModelComponentAnimation>& model)
    {
        // Null if the entity has no component for that model or if it is of another type.
        return dynamic_cast<JXComponentAnimation*>(entity->getComponentByModel(model.get()));
    }
};

// What decides the first state is whether "Enabled" has an incoming link, not the value it holds:
// the unlinked component shows itself despite false, and the linked one waits for a signal.
TEST_F(AnimationComponentTest, ALinkedSwitchStartsHiddenAndEveryTrueRestartsFromTheFirstFrame)
{
    openScreen();
    auto unlinked = animationModel(frames());
    setAttribute<JXAttributeBool>(unlinked, "Enabled", false);  // its value is not read
    auto linked = animationModel(frames());
    auto driver = JXRecordingModel::create();
    auto* out = new JXAttributeBool("Drive", driver.get());
    out->setConnectionType(JXBaseAttribute::kConnectionOutput, true);
    // The connection alone makes the second component start hidden. The test sends nothing through
    // it and calls the handler directly instead.
    out->connect(linked->getAttribute("Enabled"));
    asset->addChild(driver);
    JXEntityAssetCc* entity = makeEntity();

    JXComponentAnimation* shown = animationOf(entity, unlinked);
    ASSERT_NE(shown->getAnimationObject(), nullptr);
    EXPECT_TRUE(shown->isActive());
    EXPECT_TRUE(shown->getAnimationObject()->isVisible());

    JXComponentAnimation* waiting = animationOf(entity, linked);
    JXPAnimationObject* object = waiting->getAnimationObject();
    // The object is already built while the component waits; it is merely invisible.
    ASSERT_NE(object, nullptr);
    EXPECT_FALSE(waiting->isActive());
    EXPECT_FALSE(object->isVisible());
    waiting->onBoolSignal(nullptr, linked->getAttribute("Enabled"), true);
    EXPECT_TRUE(object->isVisible());
    // Ten steps add up to about 0.167 s, past the 0.1 checked below and well short of the 0.5 s
    // pass, so the elapsed time cannot have wrapped.
    for (int i = 0; i < 10; ++i) waiting->update(kAnimationDt);
    EXPECT_GT(object->getElapsed(), 0.1f);
    // A second true while the animation is already running is not ignored: it rewinds to exactly
    // 0.
    waiting->onBoolSignal(nullptr, linked->getAttribute("Enabled"), true);
    EXPECT_EQ(object->getElapsed(), 0.0f);
    // A false on another port would hide the object if the port were not compared.
    waiting->onBoolSignal(nullptr, linked->getAttribute("3D Mode"), false);  // not the switch
    EXPECT_TRUE(object->isVisible());
    waiting->onBoolSignal(nullptr, linked->getAttribute("Enabled"), false);
    EXPECT_FALSE(object->isVisible());

    // The object is hidden by now, yet it still takes the rotation, so it is turned correctly when
    // shown again.
    waiting->onVec3Signal(nullptr, linked->getAttribute("Rotation 3D"), fw::Vec3(0.0f, 90.0f, 0.0f));
    EXPECT_FLOAT_EQ(object->getRotation3D().y, 90.0f);
}

// The object never hangs directly on the entity in 3D: its parent is a billboard or a sprite
// wrapper. Essential 2D overrides the billboard text and uses the wrapper, while the flat mode
// ignores the text and uses the entity itself.
TEST_F(AnimationComponentTest, PlacementOnBillboardsInWrappersOrFlat)
{
    enum Holder { kPointBoard, kPlaneBoard, kSprite, kFlat };
    struct Case {
        const char* name;
        bool mode3D;
        const char* billboard;
        bool essential2D;
        bool twoSided;
        Holder holder;
        // Checked only in the wrapper rows. Culling is on for the plain wrapper, and off when the
        // model is two-sided or the scene is essential 2D.
        bool cull;
    } cases[] = {
        {"point", true, "kPoint", false, false, kPointBoard, false},
        {"plane", true, "kPlane", false, false, kPlaneBoard, false},
        {"none", true, "", false, false, kSprite, true},
        {"none, two-sided", true, "", false, true, kSprite, false},
        {"point in essential 2D", true, "kPoint", true, false, kSprite, false},
        {"flat", false, "kPoint", false, false, kFlat, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets its own scene, with the modes set before the screen opens. The old screen
        // is released first, and openScreen then replaces the pointer.
        scene = JXModelScene::create();
        setAttribute<JXAttributeBool>(scene, "Essential Mode", c.essential2D);
        setAttribute<JXAttributeBool>(scene, "2D Mode", c.essential2D);
        if (screen) screen->release();
        openScreen();
        auto model = animationModel(frames());
        setAttribute<JXAttributeBool>(model, "3D Mode", c.mode3D);
        setAttribute<JXAttributeStringList>(model, "Billboard Mode", std::string(c.billboard));
        setAttribute<JXAttributeBool>(model, "2 Sided", c.twoSided);
        setAttribute<JXAttributeInt>(model, "Depth Order", 4);
        setAttribute<JXAttributeVector3D>(model, "Position 3D", fw::Vec3(1.0f, 0.0f, 0.5f));
        JXEntityAssetCc* entity = makeEntity();
        // Keeps this row's animation out of the next row's entity; the component already made
        // stays usable.
        asset->removeChild(model);
        JXComponentAnimation* component = animationOf(entity, model);
        JXPAnimationObject* object = component->getAnimationObject();
        ASSERT_NE(object, nullptr);
        // The position is 50 times the model's whatever the holder: (1, 0, 0.5) becomes (50, 0,
        // 25).
        EXPECT_EQ(object->getPosition3D(), fw::Vec3(50.0f, 0.0f, 25.0f));
        // A holder may stand between entity and object, so the mask has to be passed down to the
        // object, or the entity's camera would not draw it.
        EXPECT_EQ(object->getCameraMask(), entity->getCameraMask());
        fw::Node* holder = object->getParent();
        ASSERT_NE(holder, nullptr);
        switch (c.holder) {
        case kFlat:
            EXPECT_EQ(holder, entity);
            // Without 3D, "Depth Order" supplies both the draw order and the depth.
            EXPECT_EQ(object->getLocalZOrder(), 4);
            EXPECT_FLOAT_EQ(component->getDepth(), 4.0f);
            break;
        case kSprite: {
            auto* sprite = dynamic_cast<JXSprite3D*>(holder);
            ASSERT_NE(sprite, nullptr);
            EXPECT_EQ(sprite->getParent(), entity);
            EXPECT_EQ(sprite->cullFaceEnabled, c.cull);
            EXPECT_TRUE(sprite->cullFaceByCommands);
            EXPECT_EQ(sprite->getLightMask(), 1u);
            // "Depth Order" is 4 here too but plays no part: in a wrapper the order comes from z,
            // 25 x 50 = 1250.
            EXPECT_EQ(sprite->getLocalZOrder(), 1250);  // the object's z (points) x 50
            EXPECT_FLOAT_EQ(component->getDepth(), 25.0f);
            break;
        }
        // Both billboard kinds end here and differ only in the mode checked below. Unlike the
        // wrapper, a billboard takes its draw order from "Depth Order".
        default: {
            auto* board = dynamic_cast<fw::BillBoard*>(holder);
            ASSERT_NE(board, nullptr);
            EXPECT_EQ(board->getParent(), entity);
            EXPECT_EQ(board->getMode(), c.holder == kPointBoard ? fw::BillBoard::Mode::VIEW_POINT_ORIENTED
                                                                : fw::BillBoard::Mode::VIEW_PLANE_ORIENTED);
            EXPECT_EQ(board->getLocalZOrder(), 4);
            EXPECT_EQ(board->getCameraMask(), entity->getCameraMask());
        }
        }
    }
}

// Changing the placement moves the existing object to a new parent, so its playback is not lost.
// The child count of 1 after each move shows that the old holder goes at once, without waiting for
// an update.
TEST_F(AnimationComponentTest, SwitchingModesMovesTheSameObjectAndDropsTheOldHolder)
{
    openScreen();
    auto model = animationModel(frames());
    setAttribute<JXAttributeStringList>(model, "Billboard Mode", std::string("kPoint"));
    JXEntityAssetCc* entity = makeEntity();
    JXComponentAnimation* component = animationOf(entity, model);
    JXPAnimationObject* object = component->getAnimationObject();
    fw::Node* board = object->getParent();
    ASSERT_NE(dynamic_cast<fw::BillBoard*>(board), nullptr);

    component->set3DMode(false);
    EXPECT_EQ(component->getAnimationObject(), object);
    EXPECT_EQ(object->getParent(), entity);
    EXPECT_EQ(entity->getChildrenCount(), 1u);
    // The billboard comes back without being set again, because the mode chosen earlier outlives
    // the flat placement.
    component->set3DMode(true);
    EXPECT_NE(dynamic_cast<fw::BillBoard*>(object->getParent()), nullptr);
    EXPECT_EQ(entity->getChildrenCount(), 1u);
    // Mode 0 is no billboard, which in 3D means the sprite wrapper.
    component->setBillboardMode(0);
    EXPECT_NE(dynamic_cast<JXSprite3D*>(object->getParent()), nullptr);
    EXPECT_EQ(entity->getChildrenCount(), 1u);
    EXPECT_TRUE(object->isVisible());
}

// Replacing the animation only retires the old object; the next update removes it together with
// its wrapper. Code that calls setAnimation must expect the old nodes to remain under the entity
// until then.
TEST_F(AnimationComponentTest, AReplacedObjectLeavesAtTheNextUpdate)
{
    openScreen();
    auto model = animationModel(frames());
    JXEntityAssetCc* entity = makeEntity();
    JXComponentAnimation* component = animationOf(entity, model);
    JXPAnimationObject* old = component->getAnimationObject();
    ASSERT_NE(old, nullptr);
    fw::Node* wrapper = old->getParent();

    component->setAnimation(frames(1.0f, 0));  // no children: no object
    EXPECT_EQ(component->getAnimationObject(), nullptr);
    EXPECT_EQ(wrapper->getParent(), entity);  // still there until the update
    // The component already answers as one without an object, although the retired one is still in
    // the tree.
    EXPECT_EQ(component->getDepth(), kLargestFrame);
    EXPECT_TRUE(component->getDimensions().equals(fw::Rect()));
    component->update(kAnimationDt);
    EXPECT_TRUE(component->getRetiredObjects().empty());
    EXPECT_EQ(entity->getChildrenCount(), 0u);

    // A new one keeps the visibility of the one it replaces: shown without one.
    component->setAnimation(frames());
    ASSERT_NE(component->getAnimationObject(), nullptr);
    EXPECT_TRUE(component->getAnimationObject()->isVisible());
    // Hidden first, so the replacement below must take over the hidden state instead of starting
    // visible.
    component->setActive(false);
    component->setAnimation(frames());
    EXPECT_FALSE(component->getAnimationObject()->isVisible());
    component->update(kAnimationDt);
    // The replaced object's holder is gone after the update, and only that of the current one
    // remains.
    EXPECT_EQ(entity->getChildrenCount(), 1u);
}

TEST_F(AnimationComponentTest, ALoopedAnimationSendsEndOncePerPass)
{
    openScreen();
    auto model = animationModel(frames(0.5f));
    auto receiver = JXRecordingModel::create();
    auto* input = new JXAttributeBool("Ended", receiver.get());
    input->setConnectionType(JXBaseAttribute::kConnectionInput, true);
    model->getAttribute("End")->connect(input);
    // The receiver has to be in the same asset, so that the entity makes a component for it and
    // the signal can be delivered there.
    asset->addChild(receiver);
    JXEntityAssetCc* entity = makeEntity();
    JXComponentAnimation* component = animationOf(entity, model);
    auto* recorder = dynamic_cast<JXRecordingComponent*>(entity->getComponentByModel(receiver.get()));
    ASSERT_NE(recorder, nullptr);
    // A pass of 0.5 s takes 30 or, with rounding, 31 steps. The 93 steps make 1.55 s: enough for
    // three passes, and too short for a fourth, which would end near 2 s.
    for (int i = 0; i < 31 * 3; ++i) component->update(kAnimationDt);
    const auto& calls = recorder->getRecordedCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "bool Ended true"), 3);
}

TEST_F(AnimationComponentTest, DimensionsScaleTheBoxTheLocalBoxDoesNot)
{
    openScreen();
    auto animation = frames();
    animation->getFirstChild<JXModelObjectImage>()->getAttribute<JXAttributeSprite>("Image")->setValue(
        uitest::makePicture(files.dir, 61, fw::Color4B(255, 0, 0, 255)));
    auto model = animationModel(animation);
    // Different factors for the two axes, so that swapping them would show.
    setAttribute<JXAttributePoint>(model, "Scale 3D", fw::Vec2(2.0f, 3.0f));
    JXComponentAnimation* component = animationOf(makeEntity(), model);
    JXPAnimationObject* object = component->getAnimationObject();
    ASSERT_NE(object, nullptr);
    const fw::Rect box = object->getBoundingBox();
    // With an empty box the comparisons below would be 0 against 0 and prove nothing.
    ASSERT_GT(box.size.width, 0.0f);
    const fw::Rect dimensions = component->getDimensions();
    // Dimensions are in units of 50 points and include the scale: a box 100 points wide gives 100
    // x 2 / 50 = 4, whereas the local box below gives 100 / 50 = 2.
    EXPECT_NEAR(dimensions.size.width, box.size.width * 2.0f / 50.0f, 1e-5f);
    EXPECT_NEAR(dimensions.size.height, box.size.height * 3.0f / 50.0f, 1e-5f);
    const fw::AABB local = component->getLocalAABB();
    EXPECT_NEAR(local._max.x - local._min.x, box.size.width / 50.0f, 1e-5f);
    EXPECT_FLOAT_EQ(local._min.z, 0.0f);
}

} // namespace
