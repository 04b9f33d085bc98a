// The 2D light's geometry in a real Box2D world, without drawing: the square fan without shadows,
// the casters' targets and the cut they make, what never cuts the light, the bounds of its arrays
// and the radii it refuses.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "JXAttributeBool.h"
#include "JXAttributeColor.h"
#include "JXAttributeFloat.h"
#include "JXModelObjectLight.h"
#include "JXPObjectAssetLight.h"
#include "JXPSettingsController.h"

namespace {

// The time step, in seconds, that the tests pass to update.
constexpr float kLightFrame = 1.0f / 60.0f;

// An object whose fixtures may block the light.
class LightCaster : public JXPObjectAsset {
public:
    // The caster has no model: here it only has to answer blocksLight for the fixture that points
    // to it.
    explicit LightCaster(bool blocks) : JXPObjectAsset(nullptr), blocks(blocks) {}
    bool blocksLight() const override { return blocks; }

private:
    bool blocks;
};

// Fixture that holds the physics world, the lights and the casters. Both lists own the reference
// that comes with new and give it up in TearDown. The slow device flag lives in a singleton, so it
// is saved and restored around each test.
class Light2D : public ::testing::Test {
protected:
    void SetUp() override { slowDevice = JXPSettingsController::getInstance()->isSlowDevice(); }
    void TearDown() override
    {
        // TearDown runs before the fixture's members are destroyed, so the world still exists
        // while the lights and casters are released.
        for (JXPObjectAssetLight* light : lights) light->release();
        for (LightCaster* caster : casters) caster->release();
        JXPSettingsController::getInstance()->setSlowDevice(slowDevice);
    }

    // A light in the world at (x, y) points (the light has no game layer: its position is its
    // place on the field).
    JXPObjectAssetLight* makeLight(float radius, bool castShadow, fw::Vec2 position = fw::Vec2(0.0f, 0.0f))
    {
        // Radius and shadow flag are set before the light is built from the model, and the light
        // is placed before it gets the world. Radius is in metres and position in points, with 20
        // points to a metre.
        auto model = JXModelObjectLight::create();
        model->getAttribute<JXAttributeFloat>("Radius")->setValue(radius);
        model->getAttribute<JXAttributeBool>("Cast Shadow")->setValue(castShadow);
        auto* light = new JXPObjectAssetLight(model);
        light->init();
        light->setPosition(position);
        light->initPhysics(&world, true);
        lights.push_back(light);
        return light;
    }

    // A static body at (x, y) metres whose fixture belongs to a new caster object.
    b2Fixture* addFixture(const b2Shape& shape, float x, float y, bool blocks = true, bool sensor = false)
    {
        // Each fixture gets a caster of its own, so fixtures can differ in whether they block the
        // light.
        auto* caster = new LightCaster(blocks);
        casters.push_back(caster);
        // A default body definition is static, and the tests never step the world, so a body stays
        // exactly where it is put.
        b2BodyDef body;
        body.position.Set(x, y);
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.isSensor = sensor;
        // The pointer is converted to the base class before it becomes an integer, because the
        // reader must cast it back to that same type. With another type the address might not
        // match.
        fixture.userData.pointer = reinterpret_cast<std::uintptr_t>(static_cast<JXPObjectAsset*>(caster));
        // CreateFixture clones the shape, so the caller's local shape may go out of scope
        // afterwards.
        return world.CreateBody(&body)->CreateFixture(&fixture);
    }
    b2Fixture* addBox(float x, float y, float halfWidth, float halfHeight, bool blocks = true, bool sensor = false)
    {
        b2PolygonShape box;
        // SetAsBox takes half sizes: 0.5 and 0.5 give a box one metre wide and high.
        box.SetAsBox(halfWidth, halfHeight);
        return addFixture(box, x, y, blocks, sensor);
    }
    b2Fixture* addCircle(float x, float y, float radius)
    {
        b2CircleShape circle;
        circle.m_radius = radius;
        return addFixture(circle, x, y);
    }

    // Copies the rim of the fan without the centre at index 0. The count must be at least 1, or
    // the range would end before it starts. The closing vertex that prepareFan adds is not part of
    // that count.
    std::vector<fw::Vec2> fan(const JXPObjectAssetLight& light) const
    {
        return std::vector<fw::Vec2>(light.getPositions().begin() + 1,
                                     light.getPositions().begin() + light.getVertexCount());
    }

    b2World world{b2Vec2(0.0f, 0.0f)};
    std::vector<JXPObjectAssetLight*> lights;
    std::vector<LightCaster*> casters;
    bool slowDevice = false;
};

TEST_F(Light2D, WithoutShadowsTheFanIsTheTexturedSquare)
{
    struct Case {
        const char* name;
        bool castShadow;
        bool slowDevice;
        float radius;
    };
    // The slow device row asks for shadows and still expects the plain square, so that setting
    // overrides the light's own flag.
    const Case cases[] = {
        {"cast shadow off", false, false, 5.0f},
        {"slow device", true, true, 5.0f},
        {"another radius", false, false, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JXPSettingsController::getInstance()->setSlowDevice(c.slowDevice);
        JXPObjectAssetLight* light = makeLight(c.radius, c.castShadow);
        addBox(1.0f, 0.0f, 0.2f, 0.2f);  // a caster that would cut the light with shadows on
        light->update(kLightFrame);
        // Half the side of the square in points, at 20 points per metre: a radius of 5 gives 100
        // and a radius of 1.5 gives 30.
        const float side = c.radius * 20.0f;
        ASSERT_EQ(light->getVertexCount(), 5);
        const std::vector<fw::Vec2> expected = {{-side, -side}, {-side, side}, {side, side}, {side, -side}};
        EXPECT_EQ(fan(*light), expected) << "the corners in target order";

        // The five vertices are the centre and four corners; the sixth repeats the first rim
        // vertex to close the fan.
        ASSERT_EQ(light->prepareFan(), 6);
        EXPECT_EQ(light->getTexCoords()[0], fw::Vec2(0.5f, 0.5f));
        // The rim's texture coordinates lie at 0.5 plus or minus 0.6, so they run slightly past
        // the 0 to 1 range on each side. The loop includes the closing vertex.
        for (int i = 1; i <= 5; ++i) {
            const fw::Vec2& p = light->getPositions()[i];
            const fw::Vec2& t = light->getTexCoords()[i];
            EXPECT_NEAR(t.x, p.x > 0 ? 1.1f : -0.1f, 1e-5f);
            EXPECT_NEAR(t.y, p.y > 0 ? 1.1f : -0.1f, 1e-5f);
        }
        // After prepareFan the rim runs by falling angle: 135, 45, -45 and -135 degrees. The
        // corner at -135 degrees, first in target order, has therefore moved to the end.
        for (int i = 2; i < 5; ++i) {
            EXPECT_GT(light->getPositions()[i - 1].getAngle(), light->getPositions()[i].getAngle());
        }
        EXPECT_EQ(light->getPositions()[5], light->getPositions()[1]) << "the fan is closed";
    }
}

TEST_F(Light2D, ACentreInsideACasterPutsTheLightOutForTheFrame)
{
    struct Case {
        const char* name;
        bool circle;
    };
    for (const Case& c : {Case{"box", false}, Case{"circle", true}}) {
        SCOPED_TRACE(c.name);
        JXPObjectAssetLight* light = makeLight(5.0f, true, fw::Vec2(40.0f, 20.0f));  // (2, 1) metres
        // Both shapes reach from x = 1.8 to 2.8 at the light's height, so the light at x = 2 is
        // inside them.
        b2Fixture* fixture = c.circle ? addCircle(2.3f, 1.0f, 0.5f) : addBox(2.3f, 1.0f, 0.5f, 0.5f);
        light->update(kLightFrame);
        // Only the centre vertex is left, and prepareFan turns that into a count of 0.
        EXPECT_EQ(light->getVertexCount(), 1);
        EXPECT_EQ(light->prepareFan(), 0) << "nothing is drawn";
        world.DestroyBody(fixture->GetBody());
        light->update(kLightFrame);
        // The centre plus two vertices for each of the four square corners, whose rays all miss: 1
        // + 4 x 2 = 9.
        EXPECT_EQ(light->getVertexCount(), 9) << "lit again once the caster has gone";
    }
}

TEST_F(Light2D, ABoxCasterAddsItsCornersAndShadowsTheFanBehindIt)
{
    // Light at (1, 1) m; a box 1 m wide and high whose near face lies 2 m to its right.
    JXPObjectAssetLight* light = makeLight(5.0f, true, fw::Vec2(20.0f, 20.0f));
    // The box covers x from 3 to 4 and y from 0.5 to 1.5 in the world. Relative to the light that
    // is 2 to 3 and -0.5 to 0.5, the corners listed below.
    addBox(3.5f, 1.0f, 0.5f, 0.5f);
    light->update(kLightFrame);

    ASSERT_EQ(light->getTargetCount(), 8);
    // Each offset is 0.005 m long; along a diagonal that gives about 0.0035 m on each axis.
    const float d = 0.005f / std::sqrt(2.0f);
    // Box2D's box vertices start at the lower left corner and go counter-clockwise; each target is
    // pushed outwards along the diagonal.
    const fw::Vec2 corners[] = {{2.0f, -0.5f}, {3.0f, -0.5f}, {3.0f, 0.5f}, {2.0f, 0.5f}};
    const fw::Vec2 outward[] = {{-d, -d}, {d, -d}, {d, d}, {-d, d}};
    // The first four targets are the corners of the light's square, so the caster's corners start
    // at index 4.
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const fw::Vec2& target = light->getRayTargets()[4 + k];
        const fw::Vec2& offset = light->getTargetOffsets()[4 + k];
        EXPECT_NEAR(offset.x, outward[k].x, 1e-6f);
        EXPECT_NEAR(offset.y, outward[k].y, 1e-6f);
        EXPECT_NEAR(target.x, corners[k].x + outward[k].x, 1e-5f);
        EXPECT_NEAR(target.y, corners[k].y + outward[k].y, 1e-5f);
    }
    // Square corners and near corners miss (two vertices each); the far corners hit the near face.
    EXPECT_EQ(light->getVertexCount(), 1 + 4 * 2 + 2 * 2 + 2);

    // The angle of the near corners seen from the light, about 0.245 rad. The rays aimed just
    // outside those corners lie beyond it, and the small margin in the loop keeps rounding at the
    // edge out of the check.
    const float shadowAngle = std::atan2(0.5f, 2.0f);
    int onNearFace = 0;
    for (const fw::Vec2& v : fan(*light)) {
        if (std::fabs(v.getAngle()) < shadowAngle - 1e-3f) {
            EXPECT_LE(v.x, 40.0f + 1e-3f) << "behind the box at (" << v.x << ", " << v.y << ")";
            onNearFace += std::fabs(v.x - 40.0f) < 1e-3f ? 1 : 0;
        }
    }
    // These are the hits of the two rays aimed at the far corners, stopped at the near face 2 m
    // away, which is 40 points.
    EXPECT_EQ(onNearFace, 2);
    // Beside the box the light reaches its radius.
    bool reachesRadius = false;
    // The radius is 100 points. The square's own corners lie at about 0.785 rad, outside this
    // range, so only the rays that just pass the near corners can satisfy the condition.
    for (const fw::Vec2& v : fan(*light)) {
        reachesRadius |= std::fabs(v.getAngle()) > shadowAngle && std::fabs(v.getAngle()) < 0.5f && v.length() > 99.0f;
    }
    EXPECT_TRUE(reachesRadius);
}

TEST_F(Light2D, ACircleCasterAddsItsTwoTangentPoints)
{
    struct Case {
        const char* name;
        b2Vec2 centre;
    };
    const Case cases[] = {{"above the axis", b2Vec2(3.0f, 1.5f)}, {"on the axis (dy = 0)", b2Vec2(3.0f, 0.0f)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JXPObjectAssetLight* light = makeLight(6.0f, true);
        const float r = 1.0f;
        b2Fixture* fixture = addCircle(c.centre.x, c.centre.y, r);
        light->update(kLightFrame);
        // The body goes before the checks so that the next case starts with an empty world; the
        // light keeps the targets of its last update.
        world.DestroyBody(fixture->GetBody());
        ASSERT_EQ(light->getTargetCount(), 6);
        const fw::Vec2 centre(c.centre.x, c.centre.y);
        for (int k = 4; k < 6; ++k) {
            SCOPED_TRACE(k);
            const fw::Vec2& offset = light->getTargetOffsets()[k];
            EXPECT_NEAR(offset.length(), 0.005f, 1e-6f);
            // The second target's offset is minus the first's.
            const fw::Vec2 touch = light->getRayTargets()[k] - offset;
            // Taking the offset away gives the exact touching point. It is a tangent point if it
            // lies one radius from the centre and that radius is perpendicular to the line from
            // the light. The light is at the origin, so touch itself is that line.
            EXPECT_NEAR((touch - centre).length(), r, 1e-4f) << "on the circle";
            EXPECT_NEAR((touch - centre).dot(touch), 0.0f, 1e-4f) << "the line from the light touches it";
        }
        // Guards against the same tangent point being given twice. In the case on the axis the
        // points are about 1.89 m apart.
        EXPECT_GT((light->getRayTargets()[4] - light->getRayTargets()[5]).length(), 1.0f) << "two points";
        EXPECT_NEAR(light->getTargetOffsets()[4].x, -light->getTargetOffsets()[5].x, 1e-7f);
    }
}

TEST_F(Light2D, SensorsAndObjectsThatCastNoShadowNeverCutTheLight)
{
    struct Case {
        const char* name;
        bool blocks;
        bool sensor;
        int targets;
    };
    const Case cases[] = {
        {"no shadow", false, false, 4},  // never collected
        {"sensor", true, true, 8},       // collected, but the rays pass through it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JXPObjectAssetLight* light = makeLight(5.0f, true);
        b2Fixture* fixture = addBox(2.5f, 0.0f, 0.5f, 0.5f, c.blocks, c.sensor);
        light->update(kLightFrame);
        EXPECT_EQ(light->getTargetCount(), c.targets);
        // Each missing ray gives two vertices, so 4 targets make 9 vertices and 8 targets make 17,
        // with nothing cut off.
        EXPECT_EQ(light->getVertexCount(), 1 + 2 * c.targets) << "every ray misses";
        world.DestroyBody(fixture->GetBody());
    }
}

TEST_F(Light2D, EightyOctagonsFillTheArraysToTheirBound)
{
    JXPObjectAssetLight* light = makeLight(10.0f, true);
    b2PolygonShape octagon;
    b2Vec2 points[8];
    for (int i = 0; i < 8; ++i) {
        const float a = 0.7853982f * static_cast<float>(i);
        points[i].Set(0.1f * std::cos(a), 0.1f * std::sin(a));
    }
    octagon.Set(points, 8);
    // 90 shadow-casting sensors in range: the first 80 give their vertices as targets and every
    // ray passes through them, so each target asks for two fan vertices (1 + 2 x 644 in all).
    for (int i = 0; i < 90; ++i) {
        // The sensors stand on a ring of 3 m, about 0.21 m apart. Each is at most 0.2 m across, so
        // they do not overlap, and all lie within the radius of 10.
        const float a = 6.2831853f * static_cast<float>(i) / 90.0f;
        addFixture(octagon, 3.0f * std::cos(a), 3.0f * std::sin(a), true, true);
    }
    light->update(kLightFrame);
    EXPECT_EQ(light->getTargetCount(), 4 + 80 * 8) << "at most 80 casters";
    // The count comes to 1 + 2 x 644 = 1289, one below the capacity, which leaves exactly one
    // place for the closing vertex. Raising the limit of casters or the vertices per caster needs
    // a larger capacity.
    EXPECT_EQ(light->getVertexCount(), JXPObjectAssetLight::kCapacity - 1);
    EXPECT_EQ(light->prepareFan(), JXPObjectAssetLight::kCapacity) << "the closing vertex fits";
}

TEST_F(Light2D, ARadiusThatIsNotAPositiveNumberCastsNoRay)
{
    // The attribute turns NaN into its lowest value and infinity into its largest.
    const float radii[] = {0.0f, -2.0f, 1e-30f, std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::infinity()};
    for (float radius : radii) {
        SCOPED_TRACE(radius);
        JXPObjectAssetLight* light = makeLight(radius, true);
        addBox(1.0f, 0.0f, 0.2f, 0.2f);
        testing::internal::CaptureStderr();
        // The second update gives the message a chance to repeat, which the check at the end of
        // the loop rules out.
        light->update(kLightFrame);
        light->update(kLightFrame);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(light->getVertexCount(), 1);
        EXPECT_EQ(light->prepareFan(), 0);
        const std::string line = "its radius";
        // This has to come before the comparison below: with no match, find and rfind both return
        // npos and would look like a single line.
        ASSERT_NE(log.find(line), std::string::npos) << log;
        EXPECT_EQ(log.find(line), log.rfind(line)) << "one line per light";
    }
}

TEST_F(Light2D, StateSevenLetsGoOfTheModel)
{
    JXPObjectAssetLight* light = makeLight(2.0f, false, fw::Vec2(100.0f, 50.0f));
    // A radius of 2 m is 40 points, so the rectangle starts at (100 - 40, 50 - 40) and is 80
    // points wide and high.
    EXPECT_EQ(light->getFieldRect(), fw::Rect(60.0f, 10.0f, 80.0f, 80.0f));
    light->update(kLightFrame);
    ASSERT_EQ(light->getVertexCount(), 5);
    // The light already has a full fan of five vertices here, so the checks below show that the
    // state change stops the drawing without another update.
    light->setState(JXPObject::kStateRemove);
    EXPECT_EQ(light->getState(), JXPObject::kStateRemove);
    EXPECT_EQ(light->getModel(), nullptr);
    EXPECT_EQ(light->getFieldRect(), fw::Rect());
    EXPECT_EQ(light->prepareFan(), 0);

    JXPObjectAssetLight* unplaced = makeLight(2.0f, false);
    // This second call replaces the world that makeLight passed in. Without a world the count is
    // 0, whereas a light that is merely dark keeps its centre and reports 1.
    unplaced->initPhysics(nullptr, false);
    unplaced->update(kLightFrame);
    EXPECT_EQ(unplaced->getVertexCount(), 0) << "no world";
}

}  // namespace
