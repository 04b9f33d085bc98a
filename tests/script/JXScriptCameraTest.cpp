// The script class "Camera" on the player's script context against a headless 3D screen: the
// projection kinds and their rebuilds, placement and follow settings, screen conversions, and
// both forms of object (the camera's own wrapper and the plain ones) once the camera is gone.
#include "script/fixtures/ScriptScreenSupport.h"

#include "JXEntityCameraCc.h"
#include "JXModelScene.h"
#include "JXScreenScene3D.h"
#include "JXScriptCamera.h"
#include "app/Director.h"
#include "base/AutoreleasePool.h"
#include "renderer/Renderer.h"
#include "platform/fixtures/GLTestSupport.h"
#include "scene/Camera.h"

#include <memory>
#include <string>

namespace {

// Each test calls open() first: it creates the screen and fills camera and the two script globals
// that the evaluated code refers to. The screen owns the camera, and the fixture only borrows it.
class CameraScriptTest : public ScriptScreenTest {
protected:
    // The screen after its first step (the default camera has joined); the camera's own object
    // in the global "cam".
    void open()
    {
        screen = JXScreenScene3D::create(sceneModel);
        ASSERT_TRUE(screen->init());
        // The step has to come before getCamera(), because the camera joins during an update. A
        // zero step brings it in without advancing time.
        screen->update(0.0f);
        camera = screen->getCamera();
        ASSERT_NE(camera, nullptr);
        withGlobal("scene", screen->getJsObject());
        withGlobal("cam", camera->getJsObject());
    }
    // A plain "Camera" object for the camera in a global.
    void plainObject(const char* name, const JXEntityCameraCc* target)
    {
        // A script object is created in the realm that is current on the context, so the global's
        // realm is entered before createCameraObject runs and stays entered until the object is
        // stored.
        JSAutoRealm realm(cx(), context().getGlobalObject());
        withGlobal(name, createCameraObject(cx(), target));
    }
    // Returned by reference to the framework camera's matrix, so a value needed for a
    // before-and-after comparison must be copied before the next script call.
    const fw::Mat4& projectionMatrix() const { return camera->getCamera()->getProjectionMatrix(); }

    // Null until open() has run, and set back to null by the test that removes the camera, so the
    // pointer is not kept past the entity.
    JXEntityCameraCc* camera = nullptr;
};

}  // namespace

TEST_F(CameraScriptTest, SceneCameraIsTheCamerasOwnObject)
{
    open();
    // The first comparison ties scene.camera() to the wrapper the camera itself holds. The second
    // shows that repeated calls hand out one object and not a fresh one each time.
    EXPECT_EQ(json("[scene.camera() === cam, scene.camera() === scene.camera()]"), "[true,true]");
    // Each entry is a function name followed by a number, which agrees with the smallest argument
    // count the function accepts: setPosition2 takes 2 or 3 arguments, setFollowForce1 takes 1 or
    // 3. Adding a function or changing its count means changing this string too.
    const std::string functions =
        "setProjectionMatrix1,setPosition2,position0,worldRotation0,worldPosition0,setWorldPosition3,"
        "setRotation3,setRotationQuat1,rotation0,rotationFollowSmooth0,setRotationFollowSmooth1,"
        "setPositionFollow1,followForce0,setFollowForce1,followOffset0,setFollowOffset1,followThreshold0,"
        "setFollowThreshold1,setFieldOfView1,fieldOfView0,setOrthoScale1,orthoScale0,setNearPlane1,nearPlane0,"
        "setFarPlane1,farPlane0,setProjection1,projection0,screenToWorld2,worldToScreen3,screenRay1,"
        "screenCenterRay0";
    EXPECT_EQ(prototypeFunctionsIn("Camera", functions), functions);
    // Constructing from a script does not throw, but the result is no Camera. Working objects come
    // from the C++ side, as the camera's own wrapper or through createCameraObject.
    EXPECT_EQ(outcome("new Camera() instanceof Camera"), "false");
}

// The field of view rebuilds only while perspective, the scale only while orthographic, the
// planes always; a script's matrix is the custom kind and nudges the camera 0.001 points up z.
TEST_F(CameraScriptTest, ProjectionKindsAndRebuilds)
{
    open();
    ASSERT_TRUE(context().evaluate("cam.setProjection('kOrthogonal');"));
    EXPECT_EQ(json("cam.projection()"), "\"kOrthogonal\"");
    EXPECT_EQ(projectionMatrix().m[15], 1.0f);  // orthographic: no perspective divide
    // The custom kind cannot be chosen by name: from orthographic, this request ends in
    // perspective. Only setProjectionMatrix, further down, makes projection() report kCustom.
    ASSERT_TRUE(context().evaluate("cam.setProjection('kCustom');"));
    EXPECT_EQ(json("cam.projection()"), "\"kPerspective\"");

    ASSERT_TRUE(context().evaluate("cam.setProjection('kOrthogonal');"));
    // A copy, not a reference, so that the later matrices can be compared with this one.
    const fw::Mat4 orthographic = projectionMatrix();
    // The value 75 is stored although the orthographic matrix stays as it was. It takes effect at
    // the switch to perspective below, where fieldOfView() also reads it back.
    ASSERT_TRUE(context().evaluate("cam.setFieldOfView(75);"));
    EXPECT_EQ(projectionMatrix(), orthographic);
    ASSERT_TRUE(context().evaluate("cam.setOrthoScale(2);"));
    // m[0] is 2 divided by the visible width. Scale 2 doubles that width, so the entry is halved.
    EXPECT_NEAR(projectionMatrix().m[0], orthographic.m[0] / 2.0f, 1e-6f);
    ASSERT_TRUE(context().evaluate("cam.setProjection('kPerspective'); cam.setNearPlane(2); cam.setFarPlane(900);"));
    EXPECT_EQ(json("[cam.fieldOfView(), cam.orthoScale(), cam.nearPlane(), cam.farPlane()]"), "[75,2,2,900]");
    fw::Mat4 perspective;
    // The expected matrix combines the angle stored while orthographic with the planes set after
    // the switch. A setter that dropped its value in the wrong projection kind would show up here.
    fw::Mat4::createPerspective(75.0f, 1.0f, 2.0f, 900.0f, &perspective);  // the window is 64 x 64
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(projectionMatrix().m[i], perspective.m[i], 1e-5f) << i;
    ASSERT_TRUE(context().evaluate("cam.setOrthoScale(5);"));
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(projectionMatrix().m[i], perspective.m[i], 1e-5f) << i;

    // The same matrix is set twice on purpose: the nudge along z is added by every call, even when
    // the matrix does not change, so two calls give 2 x 0.001 = 0.002.
    ASSERT_TRUE(context().evaluate("var m = Mat4.createTranslation(1, 2, 3); cam.setProjectionMatrix(m);"
                                   " cam.setProjectionMatrix(m);"));
    EXPECT_EQ(json("cam.projection()"), "\"kCustom\"");
    EXPECT_NEAR(camera->getPosition3D().z, 0.002f, 1e-6f);
    // Matrices are stored column by column, so m[12] is the x translation, the 1 passed to
    // createTranslation. A rebuilt perspective matrix would have 0 there, which is why the same
    // entry is checked again after setNearPlane.
    EXPECT_EQ(projectionMatrix().m[12], 1.0f);
    // An empty object passes the kind check and fails only when the matrix is taken out of it,
    // hence a different text from the one for setProjectionMatrix(5) in CountAndKindMessages.
    EXPECT_EQ(outcome("cam.setProjectionMatrix({})"), "throws: input is not Mat4");
    // While custom the planes are stored but rebuild nothing.
    ASSERT_TRUE(context().evaluate("cam.setNearPlane(3);"));
    EXPECT_EQ(projectionMatrix().m[12], 1.0f);

    // Singular and NaN projections draw whatever they give.
    for (const char* matrix : {"Mat4.createOrthographic(0, 0, 0, 0, 0, 0)", "Mat4.createTranslation(NaN, 0, 0)"}) {
        ASSERT_TRUE(context().evaluate(std::string("cam.setProjectionMatrix(") + matrix + ");")) << matrix;
        screen->update(1.0f / 60.0f);
        screen->visit(fw::Director::getInstance()->getRenderer(), fw::Mat4::IDENTITY, 0);
        // Drawn and emptied: commands left queued would outlive this screen's nodes.
        fw::Director::getInstance()->getRenderer()->render();
        // In JavaScript typeof NaN is also "number", so this checks that the conversions return
        // without throwing and says nothing about the values.
        EXPECT_EQ(json("[typeof cam.screenToWorld(1, 2).x, typeof cam.screenCenterRay().origin.x]"),
                  "[\"number\",\"number\"]");
    }
}

TEST_F(CameraScriptTest, PlacementAndFollowSettings)
{
    open();
    // The two forms use different units. Two numbers are stored as points, so (1, 2) stays (1, 2),
    // while three are model units times 50, so (1, 2, 3) becomes (50, 100, 150). position()
    // divides by 50 again.
    ASSERT_TRUE(context().evaluate("cam.setPosition(1, 2);"));
    EXPECT_EQ(camera->getPosition(), fw::Vec2(1.0f, 2.0f));
    ASSERT_TRUE(context().evaluate("cam.setPosition(1, 2, 3);"));
    EXPECT_EQ(camera->getPosition3D(), fw::Vec3(50.0f, 100.0f, 150.0f));
    EXPECT_EQ(json("cam.position()"), "{\"x\":1,\"y\":2,\"z\":3}");

    // Angles are kept as given and not wrapped into one turn: 370 reads back as 370, not 10.
    ASSERT_TRUE(context().evaluate("cam.setRotation(370, -400, 90);"));
    EXPECT_EQ(json("cam.rotation()"), "{\"x\":370,\"y\":-400,\"z\":90}");
    EXPECT_EQ(outcome("cam.setRotationQuat({x: NaN})"), "throws: parsing arguments error");
    // A quarter turn about y: the half angle is 45 degrees, whose sine and cosine are both
    // 0.7071068.
    ASSERT_TRUE(context().evaluate("cam.setRotationQuat({x: 0, y: 0.7071068, z: 0, w: 0.7071068});"));

    // The world transform of the framework camera, after the script transform was applied.
    screen->update(1.0f / 60.0f);
    const fw::Mat4 world = camera->getCamera()->getNodeToWorldTransform();
    expectVec3("cam.worldPosition()", fw::Vec3(world.m[12], world.m[13], world.m[14]) / 50.0f);
    fw::Quaternion expected;
    world.getRotation(&expected);
    ASSERT_TRUE(context().evaluate("var q = cam.worldRotation();"));
    // A quaternion and its negative describe the same rotation, so the test takes the absolute dot
    // product, which is 1 for equal rotations of either sign.
    EXPECT_NEAR(std::fabs(number("q.x * " + std::to_string(expected.x) + " + q.y * " + std::to_string(expected.y) +
                                 " + q.z * " + std::to_string(expected.z) + " + q.w * " + std::to_string(expected.w))),
                1.0, 1e-4);

    // setWorldPosition: through the entity's world transform, then the framework camera's inverse.
    fw::Vec3 target(50.0f, 0.0f, -100.0f);
    // The target is the script's (1, 0, -2) times 50. Both transforms must be read before the
    // script call, because that call moves the camera and with it the matrices.
    camera->getNodeToWorldTransform().transformPoint(&target);
    camera->getCamera()->getWorldToNodeTransform().transformPoint(&target);
    ASSERT_TRUE(context().evaluate("cam.setWorldPosition(1, 0, -2);"));
    // The qualified call reads the position held by the base node, past any override in the entity
    // class.
    const fw::Vec3 moved = camera->fw::Node::getPosition3D();
    EXPECT_NEAR(moved.x, target.x, 1e-2f);
    EXPECT_NEAR(moved.y, target.y, 1e-2f);
    EXPECT_NEAR(moved.z, target.z, 1e-2f);

    // Names are matched with their case: "None" gives 0, while "none" falls to -1, the same code
    // as "Game Path". The entries run in order on one camera, so each call must also replace the
    // code left by the one before.
    const struct {
        const char* follow;
        int code;
    } follows[] = {{"Character", -2}, {"Path", -2}, {"Game Path", -1}, {"none", -1}, {"None", 0}};
    for (const auto& f : follows) {
        ASSERT_TRUE(context().evaluate(std::string("cam.setPositionFollow('") + f.follow + "');"));
        EXPECT_EQ(camera->getPositionFollowCode(), f.code) << f.follow;
    }

    // Components are converted one by one. Those missing from {x: 1} become 0, and in the
    // threshold the text 'a' gives 0, true gives 1 and null gives 0. Plain number arguments are
    // stricter and are refused when they are not numbers.
    ASSERT_TRUE(context().evaluate("cam.setFollowForce({x: 1}); cam.setFollowOffset(1, 2.5, -3);"
                                   " cam.setFollowThreshold({x: 'a', y: true, z: null});"
                                   " cam.setRotationFollowSmooth(0.5);"));
    EXPECT_EQ(json("[cam.followForce(), cam.followOffset(), cam.followThreshold(), cam.rotationFollowSmooth()]"),
              "[{\"x\":1,\"y\":0,\"z\":0},{\"x\":1,\"y\":2.5,\"z\":-3},{\"x\":0,\"y\":1,\"z\":0},0.5]");
    // A vector whose read throws stores (0, 0, 0) and leaves nothing pending.
    EXPECT_EQ(outcome("cam.setFollowOffset({get x() { throw new Error('no'); }})"), "undefined");
    // The earlier offset (1, 2.5, -3) is overwritten with zeros, not kept, when the read fails.
    EXPECT_EQ(camera->getFollowOffset(), fw::Vec3());
}

// Screen points have their origin at the top left; world points are in model units.
TEST_F(CameraScriptTest, ScreenAndWorldConversions)
{
    open();
    ASSERT_TRUE(context().evaluate("var w = cam.screenToWorld(10, 20); var s = cam.worldToScreen(w.x, w.y, w.z);"));
    EXPECT_NEAR(number("s.x"), 10.0, 1e-2);
    EXPECT_NEAR(number("s.y"), 20.0, 1e-2);
    // Script points count y from the top and unprojectGL counts it from the bottom, so y = 20 in
    // the 64-high window becomes 44. Without a third argument the depth is 0, the near plane.
    const fw::Vec3 nearPoint = camera->getCamera()->unprojectGL(fw::Vec3(10.0f, 64.0f - 20.0f, 0.0f)) / 50.0f;
    expectVec3("w", nearPoint);
    // The third argument is the depth, and 1 is the far plane. Coordinates are larger there and so
    // is their rounding error, hence the wider tolerance.
    expectVec3("cam.screenToWorld(10, 20, 1)",
               camera->getCamera()->unprojectGL(fw::Vec3(10.0f, 44.0f, 1.0f)) / 50.0f, 1e-2f);

    // (32, 32) is the middle of the 64 x 64 window, so both calls must give the same ray.
    ASSERT_TRUE(context().evaluate("var a = cam.screenRay({x: 32, y: 32}); var b = cam.screenCenterRay();"));
    const fw::Ray ray = camera->screenPointToRay(fw::Vec2(32.0f, 32.0f), true);
    for (const char* r : {"a", "b"}) {
        expectVec3(std::string(r) + ".origin", ray._origin / 50.0f);
        // Only the origin is converted to model units; a direction has no length unit, so it is
        // compared undivided.
        expectVec3(std::string(r) + ".direction", ray._direction);
    }
    // A point toVec2 cannot read is (0, 0).
    ASSERT_TRUE(context().evaluate("var c = cam.screenRay({get x() { throw 1; }}); var d = cam.screenRay({x: 0, y: 0});"));
    expectVec3("c.direction", fw::Vec3(number("d.direction.x"), number("d.direction.y"), number("d.direction.z")));
}

// Both forms of object once the camera is gone: the quiet functions give their neutral values,
// the others "null reference"; a plain object made while the camera lives reaches it like the
// camera's own.
TEST_F(CameraScriptTest, ObjectsKeptPastTheCamera)
{
    open();
    plainObject("plain", camera);
    // Values are written through the plain object and read through cam, which shows that both
    // reach one camera.
    ASSERT_TRUE(context().evaluate("plain.setPosition(1, 2, 3); plain.setFieldOfView(40);"));
    EXPECT_EQ(json("[cam.position(), cam.fieldOfView(), plain instanceof Camera]"),
              "[{\"x\":1,\"y\":2,\"z\":3},40,true]");

    const std::weak_ptr<JXEntityCameraCc> handle = camera->getLivenessHandle();
    screen->removeEntity(camera, true);
    // Removal can leave references waiting in the autorelease pool. Clearing it lets the camera be
    // destroyed now, and the expired handle proves that before the cases below run.
    fw::AutoreleasePool::getInstance().clear();
    ASSERT_TRUE(handle.expired());
    camera = nullptr;
    EXPECT_EQ(json("scene.camera()"), "null");

    // The table fixes the order of checks as well as the results. Counts and number kinds come
    // before the camera, so setPosition('a', 2) still reports its kind. The contents of an object
    // come after it: setRotationQuat({x: NaN}) is quiet here but throws while the camera lives.
    const struct {
        const char* call;
        const char* result;
    } cases[] = {
        {"fieldOfView()", "undefined"},
        {"position()", "{\"x\":0,\"y\":0,\"z\":0}"},
        {"rotation()", "{\"x\":0,\"y\":0,\"z\":0}"},
        {"worldPosition()", "{\"x\":0,\"y\":0,\"z\":0}"},
        {"worldRotation().w", "1"},
        {"worldRotation().y", "0"},
        {"rotationFollowSmooth()", "0"},
        {"setProjectionMatrix(new Mat4())", "undefined"},
        {"setProjectionMatrix({})", "undefined"},
        {"setFieldOfView(3)", "undefined"},
        {"setPosition(1, 2)", "undefined"},
        {"setRotation(1, 2, 3)", "undefined"},
        {"setRotationQuat({x: NaN})", "undefined"},
        {"setRotationFollowSmooth(1)", "undefined"},
        {"setPositionFollow('None')", "undefined"},
        {"setWorldPosition(1, 2, 3)", "undefined"},
        {"projection()", "throws: null reference"},
        {"setProjection('kOrthogonal')", "throws: null reference"},
        {"orthoScale()", "throws: null reference"},
        {"setNearPlane(1)", "throws: null reference"},
        {"followForce()", "throws: null reference"},
        {"setFollowOffset({x: 1})", "throws: null reference"},
        {"setFollowThreshold(5)", "throws: null reference"},  // the camera before the kinds
        {"screenToWorld(1, 2)", "throws: null reference"},
        {"worldToScreen(1, 2, 3)", "throws: null reference"},
        {"screenRay({x: 1, y: 1})", "throws: null reference"},
        {"screenCenterRay()", "throws: null reference"},
        {"setPosition('a', 2)", "throws: expecting number arguments"},
        {"fieldOfView(1)", "throws: expecting 0 arguments"},
    };
    for (const char* object : {"cam", "plain"}) {
        for (const auto& c : cases) {
            EXPECT_EQ(outcome(std::string(object) + "." + c.call), c.result) << object << "." << c.call;
        }
    }
    // The neutral rotation is a real Quaternion object with the usual prototype, not a bare object
    // with the same fields.
    EXPECT_EQ(json("[Quaternion.prototype === Object.getPrototypeOf(cam.worldRotation())]"), "[true]");

    // Without a camera no object is made at all; the script sees null.
    plainObject("none", nullptr);
    EXPECT_EQ(json("none"), "null");
}

// Plain objects own their handle and nothing of the camera: many made and collected while the
// camera lives leak nothing and leave it whole (AddressSanitizer).
TEST_F(CameraScriptTest, PlainObjectsAreCollected)
{
    open();
    // Every round rebinds the same global, so the earlier 49 objects become unreachable and the
    // collection below can finalize them, while the last one stays in use.
    for (int i = 0; i < 50; ++i) plainObject("plain", camera);
    JS_GC(JXScriptRuntime::getInstance()->getRuntime());
    EXPECT_EQ(json("[plain.projection(), cam.projection()]"), "[\"kPerspective\",\"kPerspective\"]");
}

// The count and kind texts, checked before the camera.
TEST_F(CameraScriptTest, CountAndKindMessages)
{
    open();
    // Numbers are not converted from other kinds here: '1', true and null are all refused. Where a
    // function takes one object or three numbers, the count picks the text, so setFollowForce(5)
    // asks for a Vec3 and setFollowThreshold(1, 2, 'x') for three numbers.
    const struct {
        const char* call;
        const char* message;
    } cases[] = {
        {"projection(1)", "expecting 0 arguments"},
        {"setProjection()", "expecting 1 argument - projection"},
        {"setProjection(1)", "expecting string argument"},
        {"setProjectionMatrix()", "expecting 1 argument - matrix"},
        {"setProjectionMatrix(5)", "expecting Mat4 argument"},
        {"setFieldOfView(1, 2)", "expecting 1 argument - float"},
        {"setFieldOfView('1')", "expecting number argument"},
        {"orthoScale(1)", "expecting 0 arguments"},
        {"setOrthoScale()", "expecting 1 argument - scale"},
        {"setOrthoScale(true)", "expecting number argument"},
        {"setNearPlane()", "expecting 1 argument - plane"},
        {"setFarPlane(null)", "expecting number argument"},
        {"nearPlane(1)", "expecting 0 arguments"},
        {"setPosition(1)", "expecting 2 or 3 arguments - x, y, optional z"},
        {"setPosition(1, 2, 3, 4)", "expecting 2 or 3 arguments - x, y, optional z"},
        {"setPosition(1, 2, 'z')", "expecting number arguments"},
        {"setRotation(1, 2)", "expecting 3 arguments - x,y,z"},
        {"setRotation(1, 2, {})", "expecting number arguments"},
        {"setRotationQuat()", "expecting 1 argument - Quaternion"},
        {"setRotationQuat(1)", "expecting Quaternion argument"},
        {"setWorldPosition(1)", "expecting 3 arguments - x,y,z"},
        {"setWorldPosition(1, 2, '3')", "expecting number arguments"},
        {"worldRotation(1)", "expecting 0 arguments"},
        {"setPositionFollow()", "expecting 1 argument - String (name of follow attribute)"},
        {"setPositionFollow(1)", "expecting string argument"},
        {"setFollowForce(1, 2)", "expecting 1 or 3 arguments - x, y, z or Vec3 obj"},
        {"setFollowForce(5)", "expecting 1 Vec3 argument"},
        {"setFollowThreshold(1, 2, 'x')", "expecting 3 number arguments"},
        {"followOffset(1)", "expecting 0 arguments"},
        {"setRotationFollowSmooth('a')", "expecting number argument"},
        {"screenToWorld(1)", "expecting 2 or 3 arguments - x, y, z[optional]"},
        {"screenToWorld(1, 2, 'a')", "expecting number arguments"},
        {"worldToScreen(1, 2)", "expecting 3 arguments - x,y,z"},
        {"worldToScreen(1, 2, null)", "expecting number arguments"},
        {"screenRay()", "expecting 1 arguments - pos"},
        {"screenRay(5)", "expecting Vec2 argument"},
        {"screenCenterRay(1)", "expecting 0 arguments"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(outcome(std::string("cam.") + c.call), std::string("throws: ") + c.message) << c.call;
    }
    // Borrowed onto an object of another class there is no camera.
    EXPECT_EQ(outcome("Camera.prototype.projection.call(scene)"), "throws: null reference");
    // A foreign receiver is treated like a camera that is gone: position() gives its neutral zero
    // vector, while projection() throws.
    EXPECT_EQ(outcome("Camera.prototype.position.call({})"), "{\"x\":0,\"y\":0,\"z\":0}");
}
