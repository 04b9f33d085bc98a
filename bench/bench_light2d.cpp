// One 2D light with shadows on and 80 eight-vertex casters in range, updated as a frame does,
// against its floor: the same number of bare b2World::RayCast calls with a closest-hit callback
// plus the one box query. The two are timed in turn within each iteration and reported as the
// ratio of their totals (light_over_floor).
#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXModelObjectLight.h"
#include "JXPObjectAssetLight.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int kCasters = 80;
constexpr float kRadius = 10.0f;

// Stands in for a game object that blocks light; it has no model, and each fixture's user data
// carries a pointer to one of these.
class Caster : public JXPObjectAsset {
public:
    Caster() : JXPObjectAsset(nullptr) {}
    bool blocksLight() const override { return true; }
};

class ClosestHit : public b2RayCastCallback {
public:
    // Returning the hit's own fraction clips the ray there, so Box2D reports only nearer fixtures
    // afterwards and the last point stored is the closest. A ray that hits nothing leaves point at
    // the origin.
    float ReportFixture(b2Fixture*, const b2Vec2& hitPoint, const b2Vec2&, float fraction) override
    {
        point = hitPoint;
        return fraction;
    }
    b2Vec2 point{0.0f, 0.0f};
};

class CountFixtures : public b2QueryCallback {
public:
    bool ReportFixture(b2Fixture*) override
    {
        ++count;
        // True keeps the query going; false would end it at the first fixture.
        return true;
    }
    int count = 0;
};

// Two rings of octagons 0.3 m across around the light at the origin.
void addCasters(b2World& world, std::vector<std::unique_ptr<Caster>>& casters)
{
    b2Vec2 points[8];
    for (int i = 0; i < 8; ++i) {
        const float a = 0.7853982f * static_cast<float>(i);
        points[i].Set(0.15f * std::cos(a), 0.15f * std::sin(a));
    }
    b2PolygonShape octagon;
    octagon.Set(points, 8);
    for (int i = 0; i < kCasters; ++i) {
        casters.push_back(std::make_unique<Caster>());
        // Casters in a ring are 0.157 rad apart. An inner one covers about 0.05 rad either side of
        // its centre, so the outer ring's turn of 0.08 rad puts its octagons behind the gaps,
        // where rays can still reach them.
        const float a = 6.2831853f * static_cast<float>(i % 40) / 40.0f + (i < 40 ? 0.0f : 0.08f);
        const float ring = i < 40 ? 3.0f : 7.0f;
        b2BodyDef body;
        body.position.Set(ring * std::cos(a), ring * std::sin(a));
        b2FixtureDef fixture;
        // CreateFixture clones the shape, so one local octagon serves all the bodies.
        fixture.shape = &octagon;
        // The cast to the base comes before the integer conversion, so the stored address is that
        // of the JXPObjectAsset part. Holding casters by unique_ptr keeps it valid when the vector
        // grows.
        fixture.userData.pointer = reinterpret_cast<std::uintptr_t>(static_cast<JXPObjectAsset*>(casters.back().get()));
        world.CreateBody(&body)->CreateFixture(&fixture);
    }
}

void BM_LightAgainstFloor(benchmark::State& state)
{
    b2World world(b2Vec2(0.0f, 0.0f));
    std::vector<std::unique_ptr<Caster>> casters;
    addCasters(world, casters);
    auto model = JXModelObjectLight::create();
    model->getAttribute<JXAttributeFloat>("Radius")->setValue(kRadius);
    model->getAttribute<JXAttributeBool>("Cast Shadow")->setValue(true);
    auto* light = new JXPObjectAssetLight(model);
    light->init();
    light->initPhysics(&world, true);
    // This untimed update comes before the ray targets are read; they set the number and
    // directions of the floor's rays.
    light->update(1.0f / 60.0f);
    const int rays = light->getTargetCount();
    std::vector<b2Vec2> ends;
    for (int i = 0; i < rays; ++i) {
        b2Vec2 d(light->getRayTargets()[i].x, light->getRayTargets()[i].y);
        d.Normalize();
        // Each direction is stretched to the full radius: a target at (3, 4) gives an end at (6,
        // 8).
        ends.push_back(kRadius * d);
    }
    b2AABB square;
    square.lowerBound.Set(-kRadius, -kRadius);
    square.upperBound.Set(kRadius, kRadius);

    using Clock = std::chrono::steady_clock;
    Clock::duration lightTime{};
    Clock::duration floorTime{};
    // The benchmark's own time covers both halves, so the split comes from the clock readings
    // inside the loop.
    for (auto _ : state) {
        const auto start = Clock::now();
        light->update(1.0f / 60.0f);
        benchmark::DoNotOptimize(light->getVertexCount());
        const auto middle = Clock::now();
        CountFixtures query;
        world.QueryAABB(&query, square);
        for (const b2Vec2& end : ends) {
            ClosestHit ray;
            world.RayCast(&ray, b2Vec2(0.0f, 0.0f), end);
            benchmark::DoNotOptimize(ray.point);
        }
        benchmark::DoNotOptimize(query.count);
        const auto stop = Clock::now();
        lightTime += middle - start;
        floorTime += stop - middle;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["rays"] = rays;
    state.counters["fan_vertices"] = light->getVertexCount();
    state.counters["light_us"] = std::chrono::duration<double, std::micro>(lightTime).count() / iterations;
    state.counters["floor_us"] = std::chrono::duration<double, std::micro>(floorTime).count() / iterations;
    // Both totals cover the same iterations, so the count cancels out: 300 us against 200 us gives
    // 1.5.
    state.counters["light_over_floor"] =
        std::chrono::duration<double>(lightTime).count() / std::chrono::duration<double>(floorTime).count();
    // Released here, while the world it was given still exists.
    light->release();
}
BENCHMARK(BM_LightAgainstFloor)->Unit(benchmark::kMicrosecond);

}  // namespace
