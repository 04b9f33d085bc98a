/*
 * Checks attributes that refer to another model: how they hold the target, appear in its list of
 * referencing attributes, save its id and behave when copied or destroyed. Two steps matter when
 * loading: the ordinary pack leaves the target out, and packConnections and unpackConnections
 * carry its id, which is looked up in the shared model store. A target must therefore be in the
 * store before the connection pass runs. Component references also observe their target and pass
 * its changes on as their own. The small classes at the top give the templates concrete targets
 * and different ways of copying.
 */
#include "JXAttributeComponent.h"

#include <msgpack.hpp>
#include "JXAttributeEntity.h"
#include "JXBaseAttributeAnimation.h"
#include "JXBaseAttributeModel.h"
#include "model/fixtures/JXOwnedAttributeTest.h"
#include "model/fixtures/JXTestModels.h"

#include "os/DebugOutput.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

// A target class with a subclass, standing in for the resource classes that later issues bring.
// getLoop stands in for the animation model's "Loop".
class JXTestTarget : public JXModel {
    JX_MODEL_IDENTITY(JXTestTarget, JXModel)
    JX_MODEL_CLONE(JXTestTarget)

public:
    // The constructor is protected, so std::make_shared could not call it. The static member can,
    // and wraps the result of new itself.
    static std::shared_ptr<JXTestTarget> create() { return std::shared_ptr<JXTestTarget>(new JXTestTarget("")); }
    bool getLoop() const { return loop; }
    bool loop = true;

protected:
    explicit JXTestTarget(const std::string& name) : JXModel(name) {}
    // loop has to be copied by hand here. Without it a clone would fall back to the default true,
    // and the clone test, which sets false first, would fail.
    JXTestTarget(const JXTestTarget& source) : JXModel(source), loop(source.loop) {}
};

// Adds nothing but its own identity, so that the tests can tell "is exactly the target class" from
// "is a kind of it".
class JXTestTargetSub : public JXTestTarget {
    JX_MODEL_IDENTITY(JXTestTargetSub, JXTestTarget)
    JX_MODEL_CLONE(JXTestTargetSub)

public:
    static std::shared_ptr<JXTestTargetSub> create() { return std::shared_ptr<JXTestTargetSub>(new JXTestTargetSub("")); }

protected:
    explicit JXTestTargetSub(const std::string& name) : JXTestTarget(name) {}
    JXTestTargetSub(const JXTestTargetSub& source) : JXTestTarget(source) {}
};

// Copies share the target.
class JXTestTargetReference : public JXBaseAttributeModel<JXTestTarget> {
    JX_ATTRIBUTE_IDENTITY(JXTestTargetReference)

public:
    JXTestTargetReference(const std::string& name, JXModel* owner) : JXBaseAttributeModel<JXTestTarget>(name, owner) {}
    // Name and owner come separately from the source, since a copy may get another name or another
    // model. The base constructor takes over the target and enters the copy in its referencing
    // list.
    JXTestTargetReference(const std::string& name, JXModel* owner, const JXTestTargetReference& source)
        : JXBaseAttributeModel<JXTestTarget>(name, owner, source)
    {
    }
};

// Copies own a deep clone of the target, as the shape attribute's do.
class JXTestOwnedReference : public JXBaseAttributeModel<JXTestTarget> {
    JX_ATTRIBUTE_IDENTITY(JXTestOwnedReference)

public:
    JXTestOwnedReference(const std::string& name, JXModel* owner) : JXBaseAttributeModel<JXTestTarget>(name, owner) {}
    JXTestOwnedReference(const std::string& name, JXModel* owner, const JXTestOwnedReference& source)
        : JXBaseAttributeModel<JXTestTarget>(name, owner, source)
    {
        // Runs after the base constructor has taken the source's target and swaps it for a deep
        // clone. The original target is then left with the source alone in its referencing list.
        cloneTarget();
    }
};

// The copying constructor merely forwards, yet copies get their own clone of the target:
// JXBaseAttributeAnimation sees to that, while a plain JXBaseAttributeModel shares it.
class JXTestAnimationReference : public JXBaseAttributeAnimation<JXTestTarget> {
    JX_ATTRIBUTE_IDENTITY(JXTestAnimationReference)

public:
    JXTestAnimationReference(const std::string& name, JXModel* owner) : JXBaseAttributeAnimation<JXTestTarget>(name, owner) {}
    JXTestAnimationReference(const std::string& name, JXModel* owner, const JXTestAnimationReference& source)
        : JXBaseAttributeAnimation<JXTestTarget>(name, owner, source)
    {
    }
};

using References = std::vector<JXBaseAttribute*>;

class JXBaseAttributeModelTest : public JXOwnedAttributeTest {
protected:
    // Builds what the connection pass reads for one reference: the target's id under "value".
    JXMessagePackMap connectionsWithId(std::uint32_t id) { return readMapWith("value", id); }

    // Ids are resolved through this one store, so a test adds its targets here before it unpacks
    // connections.
    JXModelController* store = JXModelController::getInstance();
};

TEST_F(JXBaseAttributeModelTest, SetValueMovesTheAttributeBetweenReferencingLists)
{
    auto* reference = new JXTestTargetReference("Target", owner.get());
    auto a = JXTestTarget::create();
    auto b = JXTestTargetSub::create();
    EXPECT_EQ(reference->getValue(), nullptr);

    reference->setValue(a);
    reference->setValue(a);
    // Setting the same target twice must not enter the attribute twice, as one later removal would
    // then leave a stale entry behind.
    EXPECT_EQ(a->getReferencingAttributes(), References{reference});
    reference->setValue(b);
    EXPECT_TRUE(a->getReferencingAttributes().empty());
    EXPECT_EQ(b->getReferencingAttributes(), References{reference});
    reference->setValue(nullptr, true);
    EXPECT_TRUE(b->getReferencingAttributes().empty());
    // One report for a and one for b. The repeated setValue(a) changed nothing and the final
    // clearing was silent.
    EXPECT_EQ(reports("Target"), 2u);
}

TEST_F(JXBaseAttributeModelTest, ConnectionPassAcceptsOnlyAKindOfTheTargetClass)
{
    auto target = JXTestTarget::create();
    auto sub = JXTestTargetSub::create();
    auto other = JXTestOtherModel::create();
    // The unrelated model is registered as well, so its id is found and the rejection below rests
    // on its class, not on a failed lookup.
    for (const std::shared_ptr<JXModel>& model : std::vector<std::shared_ptr<JXModel>>{target, sub, other}) {
        store->addModel(model);
    }
    auto* reference = new JXTestTargetReference("Target", owner.get());

    struct Case {
        const char* what;
        JXMessagePackMap map;
        std::shared_ptr<JXTestTarget> expected;
    };
    // The order matters, because one reference runs through the cases. Each case that expects null
    // follows one that set a target, so it also shows that the old target is dropped and not kept.
    const std::vector<Case> cases{
        {"exact class", connectionsWithId(static_cast<std::uint32_t>(target->getId())), target},
        {"wrong class", connectionsWithId(static_cast<std::uint32_t>(other->getId())), nullptr},
        {"subclass", connectionsWithId(static_cast<std::uint32_t>(sub->getId())), sub},
        {"unknown id", connectionsWithId(999), nullptr},
        {"subclass again", connectionsWithId(static_cast<std::uint32_t>(sub->getId())), sub},
        {"no value: id 0", readMapWith("overridden", false), nullptr},
    };
    for (const Case& c : cases) {
        reference->unpackConnections(c.map);
        EXPECT_EQ(reference->getValue(), c.expected) << c.what;
        // Both possible targets are checked after each case: the expected one lists the reference
        // once, the other not at all. This catches an entry left over from the previous case.
        for (const std::shared_ptr<JXTestTarget>& model : {target, std::static_pointer_cast<JXTestTarget>(sub)}) {
            EXPECT_EQ(model->getReferencingAttributes().size(), model == c.expected ? 1u : 0u) << c.what;
        }
    }
    EXPECT_EQ(reports("Target"), 0u);
    // An id that is unknown or belongs to the wrong class ends in a null target without a log
    // line, just as it causes no report.
    EXPECT_TRUE(logLines.empty());

    EXPECT_THROW(reference->unpackConnections(readMapWith("value", -1)), msgpack::type_error);
    // 1 << 32 is 4294967296, one more than the largest 32-bit unsigned number. It raises instead
    // of wrapping round to 0, which would pass for "no target".
    EXPECT_THROW(reference->unpackConnections(readMapWith("value", std::uint64_t{1} << 32)), msgpack::type_error);
    EXPECT_THROW(reference->unpackConnections(readMapWith("value", "12")), msgpack::type_error);
}

TEST_F(JXBaseAttributeModelTest, TheTargetIdIsSavedOnlyInTheConnectionPass)
{
    auto* reference = new JXTestTargetReference("Target", owner.get());
    JXMessagePackMap withoutTarget = packing();
    reference->packConnections(withoutTarget);
    // No target means no key at all. Reading such a map back counts as id 0 and gives a null
    // target, as the case table above shows.
    EXPECT_EQ(withoutTarget.findObject("value"), nullptr);

    auto target = JXTestTarget::create();
    target->setId(77);
    reference->setValue(target);
    JXMessagePackMap values = packing();
    reference->pack(values);
    // The ordinary pass must not carry the id, even with a target set; the id belongs to the
    // connection map built next.
    EXPECT_EQ(values.findObject("value"), nullptr);
    JXMessagePackMap connections = packing();
    reference->packConnections(connections);
    const JXMessagePackMap read = roundTrip(connections);
    std::uint32_t id = 0;
    ASSERT_TRUE(read.getUInt("value", id));
    EXPECT_EQ(id, 77u);
    // The id is stored as a plain msgpack integer, not as text; text would be refused on reading.
    EXPECT_EQ(read.findObject("value")->type, msgpack::type::POSITIVE_INTEGER);
}

TEST_F(JXBaseAttributeModelTest, CopiesShareOrDeepCloneTheTarget)
{
    auto shared = JXTestTarget::create();
    auto owned = JXTestTarget::create();
    // The child lets the test tell a deep clone from one that merely takes over the list of
    // children.
    auto child = JXTestModel::create("part");
    owned->addChild(child);
    owned->loop = false;
    // Registered on purpose: a clone follows its source in this, and the check further down
    // expects the clone in the store.
    store->addModel(owned);
    auto* sharing = new JXTestTargetReference("Shared", owner.get());
    auto* owning = new JXTestOwnedReference("Owned", owner.get());
    sharing->setValue(shared, true);
    owning->setValue(owned, true);

    // Cloning the model copies its attributes through their own copying constructors, so the two
    // references part ways here: one shares its target, the other clones it.
    auto copy = owner->clone(false, false);
    auto* sharingCopy = copy->getAttribute<JXTestTargetReference>("Shared");
    auto* owningCopy = copy->getAttribute<JXTestOwnedReference>("Owned");
    ASSERT_TRUE(sharingCopy && owningCopy);

    EXPECT_EQ(sharingCopy->getValue(), shared);
    // The source comes first and the copy second, in the order in which they took the target.
    EXPECT_EQ(shared->getReferencingAttributes(), (References{sharing, sharingCopy}));

    const auto clone = owningCopy->getValue();
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, owned);
    EXPECT_NE(clone->getId(), owned->getId());
    EXPECT_FALSE(clone->getLoop());
    EXPECT_EQ(clone->typeId(), JXTestTarget::staticTypeId());
    EXPECT_TRUE(store->isRegistered(*clone));
    ASSERT_EQ(clone->getChildren().size(), 1u);
    EXPECT_NE(clone->getChildren()[0], child);
    EXPECT_EQ(owning->getValue(), owned);
    // The copy held this target for a moment while it was being constructed. The list shows that
    // it left again when it switched to the clone.
    EXPECT_EQ(owned->getReferencingAttributes(), References{owning});
    EXPECT_EQ(clone->getReferencingAttributes(), References{owningCopy});

    // A clone of an unregistered target stays out of the store.
    auto loose = JXTestTarget::create();
    owning->setValue(loose, true);
    // With a null owner no model will delete the copy, so the test holds it in a unique_ptr.
    std::unique_ptr<JXBaseAttribute> looseCopy(owning->clone(nullptr));
    const auto looseClone = static_cast<JXTestOwnedReference*>(looseCopy.get())->getValue();
    ASSERT_NE(looseClone, nullptr);
    EXPECT_FALSE(store->isRegistered(*looseClone));
}

TEST_F(JXBaseAttributeModelTest, DestroyingEitherSideKeepsTheListsTrue)
{
    auto target = JXTestTarget::create();
    // A weak_ptr watches the target without keeping it alive; a shared_ptr here would make the
    // last check fail.
    std::weak_ptr<JXTestTarget> watch = target;
    auto* reference = new JXTestTargetReference("Target", owner.get());
    reference->setValue(target, true);

    // Moving the attribute to another owner keeps the reference.
    auto otherOwner = JXTestModel::create();
    reference->setModel(otherOwner.get());
    EXPECT_EQ(target->getReferencingAttributes(), References{reference});

    // Deleting the attribute itself leaves the list.
    auto* second = new JXTestTargetReference("Second", owner.get());
    second->setValue(target, true);
    // A directly deleted attribute has to leave the target's list in its destructor, or the list
    // would keep a dangling pointer.
    delete second;
    EXPECT_EQ(target->getReferencingAttributes(), References{reference});

    // The target side: while referenced it lives on; when the referring model dies, so does the
    // reference, and the target then dies with its last holder.
    target.reset();
    ASSERT_FALSE(watch.expired());
    // lock() gives a temporary holder that ends with this statement, so it does not prolong the
    // target's life up to the check below.
    EXPECT_EQ(watch.lock()->getReferencingAttributes(), References{reference});
    // The chain runs from the model to its attribute to the target: the model deletes the moved
    // reference, which was the last holder of the target.
    otherOwner.reset();
    EXPECT_TRUE(watch.expired());
}

TEST_F(JXBaseAttributeModelTest, EntityReferenceAcceptsEntitySubclassesOnly)
{
    auto entity = JXTestEntity::create();
    auto component = JXTestComponent::create();
    store->addModel(entity);
    store->addModel(component);
    auto* reference = new JXAttributeEntity("Entity", owner.get());
    reference->unpackConnections(connectionsWithId(static_cast<std::uint32_t>(entity->getId())));
    EXPECT_EQ(reference->getValue(), entity);
    // The component is in the store, so its id resolves, but it is no entity. The reference ends
    // up null and the entity it held before loses its entry.
    reference->unpackConnections(connectionsWithId(static_cast<std::uint32_t>(component->getId())));
    EXPECT_EQ(reference->getValue(), nullptr);
    EXPECT_TRUE(entity->getReferencingAttributes().empty());
    EXPECT_STREQ(reference->className(), "JXAttributeEntity");
}

TEST_F(JXBaseAttributeModelTest, ComponentReferenceReportsChangesOfItsTarget)
{
    auto first = JXTestComponent::create();
    auto second = JXTestComponent::create();
    store->addModel(first);
    store->addModel(second);
    auto* reference = new JXAttributeComponent("Component", owner.get());

    // The connection pass observes the target without a report; the target's changes then
    // arrive as value changes of the reference.
    reference->unpackConnections(connectionsWithId(static_cast<std::uint32_t>(first->getId())));
    EXPECT_TRUE(first->hasConsumer(reference));
    EXPECT_EQ(reports("Component"), 0u);
    first->setName("renamed");
    first->notifyChanged();
    // One report from the rename and one from notifyChanged, both made on the target and passed on
    // by the reference.
    EXPECT_EQ(reports("Component"), 2u);

    // A new target: the old one is no longer observed.
    reference->setValue(second);
    EXPECT_FALSE(first->hasConsumer(reference));
    EXPECT_TRUE(second->hasConsumer(reference));
    first->setName("again");
    // The third report is setValue's own. The rename of the first component just before adds none,
    // since the reference no longer listens to it.
    EXPECT_EQ(reports("Component"), 3u);
    second->setName("second");
    EXPECT_EQ(reports("Component"), 4u);

    // Clearing the reference stops the observation, also silently; so does the attribute's end.
    reference->setValue(nullptr, true);
    // The silent flag holds back the report but not the unsubscribing; otherwise changes of a
    // model that is no longer referred to would still come through.
    EXPECT_FALSE(second->hasConsumer(reference));
    EXPECT_EQ(reports("Component"), 4u);
    reference->unpackConnections(connectionsWithId(static_cast<std::uint32_t>(second->getId())));
    EXPECT_TRUE(second->hasConsumer(reference));
    // The destructor must end the observation too, or the component's next change would be sent to
    // a deleted consumer.
    delete reference;
    EXPECT_FALSE(second->hasConsumer(reference));
    EXPECT_TRUE(second->getReferencingAttributes().empty());
}

TEST_F(JXBaseAttributeModelTest, ComponentsReferringToEachOtherForwardOnce)
{
    auto a = JXTestComponent::create();
    auto b = JXTestComponent::create();
    auto* aToB = new JXAttributeComponent("Other", a.get());
    auto* bToA = new JXAttributeComponent("Other", b.get());
    // From here on the two observe each other: a change in a reaches b through bToA, and a change
    // in b reaches a through aToB. Without a stop, one rename would go round for ever.
    aToB->setValue(b);
    bToA->setValue(a);
    JXRecordingConsumer aEvents;
    JXRecordingConsumer bEvents;
    // The recorders join after the references, so on both models they hear a change after the
    // reference does. The expected order of events depends on this.
    a->addConsumer(&aEvents);
    b->addConsumer(&bEvents);

    // b's reference hears a first (it registered first) and passes the change to b, whose own
    // reference passes it back to a once; a's name change reaches a's recorder last.
    a->setName("changed");
    EXPECT_EQ(aEvents.events, (std::vector<std::string>{"attr:Other:0", "attr:Name:0"}));
    // b reports once. When the change comes back to a, bToA does not forward it a second time, or
    // this list would hold two entries.
    EXPECT_EQ(bEvents.events, (std::vector<std::string>{"attr:Other:0"}));

    // The recorders are local variables, so they are taken off the models before they go out of
    // scope.
    a->removeConsumer(&aEvents);
    b->removeConsumer(&bEvents);
    // The two components hold each other: break the cycle so both die.
    aToB->setValue(nullptr, true);
    bToA->setValue(nullptr, true);
}

TEST_F(JXBaseAttributeModelTest, AnimationReferenceTakesLoopFromItsTarget)
{
    auto animation = JXTestTarget::create();
    animation->loop = false;
    store->addModel(animation);
    auto* reference = new JXTestAnimationReference("Animation", owner.get());
    // Without a target the reference answers true. The animation's flag was set to false so that
    // the two sources of the answer can be told apart.
    EXPECT_TRUE(reference->getLoop());
    EXPECT_STREQ(reference->className(), "JXTestAnimationReference");

    reference->unpackConnections(readMapWith("overridden", false));
    // A map without "value" leaves the target null, so the default answer stays.
    EXPECT_TRUE(reference->getLoop());
    reference->unpackConnections(connectionsWithId(static_cast<std::uint32_t>(animation->getId())));
    EXPECT_FALSE(reference->getLoop());

    // A copy owns a registered clone and keeps the loop flag.
    std::unique_ptr<JXBaseAttribute> copy(reference->clone(nullptr));
    auto* animationCopy = static_cast<JXTestAnimationReference*>(copy.get());
    EXPECT_FALSE(animationCopy->getLoop());
    ASSERT_NE(animationCopy->getValue(), nullptr);
    EXPECT_NE(animationCopy->getValue(), animation);
    // The clone is in the store because the animation it came from was added to it above.
    EXPECT_TRUE(store->isRegistered(*animationCopy->getValue()));
}

TEST_F(JXBaseAttributeModelTest, TheModelConnectionPassRestoresItsReferencesSilently)
{
    auto target = JXTestTarget::create();
    auto component = JXTestComponent::create();
    store->addModel(target);
    store->addModel(component);
    auto* reference = new JXTestTargetReference("Target", owner.get());
    auto* componentReference = new JXAttributeComponent("Component", owner.get());
    reference->setValue(target, true);
    componentReference->setValue(component, true);

    JXMessagePackMap connections = packing();
    // The model gathers the connection data of its attributes into one map, so both references
    // travel together.
    owner->packConnections(connections);
    const JXMessagePackMap read = roundTrip(connections);

    auto fresh = JXTestModel::create();
    // The attributes must exist under the same names before unpackConnections, which hands the
    // saved ids to attributes that are already there.
    auto* freshReference = new JXTestTargetReference("Target", fresh.get());
    auto* freshComponent = new JXAttributeComponent("Component", fresh.get());
    JXRecordingConsumer freshEvents;
    // Added after the attributes were created, so that attaching them cannot show up among the
    // recorded events.
    fresh->addConsumer(&freshEvents);
    fresh->unpackConnections(read);
    EXPECT_EQ(freshReference->getValue(), target);
    EXPECT_EQ(freshComponent->getValue(), component);
    // Restoring a component reference also restores the observation, not just the pointer, so
    // later changes of the component reach the new model.
    EXPECT_TRUE(component->hasConsumer(freshComponent));
    // The original model is still alive and keeps its reference, so the restored one joins the
    // list behind it.
    EXPECT_EQ(target->getReferencingAttributes(), (References{reference, freshReference}));
    EXPECT_TRUE(freshEvents.events.empty());
    fresh->removeConsumer(&freshEvents);
}

}  // namespace

