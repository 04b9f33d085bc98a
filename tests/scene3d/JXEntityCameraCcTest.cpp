// The camera entity: projection modes and their rebuild rules, position and rotation follow, the
// script transform, keyframes that run past their last key, rays and conversions.
#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeInt.h"
#include "JXAttributeStringList.h"
#include "JXAttributeVector3D.h"
#include "JXEntityCameraCc.h"
#include "JXMath.h"
#include "JXModelAssetActor.h"
#include "JXModelCamera.h"
#include "JXScenePath.h"
#include "app/Director.h"
#include "base/Vec4.h"
#include "fixtures/JXLevelSectionFixture.h"
#include "scene/Camera.h"
#include "scene3d/Screen3DFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// One frame at 60 frames per second. The keyframe test below counts on it: twelve such steps make
// 0.2 s.
constexpr float kStep = 1.0f / 60.0f;

void setStringList(const std::shared_ptr<JXModel>& model, const char* name, const std::string& value)
{
    model->getAttribute<JXAttributeStringList>(name)->setValue(value);
}

void setVector(const std::shared_ptr<JXModel>& model, const char* name, const fw::Vec3& value)
{
    model->getAttribute<JXAttributeVector3D>(name)->setValue(value);
}

void expectNear(const fw::Vec3& a, const fw::Vec3& b, float tolerance = 1e-3f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// The same rotation: q and -q included.
void expectSameRotation(const fw::Quaternion& a, const fw::Quaternion& b)
{
    // For unit quaternions the dot product is the cosine of half the angle between them, and its
    // sign flips between q and -q, hence the fabs. The tolerance of 1e-5 lets through a difference
    // of about half a degree.
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    EXPECT_NEAR(std::fabs(dot), 1.0f, 1e-5f) << a.x << " " << a.y << " " << a.z << " " << a.w;
}

fw::Vec3 worldOrigin(const fw::Node* node)
{
    // The matrix is stored column by column, so elements 12 to 14 hold the translation, here in
    // scene points.
    const fw::Mat4 m = node->getNodeToWorldTransform();
    return fw::Vec3(m.m[12], m.m[13], m.m[14]);
}

// The camera looks along its local -z axis.
fw::Vec3 forwardOf(const fw::Node* node)
{
    fw::Vec3 forward;
    // A direction is turned, not a point, so the node's position must stay out of the result.
    // Normalising then removes any scale of the parents.
    node->getNodeToWorldTransform().transformVector(fw::Vec3(0.0f, 0.0f, -1.0f), &forward);
    forward.normalize();
    return forward;
}

// A camera without a 3D screen, at a window of 1136 x 640 points (restored afterwards).
class CameraEntity : public ::testing::Test {
protected:
    // Puts the old window size back for later tests and drains the pool, which gives up the
    // references taken in make().
    void TearDown() override
    {
        fw::Director::getInstance()->setWinSize(savedWindow);
        fw::AutoreleasePool::getInstance().clear();
    }
    // Builds the camera from whatever the model member holds at that moment, so a test sets up or
    // replaces the model first. The retain is matched by the autorelease, so draining the pool
    // drops exactly the reference added here.
    JXEntityCameraCc* make()
    {
        JXEntityCameraCc* camera = JXEntityCameraCc::create(model, nullptr);
        camera->retain();
        camera->autorelease();  // drained at teardown
        return camera;
    }
    // The expected matrix, built without the entity. The aspect ratio is that of the fixture's
    // window, 1136 / 640 = 1.775, and must change together with it.
    static fw::Mat4 perspective(float fieldOfView, float nearPlane, float farPlane)
    {
        fw::Mat4 m;
        fw::Mat4::createPerspective(fieldOfView, 1136.0f / 640.0f, nearPlane, farPlane, &m);
        return m;
    }
    // Half the window, 568 x 320 points, times the scale on either side of the axis: a scale of 2
    // shows 2272 x 1280 points.
    static fw::Mat4 orthographic(float scale, float nearPlane, float farPlane)
    {
        fw::Mat4 m;
        fw::Mat4::createOrthographicOffCenter(-568.0f * scale, 568.0f * scale, -320.0f * scale, 320.0f * scale, nearPlane,
                                              farPlane, &m);
        return m;
    }

    // The initialiser runs while the fixture is constructed, so the new size is in force before a
    // test makes a camera. It returns the size found before, which TearDown needs.
    fw::Size savedWindow = [] {
        const fw::Size saved = fw::Director::getInstance()->getWinSize();
        fw::Director::getInstance()->setWinSize(fw::Size(1136.0f, 640.0f));
        return saved;
    }();
    std::shared_ptr<JXModelCamera> model = JXModelCamera::create();
};

}  // namespace

// Projection ----------------------------------------------------------------------------------

TEST_F(CameraEntity, ProjectionModesAndWhatRebuildsInEach)
{
    // Set before make(), as this part checks how the entity reads the model's text when it is
    // created.
    model->setProjection("kCustom");
    JXEntityCameraCc* camera = make();
    fw::Camera* framework = camera->getCamera();
    EXPECT_EQ(framework->getCameraFlag(), fw::CameraFlag::USER1);
    // "kCustom" in the model starts orthographic.
    EXPECT_EQ(camera->getProjection(), "kOrthogonal");
    // Scale 1, near plane 1 and far plane 4000 are what a fresh model gives; nothing in this test
    // has set them yet.
    EXPECT_EQ(framework->getProjectionMatrix(), orthographic(1.0f, 1.0f, 4000.0f));
    // The value is kept although the matrix stays as it is: the switch to perspective below comes
    // out with 90 degrees.
    camera->setFieldOfView(90.0f);  // not in mode 1
    EXPECT_EQ(framework->getProjectionMatrix(), orthographic(1.0f, 1.0f, 4000.0f));
    camera->setOrthoScale(2.0f);
    EXPECT_EQ(framework->getProjectionMatrix(), orthographic(2.0f, 1.0f, 4000.0f));

    // The setter reads this text differently from the creation above, where the same "kCustom" in
    // the model gave the orthogonal mode.
    camera->setProjection("kCustom");  // any text but "kOrthogonal": perspective
    EXPECT_EQ(camera->getProjection(), "kPerspective");
    EXPECT_EQ(framework->getProjectionMatrix(), perspective(90.0f, 1.0f, 4000.0f));
    // Kept for later as well: the return to the orthogonal mode further down uses the 3.
    camera->setOrthoScale(3.0f);  // not in mode 0
    EXPECT_EQ(framework->getProjectionMatrix(), perspective(90.0f, 1.0f, 4000.0f));
    camera->setFieldOfView(45.0f);
    EXPECT_EQ(framework->getProjectionMatrix(), perspective(45.0f, 1.0f, 4000.0f));

    // The 7 makes this matrix differ from those the setters would build here, so an unwanted
    // rebuild would show.
    fw::Mat4 custom;
    custom.m[0] = 7.0f;
    camera->setProjectionMatrix(custom);
    EXPECT_EQ(camera->getProjection(), "kCustom");
    camera->setNearPlane(5.0f);  // stored without effect
    camera->setFarPlane(500.0f);
    camera->setFieldOfView(30.0f);
    EXPECT_EQ(framework->getProjectionMatrix(), custom);
    // Leaving the custom mode builds from everything stored meanwhile: the scale 3 set in
    // perspective mode and the planes 5 and 500 set in custom mode.
    camera->setProjection("kOrthogonal");
    EXPECT_EQ(framework->getProjectionMatrix(), orthographic(3.0f, 5.0f, 500.0f));

    // Model changes: the plane and the projection text rebuild at once.
    model->getAttribute<JXAttributeFloat>("Render Distance")->setValue(800.0f);
    // The model's "Render Distance" replaces the far plane of 500 set by the script; scale and
    // near plane keep their script values.
    EXPECT_EQ(framework->getProjectionMatrix(), orthographic(3.0f, 5.0f, 800.0f));
    model->setProjection("kPerspective");
    // The field of view is the 30 stored while the custom matrix was in use, not the 45 last seen
    // in perspective mode.
    EXPECT_EQ(framework->getProjectionMatrix(), perspective(30.0f, 5.0f, 800.0f));
}

// The model's transform sits on an inner node, which leaves the entity's own node free for
// following. One model unit is 50 scene points, so (1, 2, 3) becomes (50, 100, 150).
TEST_F(CameraEntity, ModelTransformGoesToTheInnerNodeAndHiddenDoesNothing)
{
    model->setPosition(fw::Vec3(1.0f, 2.0f, 3.0f));
    model->setRotation(fw::Vec3(0.0f, 90.0f, 0.0f));
    JXEntityCameraCc* camera = make();
    // The qualified call reads the node's own position. The plain getPosition3D() of a camera
    // answers with the script's position instead, so the two must not be mixed up in these tests.
    EXPECT_EQ(camera->fw::Node::getPosition3D(), fw::Vec3());
    EXPECT_EQ(camera->getInnerNode()->getPosition3D(), fw::Vec3(50.0f, 100.0f, 150.0f));
    // A yaw of 90 degrees turns the view from -z to -x.
    expectNear(forwardOf(camera->getCamera()), fw::Vec3(-1.0f, 0.0f, 0.0f));

    // The changes reach the inner node without an update in between: 4 units become 200 points.
    model->setPosition(fw::Vec3(0.0f, 0.0f, 4.0f));
    model->getAttribute<JXAttributeBool>("Hidden")->setValue(true);
    EXPECT_EQ(camera->getInnerNode()->getPosition3D(), fw::Vec3(0.0f, 0.0f, 200.0f));
    EXPECT_TRUE(camera->isVisible());
}

// Follow --------------------------------------------------------------------------------------

TEST_F(CameraEntity, PositionFollowsWithADeadZoneAndPerAxisForce)
{
    // Code -3 aims at the offset alone, which makes the target easy to place.
    struct Case {
        const char* name;
        // Offset and threshold are in model units, 50 points each. The force is the share of the
        // remaining gap covered per update, so 1 closes it in one step.
        fw::Vec3 offset, threshold, force;
        // In scene points, one entry per update in order.
        std::vector<float> xAfterEachUpdate;
    } cases[] = {
        // Target 150 points right, dead zone 100: one step of 50, then still.
        {"dead zone", {3, 0, 0}, {2, 0, 0}, {1, 1, 1}, {50.0f, 50.0f}},
        // A tenth of the gap to the zone's edge (here the target itself) per update.
        {"force 0.1", {10, 0, 0}, {0, 0, 0}, {0.1f, 1, 1}, {50.0f, 95.0f, 135.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new model per case, so that no attribute of the case before is carried over; make()
        // picks it up from the member.
        model = JXModelCamera::create();
        setStringList(model, "Position Follow", "-3");
        setVector(model, "Follow Offset", c.offset);
        setVector(model, "Follow Threshold", c.threshold);
        setVector(model, "Follow Force", c.force);
        JXEntityCameraCc* camera = make();
        for (float x : c.xAfterEachUpdate) {
            // Each step starts from the last position. With force 0.1 and the target at 10 * 50 =
            // 500: 0.1 * 500 gives 50, 0.1 * 450 more gives 95, and 0.1 * 405 more gives 135.5.
            camera->update(kStep);
            EXPECT_NEAR(camera->fw::Node::getPosition3D().x, x, 1e-3f);
            EXPECT_EQ(camera->fw::Node::getPosition3D().y, 0.0f);
        }
    }
}

TEST_F(CameraEntity, FollowCodesFromTextsAndScript)
{
    // The model's text is read as a leading whole number: "5x" gives 5, and a text without digits
    // gives 0, which means no following.
    const std::pair<const char*, int> texts[] = {{"abc", 0}, {"", 0}, {"-2", -2}, {"17", 17}, {"5x", 5}};
    for (const auto& [text, code] : texts) {
        model = JXModelCamera::create();
        setStringList(model, "Position Follow", text);
        setStringList(model, "Rotation Follow", text);
        JXEntityCameraCc* camera = make();
        EXPECT_EQ(camera->getPositionFollowCode(), code) << text;
        EXPECT_EQ(camera->getRotationFollowCode(), code) << text;
    }
    // "abc": no following at all, whatever the offset.
    model = JXModelCamera::create();
    setStringList(model, "Position Follow", "abc");
    setVector(model, "Follow Offset", fw::Vec3(5.0f, 5.0f, 5.0f));
    JXEntityCameraCc* camera = make();
    // Had the camera followed, the offset of 5 units would have moved it toward 250 points on
    // every axis.
    camera->update(kStep);
    EXPECT_EQ(camera->fw::Node::getPosition3D(), fw::Vec3());

    // The script setter takes names instead of numbers. A name it does not know, such as
    // "Sideways", ends up at -2 just like "Character". The camera is reused, so each call must
    // also replace the code before it.
    const std::pair<const char*, int> script[] = {{"Character", -2}, {"Sideways", -2}, {"Game Path", -1}, {"None", 0}};
    for (const auto& [text, code] : script) {
        camera->setPositionFollow(text);
        EXPECT_EQ(camera->getPositionFollowCode(), code) << text;
    }
}

// Script transform and keyframes --------------------------------------------------------------

TEST_F(CameraEntity, ScriptPositionShiftsTheCameraAtTheNextUpdateOnly)
{
    JXEntityCameraCc* camera = make();
    fw::Node* node = camera;  // the node interface scripts use
    node->setPosition3D(fw::Vec3(10.0f, 20.0f, 30.0f));
    node->setRotation3D(fw::Vec3(0.0f, 90.0f, 0.0f));
    // The getters return the stored script values at once, although neither the node nor the
    // framework camera has moved yet.
    EXPECT_EQ(node->getPosition3D(), fw::Vec3(10.0f, 20.0f, 30.0f));
    EXPECT_EQ(node->getRotation3D(), fw::Vec3(0.0f, 90.0f, 0.0f));
    EXPECT_EQ(camera->fw::Node::getPosition3D(), fw::Vec3());
    EXPECT_EQ(worldOrigin(camera->getCamera()), fw::Vec3());

    camera->update(kStep);
    // The update applies the script's shift below the entity's node, so the node stays at the
    // origin while the camera in it moves.
    EXPECT_EQ(camera->fw::Node::getPosition3D(), fw::Vec3());
    expectNear(worldOrigin(camera->getCamera()), fw::Vec3(10.0f, 20.0f, 30.0f));
    expectNear(forwardOf(camera->getCamera()), fw::Vec3(-1.0f, 0.0f, 0.0f));

    // setWorldPosition moves the node itself.
    camera->setWorldPosition(fw::Vec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(camera->fw::Node::getPosition3D(), fw::Vec3(1.0f, 0.0f, 0.0f));
    // Node position and script shift add up: 1 + 10 = 11 in x. No further update is needed, as the
    // shift was already applied.
    expectNear(worldOrigin(camera->getCamera()), fw::Vec3(11.0f, 20.0f, 30.0f));
}

// The looped animation time is not wrapped at "Duration". The last key at 0.15 s lies beyond the
// duration of 0.1 s so that the difference can be seen.
TEST_F(CameraEntity, LoopedKeyframesRunOnPastTheirLastKey)
{
    model->getAttribute<JXAttributeBool>("Looped")->setValue(true);
    model->getAttribute<JXAttributeInt>("Duration")->setValue(3);  // 0.1 s
    model->addPositionKeyframe(fw::Vec3(0.0f, 0.0f, 0.0f), 0.0f);
    model->addPositionKeyframe(fw::Vec3(1.0f, 0.0f, 0.0f), 0.15f);
    JXEntityCameraCc* camera = make();
    // Twelve steps of 1/60 s reach 0.2 s, past both the duration and the last key.
    for (int i = 0; i < 12; ++i) camera->update(kStep);
    EXPECT_NEAR(camera->getAnimationTime(), 0.2f, 1e-5f);
    // Past the last key; a time wrapped into the 0.1 s "Duration" would still be on the way.
    EXPECT_NEAR(camera->getInnerNode()->getPosition3D().x, model->getAnimatedPosition(0.2f).x * 50.0f, 1e-3f);
    EXPECT_NEAR(camera->getInnerNode()->getPosition3D().x, 50.0f, 1e-3f);
    // Guards the check above: if the model were already at its last key at 0.1 s, a wrapped time
    // would give the same position and pass unnoticed.
    EXPECT_LT(model->getAnimatedPosition(0.1f).x, 0.99f);
}

// Rays and conversions ------------------------------------------------------------------------

TEST_F(CameraEntity, RaysAndConversionsAgreeWithTheViewProjection)
{
    model->setProjection("kPerspective");
    model->setPosition(fw::Vec3(1.0f, 2.0f, 3.0f));
    // Pitch and yaw together keep the view off the main axes, so a swapped axis or a wrong sign
    // cannot cancel out.
    model->setRotation(fw::Vec3(-20.0f, 30.0f, 0.0f));
    JXEntityCameraCc* camera = make();
    const fw::Vec3 eye = worldOrigin(camera->getCamera());
    const fw::Vec3 forward = forwardOf(camera->getCamera());

    // Through the window's centre (y measured from the top) along the forward axis.
    const fw::Ray centre = camera->screenPointToRay(fw::Vec2(568.0f, 320.0f), true);
    expectNear(centre._direction, forward);

    // A point in model units back from its window point and window depth (0 near, 1 far).
    const fw::Vec3 p = (eye + forward * 500.0f + fw::Vec3(30.0f, -20.0f, 10.0f)) / 50.0f;
    // The point lies about 500 scene points ahead and a little off the axis, so its window point
    // is not simply the centre.
    const fw::Vec2 onScreen = camera->worldToScreen(p, true);
    // The view projection works in scene points, so the point goes back from model units by the
    // factor 50.
    fw::Vec4 clip = camera->getCamera()->getViewProjectionMatrix() * fw::Vec4(p * 50.0f, 1.0f);
    // Dividing by w gives a depth from -1 at the near plane to 1 at the far plane; this maps it to
    // 0 to 1, so -1 becomes 0 and 0 becomes 0.5.
    const float depth = (clip.z / clip.w + 1.0f) * 0.5f;
    expectNear(camera->screenToWorld(fw::Vec3(onScreen.x, onScreen.y, depth), true), p, 1e-3f);
    EXPECT_EQ(camera->getViewMatrix(), camera->getCamera()->getViewMatrix());

    // Normalised coordinates as they are: the ray starts at normalised depth 0 on the axis.
    const fw::Ray ndc = camera->ndcPointToRay(fw::Vec2(0.0f, 0.0f));
    expectNear(ndc._direction, forward);
    // The ray's origin is in scene points, like the eye, so there is no factor of 50 here.
    clip = camera->getCamera()->getViewProjectionMatrix() * fw::Vec4(ndc._origin, 1.0f);
    // Normalised depth 0 is not the near plane, which is at -1. With planes at 1 and 4000 it lies
    // about 2 points in front of the eye.
    EXPECT_NEAR(clip.z / clip.w, 0.0f, 1e-4f);
    // The origin must lie ahead of the eye on the axis: a dot product of 1 between the unit
    // vectors rules out both a sideways shift and a point behind the camera.
    EXPECT_NEAR((ndc._origin - eye).getNormalized().dot(forward), 1.0f, 1e-5f);
}

// Following on a 3D screen --------------------------------------------------------------------

namespace {

// A 3D screen with a camera model in its scene. Tests fill in the model first and then call
// open(), so that the main camera is created with those settings.
class CameraOnScreen : public Screen3D {
protected:
    void SetUp() override
    {
        Screen3D::SetUp();
        // A skip in the base class ends only the base's SetUp, so this one has to stop by itself
        // before it uses the scene.
        if (IsSkipped()) return;
        savedWindow = fw::Director::getInstance()->getWinSize();
        fw::Director::getInstance()->setWinSize(fw::Size(1136.0f, 640.0f));
        cameraModel = add<JXModelCamera>(scene);
    }
    void TearDown() override
    {
        fw::Director::getInstance()->setWinSize(savedWindow);
        Screen3D::TearDown();
    }
    // An actor entity of the asset at a position in scene points.
    JXEntityCc* actor(const std::shared_ptr<JXModelAssetActor>& asset, const fw::Vec3& position,
                      const fw::Quaternion& rotation = fw::Quaternion())
    {
        JXEntityCc* entity = screen->createEntityFromAsset(asset, screen, true);
        // Qualified calls set the node's own transform, past any override in the entity class such
        // as the camera's script position.
        entity->fw::Node::setPosition3D(position);
        entity->fw::Node::setRotationQuat(rotation);
        return entity;
    }

    fw::Size savedWindow;
    std::shared_ptr<JXModelCamera> cameraModel;
};

}  // namespace

// The number in the follow text is the id of an actor asset. Actors of that asset give the target;
// without one the position falls back to the offset and the rotation to the identity.
TEST_F(CameraOnScreen, ActorFollowAimsAtTheMatchingActorsOrTheOffset)
{
    setStringList(cameraModel, "Position Follow", "5");
    setStringList(cameraModel, "Rotation Follow", "5");
    setVector(cameraModel, "Follow Offset", fw::Vec3(1.0f, 0.0f, 0.0f));
    open();
    JXEntityCameraCc* camera = screen->getMainCamera();
    auto five = JXModelAssetActor::create();
    five->setId(5);
    auto other = JXModelAssetActor::create();
    other->setId(6);
    // An actor of another asset, placed far off so that counting it by mistake would shift the
    // result clearly.
    actor(other, fw::Vec3(1000.0f, 0.0f, 0.0f));
    const fw::Quaternion start = quaternionFromEuler(0.0f, 80.0f, 0.0f);
    camera->fw::Node::setRotationQuat(start);

    // No actor of asset 5: the offset alone, and the rotation turns slowly toward the identity.
    camera->update(kStep);
    expectNear(camera->fw::Node::getPosition3D(), fw::Vec3(50.0f, 0.0f, 0.0f));
    fw::Quaternion expected;
    // Rotation covers 3 percent of the way per update: a yaw of 80 comes to 77.6.
    fw::Quaternion::slerp(start, fw::Quaternion(), 0.03f, &expected);
    expectSameRotation(camera->fw::Node::getRotationQuat(), expected);

    // Two actors of asset 5: their mean plus the offset; the product of their rotations.
    const fw::Quaternion a = quaternionFromEuler(0.0f, 10.0f, 0.0f);
    const fw::Quaternion b = quaternionFromEuler(0.0f, 20.0f, 0.0f);
    actor(five, fw::Vec3(100.0f, 0.0f, 0.0f), a);
    actor(five, fw::Vec3(300.0f, 40.0f, 0.0f), b);
    // Taken before the update, since the next step starts from the rotation already reached and
    // not from the first one.
    const fw::Quaternion before = camera->fw::Node::getRotationQuat();
    camera->update(kStep);
    // The mean of (100, 0) and (300, 40) is (200, 20), and the offset adds 50 in x. With the actor
    // at 1000 the mean would be about 467.
    expectNear(camera->fw::Node::getPosition3D(), fw::Vec3(250.0f, 20.0f, 0.0f));
    // Both turns are about y, so the order of the product makes no difference here: the target is
    // a yaw of 30.
    fw::Quaternion::slerp(before, a * b, 0.03f, &expected);
    expectSameRotation(camera->fw::Node::getRotationQuat(), expected);
}

// Following characters with no actor on the screen uses the same fallback as a missing asset id:
// the offset of 2 units, 100 points up.
TEST_F(CameraOnScreen, CharacterFollowWithoutActorsAimsAtTheOffset)
{
    setStringList(cameraModel, "Position Follow", "-2");
    setVector(cameraModel, "Follow Offset", fw::Vec3(0.0f, 2.0f, 0.0f));
    open();
    screen->getMainCamera()->update(kStep);
    expectNear(screen->getMainCamera()->fw::Node::getPosition3D(), fw::Vec3(0.0f, 100.0f, 0.0f));
}

TEST_F(CameraOnScreen, PathRotationFollowWithAdvanceAndLean)
{
    // A course that climbs and turns, so that facings differ along it and a level look differs
    // from the plain one.
    JXLevelSectionFixture sections;
    auto course = sections.section(scene, "Course");
    JXLevelSectionFixture::border(course, JXModelLevelBorder::kEntry, 0, fw::Vec3());
    JXLevelSectionFixture::border(course, 2, 1, fw::Vec3(0.0f, 2.0f, -10.0f), fw::Vec3(0.0f, 45.0f, 0.0f));
    JXLevelSectionFixture::border(course, JXModelLevelBorder::kExit, 2, fw::Vec3(-8.0f, 4.0f, -20.0f),
                                  fw::Vec3(0.0f, 90.0f, 0.0f));
    open();
    JXScenePath* path = screen->getScenePath();
    ASSERT_EQ(path->getSectors().size(), 1u);
    // The cases below read the path as far as 700, so the course has to be longer than that.
    ASSERT_GT(path->getSectors()[0].length, 800.0f);
    // The base of the distances below: 300 is this plus an advance of 200, and 700 is this plus
    // 600.
    path->setPathPosition(100.0f);
    path->update(kStep);
    const fw::Quaternion anchor = path->getAnchorRotation();
    auto anchorAt = [path](float distance, bool levelFacing) {
        fw::Vec3 position;
        fw::Quaternion rotation;
        path->getAnchorAtPosition(distance, position, rotation, levelFacing);
        return rotation;
    };
    // Without a visible difference between the two facings at 300, the level case could pass with
    // the plain rotation.
    ASSERT_GT(quaternionAngle(anchorAt(300.0f, true), anchorAt(300.0f, false)), 0.01f);
    // The lean turns about the negated z by the factor times the yaw between anchor and ahead.
    auto leaned = [&anchor](const fw::Quaternion& q, const fw::Quaternion& ahead, float leaning) {
        // With a factor of 0.5, a yaw of 20 between anchor and ahead leans by 10. The yaw is
        // always measured from the current anchor, even where q is taken further ahead.
        return q * quaternionFromEulerNegZ(0.0f, 0.0f, leaning * quaternionToEuler(anchor * ahead.getInversed()).y);
    };

    struct Case {
        const char* name;
        const char* code;
        float advance, leaning;
        // The rotation the camera heads for, not the one it has after a single update.
        fw::Quaternion target;
    } cases[] = {
        {"anchor rotation", "-1", 0.0f, 0.0f, anchor},
        {"advance, level look", "-2", 200.0f, 0.0f, anchorAt(300.0f, true)},
        // Without an advance the ahead rotation is the one 600 further on.
        {"lean", "-1", 0.0f, 0.5f, leaned(anchor, anchorAt(700.0f, false), 0.5f)},
        {"lean with advance", "-1", 200.0f, 0.5f, leaned(anchorAt(300.0f, false), anchorAt(300.0f, false), 0.5f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = JXModelCamera::create();
        setStringList(model, "Rotation Follow", c.code);
        model->getAttribute<JXAttributeFloat>("Rotation Advance")->setValue(c.advance);
        model->getAttribute<JXAttributeFloat>("Leaning Factor")->setValue(c.leaning);
        // Each case gets its own camera, which starts unrotated; the expected value therefore runs
        // from the identity 3 percent toward the target.
        auto* camera = JXEntityCameraCc::create(model, screen);
        camera->update(kStep);
        fw::Quaternion expected;
        fw::Quaternion::slerp(fw::Quaternion(), c.target, 0.03f, &expected);
        expectSameRotation(camera->fw::Node::getRotationQuat(), expected);
    }

    // Position code -1: the anchor position.
    auto model = JXModelCamera::create();
    setStringList(model, "Position Follow", "-1");
    auto* camera = JXEntityCameraCc::create(model, screen);
    camera->update(kStep);
    // The fresh model sets no offset, so force 1 puts the camera right on the anchor, in scene
    // points.
    expectNear(camera->fw::Node::getPosition3D(), path->getAnchorPosition());
}

// A pitch of -90 degrees points the view straight down, so the ray through the window's centre
// meets the plane y = 0 right below the camera, at (2, 0, 3) in model units.
TEST_F(CameraOnScreen, ScreenMapsTheWindowCentreToTheGroundUnderALookDownCamera)
{
    cameraModel->setProjection("kPerspective");
    cameraModel->setPosition(fw::Vec3(2.0f, 10.0f, 3.0f));
    cameraModel->setRotation(fw::Vec3(-90.0f, 0.0f, 0.0f));
    open();
    const fw::Vec3 ground = screen->screenToWorld(fw::Vec2(568.0f, 320.0f));
    expectNear(ground, fw::Vec3(2.0f, 0.0f, 3.0f), 1e-3f);
    // The way back shows that both conversions use the same units. At the centre, y is 320 from
    // either edge, so this does not tell whether y is counted from the top or the bottom.
    const fw::Vec2 back = screen->worldToScreen(ground);
    EXPECT_NEAR(back.x, 568.0f, 0.01f);
    EXPECT_NEAR(back.y, 320.0f, 0.01f);
}
