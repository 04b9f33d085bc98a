#include "JXMinimalModelClasses.h"
#include "JXPhysicsStandIns.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A world on its own Bullet parts, recording the length of every internal step.
struct World {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    JXDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<btScalar> ticks;

    World()
    {
        world.setInternalTickCallback(
            [](btDynamicsWorld* w, btScalar step) { static_cast<World*>(w->getWorldUserInfo())->ticks.push_back(step); },
            this);
    }
};

}  // namespace

TEST(PhysicsWorld, StepsWithTimeWarpAndSubSteps)
{
    struct Case {
        float timeWarp;
        float subSteps;
        std::vector<btScalar> ticks;
    };
    const Case cases[] = {
        {1.0f, 1.0f, {1.0f / 60.0f}},
        {1.0f, 4.0f, {1.0f / 240.0f, 1.0f / 240.0f, 1.0f / 240.0f, 1.0f / 240.0f}},
        {1.0f, 0.0f, {1.0f / 60.0f}},
        {0.5f, 0.0f, {0.5f / 60.0f}},
    };
    for (const Case& c : cases) {
        World w;
        w.world.timeWarp = c.timeWarp;
        w.world.subSteps = c.subSteps;
        w.world.step(1.0f / 60.0f);
        ASSERT_EQ(w.ticks.size(), c.ticks.size()) << c.timeWarp << " " << c.subSteps;
        for (std::size_t i = 0; i < c.ticks.size(); ++i) EXPECT_NEAR(w.ticks[i], c.ticks[i], 1e-7f);
    }
}

// The joint tells both ends when it gets new ends, detaches or dies.
TEST(PhysicsWorld, LinkerUnlinksItsEnds)
{
    auto* a = new JXEntityCc(nullptr, nullptr);
    auto* b = new JXEntityCc(nullptr, nullptr);
    auto* c = new JXEntityCc(nullptr, nullptr);
    auto* linker = new JXEntityLinkerCc(JXModelEntityLinker::create(), nullptr);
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
    for (JXEntityCc* e : {a, b, c}) e->release();
}
