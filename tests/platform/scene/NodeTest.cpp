/*
 * Checks node transforms, child order and ownership without any GL view. Nodes from create()
 * belong to the autorelease pool, which the fixture clears after each test, so a test retains a
 * node only when it must outlive the clear or when it controls the moment of destruction. Expected
 * points are worked out by hand and compared with a small tolerance. The last test is stricter: it
 * applies a series of changes to a small tree, visits it with a null renderer after each and
 * compares the child's matrix bit for bit with a fresh product.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "actions/MoveTo.h"
#include "base/AutoreleasePool.h"
#include "base/Vec3.h"
#include "scene/Node.h"

using namespace fw;

namespace {

Vec2 apply(const Mat4& m, const Vec2& p) {
    Vec3 v(p.x, p.y, 0.0f);
    m.transformPoint(&v);
    return Vec2(v.x, v.y);
}

// The tolerance absorbs rounding from the sine and cosine of the rotation; 90 degrees does not
// give an exact zero in floats.
void expectNear(const Vec2& actual, const Vec2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

class NodeTest : public ::testing::Test {
protected:
    // Releases the nodes a test created, which is why the tests seldom release them by hand.
    void TearDown() override { AutoreleasePool::getInstance().clear(); }
};

TEST_F(NodeTest, NodeToParentIsTranslateRotateScaleAnchorThenAdditional) {
    Node* node = Node::create();
    node->setContentSize(Size(4, 2));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(10, 20);
    node->setRotation(90);  // clockwise
    node->setScale(2);
    const Mat4& m = node->getNodeToParentTransform();
    expectNear(apply(m, Vec2(2, 1)), Vec2(10, 20));  // the anchor lands on the position
    // Relative to the anchor (2, 1) the point is (2, 0), scaled (4, 0), turned clockwise (0, -4),
    // and moved to (10, 16).
    expectNear(apply(m, Vec2(4, 1)), Vec2(10, 16));  // +x in the node points down the screen

    Mat4 shift;
    Mat4::createTranslation(1, 0, 0, &shift);
    node->setAdditionalTransform(&shift);
    // The shift acts in the node's own space, before the anchor, scale and rotation: (2, 1)
    // becomes (3, 1), then (1, 0), (2, 0), (0, -2) and finally (10, 18). Applied last, it would
    // give (11, 20).
    expectNear(apply(node->getNodeToParentTransform(), Vec2(2, 1)), Vec2(10, 18));
    node->setAdditionalTransform(nullptr);

    node->setIgnoreAnchorPointForPosition(true);
    // The origin now lands on the position. With the anchor still counted it would go to (8, 24),
    // and with the shift still in place to (10, 18), so this also shows that null removed the
    // shift.
    expectNear(apply(node->getNodeToParentTransform(), Vec2(0, 0)), Vec2(10, 20));
}

TEST_F(NodeTest, BoundingBoxAndSpaceConversions) {
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2);
    Node* child = Node::create();
    child->setContentSize(Size(4, 2));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(10, 20);
    parent->addChild(child);
    // In the parent's space, so the parent's scale plays no part: half of 4 x 2 is taken off (10,
    // 20), giving (8, 19).
    EXPECT_EQ(child->getBoundingBox(), Rect(8, 19, 4, 2));
    // The child's origin is (8, 19) in the parent; times 2 plus (100, 50) makes (116, 88).
    expectNear(child->convertToWorldSpace(Vec2(0, 0)), Vec2(116, 88));
    expectNear(child->convertToNodeSpace(Vec2(116, 88)), Vec2(0, 0));
    // (120, 90) is (10, 20) in the parent, the child's position, so measured from the anchor it is
    // zero.
    expectNear(child->convertToNodeSpaceAR(Vec2(120, 90)), Vec2(0, 0));
}

TEST_F(NodeTest, RotationQuaternionAndEulerAgree) {
    Node* a = Node::create();
    a->setRotation3D(Vec3(10, 20, 30));
    Node* b = Node::create();
    // The quaternion is all that b receives, so its angles must be worked back from it.
    b->setRotationQuat(a->getRotationQuat());
    EXPECT_NEAR(b->getRotation3D().x, 10, 1e-3);
    EXPECT_NEAR(b->getRotation3D().y, 20, 1e-3);
    EXPECT_NEAR(b->getRotation3D().z, 30, 1e-3);
    EXPECT_NEAR(b->getRotation(), 30, 1e-3);
    // setRotation(r) is the 3D rotation (0, 0, r).
    Node* c = Node::create();
    c->setRotation(30);
    Node* d = Node::create();
    d->setRotation3D(Vec3(0, 0, 30));
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(c->getNodeToParentTransform().m[i], d->getNodeToParentTransform().m[i], 1e-6);
    }
}

TEST_F(NodeTest, ChildrenSortByLocalZThenArrivalAtTheNextSort) {
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    parent->addChild(a, 0);
    parent->addChild(b, -1);
    parent->addChild(c, 0);
    parent->sortAllChildren();
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{b, a, c}));
    // Only changes the Z; the list keeps its old order until sortAllChildren(), so code between
    // the two still sees b, a, c.
    a->setLocalZOrder(1);
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{b, a, c}));
    parent->sortAllChildren();
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{b, c, a}));
    // No child was given a tag; the lookup for -1 returns b, the first in the sorted list.
    EXPECT_EQ(parent->getChildByTag(-1), b);
    c->setName("c");
    EXPECT_EQ(parent->getChildByName("c"), c);
}

TEST_F(NodeTest, RemovingWithCleanupStopsActionsAndUserObjectIsRetained) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    child->runAction(MoveTo::create(1.0f, Vec2(1, 1)));
    EXPECT_EQ(child->getNumberOfRunningActions(), 1u);
    // Keeps the child usable after the parent gives up its reference; balanced by the release at
    // the end.
    child->retain();
    parent->removeChild(child, true);
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);

    Node* data = Node::create();
    const unsigned int before = data->getReferenceCount();
    child->setUserObject(data);
    EXPECT_EQ(data->getReferenceCount(), before + 1);
    // Replacing the user object with null must give back the reference taken above, so the count
    // returns to its starting value.
    child->setUserObject(nullptr);
    EXPECT_EQ(data->getReferenceCount(), before);
    child->release();
}

}  // namespace

namespace {

// A node that takes another node off its parent when it dies, as a component does with the
// nodes it placed beside its owner.
class SiblingRemover : public Node {
public:
    // The reference keeps the pointer valid until the destructor, even if the parent has already
    // let the sibling go.
    explicit SiblingRemover(Node* sibling) : m_sibling(sibling) { m_sibling->retain(); }
    ~SiblingRemover() override {
        m_sibling->removeFromParent();
        m_sibling->release();
    }

private:
    Node* m_sibling;
};

}  // namespace

// Destroying the parent releases every child once, also when a dying child takes a later sibling
// off the parent (AddressSanitizer watches the sibling).
TEST_F(NodeTest, AChildDyingWithItsParentMayRemoveASibling) {
    Node* parent = Node::create();
    parent->retain();
    // Drops the pool's reference to the parent, leaving only the test's, so parent->release()
    // below destroys it at once. The sibling is created after this and so stays in the pool.
    AutoreleasePool::getInstance().clear();
    Node* sibling = Node::create();
    auto* remover = new SiblingRemover(sibling);
    // Added before the sibling so that it dies first, while the sibling is still in the list being
    // torn down.
    parent->addChild(remover);
    remover->release();
    parent->addChild(sibling);
    sibling->retain();
    // The sibling has four references here: pool, remover, parent and test. The remover and the
    // parent each give up one, leaving two; a double release by the parent would leave one.
    parent->release();
    EXPECT_EQ(sibling->getParent(), nullptr);
    EXPECT_EQ(sibling->getReferenceCount(), 2u);  // the test's and the pool's
    sibling->release();
}

namespace {

// Keeps the world transform of its last draw.
class DrawnNode : public Node {
public:
    static DrawnNode* create() {
        auto* node = new DrawnNode();
        node->init();
        node->autorelease();
        return node;
    }
    void draw(Renderer*, const Mat4& transform, uint32_t) override { drawnWith = transform; }
    Mat4 drawnWith;
};

// Keeps the transform its children were last visited with.
class ParentProbe : public Node {
public:
    static ParentProbe* create() {
        auto* node = new ParentProbe();
        node->init();
        node->autorelease();
        return node;
    }
    // As a billboard does: its own world transform for this visit in place of the product.
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override {
        // Has to come first: it brings _modelViewTransform up to date for this visit, and the
        // turned matrix is built from that. The result is stored before visitWithTransform(),
        // which passes it on to the children.
        const uint32_t flags = processParentFlags(parentTransform, parentFlags);
        if (turned) {
            Mat4 own = _modelViewTransform;
            own.rotateZ(0.5f);
            setModelViewTransform(own);
        }
        visitWithTransform(renderer, flags);
    }
    // A plain field with no setter, so flipping it marks nothing as changed; a child that keeps
    // its transform has to notice the different parent matrix by itself.
    bool turned = false;
};

// Stricter than comparing floats: 0.0 and -0.0 count as different, and so does a change in the
// last bit.
bool sameBits(const Mat4& a, const Mat4& b) { return std::memcmp(a.m, b.m, sizeof(a.m)) == 0; }

}  // namespace

// A node keeps its world transform from one visit to the next, and its world position, while
// nothing they are made from changed; every change below must reach the next draw, bit for bit
// the product a fresh visit makes, and the next world position.
TEST_F(NodeTest, EachDrawGetsTheWorldTransformOfItsVisit) {
    Node* root = Node::create();
    root->retain();
    ParentProbe* parent = ParentProbe::create();
    Node* other = Node::create();
    DrawnNode* child = DrawnNode::create();
    root->addChild(parent);
    root->addChild(other);
    parent->addChild(child);
    parent->setPosition3D(Vec3(10, 0, 0));
    other->setPosition3D(Vec3(0, 7, 0));
    child->setPosition3D(Vec3(1, 2, 3));
    const Mat4 rootTransform = Mat4::IDENTITY;

    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // The steps build on each other, so their order matters: the root's scale of 3 stays to the
    // end, and the turn set in one step also holds in the next, where nothing changes.
    const Step steps[] = {
        {"first visit", [] {}},
        {"nothing changed", [] {}},
        {"the child moved", [&] { child->setPosition3D(Vec3(1, 2, 4)); }},
        {"the child turned", [&] { child->setRotation3D(Vec3(0, 30, 0)); }},
        {"the child scaled", [&] { child->setScale(2.0f); }},
        {"the child's anchor in points", [&] { child->setContentSize(Size(4, 4)); child->setAnchorPoint(Vec2(0.5f, 0.5f)); }},
        {"the child's additional transform", [&] { Mat4 t; Mat4::createTranslation(0, 0, 5, &t); child->setAdditionalTransform(&t); }},
        {"the parent moved", [&] { parent->setPosition3D(Vec3(11, 0, 0)); }},
        {"the root scaled", [&] { root->setScale(3.0f); }},
        {"the parent's own transform for the visit", [&] { parent->turned = true; }},
        {"the parent's own transform again", [] {}},
        {"the parent back to the product", [&] { parent->turned = false; }},
        {"the child's local transform read between visits", [&] { child->setPositionX(2); (void)child->getNodeToParentTransform(); }},
        {"visited by a caller with another transform", [&] { Mat4 t; Mat4::createTranslation(0, 0, -9, &t); child->visit(nullptr, t, 0); }},
        {"reparented", [&] { child->retain(); child->removeFromParent(); other->addChild(child); child->release(); }},
        {"back under a parent that has not moved", [&] { child->retain(); child->removeFromParent(); parent->addChild(child); child->release(); }},
    };
    for (const Step& step : steps) {
        step.change();
        root->visit(nullptr, rootTransform, 0);
        // Multiplied from the root down, one node at a time. Float products depend on grouping, so
        // another grouping could differ in the last bits and fail the comparison.
        Mat4 expected = rootTransform * root->getNodeToParentTransform();
        if (child->getParent() == parent) {
            expected = expected * parent->getNodeToParentTransform();
            // Turned before the child's matrix is multiplied in, as ParentProbe does in its visit.
            if (parent->turned) expected.rotateZ(0.5f);
        } else {
            expected = expected * other->getNodeToParentTransform();
        }
        expected = expected * child->getNodeToParentTransform();
        EXPECT_TRUE(sameBits(child->drawnWith, expected)) << step.what;
        const Mat4 world = child->getNodeToWorldTransform();
        const Vec3 position = child->getWorldPosition();
        // Elements 12 to 14 hold the translation. The position is compared with the node's own
        // world matrix, not with drawnWith, which may include the parent's turn.
        EXPECT_EQ(std::memcmp(&position.x, &world.m[12], sizeof(float) * 3), 0) << step.what;
    }
    root->release();
}
