// A 3D scene of 5,000 asset entities without meshes (one component each): the time of the
// screen's initialisation (world, entity nodes and their components, default camera), of the
// first fixed step (which parents every entity made), of a steady fixed step with 200 ghost
// objects each penetrating a body, of the collision phase alone, and of a step that purges every
// entity. The entities sit directly in the scene: a level section's entities are made by the
// level path, which does not place sections yet.
#include "JXAllModelClasses.h"
#include "JXComponentCollision.h"
#include "JXDiscreteDynamicsWorld.h"
#include "JXEntityCc.h"
#include "JXModelAsset.h"
#include "JXModelEntityAsset.h"
#include "JXModelScene.h"
#include "JXPhysicsUserData.h"
#include "JXScreenScene3D.h"
#include "OffscreenBench.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int kEntities = 5000;
constexpr int kGhosts = 200;
constexpr float kStep = 1.0f / 60.0f;

std::shared_ptr<JXModelScene> sceneOf(int entities)
{
    auto scene = JXModelScene::create();
    auto asset = JXModelAsset::create();
    asset->addChild(JXModelComponentDelay::create());
    for (int i = 0; i < entities; ++i) {
        auto entity = JXModelEntityAsset::create();
        entity->setAsset(asset);
        scene->addChild(entity);
    }
    return scene;
}

// The screen over the scene, initialised.
JXScreenScene3D* initialisedScreen(const std::shared_ptr<JXModelScene>& scene)
{
    JXScreenScene3D* screen = JXScreenScene3D::create(scene);
    screen->init();
    return screen;
}

// Releases the screen and, with the autoreleased objects, everything it made.
void releaseScreen(JXScreenScene3D* screen)
{
    screen->release();
    fw::AutoreleasePool::getInstance().clear();
}

// Runs measure over a scene of kEntities entities on the offscreen view; without EGL the
// benchmark is skipped.
template <class Measure>
void onOffscreenScene(benchmark::State& state, Measure&& measure)
{
    fw::GLViewEGL* view = bench::openOffscreenView();
    if (!view) {
        state.SkipWithError("no EGL");
        return;
    }
    measure(sceneOf(kEntities));
    bench::closeOffscreenView(view);
}

void BM_Init(benchmark::State& state)
{
    onOffscreenScene(state, [&](const std::shared_ptr<JXModelScene>& scene) {
        for (auto _ : state) {
            JXScreenScene3D* screen = initialisedScreen(scene);
            state.PauseTiming();
            releaseScreen(screen);
            state.ResumeTiming();
        }
    });
}
BENCHMARK(BM_Init)->Unit(benchmark::kMillisecond);

// The first fixed step: the Parenting phase takes every entity, then all phases run once.
void BM_FirstUpdate(benchmark::State& state)
{
    onOffscreenScene(state, [&](const std::shared_ptr<JXModelScene>& scene) {
        for (auto _ : state) {
            state.PauseTiming();
            JXScreenScene3D* screen = initialisedScreen(scene);
            state.ResumeTiming();
            screen->update(kStep);
            state.PauseTiming();
            releaseScreen(screen);
            state.ResumeTiming();
        }
    });
}
BENCHMARK(BM_FirstUpdate)->Unit(benchmark::kMillisecond);

// Counts its contacts instead of keeping them.
struct CountingSensor : JXComponentCollision {
    void onContact(const JXPhysicsUserData*) override { ++contacts; }
    long contacts = 0;
};

// kGhosts sensor spheres, each penetrating a box of its own, far apart from each other.
class Ghosts {
public:
    explicit Ghosts(btDiscreteDynamicsWorld* world) : m_world(world)
    {
        m_sensor = new CountingSensor();
        m_ghostRecord.collision = m_sensor;
        for (int i = 0; i < kGhosts; ++i) {
            const btVector3 at(static_cast<btScalar>(i) * 10.0f, 0.0f, 0.0f);
            auto* ghost = new btPairCachingGhostObject();
            ghost->setCollisionShape(&m_sphere);
            ghost->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
            ghost->setCollisionFlags(ghost->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            ghost->setUserPointer(&m_ghostRecord);
            world->addCollisionObject(ghost, btBroadphaseProxy::SensorTrigger, btBroadphaseProxy::DefaultFilter);
            auto* body = new btCollisionObject();
            body->setCollisionShape(&m_box);
            body->setWorldTransform(btTransform(btQuaternion::getIdentity(), at + btVector3(1.0f, 0.0f, 0.0f)));
            body->setUserPointer(&m_bodyRecord);
            world->addCollisionObject(body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::SensorTrigger);
            m_objects.push_back(ghost);
            m_objects.push_back(body);
        }
    }
    ~Ghosts()
    {
        for (btCollisionObject* object : m_objects) {
            m_world->removeCollisionObject(object);
            delete object;
        }
        m_sensor->release();
    }
    long contacts() const { return m_sensor->contacts; }

private:
    btDiscreteDynamicsWorld* m_world;
    btSphereShape m_sphere{1.5f};
    btBoxShape m_box{btVector3(1.0f, 1.0f, 1.0f)};
    CountingSensor* m_sensor;
    JXPhysicsUserData m_ghostRecord;
    JXPhysicsUserData m_bodyRecord;
    std::vector<btCollisionObject*> m_objects;
};

// A screen after its first fixed step, with the ghosts in its world.
struct SteadyScreen {
    explicit SteadyScreen(const std::shared_ptr<JXModelScene>& scene)
        : screen(initialisedScreen(scene)), ghosts(screen->getPhysicsWorld())
    {
        screen->update(kStep);
    }
    ~SteadyScreen()
    {
        ghosts.reset();
        releaseScreen(screen);
    }
    JXScreenScene3D* screen;
    std::optional<Ghosts> ghosts;
};

void BM_FixedStep(benchmark::State& state)
{
    onOffscreenScene(state, [&](const std::shared_ptr<JXModelScene>& scene) {
        SteadyScreen steady(scene);
        for (auto _ : state) {
            steady.screen->update(kStep);
        }
    });
}
BENCHMARK(BM_FixedStep)->Unit(benchmark::kMillisecond);

void BM_CollisionPhase(benchmark::State& state)
{
    onOffscreenScene(state, [&](const std::shared_ptr<JXModelScene>& scene) {
        SteadyScreen steady(scene);
        for (auto _ : state) {
            steady.screen->deliverCollisions();
        }
        state.counters["contacts per call"] =
            static_cast<double>(steady.ghosts->contacts()) / static_cast<double>(state.iterations() + 1);
    });
}
BENCHMARK(BM_CollisionPhase)->Unit(benchmark::kMicrosecond);

// A fixed step after every entity was flagged: the Entities Update fills the purge set and the
// Purge removes all of them.
void BM_PurgeAll(benchmark::State& state)
{
    onOffscreenScene(state, [&](const std::shared_ptr<JXModelScene>& scene) {
        for (auto _ : state) {
            state.PauseTiming();
            {
                SteadyScreen steady(scene);
                for (JXEntityCc* entity : steady.screen->getEntities()) entity->remove();
                fw::AutoreleasePool::getInstance().clear();
                state.ResumeTiming();
                steady.screen->update(kStep);
                state.PauseTiming();
            }
            state.ResumeTiming();
        }
    });
}
BENCHMARK(BM_PurgeAll)->Unit(benchmark::kMillisecond);

}  // namespace
