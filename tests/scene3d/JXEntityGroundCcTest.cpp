// The ground entity: its static body (shape, filter, resting contact, moves), its program's
// uniforms, the visible rectangle of the plane for a table of camera poses, its absence from the
// shadow map, its shadows as they are switched off and on, and the body's lifetime against the
// screen's physics world.
#include "JXAlwaysVisibleSprite3D.h"
#include "JXAttributeBool.h"
#include "JXAttributeColor.h"
#include "JXAttributeFloat.h"
#include "JXAttributePoint.h"
#include "JXAttributeSprite.h"
#include "JXAttributeStringList.h"
#include "JXDiscreteDynamicsWorld.h"
#include "JXEntityGroundCc.h"
#include "JXModelCamera.h"
#include "JXModelEntityGround.h"
#include "JXModelLightSun.h"
#include "JXModelSprite.h"
#include "JXModelSpriteContainer.h"
#include "JXRenderTextureDepth.h"
#include "JXScene.h"
#include "JXScreenStackAccess.h"
#include "JXShadowmapPass.h"
#include "app/Director.h"
#include "gl/GLHeaders.h"
#include "gl/GLProgram.h"
#include "gl/GLProgramCache.h"
#include "gl/GLProgramState.h"
#include "gl/GLStateCache.h"
#include "platform/3d/Scene3DSupport.h"
#include "render3d/fixtures/JXRender3DSupport.h"
#include "renderer/Image.h"
#include "renderer/TextureCache.h"
#include "scene/Camera.h"
#include "scene3d/Screen3DFixture.h"
#include "scene3d/fixtures/JXRootSceneSupport.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <cmath>
#include <vector>

namespace {

constexpr float kGroundStep = 1.0f / 60.0f;

// A 3D screen whose ground is built while the screen runs (the ground program needs a running
// screen), with the ground shaders of the demo in the game's files.
class Ground : public Screen3D, public JXScreenStackAccess {
protected:
    void SetUp() override
    {
        Screen3D::SetUp();
        if (IsSkipped()) return;
        install(this);
        files.write("data/shaders/JXTextureGround.vsh", fwtest::shaderText("JXTextureGround.vsh"));
        files.write("data/shaders/JXTextureGround.fsh", fwtest::shaderText("JXTextureGround.fsh"));
        // An earlier test's ground without these files left the plain program cached under the
        // ground's name: the ground compiles its program from the files above.
        fw::GLProgramState::purgeSharedStates();
        fw::GLProgramCache::destroyInstance();
    }
    void TearDown() override
    {
        if (getInstalled() == this) install(nullptr);
        Screen3D::TearDown();
    }
    JXPScreen* getCurrentUiScreen() const override { return nullptr; }
    JXScreenScene3D* getGameScreen3D() const override { return running; }

    // The scene's ground, made by opening the screen and parented by its first update.
    JXEntityGroundCc* openWithGround()
    {
        screen = JXScreenScene3D::create(scene);
        running = screen;
        EXPECT_TRUE(screen->init());
        screen->update(kGroundStep);
        return screen->getGround();
    }
    template <class A, class V>
    void set(const char* name, const V& value)
    {
        ground->getAttribute<A>(name)->setValue(value);
    }
    btDiscreteDynamicsWorld* world() const { return screen->getPhysicsWorld(); }
    bool worldHolds(const btCollisionObject* object) const
    {
        const btCollisionObjectArray& objects = world()->getCollisionObjectArray();
        return objects.findLinearSearch(const_cast<btCollisionObject*>(object)) < objects.size();
    }

    std::shared_ptr<JXModelEntityGround> ground = add<JXModelEntityGround>(scene);
    JXScreenScene3D* running = nullptr;
    render3dtest::GameFiles files;
};

}  // namespace

TEST_F(Ground, SizeChoosesAPlaneOrABoxInGroupTwoWithMaskFive)
{
    struct Case {
        float width, length;
        bool plane;
    } cases[] = {{0.0f, 0.0f, true}, {3.0f, 0.0f, false}, {0.0f, 4.0f, false}, {300.0f, 300.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.length);
        set<JXAttributeFloat>("Width", c.width);
        set<JXAttributeFloat>("Length", c.length);
        JXEntityGroundCc* node = openWithGround();
        ASSERT_NE(node, nullptr);
        btRigidBody* body = node->getRigidBody();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(worldHolds(body));
        EXPECT_TRUE(body->isStaticObject());
        EXPECT_EQ(body->getInvMass(), 0.0f);
        EXPECT_EQ(body->getBroadphaseHandle()->m_collisionFilterGroup, 2);
        EXPECT_EQ(body->getBroadphaseHandle()->m_collisionFilterMask, 5);
        EXPECT_EQ(static_cast<JXPhysicsUserData*>(body->getUserPointer())->ground, node);
        EXPECT_FLOAT_EQ(body->getFriction(), 0.5f);
        EXPECT_FLOAT_EQ(body->getRestitution(), 0.5f);
        if (c.plane) {
            EXPECT_EQ(body->getCollisionShape()->getShapeType(), STATIC_PLANE_PROXYTYPE);
        } else {
            ASSERT_EQ(body->getCollisionShape()->getShapeType(), BOX_SHAPE_PROXYTYPE);
            const btVector3 half = static_cast<btBoxShape*>(body->getCollisionShape())->getHalfExtentsWithMargin();
            EXPECT_NEAR(half.x(), c.width, 1e-4);
            EXPECT_NEAR(half.y(), 0.0, 1e-4);
            EXPECT_NEAR(half.z(), c.length, 1e-4);
        }
        screen->release();
        screen = nullptr;
    }
}

TEST_F(Ground, ASphereDroppedOnTheBoxComesToRestOnItsTop)
{
    set<JXAttributeFloat>("Width", 5.0f);
    set<JXAttributeFloat>("Length", 5.0f);
    ASSERT_NE(openWithGround(), nullptr);
    btSphereShape sphere(0.5f);
    btVector3 inertia;
    sphere.calculateLocalInertia(1.0f, inertia);
    btRigidBody ball(btRigidBody::btRigidBodyConstructionInfo(1.0f, nullptr, &sphere, inertia));
    ball.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(1.0f, 3.0f, -2.0f)));
    world()->addRigidBody(&ball, 1, -1);
    for (int i = 0; i < 600; ++i) world()->stepSimulation(kGroundStep, 0);
    EXPECT_NEAR(ball.getWorldTransform().getOrigin().y(), 0.5f, 0.05f);
    EXPECT_NEAR(ball.getLinearVelocity().length(), 0.0f, 0.05f);
    world()->removeRigidBody(&ball);
}

TEST_F(Ground, NoGroundStaysHiddenWithoutABody)
{
    ground->getAttribute<JXAttributeStringList>("Ground Type")->setValue("kNoGround");
    JXEntityGroundCc* node = openWithGround();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getRigidBody(), nullptr);
    EXPECT_FALSE(node->isVisible());
    set<JXAttributeBool>("Hidden", true);
    set<JXAttributeBool>("Hidden", false);
    EXPECT_FALSE(node->isVisible());
}

TEST_F(Ground, MovesTakeTheBodyAlongWhileSizeChangesKeepTheShape)
{
    set<JXAttributeFloat>("Width", 2.0f);
    set<JXAttributeFloat>("Length", 3.0f);
    JXEntityGroundCc* node = openWithGround();
    ASSERT_NE(node, nullptr);
    btRigidBody* body = node->getRigidBody();
    ground->setPosition(fw::Vec3(1.0f, -2.0f, 4.0f));
    EXPECT_NEAR((body->getWorldTransform().getOrigin() - btVector3(1.0f, -2.0f, 4.0f)).length(), 0.0f, 1e-4);
    ground->setRotation(fw::Vec3(0.0f, 90.0f, 0.0f));
    const btTransform expected = node->getPhysicsTransform(false);
    EXPECT_NEAR(body->getWorldTransform().getRotation().angleShortestPath(expected.getRotation()), 0.0f, 1e-4);
    EXPECT_NEAR(std::fabs(body->getWorldTransform().getRotation().getAngle()), static_cast<float>(M_PI / 2), 1e-3);

    set<JXAttributeFloat>("Length", 7.0f);
    EXPECT_EQ(node->getUniforms().size, fw::Vec2(2.0f, 7.0f));
    EXPECT_EQ(node->getRigidBody(), body);
    const btVector3 half = static_cast<btBoxShape*>(body->getCollisionShape())->getHalfExtentsWithMargin();
    EXPECT_NEAR(half.z(), 3.0f, 1e-4);
}

TEST_F(Ground, UniformsFollowTheModelAndATextureOnlyCountsWhenItExists)
{
    ground->getAttribute<JXAttributeColor>("Color")->setValue(fw::Color4F(51.0f, 102.0f, 255.0f, 255.0f));
    JXEntityGroundCc* node = openWithGround();
    ASSERT_NE(node, nullptr);
    ASSERT_NE(node->getProgramState(), nullptr);
    EXPECT_EQ(node->getSprite()->getProgramState(), node->getProgramState());
    // The demo's ground shaders compile and link (a failed program falls back to the plain one).
    EXPECT_NE(node->getProgramState()->getGLProgram(),
              fw::GLProgramCache::getInstance()->getGLProgram(fw::GLProgram::SHADER_3D_POSITION));
    EXPECT_EQ(node->getUniforms().diffuseColor, fw::Vec4(0.2f, 0.4f, 1.0f, 1.0f));
    EXPECT_EQ(node->getUniforms().textureScale, fw::Vec2(1.0f, 1.0f));
    EXPECT_EQ(node->getUniforms().hasTexture, 0);

    set<JXAttributePoint>("Texture Offset", fw::Vec2(0.25f, -3.0f));
    set<JXAttributePoint>("Texture Scale", fw::Vec2(4.0f, 0.5f));
    ground->getAttribute<JXAttributeColor>("Color")->setValue(fw::Color4F(255.0f, 0.0f, 127.5f, 51.0f));
    EXPECT_EQ(node->getUniforms().textureOffset, fw::Vec2(0.25f, -3.0f));
    EXPECT_EQ(node->getUniforms().textureScale, fw::Vec2(4.0f, 0.5f));
    EXPECT_EQ(node->getUniforms().diffuseColor, fw::Vec4(1.0f, 0.0f, 0.5f, 0.2f));
    EXPECT_EQ(node->getScale(), 50.0f);
}

TEST_F(Ground, ATextureNeedsAFirstFrameAndATexturedKind)
{
    // A container whose first sprite has its image in the texture cache, and one without frames.
    auto framed = JXModelSpriteContainer::create();
    auto sprite = JXModelSprite::create();
    sprite->setId(9001);
    framed->addChild(sprite);
    const std::vector<unsigned char> pixels(4 * 4 * 4, 200);
    auto* image = new fw::Image();
    ASSERT_TRUE(image->initWithRawData(pixels.data(), pixels.size(), 4, 4, 8));
    fw::Texture2D* texture = fw::TextureCache::getInstance()->addImage(image, sprite->getImagePath());
    image->release();
    ASSERT_NE(texture, nullptr);
    auto empty = JXModelSpriteContainer::create();

    struct Case {
        const char* type;
        std::shared_ptr<JXModelSpriteContainer> container;
        int hasTexture;
    } cases[] = {{"kGrass", framed, 1}, {"kNoTexture", framed, 0}, {"kGrass", empty, 0}, {"kGrass", nullptr, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << (c.container == empty ? " empty" : ""));
        ground->getAttribute<JXAttributeStringList>("Ground Type")->setValue(c.type);
        ground->getAttribute<JXAttributeSprite>("Texture")->setValue(c.container);
        JXEntityGroundCc* node = openWithGround();
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->getUniforms().hasTexture, c.hasTexture);
        EXPECT_TRUE(node->isVisible());
        const fw::Texture2D* shown = node->getSprite()->getMeshes().front()->getTexture();
        EXPECT_EQ(shown == texture, c.hasTexture == 1);
        screen->release();
        screen = nullptr;
    }
    fw::TextureCache::getInstance()->removeTexture(texture);
}

namespace {

// A corner ray of a perspective camera (field of view 60 degrees, square view) at the eye, turned
// up by pitch degrees, followed for the distance a missing ray counts (scene points).
fw::Vec3 farCornerPoint(const fw::Vec3& eye, float pitchDegrees, float sx, float sy)
{
    const float t = std::tan(30.0f * static_cast<float>(M_PI) / 180.0f);
    fw::Vec3 v(sx * t, sy * t, -1.0f);
    v.normalize();
    const float p = pitchDegrees * static_cast<float>(M_PI) / 180.0f;
    const fw::Vec3 turned(v.x, v.y * std::cos(p) - v.z * std::sin(p), v.y * std::sin(p) + v.z * std::cos(p));
    return eye + turned * JXEntityGroundCc::kPerspectiveMissDistance;
}

// (min x, max x, min z, max z) in model units of the points.
fw::Vec4 cornersOf(const std::vector<fw::Vec3>& points)
{
    fw::Vec4 c(1e30f, -1e30f, 1e30f, -1e30f);
    for (const fw::Vec3& p : points) {
        c.x = std::min(c.x, p.x / 50.0f);
        c.y = std::max(c.y, p.x / 50.0f);
        c.z = std::min(c.z, p.z / 50.0f);
        c.w = std::max(c.w, p.z / 50.0f);
    }
    return c;
}

}  // namespace

TEST_F(Ground, BorderCornersForATableOfCameraPoses)
{
    const fw::Vec3 eye(0.0f, 100.0f, 0.0f);
    std::vector<fw::Vec3> far;
    for (fw::Vec2 corner : {fw::Vec2(-1, 1), fw::Vec2(-1, -1), fw::Vec2(1, 1), fw::Vec2(1, -1)}) {
        far.push_back(farCornerPoint(eye, 40.0f, corner.x, corner.y));
    }
    const float half = 500.0f * std::tan(30.0f * static_cast<float>(M_PI) / 180.0f) / 50.0f;
    struct Case {
        const char* name;
        const char* projection;
        fw::Vec3 position;
        float pitch;
        fw::Vec4 corners;
        float tolerance;
    } cases[] = {
        // Every ray meets the plane ahead of the eye.
        {"perspective, looking down", "kPerspective", fw::Vec3(0, 500, 0), -90.0f, fw::Vec4(-half, half, -half, half), 0.02f},
        // Every ray passes above the horizon: each counts 50000 points along the ray.
        {"perspective, above the horizon", "kPerspective", eye, 40.0f, cornersOf(far), 0.1f},
        // Level but for a trace: the plane lies far behind, clamped to -100000 points from the
        // rays' origins at normalised depth 0, midway between the planes at 1 and 4000 points.
        {"orthographic, nearly level", "kOrthogonal", eye, 0.001f,
         fw::Vec4(-0.64f, 0.64f, (100000.0f - 2000.5f) / 50.0f, (100000.0f - 2000.5f) / 50.0f), 0.05f},
        // Looking down from that midway distance: the rays start on the plane and count 0.
        {"orthographic, starting on the plane", "kOrthogonal", fw::Vec3(0, 2000.5f, 0), -90.0f,
         fw::Vec4(-0.64f, 0.64f, -0.64f, 0.64f), 0.01f},
    };
    auto cameraModel = add<JXModelCamera>(scene);
    JXEntityGroundCc* node = openWithGround();
    ASSERT_NE(node, nullptr);
    JXEntityCameraCc* camera = screen->getCamera();
    ASSERT_EQ(camera->getModel(), cameraModel);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera->setProjection(c.projection);
        cameraModel->setPosition(c.position / 50.0f);
        cameraModel->setRotation(fw::Vec3(c.pitch, 0.0f, 0.0f));
        node->update(0.0f);
        const fw::Vec4 corners = node->getUniforms().borderCorners;
        EXPECT_NEAR(corners.x, c.corners.x, c.tolerance);
        EXPECT_NEAR(corners.y, c.corners.y, c.tolerance);
        EXPECT_NEAR(corners.z, c.corners.z, c.tolerance);
        EXPECT_NEAR(corners.w, c.corners.w, c.tolerance);
        EXPECT_EQ(node->getUniforms().viewProjectionMatrix, camera->getCamera()->getViewProjectionMatrix());
    }
}

TEST_F(Ground, DrawsNothingIntoTheShadowMap)
{
    auto sun = add<JXModelLightSun>(scene);
    set<JXAttributeFloat>("Width", 2.0f);
    set<JXAttributeFloat>("Length", 2.0f);
    ground->setRotation(fw::Vec3(90.0f, 0.0f, 0.0f));  // facing the light, which looks down -z
    JXEntityGroundCc* node = openWithGround();
    ASSERT_NE(node, nullptr);
    ASSERT_NE(screen->getShadowPass(), nullptr);
    screen->unscheduleUpdate();
    fw::Camera* light = screen->getSun()->getShadowCamera();
    light->setAdditionalTransform(static_cast<const fw::Mat4*>(nullptr));
    light->initOrthographic(-200.0f, 200.0f, -200.0f, 200.0f, 0.0f, 1000.0f);
    light->setPosition3D(fw::Vec3(0.0f, 0.0f, 500.0f));
    // A plain program placed by the pass's own camera: drawn in the shadow pass, the quad would
    // cover the middle of the map at depth 0.5.
    node->getSprite()->setGLProgramStateRecursively(fw::GLProgramState::create(
        fw::GLProgramCache::getInstance()->getGLProgram(fw::GLProgram::SHADER_3D_POSITION)));
    JXScene* root = JXScene::create();
    root->addChild(screen);
    fwtest::runScene(root);
    fw::Director::getInstance()->mainLoop(kGroundStep);

    const int size = JXScreenScene3D::kShadowMapSize;
    std::vector<float> depth(static_cast<std::size_t>(size) * size);
    fw::GL::bindTexture2D(screen->getShadowPass()->getDepthTarget()->getDepthTexture());
    glGetTexImage(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
    fw::GL::bindTexture2D(0);
    EXPECT_EQ(depth[static_cast<std::size_t>(size / 2) * size + size / 2], 1.0f);
    EXPECT_EQ(*std::min_element(depth.begin(), depth.end()), 1.0f);
    root->removeChild(screen);
}

// The demo world's ground, sun and camera with a cube standing on the ground: its shadow darkens
// the ground; with shadows switched off the ground is evenly lit there (the cube moved away meanwhile
// leaves no shadow behind); switched on again, the next frame shows the shadow where the cube is.
TEST_F(Ground, ShadowsSwitchedOffLeaveTheGroundLitAndOnAgainFollowTheCube)
{
    ASSERT_NE(fwtest::offscreenView(256, 192), nullptr);
    auto sun = add<JXModelLightSun>(scene);
    sun->setRotation(fw::Vec3(-50.0f, 30.0f, 0.0f));
    sun->getAttribute<JXAttributeColor>("Ambient Color")->setValue(fw::Color4F(90.0f, 90.0f, 90.0f, 255.0f));
    sun->getAttribute<JXAttributeFloat>("Shadow Distance")->setValue(1500.0f);
    sun->getAttribute<JXAttributeFloat>("Shadow Intensity")->setValue(0.6f);
    auto camera = add<JXModelCamera>(scene);
    camera->setProjection("kPerspective");
    camera->setPosition(fw::Vec3(-4.5f, 6.0f, -7.8f));
    camera->setRotation(fw::Vec3(-31.7f, -150.0f, 0.0f));
    ground->getAttribute<JXAttributeStringList>("Ground Type")->setValue("kNoTexture");
    ground->getAttribute<JXAttributeColor>("Color")->setValue(fw::Color4F(70.0f, 160.0f, 70.0f, 255.0f));
    set<JXAttributeFloat>("Width", 10.0f);
    set<JXAttributeFloat>("Length", 10.0f);
    ASSERT_NE(openWithGround(), nullptr);
    fw::Sprite3D* cube = fwtest::spriteWith(fwtest::cubeMesh(25.0f), fw::Vec3(0.0f, 25.0f, 0.0f));
    cube->setCameraMask(2);
    screen->addChild(cube);
    JXScene* root = scene3dtest::showInRoot(screen);
    const auto frames = [](int count) {
        for (int i = 0; i < count; ++i) fw::Director::getInstance()->mainLoop(kGroundStep);
    };
    // Brightness (r + g + b) of the ground at a point in model units.
    const auto groundAt = [&](const fw::Vec3& point) {
        const fw::Vec2 at = screen->getMainCamera()->getCamera()->projectGL(point * 50.0f);
        const fw::Color4B pixel = fwtest::pixelAt(fw::Director::getInstance()->getOpenGLView(),
                                                  static_cast<int>(at.x), static_cast<int>(at.y));
        return pixel.r + pixel.g + pixel.b;
    };
    // Just outside the cube's footprint along the light, and one unit across the light from there.
    const fw::Vec3 shaded(-0.375f, 0.0f, -0.65f);
    const fw::Vec3 beside(0.491f, 0.0f, -1.15f);
    frames(2);
    EXPECT_LT(groundAt(shaded) + 60, groundAt(beside));

    screen->setShadowsEnabled(false);
    frames(1);
    EXPECT_NEAR(groundAt(shaded), groundAt(beside), 12);
    cube->setPosition3D(fw::Vec3(200.0f, 25.0f, 0.0f));
    frames(1);
    EXPECT_NEAR(groundAt(shaded), groundAt(beside), 12);

    cube->setPosition3D(fw::Vec3(0.0f, 25.0f, 0.0f));
    screen->setShadowsEnabled(true);
    frames(1);
    EXPECT_LT(groundAt(shaded) + 60, groundAt(beside));
    root->removeChild(screen);
}

TEST_F(Ground, ARemovedGroundTakesItsBodyOutOfTheLiveWorld)
{
    JXEntityGroundCc* node = openWithGround();
    ASSERT_NE(node, nullptr);
    const int before = world()->getNumCollisionObjects();
    ASSERT_TRUE(worldHolds(node->getRigidBody()));
    node->remove();
    screen->update(kGroundStep);
    fw::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(screen->getGround(), nullptr);
    EXPECT_EQ(world()->getNumCollisionObjects(), before - 1);
    world()->stepSimulation(kGroundStep, 0);
}

TEST_F(Ground, AScreenDestroyedWithItsGroundTakesTheBodyOutFirst)
{
    // Parented or still waiting for its Parenting phase; kept beyond the screen or dying with it
    // (AddressSanitizer watches the world's memory then).
    for (bool parented : {true, false}) {
        for (bool kept : {true, false}) {
            SCOPED_TRACE(testing::Message() << "parented " << parented << ", kept " << kept);
            screen = JXScreenScene3D::create(scene);
            running = screen;
            ASSERT_TRUE(screen->init());
            if (parented) screen->update(kGroundStep);
            JXEntityGroundCc* node = screen->getGround();
            ASSERT_NE(node, nullptr);
            ASSERT_NE(node->getRigidBody(), nullptr);
            if (kept) node->retain();
            screen->release();
            screen = nullptr;
            fw::AutoreleasePool::getInstance().clear();
            if (kept) {
                EXPECT_EQ(node->getRigidBody(), nullptr);
                node->release();
            }
        }
    }
}
