/*
 * Moves one joint between three entities by re-linking, detaching and releasing it, and checks
 * after each step that no entity still lists a former partner.
 */
#include "JXMinimalModelClasses.h"
#include "JXPhysicsStandIns.h"

#include <gtest/gtest.h>

#include <list>

// The joint tells both ends when it gets new ends, detaches or dies.
TEST(PhysicsLinker, LinkerUnlinksItsEnds)
{
    auto* a = new JXEntityCc(nullptr, nullptr);
    auto* b = new JXEntityCc(nullptr, nullptr);
    auto* c = new JXEntityCc(nullptr, nullptr);
    auto* linker = new JXEntityLinkerCc(JXModelEntityLinker::create(), nullptr);
    // The linker only takes entries out of the entities' lists; the test adds them itself, in both
    // directions, because each entity keeps its own list.
    auto link = [&](JXEntityCc* x, JXEntityCc* y) {
        linker->setEntities(x, y);
        x->addLinkedEntity(y);
        y->addLinkedEntity(x);
    };
    link(a, b);
    linker->onAddedToScene();
    EXPECT_TRUE(linker->isJointBuilt());
    link(a, c);
    EXPECT_EQ(a->getLinkedEntities(), std::list<JXEntityCc*>{c});
    EXPECT_TRUE(b->getLinkedEntities().empty());
    linker->detach();
    EXPECT_FALSE(linker->isJointBuilt());
    EXPECT_EQ(linker->getEntityA(), nullptr);
    EXPECT_TRUE(a->getLinkedEntities().empty());
    link(b, c);
    linker->release();
    EXPECT_TRUE(b->getLinkedEntities().empty());
    EXPECT_TRUE(c->getLinkedEntities().empty());
    // Released last, since the checks above still read their lists.
    for (JXEntityCc* e : {a, b, c}) e->release();
}
