/*
 * Covers the typed lookups of the controller and of the parent and child links, using a registered
 * class that derives from another registered class. That pair separates exact queries, which
 * accept one class, from KindOf queries, which accept subclasses as well. The later tests turn to
 * the shape of the graph: expired parents, a shared child, a cycle, and a chain deep enough to
 * overflow the stack if it were walked recursively.
 */
#include "model/fixtures/JXTestModels.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class JXTypedQueryTest : public ::testing::Test {
protected:
    void SetUp() override { store->clear(); }
    void TearDown() override { store->clear(); }

    JXModelController* store = JXModelController::getInstance();
};

// A subclass of the test model, so that one registered class sits below another.
class JXTestModelSub : public JXTestModel {
    JX_MODEL_IDENTITY(JXTestModelSub, JXTestModel)
    JX_MODEL_CLONE(JXTestModelSub)

public:
    // Uses new because the constructor is protected: a member function can reach it, but
    // std::make_shared could not.
    static std::shared_ptr<JXTestModelSub> create() { return std::shared_ptr<JXTestModelSub>(new JXTestModelSub("")); }

protected:
    explicit JXTestModelSub(const std::string& name) : JXTestModel(name) {}
    JXTestModelSub(const JXTestModelSub& source) : JXTestModel(source) {}
};

TEST_F(JXTypedQueryTest, ExactListsHoldOneClassKindListsGroupTheClassesByTypeId)
{
    auto sub1 = JXTestModelSub::create();
    auto base1 = JXTestModel::create();
    auto other = JXTestOtherModel::create();
    auto sub2 = JXTestModelSub::create();
    auto base2 = JXTestModel::create();
    // Registration mixes the classes on purpose, so that a list grouped by class looks different
    // from one in plain registration order.
    for (const std::shared_ptr<JXModel>& model : std::vector<std::shared_ptr<JXModel>>{sub1, base1, other, sub2, base2}) {
        store->addModel(model);
    }

    using List = std::vector<std::shared_ptr<JXTestModel>>;
    EXPECT_EQ(store->getModels<JXTestModel>(), (List{base1, base2}));
    const List bases{base1, base2};
    const List subs{sub1, sub2};
    // The test does not assume which class has the smaller id, so it works out the group order
    // here. If the base id were 3 and the subclass id 7, the result would be base1, base2, sub1,
    // sub2; the other way round, both subs would come first. Within a group, registration order
    // holds.
    const bool baseFirst = JXTestModel::staticTypeId() < JXTestModelSub::staticTypeId();
    List expected = baseFirst ? bases : subs;
    const List& second = baseFirst ? subs : bases;
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(store->getModelsKindOf<JXTestModel>(), expected);
    EXPECT_EQ(store->getModelsKindOf<JXTestModelSub>(), (std::vector<std::shared_ptr<JXTestModelSub>>{sub1, sub2}));

    EXPECT_EQ(store->getFirstModel<JXTestModel>(), base1);
    // The id exists but belongs to a subclass object, so the exact lookup gives null while the
    // KindOf lookup below finds it.
    EXPECT_EQ(store->getModel<JXTestModel>(sub1->getId()), nullptr);
    EXPECT_EQ(store->getModelKindOf<JXTestModel>(sub1->getId()), sub1);
    EXPECT_EQ(store->getModelKindOf<JXTestModel>(other->getId()), nullptr);

    // An emptied class list contributes nothing and has no first model.
    store->removeModel(sub1);
    store->removeModel(sub2);
    EXPECT_EQ(store->getModelsKindOf<JXTestModel>(), bases);
    EXPECT_EQ(store->getFirstModel<JXTestModelSub>(), nullptr);
}

TEST_F(JXTypedQueryTest, ParentQueriesSkipDeadParents)
{
    auto child = JXTestModel::create();
    auto live = JXTestModelSub::create();
    {
        // Linked first, so the expired link precedes the live one when the parents are searched.
        auto dead = JXTestModelSub::create();
        dead->addChild(child);
    }
    live->addChild(child);
    EXPECT_EQ(child->getFirstParent<JXTestModelSub>(), live);
    EXPECT_EQ(child->getFirstParentKindOf<JXTestModel>(), live);
    // The remaining parent is a JXTestModelSub, so the exact query for its base class finds
    // nothing.
    EXPECT_EQ(child->getFirstParent<JXTestModel>(), nullptr);
}

TEST_F(JXTypedQueryTest, DescendantsAreListedParentFirstAndEachOnce)
{
    // root -> a -> b(sub) -> c(sub), root -> d(sub) -> b: b is shared, and c -> root closes a cycle.
    auto root = JXTestModelSub::create();
    auto a = JXTestModel::create();
    auto b = JXTestModelSub::create();
    auto c = JXTestModelSub::create();
    auto d = JXTestModelSub::create();
    root->addChild(a);
    a->addChild(b);
    b->addChild(c);
    root->addChild(d);
    d->addChild(b);
    c->addChild(root);

    using Subs = std::vector<std::shared_ptr<JXTestModelSub>>;
    // The walk visits a, b, c, then d. The step from c back to root adds nothing, and b is not
    // repeated under d. a is walked through but left out, since it is not a JXTestModelSub.
    EXPECT_EQ(root->getDescendants<JXTestModelSub>(), (Subs{b, c, d}));
    // Starting inside the cycle, root now counts as a descendant, while c, the starting model, is
    // not listed itself.
    EXPECT_EQ(c->getDescendants<JXTestModelSub>(), (Subs{root, b, d}));
    EXPECT_EQ(root->getDescendants<JXTestModel>(), (std::vector<std::shared_ptr<JXTestModel>>{a}));
    EXPECT_TRUE(root->hasChild(c.get(), true));
    // A model that is not in the graph forces a full search, which must still end despite the
    // cycle.
    EXPECT_FALSE(root->hasChild(JXTestModel::create().get(), true));

    c->removeChild(root); // let the models die
}

TEST_F(JXTypedQueryTest, ADeepChildChainIsWalkedWithoutRecursion)
{
    auto root = JXTestModel::create();
    std::shared_ptr<JXModel> last = root;
    for (int i = 0; i < 100000; ++i) {
        auto next = JXTestModelSub::create();
        // Added silently, so building the chain does not send 100,000 change notifications.
        last->addChild(next, true);
        last = next;
    }
    EXPECT_EQ(root->getDescendants<JXTestModelSub>().size(), 100000u);
    EXPECT_TRUE(root->hasChild(last.get(), true));

    // Release the chain from its end so that no destructor recursion runs 100,000 deep.
    std::vector<std::shared_ptr<JXModel>> chain;
    // Collects every model that has a child, so all but the last. Holding them here keeps each one
    // alive while the links between them are cut.
    for (std::shared_ptr<JXModel> m = root; m && !m->getChildren().empty(); m = m->getChildren().front()) {
        chain.push_back(m);
    }
    // Cuts the links from the deepest upwards. When the vector is destroyed afterwards, no model
    // owns a child any more, so each is released on its own.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        (*it)->removeChild((*it)->getChildren().front(), true);
    }
}

}  // namespace
