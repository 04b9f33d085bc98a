// Light nodes and their registry, the nearest-light selection, the point and spot light entities,
// and the sun with the fit of its shadow camera.
#include "JXAttributeBool.h"
#include "JXAttributeColor.h"
#include "JXAttributeFloat.h"
#include "JXEntityCameraCc.h"
#include "JXEntityLightCc.h"
#include "JXEntityLightSunCc.h"
#include "JXEntityPointLightCc.h"
#include "JXEntitySpotLightCc.h"
#include "JXMath.h"
#include "JXModelCamera.h"
#include "JXModelEntityPointLight.h"
#include "JXModelEntitySpotLight.h"
#include "JXModelLightSun.h"
#include "JXSprite3D.h"
#include "app/Director.h"
#include "base/AutoreleasePool.h"
#include "base/Vec4.h"
#include "platform/fixtures/GLTestSupport.h"
#include "renderer/Renderer.h"
#include "scene/Camera.h"
#include "scene/Scene.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds light, sun and camera nodes straight from their models and checks what the light
// selection and the shadow fit make of them. Lights holds the scenes and makes the nodes; its
// chosen() runs the selection for a model node and reads the result back as world positions, so a
// test tells its lights apart by where they stand. ShadowFit adds a fixed window size and a sun
// and camera pair, and compares the fitted matrices with volume corners it works out separately. A
// light's direction changes in its update, so tests call update before they read a direction or
// fit the box.
void expectNearLight(const fw::Vec3& a, const fw::Vec3& b, float tolerance = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Nodes made here are autoreleased and die when the pool drains at teardown, unless a scene
// retained them; the scenes are released there too.
class Lights : public ::testing::Test {
protected:
    // The release gives back the reference taken in newScene, and the drain then drops what the
    // pool still holds. If a test has already drained the pool, the release alone ends the scene
    // and its children.
    void TearDown() override
    {
        for (fw::Scene* scene : scenes) scene->release();
        fw::AutoreleasePool::getInstance().clear();
    }
    fw::Scene* newScene()
    {
        fw::Scene* scene = fw::Scene::create();
        // Some tests drain the pool half way through; without this reference the scene would die
        // there together with its nodes.
        scene->retain();
        scenes.push_back(scene);
        return scene;
    }
    static JXEntityLightCc* light(fw::Node* parent, int type, const fw::Vec3& position)
    {
        JXEntityLightCc* light = JXEntityLightCc::create(type);
        light->setPosition3D(position);
        // With a null parent the light belongs to no scene and lives by the pool's reference
        // alone, until the next drain.
        if (parent) parent->addChild(light);
        return light;
    }
    static JXSprite3D* modelNode(fw::Node* parent)
    {
        JXSprite3D* node = JXSprite3D::create();
        parent->addChild(node);
        return node;
    }
    // The lights the selection hands to the node, by their world positions, in order.
    static std::vector<fw::Vec3> chosen(JXSprite3D* node)
    {
        // Outside a camera pass the selection empties the node's lists and chooses afresh.
        JXEntityLightCc::addNearestLights(node);
        return node->getLightPositions();
    }

    // One reference per entry, taken in newScene and given back in TearDown.
    std::vector<fw::Scene*> scenes;
};

}  // namespace

// Registry and selection ----------------------------------------------------------------------

TEST_F(Lights, ALightLeavesTheRegistryAsItWas)
{
    // A copy, so the final comparison sees the order of the entries as well as their number.
    const std::vector<JXEntityLightCc*> before = JXEntityLightCc::lightRegistry();
    JXEntityLightCc* created = JXEntityLightCc::create(JXEntityLightCc::kPoint);
    ASSERT_NE(created, nullptr);
    // A new light registers itself at the end, on creation and before it has any parent.
    EXPECT_EQ(JXEntityLightCc::lightRegistry().back(), created);
    EXPECT_EQ(created->lightFlag, 1);
    EXPECT_EQ(created->range, 100.0f);
    EXPECT_EQ(created->direction, fw::Vec3(0.0f, 0.0f, 1.0f));
    // Nothing but the pool holds the light, so the drain destroys it. From here on the pointer
    // dangles and must not be read.
    fw::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(JXEntityLightCc::lightRegistry(), before);
}

// The limit is seven lights. In the first case 2 + 6 = 8 are on offer: both directional ones stay
// and the point light at distance 60 drops out. With 1 + 6 = 7 nothing is dropped, and with three
// the list is simply shorter.
TEST_F(Lights, SelectionKeepsSevenDirectionalFirstThenTheNearest)
{
    struct Case {
        const char* name;
        int directional, points;
        size_t expected;
    } cases[] = {
        {"eight", 2, 6, 7},
        {"exactly seven", 1, 6, 7},
        {"three", 0, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fw::Scene* scene = newScene();
        JXSprite3D* node = modelNode(scene);
        // The lights share this z of 5, so a light's distance from the node equals its x.
        node->setPosition3D(fw::Vec3(0.0f, 0.0f, 5.0f));
        // Points at distances 60, 50, ... from the node, made farthest first; the directional
        // lights farther than all of them.
        for (int i = 0; i < c.points; ++i) light(scene, JXEntityLightCc::kPoint, fw::Vec3(10.0f * (c.points - i), 0.0f, 5.0f));
        for (int i = 0; i < c.directional; ++i) light(scene, JXEntityLightCc::kDirectional, fw::Vec3(1000.0f + i, 0.0f, 5.0f));
        const std::vector<fw::Vec3> positions = chosen(node);
        ASSERT_EQ(positions.size(), c.expected);
        // The directional lights must fill the front places although they are the farthest; their
        // order among themselves is left open.
        for (int i = 0; i < c.directional; ++i) EXPECT_GE(positions[i].x, 1000.0f);
        for (size_t i = c.directional; i < positions.size(); ++i) {
            // With two directional lights, index 2 must hold x = 10 and index 6 x = 50. The points
            // were created in the opposite order, so registry order cannot pass for a sort by
            // distance.
            EXPECT_EQ(positions[i].x, 10.0f * static_cast<float>(i - c.directional + 1)) << i;
        }
    }
}

TEST_F(Lights, OnlyVisibleLightsOfTheNodesSceneWithASharedFlagBit)
{
    fw::Scene* scene = newScene();
    JXSprite3D* node = modelNode(scene);
    // Shares bit 1 with the flag a light has on creation, so the point lights below are left out
    // for reasons other than the mask.
    node->setLightMask(1);
    light(scene, JXEntityLightCc::kPoint, fw::Vec3(1.0f, 0.0f, 0.0f));
    light(newScene(), JXEntityLightCc::kPoint, fw::Vec3(2.0f, 0.0f, 0.0f));  // another scene
    light(nullptr, JXEntityLightCc::kPoint, fw::Vec3(3.0f, 0.0f, 0.0f));     // in none
    light(scene, JXEntityLightCc::kPoint, fw::Vec3(4.0f, 0.0f, 0.0f))->setVisible(false);
    // Only the node itself counts: a hidden parent does not hide the light from the selection.
    fw::Node* hiddenParent = fw::Node::create();
    hiddenParent->setVisible(false);
    scene->addChild(hiddenParent);
    light(hiddenParent, JXEntityLightCc::kPoint, fw::Vec3(5.0f, 0.0f, 0.0f));
    // A UI screen's sun (flag 2) never lights a node of mask 1.
    JXEntityLightSunCc* uiSun = JXEntityLightSunCc::create(JXModelLightSun::create(), nullptr);
    // 2 & 1 = 0, so the sun fails the mask test for the first node although it is in the same
    // scene.
    uiSun->setLightFlag(2);
    scene->addChild(uiSun);

    // The rejected lights stand at x = 2, 3 and 4, so a stray position in a failure tells which
    // condition let it through.
    EXPECT_EQ(chosen(node), (std::vector<fw::Vec3>{fw::Vec3(1, 0, 0), fw::Vec3(5, 0, 0)}));

    JXSprite3D* uiNode = modelNode(scene);
    // The reverse of the first node: 1 & 2 = 0 rules out the point lights, while the sun's flag 2
    // now matches.
    uiNode->setLightMask(2);
    EXPECT_EQ(chosen(uiNode).size(), 1u);  // the sun only

    // A node in no scene takes the lights that are in none either.
    JXSprite3D* loose = JXSprite3D::create();
    // The light at x = 3 has no parent to hold it, so a drain of the pool earlier in this test
    // would empty this list.
    EXPECT_EQ(chosen(loose), (std::vector<fw::Vec3>{fw::Vec3(3, 0, 0)}));
}

// The draws of one camera pass read the lights once; a light made or destroyed meanwhile counts
// at once, and the next pass (after the render) reads moved and hidden lights afresh.
TEST_F(Lights, EachCameraPassSelectsFromTheLightsAsTheyAreThen)
{
    // The render call further down needs a GL context, so the test is skipped where no offscreen
    // view can be made.
    if (!fwtest::offscreenView(64, 64)) GTEST_SKIP() << "no EGL";
    fw::Scene* scene = newScene();
    JXSprite3D* node = modelNode(scene);
    JXEntityLightCc* nearLight = light(scene, JXEntityLightCc::kPoint, fw::Vec3(1.0f, 0.0f, 0.0f));
    JXEntityLightCc* farLight = light(scene, JXEntityLightCc::kPoint, fw::Vec3(2.0f, 0.0f, 0.0f));
    fw::Camera* camera = fw::Camera::create();
    // The camera has no parent and the pool is drained in mid-test, so it needs a reference of its
    // own, given back at the end.
    camera->retain();
    auto select = [&] {
        // During a camera pass the selection does not empty the node's lists itself. Without this
        // the lights of the previous call would still be in them.
        node->clearLights();
        return chosen(node);
    };
    // Stands for the start of a camera pass; the selections down to the render call belong to that
    // one pass.
    fw::Camera::setVisitingCamera(camera);
    EXPECT_EQ(select(), (std::vector<fw::Vec3>{fw::Vec3(1, 0, 0), fw::Vec3(2, 0, 0)}));

    // Nearer than both others, so it must come first, and within the pass that has already read
    // the lights.
    JXEntityLightCc* added = light(scene, JXEntityLightCc::kPoint, fw::Vec3(0.5f, 0.0f, 0.0f));
    EXPECT_EQ(select(), (std::vector<fw::Vec3>{fw::Vec3(0.5f, 0, 0), fw::Vec3(1, 0, 0), fw::Vec3(2, 0, 0)}));
    scene->removeChild(added);
    // The scene has let go of the light, so this drops its last reference; the next selection must
    // not touch the dead node.
    fw::AutoreleasePool::getInstance().clear();  // the added light dies
    EXPECT_EQ(select(), (std::vector<fw::Vec3>{fw::Vec3(1, 0, 0), fw::Vec3(2, 0, 0)}));

    nearLight->setPosition3D(fw::Vec3(3.0f, 0.0f, 0.0f));
    farLight->setVisible(false);
    // Ends the pass. The move and the hiding above are expected to show from the next selection
    // on.
    fw::Director::getInstance()->getRenderer()->render();
    EXPECT_EQ(select(), (std::vector<fw::Vec3>{fw::Vec3(3, 0, 0)}));
    // The visiting camera is shared static state, and chosen() in other tests relies on there
    // being none. The checks since it was set are EXPECTs, which carry on after a failure, so this
    // line is still reached.
    fw::Camera::setVisitingCamera(nullptr);
    camera->release();
}

TEST_F(Lights, DirectionComposesAncestorsUnlessDirectional)
{
    fw::Scene* scene = newScene();
    fw::Node* parent = fw::Node::create();
    // A quarter turn about y that the spot light must take on and the sun must ignore.
    parent->setRotationQuat(quaternionFromEuler(0.0f, 90.0f, 0.0f));
    scene->addChild(parent);

    auto spotModel = JXModelEntitySpotLight::create();
    spotModel->setRotation(fw::Vec3(30.0f, 0.0f, 0.0f));
    auto* spot = new JXEntitySpotLightCc(spotModel, nullptr);
    spot->autorelease();
    parent->addChild(spot);
    JXEntityLightCc* spotLight = spot->getLight();
    EXPECT_EQ(spotLight->direction, fw::Vec3(0.0f, 0.0f, 1.0f));  // until its first update
    spotLight->update(0.0f);
    // The parent's rotation stands on the left, so the light's own is applied first: 30 degrees
    // about x turn (0, 0, -1) into about (0, 0.5, -0.87), and the parent's quarter turn then
    // carries the -0.87 from the z axis over to the x axis.
    const fw::Quaternion composed = quaternionFromEuler(0.0f, 90.0f, 0.0f) * quaternionFromEuler(30.0f, 0.0f, 0.0f);
    expectNearLight(spotLight->direction, composed * fw::Vec3(0.0f, 0.0f, -1.0f));

    auto sunModel = JXModelLightSun::create();
    sunModel->setRotation(fw::Vec3(30.0f, 0.0f, 0.0f));
    JXEntityLightSunCc* sun = JXEntityLightSunCc::create(sunModel, nullptr);
    parent->addChild(sun);
    sun->getLight()->update(0.0f);
    // The sun hangs under the same turned parent, yet its direction stays at about (0, 0.5,
    // -0.87), from its own rotation alone.
    expectNearLight(sun->getLight()->direction, quaternionFromEuler(30.0f, 0.0f, 0.0f) * fw::Vec3(0.0f, 0.0f, -1.0f));
}

// Point and spot light entities ---------------------------------------------------------------

TEST_F(Lights, LightEntitiesTakeTheirModelAndFollowItsChanges)
{
    auto pointModel = JXModelEntityPointLight::create();
    pointModel->getAttribute<JXAttributeColor>("Color")->setValue(fw::Color4F(255.0f, 51.0f, 0.0f, 10.0f));
    pointModel->getAttribute<JXAttributeFloat>("Intensity")->setValue(3.0f);
    pointModel->setPosition(fw::Vec3(1.0f, 0.0f, 0.0f));
    auto* point = new JXEntityPointLightCc(pointModel, nullptr);
    point->autorelease();
    JXEntityLightCc* light = point->getLight();
    EXPECT_EQ(light->type, JXEntityLightCc::kPoint);
    // Colour attributes count from 0 to 255 and the light from 0 to 1: 51 / 255 = 0.2. The fourth
    // component has no place in the light's colour.
    expectNearLight(light->color, fw::Vec3(1.0f, 0.2f, 0.0f));
    EXPECT_EQ(light->intensity, 3.0f);
    EXPECT_EQ(light->range, 10.0f);
    EXPECT_EQ(light->localDirection, fw::Vec3(0.0f, 0.0f, 1.0f));
    // The light stays at the origin of its entity, which carries the model's position, so moving
    // the entity moves the light with it.
    EXPECT_EQ(light->getPosition3D(), fw::Vec3());
    EXPECT_EQ(light->getParent(), point);

    // These changes come after construction and must reach the light at once, with no update call
    // in between.
    pointModel->getAttribute<JXAttributeFloat>("Range")->setValue(4.0f);
    pointModel->getAttribute<JXAttributeColor>("Color")->setValue(fw::Color4F(0.0f, 0.0f, 255.0f, 255.0f));
    pointModel->setPosition(fw::Vec3(2.0f, 0.0f, 0.0f));  // the entity node's own reaction
    EXPECT_EQ(light->range, 4.0f);
    expectNearLight(light->color, fw::Vec3(0.0f, 0.0f, 1.0f));
    // Two model units become 100 points, that is 50 points to a unit.
    EXPECT_EQ(point->getPosition3D(), fw::Vec3(100.0f, 0.0f, 0.0f));

    auto spotModel = JXModelEntitySpotLight::create();
    auto* spot = new JXEntitySpotLightCc(spotModel, nullptr);
    spot->autorelease();
    EXPECT_EQ(spot->getLight()->type, JXEntityLightCc::kSpot);
    EXPECT_EQ(spot->getLight()->range, 50.0f);
    EXPECT_EQ(spot->getLight()->cutOffAngle, 45.0f);
    // A spot light points along its local -z, whereas the point light above keeps the +z default.
    EXPECT_EQ(spot->getLight()->localDirection, fw::Vec3(0.0f, 0.0f, -1.0f));
    spotModel->getAttribute<JXAttributeFloat>("Cut Off Angle")->setValue(20.0f);
    EXPECT_EQ(spot->getLight()->cutOffAngle, 20.0f);
}

// The selection looks at the light node's own visibility and not at its ancestors. The entity's
// update closes that gap: it works out whether the entity is hidden, by its attribute or by an
// ancestor, and passes the result to the light node.
TEST_F(Lights, AHiddenLightEntityIsSkippedFromItsNextUpdateUntilShownAgain)
{
    fw::Scene* scene = newScene();
    JXSprite3D* node = modelNode(scene);
    auto model = JXModelEntityPointLight::create();
    auto* point = new JXEntityPointLightCc(model, nullptr);
    point->autorelease();
    fw::Node* parent = fw::Node::create();
    parent->addChild(point);
    scene->addChild(parent);

    model->getAttribute<JXAttributeBool>("Hidden")->setValue(true);
    // The attribute alone changes nothing yet, so the light is still chosen.
    EXPECT_EQ(chosen(node).size(), 1u);  // not before the entity's update
    point->update(1.0f / 60.0f);
    EXPECT_FALSE(point->getLight()->isVisible());

    JXSprite3D* second = modelNode(scene);
    EXPECT_TRUE(chosen(second).empty());
    // Cleared before the parent is hidden, so that the ancestor is the one remaining reason for
    // the light to be off.
    model->getAttribute<JXAttributeBool>("Hidden")->setValue(false);
    parent->setVisible(false);  // a hidden ancestor hides the light as well
    point->update(1.0f / 60.0f);
    EXPECT_FALSE(point->getLight()->isVisible());
    parent->setVisible(true);
    point->update(1.0f / 60.0f);
    JXSprite3D* third = modelNode(scene);
    EXPECT_EQ(chosen(third).size(), 1u);
}

// The sun -------------------------------------------------------------------------------------

TEST_F(Lights, SunKeepsTheIdentityAndOnlyItsRotationColourAndIntensityReachTheLight)
{
    fw::Scene* scene = newScene();
    auto model = JXModelLightSun::create();
    // Position, scale and "Hidden" are set before creation here and changed again further down, so
    // both the constructor and the later reactions are covered.
    model->setPosition(fw::Vec3(0.0f, 10.0f, 0.0f));
    model->setScale(fw::Vec3(2.0f, 2.0f, 2.0f));
    model->getAttribute<JXAttributeBool>("Hidden")->setValue(true);
    model->getAttribute<JXAttributeFloat>("Intensity")->setValue(2.0f);
    JXEntityLightSunCc* sun = JXEntityLightSunCc::create(model, nullptr);
    scene->addChild(sun);
    JXEntityLightCc* light = sun->getLight();
    // The model's position and scale are dropped: the node keeps the origin and a scale of 1.
    EXPECT_EQ(sun->getPosition3D(), fw::Vec3());
    EXPECT_EQ(sun->getScaleX(), 1.0f);
    EXPECT_EQ(light->type, JXEntityLightCc::kDirectional);
    EXPECT_EQ(light->intensity, 2.0f);
    EXPECT_EQ(sun->getShadowCamera()->getCameraFlag(), fw::CameraFlag::USER3);
    EXPECT_FALSE(sun->getShadowCamera()->isVisible());
    // A hidden sun still lights: its light node stays visible.
    EXPECT_FALSE(sun->isVisible());
    EXPECT_EQ(chosen(modelNode(scene)).size(), 1u);

    model->setPosition(fw::Vec3(5.0f, 5.0f, 5.0f));
    model->setScale(fw::Vec3(3.0f, 3.0f, 3.0f));
    model->getAttribute<JXAttributeBool>("Hidden")->setValue(false);
    EXPECT_EQ(sun->getPosition3D(), fw::Vec3());
    EXPECT_EQ(sun->getScaleX(), 1.0f);
    // "Hidden" was true at creation, and turning it off afterwards does not show the node again.
    EXPECT_FALSE(sun->isVisible());

    model->setRotation(fw::Vec3(-90.0f, 0.0f, 0.0f));
    EXPECT_EQ(light->direction, fw::Vec3(0.0f, 0.0f, 1.0f));  // from the next light update on
    light->update(1.0f / 60.0f);
    // Turning (0, 0, -1) by -90 degrees about x gives (0, -1, 0), light falling straight down.
    expectNearLight(light->direction, fw::Vec3(0.0f, -1.0f, 0.0f));
    // Unlike the rotation, a new colour reaches the light without an update.
    model->getAttribute<JXAttributeColor>("Light Color")->setValue(fw::Color4F(255.0f, 0.0f, 0.0f, 255.0f));
    expectNearLight(light->color, fw::Vec3(1.0f, 0.0f, 0.0f));
}

namespace {

// The fit of the sun's shadow camera around a main camera at a window of 1136 x 640 pixels.
class ShadowFit : public Lights {
protected:
    void SetUp() override
    {
        // The director outlives the test, so its window size is kept here and put back in
        // TearDown.
        savedWindow = fw::Director::getInstance()->getWinSize();
        fw::Director::getInstance()->setWinSize(fw::Size(1136.0f, 640.0f));
        // Must equal the far plane of the projections the tests build, 1000, or the expected
        // corners would not match the box.
        sunModel->getAttribute<JXAttributeFloat>("Shadow Distance")->setValue(1000.0f);
        // A camera off the origin and turned about two axes, so a fit that left out the view's
        // translation or rotation would show.
        cameraModel->setPosition(fw::Vec3(1.0f, 2.0f, 3.0f));
        cameraModel->setRotation(fw::Vec3(-10.0f, 20.0f, 0.0f));
    }
    void TearDown() override
    {
        fw::Director::getInstance()->setWinSize(savedWindow);
        // The override replaces the base version, so it has to be called by hand or the pool would
        // not be drained.
        Lights::TearDown();
    }
    // Sets the rotation before the sun is created, then updates the light once, because until then
    // its direction is the +z default and not the sun's. Sun and camera have no parent and live
    // until the pool drains; a further call replaces the pointers but keeps using the same two
    // models.
    void make(const fw::Vec3& sunRotation)
    {
        sunModel->setRotation(sunRotation);
        sun = JXEntityLightSunCc::create(sunModel, nullptr);
        camera = JXEntityCameraCc::create(cameraModel, nullptr);
        sun->getLight()->update(0.0f);
    }
    // The world corners of the volume the box must cover: the near and far faces of the
    // projection at normalised depths zNear and zFar, behind the camera's view.
    std::array<fw::Vec3, 8> worldCorners(const fw::Mat4& projection, float zNear, float zFar) const
    {
        // Projection times view takes world to clip space, so the inverse takes the corners of the
        // clip cube back to the world.
        const fw::Mat4 toWorld = (projection * camera->getViewMatrix()).getInversed();
        std::array<fw::Vec3, 8> corners;
        for (int i = 0; i < 8; ++i) {
            // Goes round each face: i % 4 = 0, 1, 2, 3 gives (-1, -1), (1, -1), (1, 1), (-1, 1).
            // The first four corners lie on the near face, the last four on the far one.
            const float x = (i % 4 == 1 || i % 4 == 2) ? 1.0f : -1.0f;
            const float y = (i % 4 >= 2) ? 1.0f : -1.0f;
            const fw::Vec4 v = toWorld * fw::Vec4(x, y, i < 4 ? zNear : zFar, 1.0f);
            // A perspective inverse leaves w different from 1, so the result is a world point only
            // after the division.
            corners[static_cast<size_t>(i)] = fw::Vec3(v.x / v.w, v.y / v.w, v.z / v.w);
        }
        return corners;
    }
    // Every corner mapped by the matrix lies in [low, high] on each axis and each of the six
    // faces holds a corner.
    static void expectEnclosedTouchingEveryFace(const fw::Mat4& matrix, const std::array<fw::Vec3, 8>& corners, float low,
                                                float high)
    {
        // Scales with the range: 0.002 for [-1, 1] and 0.001 for [0, 1].
        const float tolerance = 1e-3f * (high - low);
        // Index 2 * axis is the low face and 2 * axis + 1 the high one, so the upper y face is
        // number 3.
        std::array<bool, 6> touched{};
        for (const fw::Vec3& corner : corners) {
            const fw::Vec4 v = matrix * fw::Vec4(corner, 1.0f);
            const float p[3] = {v.x / v.w, v.y / v.w, v.z / v.w};
            for (int axis = 0; axis < 3; ++axis) {
                // A failed ASSERT leaves this helper but not the calling test, which goes on to
                // its next check.
                ASSERT_TRUE(std::isfinite(p[axis]));
                EXPECT_GE(p[axis], low - tolerance);
                EXPECT_LE(p[axis], high + tolerance);
                touched[static_cast<size_t>(axis * 2)] = touched[static_cast<size_t>(axis * 2)] || std::fabs(p[axis] - low) < tolerance;
                touched[static_cast<size_t>(axis * 2 + 1)] =
                    touched[static_cast<size_t>(axis * 2 + 1)] || std::fabs(p[axis] - high) < tolerance;
            }
        }
        // Without this a box far too large would pass; a corner on all six faces shows that it is
        // as tight as it can be along its axes.
        for (size_t face = 0; face < 6; ++face) EXPECT_TRUE(touched[face]) << "face " << face;
    }

    fw::Size savedWindow;
    std::shared_ptr<JXModelLightSun> sunModel = JXModelLightSun::create();
    std::shared_ptr<JXModelCamera> cameraModel = JXModelCamera::create();
    // Neither pointer owns its node; both are null until make() is called.
    JXEntityLightSunCc* sun = nullptr;
    JXEntityCameraCc* camera = nullptr;
};

}  // namespace

TEST_F(ShadowFit, ThePerspectiveViewUpToTheShadowDistanceFitsTheBoxExactly)
{
    struct Case {
        const char* name;
        // Degrees. At -90 and 90 about x the light runs parallel to the world's y axis, where a
        // view basis built with y as its up vector would collapse, hence the finite checks in the
        // helper.
        fw::Vec3 sunRotation;
    } cases[] = {
        {"slanted sun", {-40.0f, 30.0f, 0.0f}},
        {"sun straight above", {-90.0f, 0.0f, 0.0f}},
        {"sun straight below", {90.0f, 0.0f, 0.0f}},
    };
    cameraModel->setProjection("kPerspective");
    fw::Mat4 projection;
    fw::Mat4::createPerspective(60.0f, 1136.0f / 640.0f, 1.0f, 1000.0f, &projection);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make(c.sunRotation);
        sun->updateShadowCamera(camera);
        // Here the near plane lies at depth 0 and the far plane at 1; the orthographic test below
        // passes -1 and 0 for its projection.
        const auto corners = worldCorners(projection, 0.0f, 1.0f);
        expectEnclosedTouchingEveryFace(sun->getShadowCamera()->getViewProjectionMatrix(), corners, -1.0f, 1.0f);
        // The same corners in the range of texture coordinates: what the view projection puts at
        // -1 lies at 0 here, and 1 stays 1.
        expectEnclosedTouchingEveryFace(sun->getShadowMatrix(), corners, 0.0f, 1.0f);
        // The camera looks along the light.
        fw::Vec3 forward;
        // Transforms a direction, so the shadow camera's position has no part in the result.
        sun->getShadowCamera()->getNodeToWorldTransform().transformVector(fw::Vec3(0.0f, 0.0f, -1.0f), &forward);
        expectNearLight(forward.getNormalized(), sun->getLight()->direction, 1e-4f);
    }
}

TEST_F(ShadowFit, OrthographicAndCustomCamerasUseTheOrthographicSetAtTheCurrentScale)
{
    const std::pair<const char*, float> cases[] = {{"kOrthogonal", 1.0f}, {"kCustom", 2.5f}};
    for (const auto& [projectionText, scale] : cases) {
        SCOPED_TRACE(projectionText);
        cameraModel->setProjection(projectionText);
        make(fw::Vec3(-60.0f, 10.0f, 0.0f));
        // Set after the camera is made and before the fit, so the fit must read the scale at that
        // moment and not one stored at creation.
        camera->setOrthoScale(scale);
        sun->updateShadowCamera(camera);
        fw::Mat4 projection;
        // Half the window each way, times the scale: 568 and 320 at scale 1, 1420 and 800 at 2.5.
        fw::Mat4::createOrthographicOffCenter(-568.0f * scale, 568.0f * scale, -320.0f * scale, 320.0f * scale, 1.0f,
                                              1000.0f, &projection);
        expectEnclosedTouchingEveryFace(sun->getShadowCamera()->getViewProjectionMatrix(),
                                        worldCorners(projection, -1.0f, 0.0f), -1.0f, 1.0f);
    }
}

TEST_F(ShadowFit, TheWindowSizeIsReadAtEveryFitAndNoCameraLeavesTheBox)
{
    cameraModel->setProjection("kPerspective");
    make(fw::Vec3(-40.0f, 30.0f, 0.0f));
    // Taken before the first fit, so it is the projection the shadow camera was created with.
    const fw::Mat4 unfitted = sun->getShadowCamera()->getProjectionMatrix();
    sun->updateShadowCamera(nullptr);
    EXPECT_EQ(sun->getShadowCamera()->getProjectionMatrix(), unfitted);

    sun->updateShadowCamera(camera);
    const fw::Mat4 wide = sun->getShadowCamera()->getProjectionMatrix();
    // The aspect ratio falls from 1.775 to 1 while sun and camera stay the same objects, so a
    // changed box can come only from reading the window again.
    fw::Director::getInstance()->setWinSize(fw::Size(640.0f, 640.0f));
    sun->updateShadowCamera(camera);
    const fw::Mat4 square = sun->getShadowCamera()->getProjectionMatrix();
    EXPECT_NE(square, wide);
    // A window of no height keeps the last box.
    fw::Director::getInstance()->setWinSize(fw::Size(640.0f, 0.0f));
    // The aspect ratio would be 640 / 0 here, so the fit has to leave the matrix exactly as the
    // square window made it.
    sun->updateShadowCamera(camera);
    EXPECT_EQ(sun->getShadowCamera()->getProjectionMatrix(), square);
}
