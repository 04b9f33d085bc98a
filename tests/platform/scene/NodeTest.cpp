#include <gtest/gtest.h>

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

void expectNear(const Vec2& actual, const Vec2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

class NodeTest : public ::testing::Test {
protected:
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
    expectNear(apply(m, Vec2(4, 1)), Vec2(10, 16));  // +x in the node points down the screen

    Mat4 shift;
    Mat4::createTranslation(1, 0, 0, &shift);
    node->setAdditionalTransform(&shift);
    expectNear(apply(node->getNodeToParentTransform(), Vec2(2, 1)), Vec2(10, 18));
    node->setAdditionalTransform(nullptr);

    node->setIgnoreAnchorPointForPosition(true);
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
    EXPECT_EQ(child->getBoundingBox(), Rect(8, 19, 4, 2));
    expectNear(child->convertToWorldSpace(Vec2(0, 0)), Vec2(116, 88));
    expectNear(child->convertToNodeSpace(Vec2(116, 88)), Vec2(0, 0));
    expectNear(child->convertToNodeSpaceAR(Vec2(120, 90)), Vec2(0, 0));
}

TEST_F(NodeTest, RotationQuaternionAndEulerAgree) {
    Node* a = Node::create();
    a->setRotation3D(Vec3(10, 20, 30));
    Node* b = Node::create();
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
    a->setLocalZOrder(1);
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{b, a, c}));
    parent->sortAllChildren();
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{b, c, a}));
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
    child->retain();
    parent->removeChild(child, true);
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);

    Node* data = Node::create();
    const unsigned int before = data->getReferenceCount();
    child->setUserObject(data);
    EXPECT_EQ(data->getReferenceCount(), before + 1);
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
    AutoreleasePool::getInstance().clear();
    Node* sibling = Node::create();
    auto* remover = new SiblingRemover(sibling);
    parent->addChild(remover);
    remover->release();
    parent->addChild(sibling);
    sibling->retain();
    parent->release();
    EXPECT_EQ(sibling->getParent(), nullptr);
    EXPECT_EQ(sibling->getReferenceCount(), 2u);  // the test's and the pool's
    sibling->release();
}
