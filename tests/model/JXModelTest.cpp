/*
 * Exercises the model layer through its public calls: id assignment, attribute naming and
 * placement, child and parent links, observer notification and cloning. The fixture clears the
 * single shared JXModelController around each test, so ids start from 1 and registrations do not
 * carry over. Several tests register a JXRecordingConsumer, which turns callbacks into strings,
 * and compare its events list with the exact expected sequence, so both a missing and an extra
 * notification fail. Attributes are raw pointers here: the tests delete those they have detached
 * and leave the others to the model.
 */
#include "JXAttribute.h"
#include "JXAttributeString.h"
#include "JXBaseModelConsumer.h"
#include "JXModelGeneralSettings.h"
#include "model/fixtures/JXTestModels.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class JXModelTest : public ::testing::Test {
protected:
    // Clearing beforehand matters because the controller is a process-wide singleton: ids and
    // models left by an earlier test would break the literal ids expected below.
    void SetUp() override { JXModelController::getInstance()->clear(); }
    void TearDown() override { JXModelController::getInstance()->clear(); }
};

// Reduces attributes to their names in list order, so one comparison checks both content and
// placement.
std::vector<std::string> names(const std::vector<JXBaseAttribute*>& attributes)
{
    std::vector<std::string> result;
    for (auto* a : attributes) {
        result.push_back(a->getName());
    }
    return result;
}

TEST_F(JXModelTest, IdsCountFromOneAfterClearAndCopiesTakeTheNext)
{
    auto first = JXTestModel::create();
    auto second = JXTestModel::create();
    // The first flag selects a deep copy of the children. The copy takes id 3 and does not inherit
    // the 2 of its source.
    auto copy = second->clone(false, false);
    EXPECT_EQ(first->getId(), 1);
    EXPECT_EQ(second->getId(), 2);
    EXPECT_EQ(copy->getId(), 3);

    JXModelController::getInstance()->clear();
    // The three models above are still alive here, so an id is unique only between two clears.
    EXPECT_EQ(JXTestModel::create()->getId(), 1);
}

TEST_F(JXModelTest, NewModelHasOnlyItsNameSetSilently)
{
    auto model = JXTestModel::create("Hero");
    ASSERT_EQ(model->attributeCount(), 1u);
    EXPECT_EQ(model->getAttributeAt(0)->getName(), "Name");
    EXPECT_EQ(model->getName(), "Hero");
    EXPECT_NE(model->getAttribute<JXAttributeString>("Name"), nullptr);
    // Giving a model its name at creation must not mark the controller as changed.
    EXPECT_FALSE(JXModelController::getInstance()->hasChanged());

    JXRecordingConsumer consumer;
    model->addConsumer(&consumer);
    model->setName("Villain");
    // Setting the value it already has is not a change, so the two calls produce a single event.
    model->setName("Villain");
    EXPECT_EQ(consumer.events, std::vector<std::string>{"attr:Name:0"});
    // The model was given the address of a local that is destroyed before the model, so it is
    // unregistered first.
    model->removeConsumer(&consumer);
}

TEST_F(JXModelTest, DuplicateAttributeNamesRaiseTheLogicErrorOnBothPaths)
{
    auto model = JXTestModel::create();
    // Passing a model to the constructor attaches the attribute at once; no addAttribute call is
    // needed. With "Name" the model now holds three attributes.
    auto* speed = new JXAttribute("Speed", model.get());
    auto* spare = new JXAttribute("Spare", model.get());

    // Add path: a detached attribute with a taken name.
    auto* intruder = new JXAttribute("Speed", nullptr);
    try {
        model->addAttribute(intruder);
        FAIL() << "expected a logic error";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "JXModel::addAttribute - an attribute with the same name is already added");
    }
    // The refused add must leave the list exactly as it was, in the same order.
    EXPECT_EQ(names(model->getAttributes()), (std::vector<std::string>{"Name", "Speed", "Spare"}));
    // The refused attribute never joined the model, so it still belongs to the test.
    delete intruder;

    // The very same attribute again: nothing.
    model->addAttribute(speed);
    EXPECT_EQ(model->attributeCount(), 3u);

    // Rename path.
    try {
        spare->setName("Speed");
        FAIL() << "expected a logic error";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "JXBaseAttribute::setName - an attribute with the same name is already added to the model");
    }
    // The name check has to come before the assignment: a failed rename keeps the old name.
    EXPECT_EQ(spare->getName(), "Spare");
}

TEST_F(JXModelTest, AttributeLookupsAndPlacement)
{
    auto model = JXTestModel::create();
    auto* port = new JXAttribute("Label", model.get());
    EXPECT_EQ(model->getAttribute("Label"), port);
    // The typed lookup needs both name and class to match. The attribute exists but is a plain
    // JXAttribute, so asking for a JXAttributeString gives null.
    EXPECT_EQ(model->getAttribute<JXAttributeString>("Label"), nullptr);
    EXPECT_EQ(model->getAttribute<JXAttribute>("Label"), port);
    EXPECT_EQ(model->getAttribute("Missing"), nullptr);
    // Only indexes 0 and 1 exist at this point; an index past the end yields null and does not
    // throw.
    EXPECT_EQ(model->getAttributeAt(5), nullptr);

    auto* early = new JXAttribute("Early", nullptr);
    // Position 1 lies between "Name" at 0 and "Label" at 1, so "Label" moves to index 2.
    model->addAttribute(early, 1);
    EXPECT_EQ(names(model->getAttributes()), (std::vector<std::string>{"Name", "Early", "Label"}));
    EXPECT_EQ(early->getModel(), model.get());
    EXPECT_EQ(model->indexOfAttribute(port), 2);

    // Removal detaches without destroying: the pointer stays usable, its model becomes null, and
    // the caller has to delete it.
    model->removeAttribute(early);
    EXPECT_EQ(early->getModel(), nullptr);
    EXPECT_EQ(model->indexOfAttribute(early), -1);
    delete early;

    // Removing the "Name" attribute leaves an empty name, never a dangling one.
    JXBaseAttribute* name = model->getAttribute("Name");
    model->removeAttribute(name);
    delete name;
    EXPECT_EQ(model->getName(), "");
    // With no "Name" attribute, setName has nothing to write to and does not create a new one, so
    // the name stays empty.
    model->setName("ignored");
    EXPECT_EQ(model->getName(), "");
}

TEST_F(JXModelTest, ChildAndParentLinksStaySymmetric)
{
    auto parent = JXTestModel::create();
    auto a = JXTestModel::create();
    auto b = JXTestModel::create();
    JXRecordingConsumer consumer;
    parent->addConsumer(&consumer);

    parent->addChild(a);
    // Adding the same child twice is a no-op: no second list entry, no second parent link and no
    // further events.
    parent->addChild(a);
    // Index 0 puts b ahead of a. The final true makes the insertion silent, which suppresses
    // "changed" only.
    parent->insertChild(b, 0, true);
    EXPECT_EQ(parent->getChildren(), (std::vector<std::shared_ptr<JXModel>>{b, a}));
    EXPECT_EQ(a->getParents(), std::vector<std::shared_ptr<JXModel>>{parent});
    EXPECT_TRUE(b->hasParent(parent.get()));
    // A silent insertion still reports childAdded.
    EXPECT_EQ(consumer.events, (std::vector<std::string>{"added:" + std::to_string(a->getId()), "changed",
                                                         "added:" + std::to_string(b->getId())}));

    consumer.events.clear();
    auto stranger = JXTestModel::create();
    // Removing a model that is not a child must report nothing, not even "changed".
    parent->removeChild(stranger);
    EXPECT_TRUE(consumer.events.empty());

    parent->removeChild(a);
    EXPECT_TRUE(a->getParents().empty());
    EXPECT_FALSE(parent->hasChild(a.get()));
    // For an absent child the result equals the number of children, here 1 because only b is left.
    // indexOfAttribute answers -1 in the same situation, so the two need different checks.
    EXPECT_EQ(parent->indexOfChild(a.get()), 1u);
    EXPECT_EQ(consumer.events, (std::vector<std::string>{"removed:" + std::to_string(a->getId()), "changed"}));
    parent->removeConsumer(&consumer);
}

TEST_F(JXModelTest, GeneralSettingsAreNeverAChild)
{
    auto parent = JXTestModel::create();
    JXRecordingConsumer consumer;
    parent->addConsumer(&consumer);
    auto settings = JXModelGeneralSettings::getInstance();
    // The shared settings object is turned away without an error. Neither side gets a link and the
    // consumer hears nothing.
    parent->addChild(settings);
    EXPECT_TRUE(parent->getChildren().empty());
    EXPECT_TRUE(settings->getParents().empty());
    EXPECT_TRUE(consumer.events.empty());
    parent->removeConsumer(&consumer);
}

TEST_F(JXModelTest, DeadParentsAreSkipped)
{
    auto child = JXTestModel::create();
    auto survivor = JXTestModel::create();
    {
        // Linked before survivor, so once this block ends the expired link comes first among the
        // child's parents. Both getParents and getParent have to step over it to reach survivor.
        auto doomed = JXTestModel::create();
        doomed->addChild(child);
        survivor->addChild(child);
    }
    EXPECT_EQ(child->getParents(), std::vector<std::shared_ptr<JXModel>>{survivor});
    EXPECT_EQ(child->getParent(), survivor);
    survivor->removeChild(child);
    EXPECT_EQ(child->getParent(), nullptr);
}

TEST_F(JXModelTest, HasChildSearchesRecursivelyOnRequest)
{
    auto root = JXTestModel::create();
    auto childless = JXTestModel::create();
    auto middle = JXTestModel::create();
    auto leaf = JXTestModel::create();
    // Placed ahead of middle so that the recursive search meets a branch with no children first
    // and has to carry on to the next sibling.
    root->addChild(childless);
    root->addChild(middle);
    middle->addChild(leaf);
    EXPECT_FALSE(root->hasChild(leaf.get()));
    EXPECT_TRUE(root->hasChild(leaf.get(), true));
    // The search goes downwards only: an ancestor is not found from below.
    EXPECT_FALSE(middle->hasChild(root.get(), true));
    EXPECT_FALSE(childless->hasChild(leaf.get(), true));
}

// Observers that change the observer list while they are notified.
class SelfRemovingConsumer : public JXRecordingConsumer {
public:
    // Has to be set before the first notification, because modelChanged uses it without a null
    // check.
    JXModel* model = nullptr;
    JXModelConsumer* toAdd = nullptr;
    JXModelConsumer* toRemoveAndDelete = nullptr;
    // Records the event first, then alters the observer list from inside the callback: it removes
    // itself, adds one observer, and removes and deletes another. The pointer is reset after the
    // delete so that a later call could not delete twice.
    void modelChanged(const std::shared_ptr<JXModel>& m) override
    {
        JXRecordingConsumer::modelChanged(m);
        model->removeConsumer(this);
        if (toAdd) {
            model->addConsumer(toAdd);
        }
        if (toRemoveAndDelete) {
            model->removeConsumer(toRemoveAndDelete);
            delete toRemoveAndDelete;
            toRemoveAndDelete = nullptr;
        }
    }
};

// Registration order is first, doomed, second. During the first round, first unregisters itself,
// adds late and destroys doomed. The model must then skip the deleted observer, still reach
// second, and leave late until the next round.
TEST_F(JXModelTest, ObserversMayRegisterOrUnregisterDuringANotification)
{
    auto model = JXTestModel::create();
    SelfRemovingConsumer first;
    JXRecordingConsumer second;
    JXRecordingConsumer late;
    first.model = model.get();
    first.toAdd = &late;
    // Allocated on the heap because first deletes it during the notification; the test must not
    // delete it again.
    auto* doomed = new JXRecordingConsumer();
    first.toRemoveAndDelete = doomed;
    model->addConsumer(&first);
    model->addConsumer(doomed);
    model->addConsumer(&second);

    model->notifyChanged();
    EXPECT_EQ(first.events, std::vector<std::string>{"changed"});
    EXPECT_EQ(second.events, std::vector<std::string>{"changed"});
    EXPECT_TRUE(late.events.empty());
    EXPECT_FALSE(model->hasConsumer(&first));

    model->notifyChanged();
    // The second round reaches late but no longer first, whose count stays at one.
    EXPECT_EQ(first.events.size(), 1u);
    EXPECT_EQ(late.events, std::vector<std::string>{"changed"});
    model->removeConsumer(&second);
    model->removeConsumer(&late);
}

TEST_F(JXModelTest, AttachAndDetachKindsOnlyForSharedOwners)
{
    auto from = JXTestModel::create();
    auto to = JXTestModel::create();
    JXRecordingConsumer fromLog;
    JXRecordingConsumer toLog;
    from->addConsumer(&fromLog);
    to->addConsumer(&toLog);

    // The trailing number in the event is the change kind: 4 when an attribute is attached, 5 when
    // it is detached.
    auto* port = new JXAttribute("Port", from.get());
    EXPECT_EQ(fromLog.events, std::vector<std::string>{"attr:Port:4"});
    // One setModel call does the whole move: the old model reports 5, the new one reports 4, and
    // the lookup by name follows.
    port->setModel(to.get());
    EXPECT_EQ(fromLog.events, (std::vector<std::string>{"attr:Port:4", "attr:Port:5"}));
    EXPECT_EQ(toLog.events, std::vector<std::string>{"attr:Port:4"});
    EXPECT_EQ(from->getAttribute("Port"), nullptr);
    EXPECT_EQ(to->getAttribute("Port"), port);

    auto unshared = JXTestModel::createUnshared();
    JXRecordingConsumer unsharedLog;
    unshared->addConsumer(&unsharedLog);
    // The shared model being left still reports the detach, while the unshared model it joins
    // reports no attach.
    port->setModel(unshared.get());
    EXPECT_EQ(toLog.events, (std::vector<std::string>{"attr:Port:4", "attr:Port:5"}));
    EXPECT_TRUE(unsharedLog.events.empty());
    // Deleting an attribute that is still attached also takes it out of its model, leaving only
    // "Name" in the list.
    delete port;
    EXPECT_TRUE(unsharedLog.events.empty());
    EXPECT_EQ(unshared->attributeCount(), 1u);

    from->removeConsumer(&fromLog);
    to->removeConsumer(&toLog);
}

TEST_F(JXModelTest, ShallowCopySharesChildrenDeepCopyClonesThem)
{
    auto source = JXTestModel::create("Source");
    auto child = JXTestModel::create("Child");
    source->addChild(child);

    auto shallow = source->clone(false, false);
    EXPECT_EQ(shallow->getName(), "Source");
    EXPECT_EQ(shallow->getChildren(), std::vector<std::shared_ptr<JXModel>>{child});
    // A shallow copy adds itself as a further parent of the same child: source and shallow make
    // two.
    EXPECT_EQ(child->getParents().size(), 2u);

    auto deep = source->clone(true, false);
    // ASSERT rather than EXPECT, because the next line indexes element 0 and must not run on an
    // empty list.
    ASSERT_EQ(deep->getChildren().size(), 1u);
    const auto& copiedChild = deep->getChildren()[0];
    EXPECT_NE(copiedChild, child);
    EXPECT_NE(copiedChild->getId(), child->getId());
    EXPECT_EQ(copiedChild->getName(), "Child");
    // The copied child has to point up to the copy, not back to the source.
    EXPECT_EQ(copiedChild->getParent(), deep);
}

TEST_F(JXModelTest, CloneRegistersOnlyCopiesOfRegisteredModels)
{
    auto* store = JXModelController::getInstance();
    auto loose = JXTestModel::create();
    // The second flag asks for registration, but it takes effect only if the source is registered
    // itself. This one is not, so looking up the copy's id gives null.
    auto looseCopy = loose->clone(true, true);
    EXPECT_EQ(store->getModel(looseCopy->getId()), nullptr);

    auto registered = JXTestModel::create();
    auto child = JXTestModel::create();
    registered->addChild(child);
    store->addModel(registered);
    auto copy = registered->clone(true, true);
    EXPECT_EQ(store->getModel(copy->getId()), copy);
    ASSERT_EQ(copy->getChildren().size(), 1u);
    // Only the parent was passed to addModel, yet the copied child must be found in the controller
    // as well.
    EXPECT_EQ(store->getModel(copy->getChildren()[0]->getId()), copy->getChildren()[0]);

    auto settings = JXModelGeneralSettings::getInstance();
    // Cloning the settings returns the same object whatever the flags, so there is never a second
    // instance.
    EXPECT_EQ(settings->clone(true, true), settings);
    EXPECT_EQ(settings->clone(false, false), settings);
}

TEST_F(JXModelTest, CopyRebindsTheNodePortByName)
{
    auto node = JXTestNode::create();
    ASSERT_NE(node->getLoad(), nullptr);
    EXPECT_EQ(node->getLoad()->getConnectionType(), JXBaseAttribute::kConnectionInput);

    // The node gives direct access to its "Load" attribute. A copy has to look it up again among
    // its own attributes, or it would keep pointing into the source node.
    auto copy = std::static_pointer_cast<JXTestNode>(node->clone(false, false));
    ASSERT_NE(copy->getLoad(), nullptr);
    EXPECT_NE(copy->getLoad(), node->getLoad());
    EXPECT_EQ(copy->getLoad()->getModel(), copy.get());

    // A node's "Load" is found again by name alone: an attribute of another class still binds.
    JXBaseAttribute* load = node->getAttribute("Load");
    node->removeAttribute(load);
    delete load;
    new JXAttributeString("Load", node.get());
    auto other = std::static_pointer_cast<JXTestNode>(node->clone(false, false));
    EXPECT_EQ(other->getLoad(), other->getAttribute<JXAttributeString>("Load"));
    EXPECT_NE(other->getLoad(), nullptr);
}

// Counts change notifications and keeps the children reported. The using lines keep the inherited
// overloads visible, which the overrides of the same names would otherwise hide.
class EntityObserver : public JXBaseModelConsumer<JXModelEntity> {
public:
    using JXBaseModelConsumer::JXBaseModelConsumer;
    using JXBaseModelConsumer::childAdded;
    using JXBaseModelConsumer::modelChanged;
    int changes = 0;
    std::vector<std::shared_ptr<JXModel>> added;
    void modelChanged() override { ++changes; }
    void childAdded(const std::shared_ptr<JXModel>& child) override { added.push_back(child); }
};

TEST_F(JXModelTest, TypedConsumerObservesItsOneModel)
{
    std::shared_ptr<JXModelEntity> entity = JXTestEntity::create();
    auto child = JXTestModel::create();
    {
        // Construction alone registers the observer with the entity; no addConsumer call is
        // needed.
        EntityObserver observer(entity);
        EXPECT_TRUE(entity->hasConsumer(&observer));
        entity->addChild(child);
        EXPECT_EQ(observer.changes, 1);
        EXPECT_EQ(observer.added, std::vector<std::shared_ptr<JXModel>>{child});
        // One reference is the local variable and the other is held by the observer. The child's
        // link to its parent adds none.
        EXPECT_EQ(entity.use_count(), 2);
    }
    EXPECT_EQ(entity.use_count(), 1);
    // The observer is gone by now; its destruction must have unregistered it, or this call would
    // reach a dead object.
    entity->notifyChanged();
}

} // namespace
