// N dynamic boxes falling onto a ground and piling up, for 240 fixed steps (4 s): the physics and
// collision phases of a 3D screen whose boxes are asset entities with physics components (the
// components' update, the world's step with the motion states writing the nodes, the contact
// records and their "Collide" signals, which nobody receives), against stepSimulation of a bare
// Bullet world with the same boxes, shapes, masses, ground and step and no motion states.
// Counters: steps per second and contact
// manifolds per step.
#include "JXAttributeFloat.h"
#include "JXAttributeStringList.h"
#include "JXComponentPhysics3D.h"
#include "JXDiscreteDynamicsWorld.h"
#include "JXEntityAssetCc.h"
#include "JXEntityGroundCc.h"
#include "JXModelAsset.h"
#include "JXModelComponentPhysics3D.h"
#include "JXModelController.h"
#include "JXModelScene.h"
#include "JXPhysicsFilterBits.h"
#include "JXScreenScene3D.h"
#include "OffscreenBench.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kSteps = 240;
constexpr float kDt = 1.0f / 60.0f;
constexpr float kMass = 2.0f;
const btVector3 kBoxHalf(1, 1, 1);    // the component's unit cube, in physics units
const btVector3 kGroundHalf(100, 1, 100);

// Columns of ten boxes over a square, 2.5 units apart, the lowest 3 units up (physics units).
std::vector<btVector3> boxPositions(int count)
{
    const int columns = static_cast<int>(std::ceil(std::sqrt(count / 10.0)));
    std::vector<btVector3> positions;
    for (int i = 0; i < count; ++i) {
        const int column = i % (columns * columns);
        const int level = i / (columns * columns);
        positions.emplace_back(2.5f * (column % columns), 3.0f + 2.5f * level, 2.5f * (column / columns));
    }
    return positions;
}

template <class Attribute, class Value> void set(JXModel& model, const char* name, const Value& value)
{
    dynamic_cast<Attribute*>(model.getAttribute(name))->setValue(value);
}

// The ground as the ground entity places it: a static box of its own record, no component.
struct Ground {
    btBoxShape shape{kGroundHalf};
    btRigidBody body{0, nullptr, &shape};
    JXPhysicsUserData record;

    explicit Ground(btDiscreteDynamicsWorld* world)
    {
        record.ground = reinterpret_cast<JXEntityGroundCc*>(&record);
        body.setUserPointer(&record);
        world->addRigidBody(&body, JXPhysicsFilter::kStatic, JXPhysicsFilter::kDynamic | JXPhysicsFilter::kSensor);
    }
};

void BM_ScreenPhysicsAndCollision(benchmark::State& state)
{
    fw::GLViewEGL* view = bench::openOffscreenView();
    if (!view) {
        state.SkipWithError("no EGL");
        return;
    }
    const std::vector<btVector3> positions = boxPositions(static_cast<int>(state.range(0)));
    auto asset = JXModelAsset::create();
    auto physics = JXModelComponentPhysics3D::create();
    set<JXAttributeString>(*physics, "Object Type", "kDynamic");
    set<JXAttributeString>(*physics, "Collision Shape", "kCubeShape");
    set<JXAttributeFloat>(*physics, "Mass", kMass);
    asset->addChild(physics);
    auto scene = JXModelScene::create();
    double manifolds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        JXScreenScene3D* screen = JXScreenScene3D::create(scene);
        screen->init();
        JXDiscreteDynamicsWorld* world = screen->getPhysicsWorld();
        auto ground = std::make_unique<Ground>(world);
        std::vector<JXComponentPhysics3D*> components;
        for (const btVector3& p : positions) {
            // Placed before joining, so each body is made where it starts (not all at the origin).
            auto* entity = static_cast<JXEntityAssetCc*>(screen->createEntityFromAsset(asset, nullptr, true));
            entity->setPosition3D(fw::Vec3(p.x() * 50, p.y() * 50, p.z() * 50));
            screen->attachPendingEntityNow(entity);
            components.push_back(entity->getPhysicsComponent());
        }
        state.ResumeTiming();
        for (int step = 0; step < kSteps; ++step) {
            for (JXComponentPhysics3D* component : components) component->update(kDt);
            world->step(kDt);
            manifolds += JXComponentPhysics3D::deliverContactManifolds(*world->getDispatcher());
        }
        state.PauseTiming();
        world->removeRigidBody(&ground->body);
        screen->release();
        fw::AutoreleasePool::getInstance().clear();
        state.ResumeTiming();
    }
    state.counters["steps"] = benchmark::Counter(kSteps, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["manifolds_per_step"] = manifolds / (static_cast<double>(state.iterations()) * kSteps);
    JXModelController::getInstance()->clear();
    bench::closeOffscreenView(view);
}
BENCHMARK(BM_ScreenPhysicsAndCollision)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_BareBulletWorld(benchmark::State& state)
{
    const std::vector<btVector3> positions = boxPositions(static_cast<int>(state.range(0)));
    double manifolds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The screen's world set-up.
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 4096;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 4096;
        info.m_customCollisionAlgorithmMaxElementSize = 0;
        info.m_useEpaPenetrationAlgorithm = 1;
        btDefaultCollisionConfiguration configuration(info);
        btCollisionDispatcher dispatcher(&configuration);
        btDbvtBroadphase broadphase;
        btSequentialImpulseConstraintSolver solver;
        btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
        world.setGravity(btVector3(0, -9.8f, 0));
        auto ground = std::make_unique<Ground>(&world);
        btBoxShape box(kBoxHalf);
        btVector3 inertia(0, 0, 0);
        box.calculateLocalInertia(kMass, inertia);
        std::vector<std::unique_ptr<btRigidBody>> bodies;
        for (const btVector3& p : positions) {
            btRigidBody::btRigidBodyConstructionInfo body(kMass, nullptr, &box, inertia);
            body.m_startWorldTransform.setOrigin(p);
            body.m_friction = 0.5f;
            body.m_restitution = 0.1f;
            body.m_rollingFriction = 0.0f;
            body.m_linearSleepingThreshold = 0.8f;
            body.m_angularSleepingThreshold = 1.0f;
            bodies.push_back(std::make_unique<btRigidBody>(body));
            world.addRigidBody(bodies.back().get(), JXPhysicsFilter::kDynamic | JXPhysicsFilter::kFiltered,
                               JXPhysicsFilter::kDynamic | JXPhysicsFilter::kStatic | JXPhysicsFilter::kSensor);
        }
        state.ResumeTiming();
        for (int step = 0; step < kSteps; ++step) {
            world.stepSimulation(kDt, 1, kDt);  // the scene's defaults: warp 1, one sub-step
            manifolds += dispatcher.getNumManifolds();
        }
        state.PauseTiming();
        for (auto& body : bodies) world.removeRigidBody(body.get());
        world.removeRigidBody(&ground->body);
        ground.reset();
        state.ResumeTiming();
    }
    state.counters["steps"] = benchmark::Counter(kSteps, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["manifolds_per_step"] = manifolds / (static_cast<double>(state.iterations()) * kSteps);
}
BENCHMARK(BM_BareBulletWorld)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
