// N dynamic boxes falling onto a ground and piling up, for 240 fixed steps (4 s): the physics and
// collision phases of a 3D screen whose boxes are asset entities with physics components (the
// components' update, the world's step with the motion states writing the nodes, the contact
// records and their "Collide" signals, which nobody receives), against stepSimulation of a bare
// Bullet world with the same boxes, shapes, masses, ground and step and no motion states.
// Counters: steps per second and contact manifolds per step. BM_ScreenOverBareBullet runs the two
// in turn and reports the ratio of each pair.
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

#include <algorithm>
#include <chrono>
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

double millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// The asset every box entity is made from: one dynamic unit cube of kMass.
std::shared_ptr<JXModelAsset> boxAsset()
{
    auto asset = JXModelAsset::create();
    auto physics = JXModelComponentPhysics3D::create();
    set<JXAttributeString>(*physics, "Object Type", "kDynamic");
    set<JXAttributeString>(*physics, "Collision Shape", "kCubeShape");
    set<JXAttributeFloat>(*physics, "Mass", kMass);
    asset->addChild(physics);
    return asset;
}

// A headless 3D screen whose boxes are asset entities with physics components, over the ground.
class ScreenRun {
public:
    ScreenRun(const std::shared_ptr<JXModelScene>& scene, const std::shared_ptr<JXModelAsset>& asset,
              const std::vector<btVector3>& positions)
        : m_screen(JXScreenScene3D::create(scene))
    {
        m_screen->init();
        m_world = m_screen->getPhysicsWorld();
        m_ground = std::make_unique<Ground>(m_world);
        for (const btVector3& p : positions) {
            // Placed before joining, so each body is made where it starts (not all at the origin).
            auto* entity = static_cast<JXEntityAssetCc*>(m_screen->createEntityFromAsset(asset, nullptr, true));
            entity->setPosition3D(fw::Vec3(p.x() * 50, p.y() * 50, p.z() * 50));
            m_screen->attachPendingEntityNow(entity);
            m_components.push_back(entity->getPhysicsComponent());
        }
    }
    ~ScreenRun()
    {
        m_world->removeRigidBody(&m_ground->body);
        m_screen->release();
        fw::AutoreleasePool::getInstance().clear();
    }
    ScreenRun(const ScreenRun&) = delete;
    ScreenRun& operator=(const ScreenRun&) = delete;

    // The screen's physics and collision phases for kSteps steps; adds the manifolds delivered.
    void steps(double& manifolds)
    {
        for (int step = 0; step < kSteps; ++step) {
            for (JXComponentPhysics3D* component : m_components) component->update(kDt);
            m_world->step(kDt);
            manifolds += JXComponentPhysics3D::deliverContactManifolds(*m_world->getDispatcher());
        }
    }

private:
    JXScreenScene3D* m_screen;
    JXDiscreteDynamicsWorld* m_world = nullptr;
    std::unique_ptr<Ground> m_ground;
    std::vector<JXComponentPhysics3D*> m_components;
};

// A bare Bullet world set up as the screen's, with the same boxes and no motion states.
class BareRun {
public:
    explicit BareRun(const std::vector<btVector3>& positions)
        : m_configuration(constructionInfo())
        , m_dispatcher(&m_configuration)
        , m_world(&m_dispatcher, &m_broadphase, &m_solver, &m_configuration)
    {
        m_world.setGravity(btVector3(0, -9.8f, 0));
        m_ground = std::make_unique<Ground>(&m_world);
        btVector3 inertia(0, 0, 0);
        m_box.calculateLocalInertia(kMass, inertia);
        for (const btVector3& p : positions) {
            btRigidBody::btRigidBodyConstructionInfo body(kMass, nullptr, &m_box, inertia);
            body.m_startWorldTransform.setOrigin(p);
            body.m_friction = 0.5f;
            body.m_restitution = 0.1f;
            body.m_rollingFriction = 0.0f;
            body.m_linearSleepingThreshold = 0.8f;
            body.m_angularSleepingThreshold = 1.0f;
            m_bodies.push_back(std::make_unique<btRigidBody>(body));
            m_world.addRigidBody(m_bodies.back().get(), JXPhysicsFilter::kDynamic | JXPhysicsFilter::kFiltered,
                                 JXPhysicsFilter::kDynamic | JXPhysicsFilter::kStatic | JXPhysicsFilter::kSensor);
        }
    }
    ~BareRun()
    {
        for (auto& body : m_bodies) m_world.removeRigidBody(body.get());
        m_world.removeRigidBody(&m_ground->body);
    }
    BareRun(const BareRun&) = delete;
    BareRun& operator=(const BareRun&) = delete;

    void steps(double& manifolds)
    {
        for (int step = 0; step < kSteps; ++step) {
            m_world.stepSimulation(kDt, 1, kDt);  // the scene's defaults: warp 1, one sub-step
            manifolds += m_dispatcher.getNumManifolds();
        }
    }

private:
    static btDefaultCollisionConstructionInfo constructionInfo()
    {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 4096;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 4096;
        info.m_customCollisionAlgorithmMaxElementSize = 0;
        info.m_useEpaPenetrationAlgorithm = 1;
        return info;
    }

    btDefaultCollisionConfiguration m_configuration;
    btCollisionDispatcher m_dispatcher;
    btDbvtBroadphase m_broadphase;
    btSequentialImpulseConstraintSolver m_solver;
    btDiscreteDynamicsWorld m_world;
    std::unique_ptr<Ground> m_ground;
    btBoxShape m_box{kBoxHalf};
    std::vector<std::unique_ptr<btRigidBody>> m_bodies;
};

// What the screen's runs share: the offscreen view the entities' nodes belong to, the box asset and
// the scene model.
struct ScreenSetUp {
    fw::GLViewEGL* view = bench::openOffscreenView();
    std::shared_ptr<JXModelAsset> asset = boxAsset();
    std::shared_ptr<JXModelScene> scene = JXModelScene::create();
    ~ScreenSetUp()
    {
        JXModelController::getInstance()->clear();
        if (view) bench::closeOffscreenView(view);
    }
};

// Times the steps of one run per iteration, its making and removal left out; reports steps per
// second and manifolds per step.
template <class MakeRun>
void timeRuns(benchmark::State& state, MakeRun&& makeRun)
{
    double manifolds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto run = makeRun();
        state.ResumeTiming();
        run->steps(manifolds);
        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
    }
    state.counters["steps"] = benchmark::Counter(kSteps, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["manifolds_per_step"] = manifolds / (static_cast<double>(state.iterations()) * kSteps);
}

void BM_ScreenPhysicsAndCollision(benchmark::State& state)
{
    const ScreenSetUp setUp;
    if (!setUp.view) {
        state.SkipWithError("no EGL");
        return;
    }
    const std::vector<btVector3> positions = boxPositions(static_cast<int>(state.range(0)));
    timeRuns(state, [&] { return std::make_unique<ScreenRun>(setUp.scene, setUp.asset, positions); });
}
BENCHMARK(BM_ScreenPhysicsAndCollision)->Arg(100)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

void BM_BareBulletWorld(benchmark::State& state)
{
    const std::vector<btVector3> positions = boxPositions(static_cast<int>(state.range(0)));
    timeRuns(state, [&] { return std::make_unique<BareRun>(positions); });
}
BENCHMARK(BM_BareBulletWorld)->Arg(100)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

// The two above in turn, kPairs times, in alternating order: the median of the screen's runs and
// of the bare world's, and of the pairs' ratios (`screen_over_bare`).
constexpr int kPairs = 7;

void BM_ScreenOverBareBullet(benchmark::State& state)
{
    const ScreenSetUp setUp;
    if (!setUp.view) {
        state.SkipWithError("no EGL");
        return;
    }
    const std::vector<btVector3> positions = boxPositions(static_cast<int>(state.range(0)));
    std::vector<double> screenMs, bareMs, ratios;
    double screenManifolds = 0;
    double bareManifolds = 0;
    const auto timeScreen = [&] {
        ScreenRun run(setUp.scene, setUp.asset, positions);
        const auto start = std::chrono::steady_clock::now();
        run.steps(screenManifolds);
        screenMs.push_back(millisecondsSince(start));
    };
    const auto timeBare = [&] {
        BareRun run(positions);
        const auto start = std::chrono::steady_clock::now();
        run.steps(bareManifolds);
        bareMs.push_back(millisecondsSince(start));
    };
    for (auto _ : state) {
        for (int pair = 0; pair < kPairs; ++pair) {
            if (pair % 2 == 0) {
                timeScreen();
                timeBare();
            } else {
                timeBare();
                timeScreen();
            }
            ratios.push_back(screenMs.back() / bareMs.back());
        }
    }
    state.counters["screen_ms"] = median(screenMs);
    state.counters["bare_ms"] = median(bareMs);
    state.counters["screen_over_bare"] = median(ratios);
    state.counters["manifolds_per_step"] = screenManifolds / (kPairs * kSteps);
    state.counters["bare_manifolds_per_step"] = bareManifolds / (kPairs * kSteps);
}
BENCHMARK(BM_ScreenOverBareBullet)->Arg(100)->Arg(3000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
