// Teleports: what they catch, which members of their group receive the caught object, and what
// becomes of the caught object and of the teleport after a transfer.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "JXPObjectAssetTeleport.h"
#include "field2d/fixtures/TriggerFieldFixture.h"

namespace {

using fieldtest::Probe;
using fieldtest::TriggerField;

class Teleports : public TriggerField {};

}  // namespace

// Receivers lie strictly within the radius; a radius that is not a number reaches nothing.
TEST_F(Teleports, TheSearchRadiusDecidesWhichTeleportsReceive)
{
    struct Case {
        float radius;
        bool connects;
    };
    const Case cases[] = {{200.0f, false}, {300.0f, false}, {400.0f, true}, {std::numeric_limits<float>::quiet_NaN(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        JXPScreenScene* field = runAgain();
        ASSERT_NE(field, nullptr);
        auto placed = characterModel();
        JXPObjectAssetCharacter* caught = make<JXPObjectAssetCharacter>(field, placed, fw::Vec2(300.0f, 300.0f));
        ASSERT_NE(caught, nullptr);
        JXPObjectAssetTeleport* sender = teleport(field, fw::Vec2(300.0f, 300.0f), {.radius = c.radius});
        JXPObjectAssetTeleport* receiver = teleport(field, fw::Vec2(600.0f, 300.0f), {.radius = c.radius});
        ASSERT_NE(sender->getBody(), nullptr);

        frames(1);
        EXPECT_EQ(sender->getTrackedObject(), caught);
        EXPECT_EQ(sender->getState(), 1);
        const std::vector<JXPObject*> made = madeOf(field, placed);
        ASSERT_EQ(made.size(), c.connects ? 2u : 1u);
        EXPECT_EQ(receiver->isEnabled(), !c.connects);
        if (c.connects) {
            EXPECT_EQ(made.back()->getPosition(), receiver->getPosition()) << "the copy comes out of the receiver";
            EXPECT_EQ(made.back()->getType(), 1);
        }
    }
}

// One contact with three members in range queues a transfer to each of the other two; the
// object that stays on the teleport is copied once per receiver, not once per frame.
TEST_F(Teleports, ACaughtObjectIsSentOnceToEveryReceiver)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    auto placed = characterModel();
    JXPObjectAssetCharacter* caught = make<JXPObjectAssetCharacter>(field, placed, fw::Vec2(300.0f, 300.0f));
    JXPObjectAssetTeleport* sender = teleport(field, fw::Vec2(300.0f, 300.0f));
    JXPObjectAssetTeleport* right = teleport(field, fw::Vec2(550.0f, 300.0f));
    JXPObjectAssetTeleport* up = teleport(field, fw::Vec2(300.0f, 500.0f));

    frames(1);
    EXPECT_FALSE(right->isEnabled());
    EXPECT_FALSE(up->isEnabled());
    EXPECT_EQ(madeOf(field, placed).size(), 3u);

    frames(10);
    EXPECT_EQ(sender->getTrackedObject(), caught) << "it stays tracked while it lives";
    EXPECT_EQ(sender->getState(), 1);
    EXPECT_EQ(madeOf(field, placed).size(), 3u) << "the arriving copies are not caught, nothing is sent again";
    EXPECT_EQ(right->getTrackedObject(), nullptr);

    // Its removal frees the teleport, which then sends the next object it catches.
    caught->setState(JXPObject::kStateRemove);
    EXPECT_EQ(sender->getTrackedObject(), nullptr);
    EXPECT_EQ(sender->getState(), 0);
    EXPECT_TRUE(sender->isEnabled());
    auto next = characterModel();
    make<JXPObjectAssetCharacter>(field, next, fw::Vec2(300.0f, 300.0f));
    frames(1);
    EXPECT_EQ(madeOf(field, next).size(), 3u);
}

TEST_F(Teleports, DeleteInputObjectRemovesTheCaughtObjectAndFreesTheTeleport)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    auto placed = characterModel();
    JXPObjectAssetCharacter* caught = make<JXPObjectAssetCharacter>(field, placed, fw::Vec2(300.0f, 300.0f));
    caught->retain();
    JXPObjectAssetTeleport* sender = teleport(field, fw::Vec2(300.0f, 300.0f), {.deleteInput = true});
    teleport(field, fw::Vec2(600.0f, 300.0f));

    frames(2);
    EXPECT_EQ(caught->getState(), JXPObject::kStateRemove);
    EXPECT_EQ(caught->getParent(), nullptr);
    const std::vector<JXPObject*> made = madeOf(field, placed);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_NE(made.front(), caught);
    EXPECT_EQ(sender->getTrackedObject(), nullptr);
    EXPECT_EQ(sender->getState(), 0);
    EXPECT_TRUE(sender->isEnabled());
    caught->release();
}

// A single-use teleport goes once it sent something and stays while nothing is in range.
TEST_F(Teleports, SingleUseRemovesTheTeleportOnlyAfterASend)
{
    for (const bool inRange : {true, false}) {
        SCOPED_TRACE(inRange);
        JXPScreenScene* field = runAgain();
        ASSERT_NE(field, nullptr);
        make<JXPObjectAssetCharacter>(field, characterModel(), fw::Vec2(300.0f, 300.0f));
        JXPObjectAssetTeleport* sender =
            teleport(field, fw::Vec2(300.0f, 300.0f), {.radius = inRange ? 400.0f : 100.0f, .singleUse = true});
        sender->retain();
        teleport(field, fw::Vec2(600.0f, 300.0f));

        frames(2);
        EXPECT_EQ(sender->getParent() != nullptr, !inRange);
        EXPECT_EQ(sender->getState(), inRange ? JXPObject::kStateRemove : 1);
        EXPECT_EQ(sender->getTrackedObject() != nullptr, !inRange);
        sender->release();
    }
}

// Members of a group: the same "Group ID" as a float, and a kind of exactly 256.
TEST_F(Teleports, ReceiversAreTheMembersOfTheSendersGroup)
{
    struct Case {
        float receiverGroup;
        int extraKind;
        bool receives;
    };
    const Case cases[] = {{2.0f, 0, true}, {2.0001f, 0, false}, {2.0f, 512, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.receiverGroup);
        SCOPED_TRACE(c.extraKind);
        JXPScreenScene* field = runAgain();
        ASSERT_NE(field, nullptr);
        auto placed = characterModel();
        make<JXPObjectAssetCharacter>(field, placed, fw::Vec2(300.0f, 300.0f));
        teleport(field, fw::Vec2(300.0f, 300.0f), {.group = 2});
        JXPObjectAssetTeleport* receiver = teleport(field, fw::Vec2(600.0f, 300.0f), {.group = c.receiverGroup});
        receiver->setType(JXPObjectAssetTeleport::kKind | c.extraKind);
        frames(1);
        EXPECT_EQ(madeOf(field, placed).size(), c.receives ? 2u : 1u);
    }
}

// What a teleport catches, by the other object's kind and state and by its own condition.
TEST_F(Teleports, OnlyLivingCharacterSideObjectsAreCaught)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    struct Case {
        const char* name;
        int kind;
        int state;
        fieldtest::TeleportSetup setup;
        int teleportState;
        bool enabled;
        bool caught;
    };
    const Case cases[] = {
        {"character or actor", 1, 0, {}, 0, true, true},
        {"power-up", 4, 0, {}, 0, true, false},
        {"enemy unit", 2, 0, {}, 0, true, false},
        {"a unit's spawned copy", 1 | 16, 0, {}, 0, true, false},
        {"dead character", 1, 4, {}, 0, true, false},
        {"character being removed", 1, 7, {}, 0, true, false},
        {"exit-only teleport", 1, 0, {.exitOnly = true}, 0, true, false},
        {"teleport that received", 1, 0, {}, 0, false, false},
        {"teleport already sending", 1, 0, {}, 1, true, false},
        {"dead teleport", 1, 0, {}, 4, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JXPObjectAssetTeleport* gate = teleport(field, fw::Vec2(200.0f, 200.0f), c.setup);
        gate->setState(c.teleportState);
        gate->setEnabled(c.enabled);
        Probe* other = fieldtest::addProbe(field, c.kind, c.state);
        gate->beginContact(other, nullptr, true);
        EXPECT_EQ(gate->getTrackedObject() == other, c.caught);
        EXPECT_EQ(gate->getPendingState(), c.caught ? 1 : JXPObject::kNoPendingState);
        gate->setState(JXPObject::kStateRemove);
        other->setState(JXPObject::kStateRemove);
    }
}

// A teleport that goes first takes its removal callback off the object it tracks.
TEST_F(Teleports, ATeleportThatGoesLeavesNoCallbackOnItsObject)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    JXPObjectAssetTeleport* gate = teleport(field, fw::Vec2(200.0f, 200.0f));
    Probe* other = fieldtest::addProbe(field, 1);
    gate->beginContact(other, nullptr, true);
    ASSERT_EQ(gate->getTrackedObject(), other);
    gate->removeFromParent();  // the layer held the last reference
    other->setState(JXPObject::kStateRemove);
    EXPECT_EQ(other->addEventCallback(JXPObjectAsset::kRemovalEvent, nullptr, nullptr), 1);
}

// The receiver lies far behind the view and leaves the deletion frame in the step its sender
// fires: the transfer to it is dropped, the caught object stays the only one and stays tracked.
TEST_F(Teleports, ATransferToAReceiverRemovedInTheSameStepIsDropped)
{
    setMargins(300.0f, 550.0f);
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    auto placed = characterModel();
    JXPObjectAssetCharacter* caught = make<JXPObjectAssetCharacter>(field, placed, fw::Vec2(300.0f, 300.0f));
    JXPObjectAssetTeleport* sender = teleport(field, fw::Vec2(300.0f, 300.0f), {.radius = 2000.0f});
    teleport(field, fw::Vec2(-1000.0f, 320.0f), {.radius = 2000.0f});
    fw::AutoreleasePool::getInstance().clear();  // the game layer alone holds them, as in play

    frames(1);
    EXPECT_EQ(field->findTeleports(1.0f), std::vector<JXPObjectAssetTeleport*>{sender})
        << "the receiver went in the step the sender fired";
    EXPECT_EQ(sender->getTrackedObject(), caught);
    EXPECT_EQ(madeOf(field, placed), std::vector<JXPObject*>{caught});
    EXPECT_EQ(field->getPendingTransferCount(), 0);
}
