// The 2D runtime object base: deferred states, removal of children, the view test, component
// states and the field z order.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "JXAttributeFloat.h"
#include "JXComponent.h"
#include "JXComponentHealth.h"
#include "JXComponentMove.h"
#include "JXPAnimationObject.h"
#include "JXPGameFieldCamera.h"
#include "JXPGameplaySettings.h"
#include "JXModelComponentDeletionThreshold.h"
#include "JXModelScreenScene.h"
#include "JXPObject.h"
#include "platform/fixtures/GLTestSupport.h"

namespace {

// A JXPObject without a model that counts its updates and can run a hook while its parent is
// walking its children. The constructor is private, so instances come from create().
class TestObject : public JXPObject {
public:
    // The object comes back autoreleased: a test that clears the pool must first retain it or add
    // it to a parent that is itself kept.
    static TestObject* create()
    {
        auto* object = new TestObject();
        object->init();
        object->autorelease();
        return object;
    }
    void update(float dt) override
    {
        ++updates;
        // The hook runs ahead of the base update, so a change it makes to the tree falls in the
        // middle of the parent's walk.
        if (onUpdate) onUpdate();
        JXPObject::update(dt);
    }
    int updates = 0;
    std::function<void()> onUpdate;

private:
    TestObject() : JXPObject(nullptr) {}
};

// A component that records the owner's calls: "update", "onOwnerStateChange", "setActive true".
class RecordingComponent : public JXComponent {
public:
    void update(float) override { m_calls.push_back("update"); }
    void onOwnerStateChange() override { m_calls.push_back("onOwnerStateChange"); }
    void setActive(bool active) override
    {
        // The base call has to stay: this override only adds the record, and the component's
        // active state is still set by the base.
        JXComponent::setActive(active);
        m_calls.push_back(active ? "setActive true" : "setActive false");
    }
    const std::vector<std::string>& getRecordedCalls() const { return m_calls; }

private:
    std::vector<std::string> m_calls;
};

// The components' recorded calls other than their updates.
std::vector<std::string> notices(const RecordingComponent& component)
{
    std::vector<std::string> calls;
    for (const std::string& call : component.getRecordedCalls()) {
        if (call != "update") calls.push_back(call);
    }
    return calls;
}

// Needs an offscreen GL view of 1136 x 640, the window the view test measures against. Without one
// SetUp returns at the skip and the test bodies do not run. The settings instance is shared, so
// the zero margins are applied anew before each test.
class ObjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        view = fwtest::offscreenView(1136, 640);
        if (!view) GTEST_SKIP() << "no EGL offscreen context";
        // No margins: an object counts as in view only inside the window.
        auto scene = JXModelScreenScene::create();
        auto margins = JXModelComponentDeletionThreshold::create();
        margins->getAttribute<JXAttributeFloat>("Back Deletion Threshold")->setValue(0.0f);
        margins->getAttribute<JXAttributeFloat>("Sides Deletion Threshold")->setValue(0.0f);
        scene->addChild(margins);
        JXPGameplaySettings::getInstance()->applySceneSettings(scene);
    }
    fw::GLView* view = nullptr;
};

TEST_F(ObjectTest, AChildToBeRemovedLeavesInItsParentsUpdate)
{
    TestObject* parent = TestObject::create();
    // The pool is cleared further down, which would free the parent without this reference; the
    // release at the end of the test balances it.
    parent->retain();
    TestObject* child = TestObject::create();
    TestObject* sibling = TestObject::create();
    parent->addChild(child);
    parent->addChild(sibling);

    child->setState(JXPObject::kStateRemove);
    child->update(0.0f);  // its own update keeps it
    EXPECT_EQ(child->getParent(), parent);

    parent->update(0.0f);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    EXPECT_EQ(parent->getChildren().front(), sibling);
    // The removed child stood just before the sibling. Exactly one update shows that the removal
    // neither made the walk skip the sibling nor visit it twice.
    EXPECT_EQ(sibling->updates, 1);

    // A child that takes a later sibling away during the walk.
    TestObject* last = TestObject::create();
    parent->addChild(last);
    // Dropping the pool's references leaves the parent as the only owner of last, so the hook's
    // removal frees it during the walk. The hook keeps a raw pointer to it and is therefore good
    // for one parent update only.
    fw::AutoreleasePool::getInstance().clear();
    sibling->onUpdate = [parent, last] { parent->removeChild(last, true); };
    parent->update(0.0f);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    parent->release();
}

TEST_F(ObjectTest, APendingStateIsAppliedOnceAtTheStartOfTheNextUpdate)
{
    TestObject* object = TestObject::create();
    auto first = std::make_unique<RecordingComponent>();
    auto second = std::make_unique<RecordingComponent>();
    // Ownership moves into the object with addComponent, so the raw pointers are taken first and
    // stay valid only as long as the object lives.
    RecordingComponent* a = first.get();
    RecordingComponent* b = second.get();
    object->addComponent(std::move(first));
    object->addComponent(std::move(second));

    object->setPendingState(JXPObject::kStateDead);
    EXPECT_EQ(object->getState(), 0);
    object->update(1.0f / 60);
    EXPECT_EQ(object->getState(), JXPObject::kStateDead);
    EXPECT_EQ(object->getPendingState(), JXPObject::kNoPendingState);
    // With the pending state back at none, this second update must not tell the components again.
    object->update(1.0f / 60);
    // Told once, before its first update.
    EXPECT_EQ(a->getRecordedCalls(), (std::vector<std::string>{"onOwnerStateChange", "update", "update"}));
    EXPECT_EQ(notices(*b), std::vector<std::string>{"onOwnerStateChange"});
}

TEST_F(ObjectTest, ViewTestFollowsTheGameLayerAndTheLastTaggedChild)
{
    fw::Node* layer = fw::Node::create();
    TestObject* object = TestObject::create();
    layer->addChild(object);
    EXPECT_TRUE(object->isInView());  // no game layer yet

    object->setGameLayer(layer);
    // The layer's offset counts: -1000 + 1000 puts the object at window x 0, in view, while 3000
    // further down gives 2000, beyond the width of 1136.
    layer->setPosition(fw::Vec2(-1000, 0));
    object->setPosition(fw::Vec2(1000, 0));
    EXPECT_TRUE(object->isInView());
    object->setPosition(fw::Vec2(3000, 0));
    EXPECT_FALSE(object->isInView());

    // The object still stands at 3000, outside the window, so from here on only the children can
    // change the answer.
    fw::Node* earlier = fw::Node::create();
    fw::Node* last = fw::Node::create();
    earlier->setTag(1);
    last->setTag(2);
    object->addChild(earlier);
    object->addChild(last);
    EXPECT_TRUE(object->isInView());  // the last tagged child is visible
    last->setVisible(false);
    EXPECT_FALSE(object->isInView());  // the visible earlier one does not help

    // The update carries the failed view test over to the object's own visible flag.
    object->update(0.0f);
    EXPECT_FALSE(object->isVisible());
}

TEST_F(ObjectTest, CopyingComponentStatesStopsAtTheShorterList)
{
    TestObject* source = TestObject::create();
    auto active = std::make_unique<RecordingComponent>();
    active->setActive(true);
    source->addComponent(std::move(active));

    TestObject* target = TestObject::create();
    // States are paired by position in the list, not by component type: the source's active
    // recorder at index 0 sets this move component in motion. The source has one component and the
    // target three, so indexes 1 and 2 have no partner.
    target->addComponent(std::make_unique<JXComponentMove>());
    auto plain = std::make_unique<RecordingComponent>();
    const RecordingComponent* untouched = plain.get();
    target->addComponent(std::move(plain));
    target->addComponent(std::make_unique<JXComponentHealth>());
    target->copyComponentStates(*source);

    const std::vector<JXComponent*> components = target->getComponents();
    EXPECT_TRUE(static_cast<JXComponentMove*>(components[0])->isMoving());
    // Even a setActive(false) would have been recorded, so an empty list proves that the copy did
    // not reach index 1.
    EXPECT_TRUE(untouched->getRecordedCalls().empty());
    EXPECT_EQ(target->getHealthComponent(), components[2]);
    EXPECT_EQ(source->getHealthComponent(), nullptr);
}

TEST_F(ObjectTest, FieldZOrderDependsOnWhatHoldsTheChainOfObjects)
{
    struct Case {
        const char* holder;
        int expected;
    };
    // An animation node answers with the z order of what holds it on the field (an owner object
    // at z 3 in the game layer), and 0 outside a game layer.
    const Case cases[] = {{"animation", 3}, {"animation outside the field", 0}, {"camera", 5}, {"plain", 0},
                          {"none", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.holder);
        TestObject* top = TestObject::create();
        TestObject* inner = TestObject::create();
        // The z orders along the chain all differ, so the result tells which node was asked: inner
        // is 9 in top, top is 5 in the holder, an animation holder is 7 in its owner, and the
        // owner is 3 in the camera. The camera row expects 5, from top; the animation row climbs
        // on to the owner and expects 3.
        top->addChild(inner, 9);
        fw::Node* holder = nullptr;
        // A match at position 0 is a prefix test, so both animation rows come in here; only the
        // exact name below also puts the owner into a camera.
        if (std::string(c.holder).rfind("animation", 0) == 0) {
            holder = JXPAnimationObject::create(nullptr, nullptr, false);
            TestObject* owner = TestObject::create();
            owner->addChild(holder, 7);
            if (std::string(c.holder) == "animation") JXPGameFieldCamera::create()->addChild(owner, 3);
        } else if (std::string(c.holder) == "camera") {
            holder = JXPGameFieldCamera::create();
        } else if (std::string(c.holder) == "plain") {
            holder = fw::Node::create();
        }
        // For "none" the holder stays null and top has no parent at all, which must give 0 rather
        // than fail.
        if (holder) holder->addChild(top, 5);
        EXPECT_EQ(inner->getFieldZOrder(), c.expected);
    }
}

TEST_F(ObjectTest, PhysicsBoxIsTheBroadPhaseBoxOfTheFirstFixture)
{
    TestObject* object = TestObject::create();
    EXPECT_EQ(object->getPhysicsBox(), (std::array<float, 4>{0, 0, 0, 0}));

    b2World world(b2Vec2(0, 0));
    b2BodyDef definition;
    definition.position.Set(1, 2);
    b2Body* body = world.CreateBody(&definition);
    b2PolygonShape box;
    // SetAsBox takes half sizes, so around the centre (1, 2) the box spans x 0.5 to 1.5 and y 1.5
    // to 2.5. The skin widens this to 0.49, 1.49, 1.51 and 2.51, in the order min x, min y, max x,
    // max y.
    box.SetAsBox(0.5f, 0.5f);
    body->CreateFixture(&box, 1.0f);
    object->setBody(body);
    // The box with the polygon's skin of 0.01 m around it.
    const std::array<float, 4> bounds = object->getPhysicsBox();
    EXPECT_NEAR(bounds[0], 0.49f, 1e-4f);
    EXPECT_NEAR(bounds[1], 1.49f, 1e-4f);
    EXPECT_NEAR(bounds[2], 1.51f, 1e-4f);
    EXPECT_NEAR(bounds[3], 2.51f, 1e-4f);
}

}  // namespace
