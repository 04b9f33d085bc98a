/*
 * Checks the runtime type identity that models and attributes carry: a numeric id and a name for
 * each class, kind tests that follow the base classes, and the casts and typed child queries that
 * take a class as template argument. allClassIds supplies the common list of ids, which one test
 * checks for uniqueness and another runs against a table of expected ancestors. The last test has
 * several threads ask for a new class's id at once and expects a single answer.
 */
#include "JXAttribute.h"
#include "JXAttributeString.h"
#include "JXModelGeneralSettings.h"
#include "model/fixtures/JXTestModels.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

namespace {

class JXTypeIdentityTest : public ::testing::Test {
protected:
    void SetUp() override { JXModelController::getInstance()->clear(); }
    void TearDown() override { JXModelController::getInstance()->clear(); }
};

// Models and attributes are listed together because they draw on one id space: an attribute class
// may not share an id with a model class. A class missing from this list is not covered by the
// checks that loop over it.
std::vector<std::uint32_t> allClassIds()
{
    return {JXModel::staticTypeId(),          JXModelCompound::staticTypeId(),  JXModelComponent::staticTypeId(),
            JXModelEntity::staticTypeId(),    JXModelNode::staticTypeId(),      JXModelGeneralSettings::staticTypeId(),
            JXTestModel::staticTypeId(),      JXTestOtherModel::staticTypeId(), JXTestEntity::staticTypeId(),
            JXTestComponent::staticTypeId(),  JXTestNode::staticTypeId(),       JXBaseAttribute::staticTypeId(),
            JXAttribute::staticTypeId(),      JXAttributeString::staticTypeId()};
}

TEST_F(JXTypeIdentityTest, EveryClassHasItsOwnNonZeroId)
{
    const auto ids = allClassIds();
    const std::set<std::uint32_t> distinct(ids.begin(), ids.end());
    // The set drops duplicates, so equal sizes mean that no two classes share an id.
    EXPECT_EQ(distinct.size(), ids.size());
    EXPECT_EQ(distinct.count(0u), 0u);
    // Asking again must give the same ids in the same order: an id stays fixed once assigned.
    EXPECT_EQ(allClassIds(), ids);
}

TEST_F(JXTypeIdentityTest, ObjectsAnswerWithTheirLeafClass)
{
    std::shared_ptr<JXModel> entity = JXTestEntity::create();
    EXPECT_EQ(entity->typeId(), JXTestEntity::staticTypeId());
    EXPECT_NE(entity->typeId(), JXModelEntity::staticTypeId());
    EXPECT_STREQ(entity->className(), "JXTestEntity");
    EXPECT_STREQ(JXModelGeneralSettings::getInstance()->className(), "JXModelGeneralSettings");
    // The qualified call bypasses virtual dispatch and so shows the name of the intermediate
    // class, where a normal call would answer with the leaf class.
    EXPECT_STREQ(JXTestNode::create()->JXModelNode::className(), "JXModelNode");

    JXAttributeString text("Text", nullptr);
    JXAttribute port("Port", nullptr);
    EXPECT_EQ(text.typeId(), JXAttributeString::staticTypeId());
    EXPECT_STREQ(text.className(), "JXAttributeString");
    EXPECT_STREQ(port.className(), "JXAttribute");
}

TEST_F(JXTypeIdentityTest, KindTestsFollowTheIdentityTree)
{
    const std::vector<std::shared_ptr<JXModel>> models = {
        JXTestModel::create(), JXTestEntity::create(), JXTestComponent::create(), JXTestNode::create(),
        JXModelGeneralSettings::getInstance()};
    // Each row lists a class and its ancestors up to JXModel, and nothing else. JXTestComponent
    // has no JXModelCompound entry, because components do not derive from it.
    const std::map<std::string, std::set<std::uint32_t>> kinds = {
        {"JXTestModel", {JXTestModel::staticTypeId(), JXModel::staticTypeId()}},
        {"JXTestEntity",
         {JXTestEntity::staticTypeId(), JXModelEntity::staticTypeId(), JXModelCompound::staticTypeId(),
          JXModel::staticTypeId()}},
        {"JXTestComponent", {JXTestComponent::staticTypeId(), JXModelComponent::staticTypeId(), JXModel::staticTypeId()}},
        {"JXTestNode",
         {JXTestNode::staticTypeId(), JXModelNode::staticTypeId(), JXModelCompound::staticTypeId(),
          JXModel::staticTypeId()}},
        {"JXModelGeneralSettings", {JXModelGeneralSettings::staticTypeId(), JXModel::staticTypeId()}},
    };
    for (const auto& model : models) {
        // at() throws if a model's class has no row, so a model added above needs an entry here
        // too.
        const auto& expected = kinds.at(model->className());
        for (std::uint32_t id : allClassIds()) {
            // Tests both directions. Of the 14 ids, JXTestModel must accept its own and that of
            // JXModel and refuse the other 12.
            EXPECT_EQ(model->isKindOf(id), expected.count(id) == 1) << model->className() << " / id " << id;
        }
        // No class uses 0, so it must not match anything.
        EXPECT_FALSE(model->isKindOf(0)) << model->className();
    }
}

TEST_F(JXTypeIdentityTest, CastsAndTypedChildQueries)
{
    auto parent = JXTestModel::create();
    auto entity = JXTestEntity::create();
    auto component = JXTestComponent::create();
    auto plain = JXTestModel::create();
    parent->addChild(entity);
    parent->addChild(component);
    parent->addChild(plain);
    auto deepEntity = JXTestEntity::create();
    entity->addChild(deepEntity);

    std::shared_ptr<JXModel> asModel = entity;
    EXPECT_EQ(modelCast<JXModelEntity>(asModel), entity);
    // The exact cast compares leaf classes only: a JXTestEntity is a kind of JXModelEntity but not
    // exactly one, so the result is null.
    EXPECT_EQ(modelCastExact<JXModelEntity>(asModel), nullptr);
    EXPECT_EQ(modelCastExact<JXTestEntity>(asModel), entity);
    EXPECT_EQ(modelCast<JXModelComponent>(asModel), nullptr);
    // A null input gives a null result, so callers may cast before checking.
    EXPECT_EQ(modelCast<JXModel>(nullptr), nullptr);

    // Typed queries without KindOf are exact too. The only entity child is a JXTestEntity, so
    // asking for JXModelEntity finds none.
    EXPECT_EQ(parent->getChildren<JXModelEntity>().size(), 0u);
    // Only direct children count: deepEntity is also a compound but sits one level further down.
    EXPECT_EQ(parent->getChildrenKindOf<JXModelCompound>(), std::vector<std::shared_ptr<JXModelCompound>>{entity});
    // Skips entity and component, which come earlier in the list but have other classes.
    EXPECT_EQ(parent->getFirstChild<JXTestModel>(), plain);
    EXPECT_EQ(parent->getFirstChildKindOf<JXModelComponent>(), component);
    EXPECT_EQ(component->getFirstParent<JXTestModel>(), parent);
    EXPECT_EQ(component->getFirstParentKindOf<JXModelEntity>(), nullptr);
    // Depth first: a match comes before its own descendants.
    EXPECT_EQ(parent->getDescendants<JXTestEntity>(), (std::vector<std::shared_ptr<JXTestEntity>>{entity, deepEntity}));
}

// A class nobody has asked for its id before this test: the first requests race.
class JXTestFreshModel : public JXTestModel {
    JX_MODEL_IDENTITY(JXTestFreshModel, JXTestModel)
};

TEST_F(JXTypeIdentityTest, FirstUseFromSeveralThreadsAgreesOnOneId)
{
    // Starts at 0, which is not a valid id, so a slot that was never written would fail below.
    // Each thread writes only its own element, so no lock is needed.
    std::vector<std::uint32_t> seen(8, 0);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        // The index is captured by value; by reference, a thread could read it after the loop had
        // moved on.
        threads.emplace_back([&seen, i] { seen[i] = JXTestFreshModel::staticTypeId(); });
    }
    for (auto& t : threads) {
        // All threads must have finished before their results are read.
        t.join();
    }
    for (std::uint32_t id : seen) {
        EXPECT_EQ(id, JXTestFreshModel::staticTypeId());
    }
    const auto others = allClassIds();
    // The new id must not collide with one already given to another class.
    EXPECT_EQ(std::count(others.begin(), others.end(), seen[0]), 0);
}

} // namespace
