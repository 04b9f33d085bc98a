/*
 * Exercises a model store that registers models by id together with everything reachable through
 * their children. Most tests use the singleton, which the fixture empties before and after each
 * test because it outlives them. Tests that check notifications or compare stores build a
 * RecordingStore, which logs its hooks as strings, so whole event sequences can be compared.
 * Clearing the singleton also restarts the id counter, and some expectations on exact ids and
 * counts depend on that.
 */
#include "JXAttribute.h"
#include "JXModelGeneralSettings.h"
#include "model/fixtures/JXTestModels.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

namespace {

class JXModelControllerTest : public ::testing::Test {
protected:
    // Also restarts the id counter, which the tests on ids rely on; TearDown lets go of the models
    // so none of them reaches the next test.
    void SetUp() override { store->clear(); }
    void TearDown() override { store->clear(); }

    JXModelController* store = JXModelController::getInstance();
};

// Four models hang together in a ring with a side branch. Each must be registered once, so the
// walk over the children has to stop at models already in the store instead of following the ring
// forever.
TEST_F(JXModelControllerTest, AddModelRegistersEverythingReachableOnce)
{
    auto root = JXTestModel::create();
    auto a = JXTestModel::create();
    auto b = JXTestEntity::create();
    auto c = JXTestModel::create();
    root->addChild(a);
    root->addChild(b);
    b->addChild(c);
    c->addChild(root); // a cycle back to the root

    EXPECT_FALSE(store->hasChanged());
    store->addModel(root);
    EXPECT_TRUE(store->hasChanged());
    EXPECT_EQ(store->getModelCount(), 4u);
    for (const auto& m : std::vector<std::shared_ptr<JXModel>>{root, a, b, c}) {
        EXPECT_EQ(store->getModel(m->getId()), m);
    }
    // Three, not four: b is a JXTestEntity and is listed under its own class.
    EXPECT_EQ(store->getModels<JXTestModel>().size(), 3u);
    // Adding a registered model again must not list it, or its children, a second time.
    store->addModel(root);
    EXPECT_EQ(store->getModelsByTypeId(JXTestModel::staticTypeId()).size(), 3u);
    // Opens the ring root, b, c, root, so that shared ownership among the models cannot keep them
    // alive after the test.
    c->removeChild(root);
}

TEST_F(JXModelControllerTest, ASecondModelWithATakenIdStaysOut)
{
    auto first = JXTestModel::create();
    auto second = JXTestOtherModel::create();
    // Done before either model is registered, so the clash of ids first shows in addModel(), where
    // the model registered first wins.
    second->setId(first->getId());
    store->addModel(first);
    store->addModel(second);
    EXPECT_EQ(store->getModel(first->getId()), first);
    EXPECT_TRUE(store->getModels<JXTestOtherModel>().empty());

    // Removing the outsider leaves the registered model alone.
    store->removeModel(second);
    EXPECT_EQ(store->getModel(first->getId()), first);
    EXPECT_EQ(store->getModels<JXTestModel>().size(), 1u);
}

// Removal goes down through the children but spares one that another registered model still holds.
// Here shared survives through keeper, while own and, below it, grandchild go with their only
// parent.
TEST_F(JXModelControllerTest, RemoveModelKeepsChildrenHeldByAnotherRegisteredParent)
{
    auto removed = JXTestModel::create();
    auto keeper = JXTestModel::create();
    auto shared = JXTestModel::create();
    auto own = JXTestModel::create();
    auto grandchild = JXTestModel::create();
    removed->addChild(shared);
    removed->addChild(own);
    own->addChild(grandchild);
    keeper->addChild(shared);
    store->addModel(removed);
    store->addModel(keeper);
    // Five, although shared is reached from both parents: the second addModel() adds only keeper.
    ASSERT_EQ(store->getModelCount(), 5u);

    store->removeModel(removed);
    EXPECT_EQ(store->getModel(removed->getId()), nullptr);
    EXPECT_EQ(store->getModel(shared->getId()), shared);
    EXPECT_EQ(store->getModel(own->getId()), nullptr);
    EXPECT_EQ(store->getModel(grandchild->getId()), nullptr);
    // The vector comparison also fixes the order: survivors stay in the order they were
    // registered, and shared came in with removed, before keeper.
    EXPECT_EQ(store->getModels<JXTestModel>(), (std::vector<std::shared_ptr<JXTestModel>>{shared, keeper}));
}

TEST_F(JXModelControllerTest, SetIdMovesTheModelInTheStore)
{
    auto model = JXTestModel::create();
    auto other = JXTestModel::create();
    store->addModel(model);
    store->addModel(other);
    // Copied before the model is re-keyed, since getId() gives the new id afterwards.
    const auto oldId = model->getId();

    // Setting the id it already has must not drop the model from the map.
    model->setId(oldId);
    EXPECT_EQ(store->getModel(oldId), model);
    // No call to the store is needed here: setId() alone re-keys the model in the singleton.
    model->setId(500);
    EXPECT_EQ(store->getModel(500), model);
    EXPECT_EQ(store->getModel(oldId), nullptr);
    EXPECT_EQ(store->getModels<JXTestModel>().size(), 2u);

    // An old id that belongs to another model changes nothing.
    store->changeModelId(model, other->getId());
    EXPECT_EQ(store->getModel(other->getId()), other);
    EXPECT_EQ(store->getModel(500), model);
}

// A store of its own whose notifications are recorded.
class RecordingStore : public JXModelController {
public:
    // One string per notification in order of arrival, such as "added:7" or "attr:Port:3", where
    // the last number is the kind of change.
    std::vector<std::string> events;

protected:
    // Like the other overrides, records the event first and then passes it to the base class, so
    // the store behaves as it would without the recording.
    void modelAdded(const std::shared_ptr<JXModel>& model) override
    {
        events.push_back("added:" + std::to_string(model->getId()));
        JXModelController::modelAdded(model);
    }
    void modelRemoved(const std::shared_ptr<JXModel>& model) override
    {
        events.push_back("removed:" + std::to_string(model->getId()));
        JXModelController::modelRemoved(model);
    }
    void modelChanged(const std::shared_ptr<JXModel>& model) override
    {
        events.push_back("changed:" + std::to_string(model->getId()));
        JXModelController::modelChanged(model);
    }
    void attributeChanged(JXBaseAttribute* attribute, int kind) override
    {
        events.push_back("attr:" + attribute->getName() + ":" + std::to_string(kind));
        JXModelController::attributeChanged(attribute, kind);
    }
};

// A model may sit in the id maps of several stores: each store answers for its own, through
// removal, re-keying and clearing.
TEST_F(JXModelControllerTest, EachStoreAnswersForItsOwnIdMap)
{
    RecordingStore first;
    RecordingStore second;
    auto model = JXTestModel::create();
    auto other = JXTestModel::create();
    EXPECT_FALSE(first.isRegistered(*model));
    first.addModel(model);
    first.addModel(other);
    second.addModel(model);
    // The same model is also in second, whose entry must survive; being registered is a matter of
    // each store, not a flag on the model.
    first.removeModel(model);
    EXPECT_FALSE(first.isRegistered(*model));
    EXPECT_TRUE(second.isRegistered(*model));
    second.clear();
    EXPECT_FALSE(second.isRegistered(*model));

    first.addModel(model);
    const std::int32_t freeId = model->getId();
    // The model already carries 900 when changeModelId() runs, so the old id has to be handed over
    // for the store to find the entry to move.
    model->setId(900);
    first.changeModelId(model, freeId);
    EXPECT_TRUE(first.isRegistered(*model));
    // Re-keyed onto the id of another model: it leaves the id map, the other one stays.
    model->setId(other->getId());
    first.changeModelId(model, 900);
    EXPECT_FALSE(first.isRegistered(*model));
    EXPECT_EQ(first.getModel(other->getId()), other);
    // Back on an id that is free in first, the model can be registered again.
    model->setId(freeId);
    first.addModel(model);
    EXPECT_TRUE(first.isRegistered(*model));
    EXPECT_FALSE(store->isRegistered(*model));
}

TEST_F(JXModelControllerTest, ChangeReportsReachTheStoreForRegisteredModelsOnly)
{
    RecordingStore own;
    auto model = JXTestModel::create();
    auto* port = new JXAttribute("Port", model.get());
    auto loose = JXTestModel::create();
    auto* loosePort = new JXAttribute("Port", loose.get());
    own.addModel(model);
    // Drops the "added" entry, so the comparison below sees only the change reports.
    own.events.clear();

    // Six kinds go in and five events come out: kind 2, named kChangeUnused below, is filtered
    // before attributeChanged() is called.
    for (int kind : {0, 1, 2, 3, 4, 5}) {
        own.onAttributeChanged(port, kind);
    }
    // An attribute of an unregistered model and a null attribute are both ignored without an
    // event.
    own.onAttributeChanged(loosePort, 0);
    own.onAttributeChanged(nullptr, 0);
    own.notifyModelChanged(model);
    own.notifyModelChanged(loose);
    const std::string id = std::to_string(model->getId());
    EXPECT_EQ(own.events, (std::vector<std::string>{"attr:Port:0", "attr:Port:1", "attr:Port:3", "attr:Port:4",
                                                    "attr:Port:5", "changed:" + id}));

    // The singleton drops kind 2 too: its changed flag stays down.
    store->addModel(model);
    store->clear();
    store->onAttributeChanged(port, JXBaseAttribute::kChangeUnused);
    EXPECT_FALSE(store->hasChanged());
}

TEST_F(JXModelControllerTest, ClearReportsNoRemoval)
{
    RecordingStore own;
    auto parent = JXTestModel::create();
    parent->addChild(JXTestModel::create());
    own.addModel(parent);
    // Leaves the store holding the parent, so clear() is what lets it go.
    parent.reset();
    own.events.clear();
    own.clear();
    EXPECT_TRUE(own.events.empty());
    EXPECT_EQ(own.getModelCount(), 0u);
}

// Records, while it is being destroyed, how many models the singleton still reports. A destructor
// that asks the store must find it already empty, not half cleared.
class ProbeModel : public JXTestModel {
    JX_MODEL_IDENTITY(ProbeModel, JXTestModel)

public:
    static std::shared_ptr<ProbeModel> create() { return std::shared_ptr<ProbeModel>(new ProbeModel()); }
    // 99 is a start value no test here reaches, so an expected 0 proves that the destructor ran.
    static inline std::size_t countAtDeath = 99;
    static inline std::size_t classListAtDeath = 99;
    ~ProbeModel() override
    {
        countAtDeath = JXModelController::getInstance()->getModelCount();
        classListAtDeath = JXModelController::getInstance()->getModelsByTypeId(JXTestModel::staticTypeId()).size();
    }

private:
    ProbeModel() : JXTestModel("") {}
};

TEST_F(JXModelControllerTest, ClearDestroysModelsWithEmptyMapsAndRestartsIds)
{
    auto parent = JXTestModel::create();
    {
        // The local pointer ends with this block, so the probe lives on only through its parent
        // and the store and dies inside clear().
        auto probe = ProbeModel::create();
        parent->addChild(probe);
        store->addModel(parent);
        store->addModel(JXTestModel::create());
    }
    // Held across clear(), so the new instance cannot be given the same address and the inequality
    // below means something.
    auto oldSettings = JXModelGeneralSettings::getInstance();
    parent.reset();

    store->clear();
    EXPECT_EQ(ProbeModel::countAtDeath, 0u);
    EXPECT_EQ(ProbeModel::classListAtDeath, 0u);
    EXPECT_EQ(store->getModelCount(), 0u);
    EXPECT_TRUE(store->getModels<JXTestModel>().empty());
    EXPECT_FALSE(store->hasChanged());
    EXPECT_EQ(JXTestModel::create()->getId(), 1);

    auto newSettings = JXModelGeneralSettings::getInstance();
    EXPECT_NE(newSettings, oldSettings);
    // Fetching the settings also registers them in the store.
    EXPECT_EQ(store->getModel(newSettings->getId()), newSettings);
}

TEST_F(JXModelControllerTest, GeneralSettingsDestroySharedBuildsAFreshInstance)
{
    auto first = JXModelGeneralSettings::getInstance();
    EXPECT_EQ(JXModelGeneralSettings::getInstance(), first);
    // create() hands out the shared instance too, not a second one.
    EXPECT_EQ(JXModelGeneralSettings::create(), first);
    EXPECT_EQ(store->getFirstModel<JXModelGeneralSettings>(), first);
    JXModelGeneralSettings::destroyShared();
    EXPECT_EQ(store->getModel(first->getId()), nullptr);
    auto second = JXModelGeneralSettings::getInstance();
    EXPECT_NE(second, first);
    EXPECT_NE(second->getId(), first->getId());
}

TEST_F(JXModelControllerTest, TypedQueriesSeparateExactClassAndKind)
{
    auto entity = JXTestEntity::create();
    auto component = JXTestComponent::create();
    auto node = JXTestNode::create();
    auto plain = JXTestModel::create();
    for (const auto& m : std::vector<std::shared_ptr<JXModel>>{entity, component, node, plain}) {
        store->addModel(m);
    }
    // Taken before plain is removed, to show later that a result keeps its content when the store
    // changes.
    const auto before = store->getModels<JXTestModel>();

    // getModels() matches the exact class, so entity and node do not count as JXModelCompound
    // here, while getModelsKindOf() accepts derived classes.
    EXPECT_TRUE(store->getModels<JXModelCompound>().empty());
    const auto compounds = store->getModelsKindOf<JXModelCompound>();
    // Compared as sets, so this check does not depend on the order of the result.
    EXPECT_EQ(std::set<std::shared_ptr<JXModelCompound>>(compounds.begin(), compounds.end()),
              (std::set<std::shared_ptr<JXModelCompound>>{entity, node}));
    EXPECT_EQ(store->getModelsKindOf<JXModel>().size(), 4u);
    EXPECT_EQ(store->getModel<JXTestEntity>(entity->getId()), entity);
    EXPECT_EQ(store->getModel<JXModelEntity>(entity->getId()), nullptr);
    EXPECT_EQ(store->getModelKindOf<JXModelEntity>(entity->getId()), entity);
    EXPECT_EQ(store->getModelKindOf<JXModelEntity>(component->getId()), nullptr);
    EXPECT_EQ(store->getFirstModel<JXModelNode>(), nullptr);

    store->removeModel(plain);
    EXPECT_EQ(store->getFirstModel<JXTestModel>(), nullptr);
    EXPECT_EQ(before.size(), 1u); // results are snapshots
    EXPECT_TRUE(store->getModelsByTypeId(0).empty());
}

TEST_F(JXModelControllerTest, IdCounterIsSafeAcrossThreads)
{
    // Each thread fills its own vector, so the id counter is what the two share; the vectors are
    // read together only after join().
    constexpr int perThread = 5000;
    std::vector<std::int32_t> loaderIds;
    std::vector<std::int32_t> mainIds;
    std::thread loader([&] {
        for (int i = 0; i < perThread; ++i) {
            loaderIds.push_back(JXTestModel::create()->getId());
        }
    });
    for (int i = 0; i < perThread; ++i) {
        mainIds.push_back(JXTestModel::create()->getId());
    }
    loader.join();
    std::set<std::int32_t> all(loaderIds.begin(), loaderIds.end());
    all.insert(mainIds.begin(), mainIds.end());
    // A duplicate id would shrink the set below 10,000.
    EXPECT_EQ(all.size(), 2u * perThread);
    // Equals the number of ids handed out since SetUp() restarted the counter.
    EXPECT_EQ(store->getNextId(), 2 * perThread);
}

} // namespace
