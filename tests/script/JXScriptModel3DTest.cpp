// The script class "Model3D" on the player's script context against a headless 3D screen whose
// asset entities show packed cube meshes: the node's transform in model units, the material
// settings, mesh swaps and boxes, a component without node, the global depth of essential 2D
// scenes, and the messages before and after the component is gone.
#include "script/fixtures/ScriptPhysicsSupport.h"

#include "JXAttributeBool.h"
#include "JXAttributeMesh.h"
#include "JXEntityCameraCc.h"
#include "JXComponentAnimation3D.h"
#include "JXModelComponentAnimation3D.h"
#include "JXModelSpriteContainer.h"
#include "JXScriptAssetModel.h"
#include "JXScriptMeshModel.h"
#include "JXScriptSpriteModel.h"
#include "JXSprite3D.h"
#include "app/Director.h"
#include "scene/Camera.h"
#include "3d/Sprite3DCache.h"
#include "platform/3d/Scene3DSupport.h"
#include "render3d/fixtures/JXPackedMeshFiles.h"
#include "render3d/fixtures/JXRender3DSupport.h"

#include <memory>
#include <string>

namespace {

class Model3DScriptTest : public ScriptPhysicsTest {
protected:
    void SetUp() override
    {
        ScriptPhysicsTest::SetUp();
        if (IsSkipped()) return;
        // The start-up scripts are read by now: the mesh and shader files take the search paths.
        fw::Sprite3DCache::getInstance()->removeAllSprite3DData();
        files = std::make_unique<render3dtest::GameFiles>();
        files->write("data/shaders/JXGeneric.vsh", fwtest::shaderText("material_probe.vsh"));
        files->write("data/shaders/JXGeneric.fsh", fwtest::shaderText("material_probe.fsh"));
    }
    void TearDown() override
    {
        closeRoot();
        if (screen) screen->release();
        screen = nullptr;
        fw::AutoreleasePool::getInstance().clear();
        fw::Sprite3DCache::getInstance()->removeAllSprite3DData();
        files.reset();
        ScriptPhysicsTest::TearDown();
    }

    // A mesh model in the store of a packed cube of that half size (mesh units).
    std::shared_ptr<JXModelMesh> cube(int id, const std::string& name, float half)
    {
        auto mesh = files->mesh(id, "pack_mesh", meshfile::packed(meshfile::cube(half)));
        mesh->setName(name);
        JXModelController::getInstance()->addModel(mesh);
        return mesh;
    }
    // An entity at the origin of a new asset with one enabled "3D Model" showing mesh (none: a
    // component without node); the component's object in the global of that name.
    JXComponentAnimation3D* modelAt(const std::shared_ptr<JXModelMesh>& mesh, const char* global)
    {
        auto model = JXModelComponentAnimation3D::create();
        model->getAttribute<JXAttributeBool>("Enabled")->setValue(true);
        if (mesh) model->getMesh()->setValue(mesh);
        auto asset = JXModelAsset::create();
        asset->addChild(model);
        JXEntityAssetCc* entity = entityOf(asset, fw::Vec3());
        JXComponentAnimation3D* component =
            entity->getMeshComponents().empty() ? nullptr : entity->getMeshComponents().front();
        withGlobal(global, component ? component->getJsObject() : nullptr);
        return component;
    }

    // The pixel drawn where the point (scene points) shows, after a frame.
    fw::Color4B pixelAfterFrame(const fw::Vec3& point) const
    {
        fw::Director::getInstance()->mainLoop(1.0f / 60.0f);
        const fw::Vec2 at = screen->getMainCamera()->getCamera()->projectGL(point);
        return fwtest::pixelAt(fw::Director::getInstance()->getOpenGLView(), static_cast<int>(at.x),
                               static_cast<int>(at.y));
    }

    std::unique_ptr<render3dtest::GameFiles> files;
};

}  // namespace

// Positions and scales cross in model units (node x 50), rotations in the node's degrees. A
// quaternion that cannot be read leaves the rotation as it was.
TEST_F(Model3DScriptTest, TheNodesTransformCrossesInModelUnits)
{
    JXComponentAnimation3D* component = modelAt(cube(7, "Crate", 1.0f), "model");
    ASSERT_NE(component, nullptr);
    JXSprite3D* node = component->getSprite();
    ASSERT_NE(node, nullptr);

    expectOutcomes({
        {"model.scale()", "{\"x\":1,\"y\":1,\"z\":1}"},
        {"model.setPosition(1, 2, 3)", "undefined"},
        {"model.position()", "{\"x\":1,\"y\":2,\"z\":3}"},
        {"model.setScale(1, 2, 0.5)", "undefined"},
        {"model.scale()", "{\"x\":1,\"y\":2,\"z\":0.5}"},
        {"model.setRotation(0, 90, 0)", "undefined"},
        {"model.rotation()", "{\"x\":0,\"y\":90,\"z\":0}"},
        {"model.setPosition(1, 2)", "throws: expecting 3 arguments - x,y,z position"},
        {"model.setPosition(1, 2, '3')", "throws: expecting number arguments"},
        {"model.setRotation()", "throws: expecting 3 arguments - x,y,z rotation"},
        {"model.setScale(1, 2, 3, 4)", "throws: expecting 3 arguments - x,y,z scale"},
        {"model.setScale(1, null, 3)", "throws: expecting number arguments"},
        {"model.position(1)", "throws: expecting 0 arguments"},
        {"model.setRotationQuat()", "throws: expecting 1 argument - Quaternion"},
        {"model.setRotationQuat(5)", "throws: expecting Quaternion argument"},
        {"model.setRotationQuat({x: NaN})", "throws: parsing arguments error"},
        {"model.rotation()", "{\"x\":0,\"y\":90,\"z\":0}"},
    });
    EXPECT_EQ(node->getPosition3D(), fw::Vec3(50, 100, 150));
    EXPECT_FLOAT_EQ(node->getScaleX(), 50.0f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 100.0f);
    EXPECT_FLOAT_EQ(node->getScaleZ(), 25.0f);

    // A half turn about z, read back as a quaternion.
    ASSERT_TRUE(context().evaluate("model.setRotationQuat({x: 0, y: 0, z: 1, w: 0}); var q = model.rotationQuat();"));
    EXPECT_NEAR(std::abs(number("q.z")), 1.0, 1e-5);
    EXPECT_NEAR(node->getRotationQuat().z * node->getRotationQuat().z, 1.0, 1e-5);

    expectOutcomes({
        {"model.setVisible(1)", "throws: expecting boolean argument"},
        {"model.setVisible()", "throws: expecting 1 arguments - bool"},
        {"model.isVisible()", "true"},
        {"model.setVisible(false)", "undefined"},
        {"model.isVisible()", "false"},
    });
    EXPECT_FALSE(node->isVisible());
}

// Colour, blending, shadows and texture values reach the component; refused values change nothing.
TEST_F(Model3DScriptTest, MaterialSettingsReachTheComponent)
{
    JXComponentAnimation3D* component = modelAt(cube(7, "Crate", 1.0f), "model");
    ASSERT_NE(component, nullptr);
    auto texture = JXModelSpriteContainer::create();
    texture->setName("Bricks");
    JXModelController::getInstance()->addModel(texture);
    auto other = JXModelSpriteContainer::create();
    withModelGlobal("otherTexture", spriteModelScriptClass(), other);
    auto gone = JXModelSpriteContainer::create();
    withModelGlobal("goneTexture", spriteModelScriptClass(), gone);
    withModelGlobal("meshModel", meshModelScriptClass(), component->getMeshModel());

    expectOutcomes({
        {"model.setColor(10.9, 20, 30.5)", "undefined"},
        {"model.color()", "{\"r\":10,\"g\":20,\"b\":30,\"a\":255}"},
        {"model.setColor(1, 2)", "throws: expecting 3 or 4 arguments, RGB[A]"},
        {"model.setColor(1, 2, 3, 4, 5)", "throws: expecting 3 or 4 arguments, RGB[A]"},
        {"model.setColor(1, 2, 3, 'x')", "throws: expecting number arguments"},
        {"model.color()", "{\"r\":10,\"g\":20,\"b\":30,\"a\":255}"},
        {"model.setBlending('kAdditive')", "undefined"},
        {"model.setBlending('kadditive')", "throws: invalid blending type"},
        {"model.setBlending(1)", "throws: expecting 1 arguments - blending"},
        {"model.blending()", "\"kAdditive\""},
        // Opaque: no blending, the stored cast flag is what it reports.
        {"model.setCastShadow(true)", "undefined"},
        {"model.castsShadow()", "true"},
        // A colour with alpha below 255 blends, and a blended node never casts.
        {"model.setColor(255, 0, 0, 128)", "undefined"},
        {"model.castsShadow()", "false"},
        {"model.setCastShadow('yes')", "throws: expecting boolean argument"},
        {"model.setReceiveShadows(false)", "undefined"},
        {"model.receivesShadows()", "false"},
        {"model.setTextureScale(2, 3)", "undefined"},
        {"model.textureScale()", "{\"x\":2,\"y\":3}"},
        {"model.setTextureScale(2)", "throws: expecting 2 arguments - x,y scale"},
        {"model.setTextureScale(2, 'a')", "throws: expecting number arguments"},
        {"model.setTextureOffset(0.5)", "throws: expecting 2 arguments - x,y offset"},
        {"model.setTextureOffset(0.5, 'a')", "throws: expecting number argument"},
        {"model.setReceiveShadows()", "throws: expecting 1 arguments - bool"},
        {"model.setTextureOffset(0.5, 0.25)", "undefined"},
        {"model.textureOffset()", "{\"x\":0.5,\"y\":0.25}"},
        {"model.setTexture(5)", "throws: expecting 1 arguments - name or SpriteModel"},
        {"model.setTexture(meshModel)", "throws: expecting 1 arguments - name or SpriteModel"},
        {"model.setTexture('Bricks')", "undefined"},
        {"model.name()", "\"3D Model\""},
    });
    EXPECT_EQ(component->getColor(), fw::Color4F(255, 0, 0, 128));
    EXPECT_TRUE(component->hasBlending());
    EXPECT_TRUE(component->isCastShadow());
    EXPECT_FALSE(component->isReceiveShadows());
    EXPECT_FALSE(component->getMaterialFeaturesInUse().shadows);
    EXPECT_EQ(component->getTextureScale(), fw::Vec2(2, 3));

    // A name no sprite container bears changes nothing, and the log names it once, however often
    // a script (its "update", each frame) asks for it.
    logLines.clear();
    ASSERT_TRUE(context().evaluate("model.setTexture('Brick'); model.setTexture('Brick'); model.setTexture('Bricks');"));
    EXPECT_EQ(std::count(logLines.begin(), logLines.end(),
                         "[Model3D] \"3D Model\": no texture (sprite container) is named \"Brick\": "
                         "setTexture(\"Brick\") changes nothing"),
              1);
    EXPECT_EQ(logLines.size(), 1u);

    // A texture object sets its model; one whose model is gone names none and changes nothing.
    EXPECT_EQ(outcome("model.setTexture(otherTexture)"), "undefined");
    EXPECT_TRUE(component->getMaterialFeaturesInUse().texture);
    gone.reset();
    EXPECT_EQ(outcome("model.setTexture(goneTexture)"), "throws: null reference");
    EXPECT_TRUE(component->getMaterialFeaturesInUse().texture);
}

// A new mesh rebuilds the node; the boxes follow the node. The oriented box keeps unit axes and
// gives centre and extents in model units.
TEST_F(Model3DScriptTest, MeshSwapsRebuildTheNodeAndBoxesFollowIt)
{
    JXComponentAnimation3D* component = modelAt(cube(7, "Crate", 1.0f), "model");
    ASSERT_NE(component, nullptr);
    auto big = cube(8, "Big", 2.0f);
    auto asset = JXModelAsset::create();
    withModelGlobal("assetModel", assetModelScriptClass(), asset);
    withModelGlobal("bigMesh", meshModelScriptClass(), big);

    expectVector("model.localAABB().max", fw::Vec3(1, 1, 1));
    expectVector("model.transformedAABB().min", fw::Vec3(-1, -1, -1));
    expectOutcomes({
        {"model.setMesh(5)", "throws: expecting string or Mesh argument"},
        {"model.setMesh(assetModel)", "throws: expecting string or Mesh argument"},
        {"model.setMesh()", "throws: expecting 1 arguments - name or object of the mesh"},
        {"model.setMesh('No Such Mesh')", "undefined"},
        {"[model.mesh() instanceof globalThis['Mesh Model'], model.mesh() !== model.mesh()]", "[true,true]"},
    });
    EXPECT_NE(std::find(logLines.begin(), logLines.end(),
                        "[Model3D] \"3D Model\": no mesh is named \"No Such Mesh\": setMesh(\"No Such Mesh\") changes nothing"),
              logLines.end());

    const JXSprite3D* before = component->getSprite();
    EXPECT_EQ(outcome("model.setMesh('Big')"), "undefined");
    EXPECT_NE(component->getSprite(), before);
    EXPECT_EQ(component->getMeshModel(), big);
    EXPECT_EQ(outcome("model.mesh() instanceof globalThis['Mesh Model']"), "true");
    expectVector("model.localAABB().max", fw::Vec3(2, 2, 2));
    EXPECT_EQ(outcome("model.setMesh(bigMesh)"), "undefined");

    // The cube of half size 2 turned 45 degrees about y, then moved by (1, 0, 0) model units.
    ASSERT_TRUE(context().evaluate("model.setRotation(0, 45, 0); model.setPosition(1, 0, 0);"));
    for (const char* box : {"model.transformedOBB()", "model.worldOBB()"}) {
        SCOPED_TRACE(box);
        ASSERT_TRUE(context().evaluate(std::string("var obb = ") + box + ";"));
        expectVector("obb.center", fw::Vec3(1, 0, 0));
        expectVector("obb.extents", fw::Vec3(2, 2, 2));
        for (const char* axis : {"obb.xAxis", "obb.yAxis", "obb.zAxis"}) {
            const std::string v(axis);
            EXPECT_NEAR(number(v + ".x * " + v + ".x + " + v + ".y * " + v + ".y + " + v + ".z * " + v + ".z"),
                        1.0, 1e-4)
                << axis;
        }
        EXPECT_NEAR(std::abs(number("obb.xAxis.x")), std::sqrt(0.5), 1e-4);
    }
    // The turned cube's box reaches 2 * sqrt 2 about its centre.
    expectVector("model.worldAABB().max", fw::Vec3(1 + 2 * std::sqrt(2.0f), 2, 2 * std::sqrt(2.0f)), 1e-3f);
}

// A mesh set by name is drawn in the next frame: a point beside the small cube turns from the
// background to drawn once the larger cube replaces it. (Whatever program the material gets in
// this process, the cube draws over the black background.)
TEST_F(Model3DScriptTest, AMeshSetByNameIsDrawnInTheNextFrame)
{
    ASSERT_NE(modelAt(cube(7, "Small", 0.5f), "model"), nullptr);
    cube(8, "Large", 2.0f);
    ASSERT_TRUE(context().evaluate("model.setColor(255, 0, 0);"));
    showInRoot();
    const fw::Color4B background(0, 0, 0, 255);
    const fw::Vec3 beside(50.0f, 0.0f, 0.0f);  // one model unit right of the centre
    EXPECT_FALSE(fwtest::colorNear(pixelAfterFrame(fw::Vec3()), background, 4));
    EXPECT_TRUE(fwtest::colorNear(pixelAfterFrame(beside), background, 4));
    ASSERT_TRUE(context().evaluate("model.setMesh('Large');"));
    EXPECT_FALSE(fwtest::colorNear(pixelAfterFrame(beside), background, 4));
}

// Without a node the node setters succeed and change nothing (setRotationQuat reads nothing), the
// getters give zero values, and the component's own settings still work.
TEST_F(Model3DScriptTest, AComponentWithoutNodeAnswersZeroValues)
{
    JXComponentAnimation3D* component = modelAt(nullptr, "model");
    ASSERT_NE(component, nullptr);
    ASSERT_EQ(component->getSprite(), nullptr);

    expectOutcomes({
        {"model.setPosition(1, 2, 3)", "undefined"},
        {"model.position()", "{\"x\":0,\"y\":0,\"z\":0}"},
        {"model.setScale(1, 1, 1)", "undefined"},
        {"model.scale()", "{\"x\":0,\"y\":0,\"z\":0}"},
        {"model.setRotation(1, 2, 3)", "undefined"},
        {"model.rotation()", "{\"x\":0,\"y\":0,\"z\":0}"},
        {"model.setRotationQuat({get x() { throw new Error('read'); }})", "undefined"},
        {"model.setRotationQuat({x: NaN})", "undefined"},
        {"model.setRotationQuat(5)", "throws: expecting Quaternion argument"},
        {"[model.rotationQuat().x, model.rotationQuat().w]", "[0,1]"},
        {"model.setVisible(true)", "undefined"},
        {"model.isVisible()", "false"},
        {"model.mesh()", "null"},
        {"model.setColor(1, 2, 3)", "undefined"},
        {"model.color()", "{\"r\":1,\"g\":2,\"b\":3,\"a\":255}"},
        {"model.setCastShadow(false)", "undefined"},
        {"model.castsShadow()", "false"},
        {"model.setCastShadow(true)", "undefined"},
        {"model.castsShadow()", "true"},
        {"model.worldOBB() instanceof JSOBB && model.localAABB() instanceof JSAABB", "true"},
    });
}

// The depth only changes in an essential 2D scene, and reads back with the sign it was given.
TEST_F(Model3DScriptTest, GlobalDepthChangesOnlyInAnEssential2DScene)
{
    JXComponentAnimation3D* component = modelAt(cube(7, "Crate", 1.0f), "model");
    ASSERT_NE(component, nullptr);
    struct Case {
        bool essential, twoD;
        double expected;
    } cases[] = {{true, true, 5}, {true, false, 0}, {false, true, 0}, {false, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "essential " << c.essential << ", 2D " << c.twoD);
        component->setGlobalDepth(0.0f);
        physicstest::set<JXAttributeBool>(sceneModel, "Essential Mode", c.essential);
        physicstest::set<JXAttributeBool>(sceneModel, "2D Mode", c.twoD);
        EXPECT_EQ(outcome("model.setGlobalDepth(5)"), "undefined");
        EXPECT_EQ(number("model.globalDepth()"), c.expected);
        EXPECT_EQ(component->getGlobalDepth(), -c.expected);
        EXPECT_EQ(component->getSprite()->getGlobalZOrder(), -c.expected);
    }
    expectOutcomes({
        {"model.setGlobalDepth()", "throws: expecting 1 arguments - z"},
        {"model.setGlobalDepth('5')", "throws: expecting number argument"},
        {"model.globalDepth(1)", "throws: expecting 0 arguments"},
    });
}

// Once the component is gone, isRemoved is true and every other function reports "null
// reference"; count and kind errors still come first.
TEST_F(Model3DScriptTest, AGoneComponentReportsNullReference)
{
    ASSERT_NE(modelAt(cube(7, "Crate", 1.0f), "model"), nullptr);
    EXPECT_EQ(outcome("model.isRemoved()"), "false");
    destroy(screen->getEntities().back());
    EXPECT_EQ(outcome("model.isRemoved()"), "true");
    for (const char* call :
         {"position()", "rotation()", "rotationQuat()", "scale()", "setPosition(1, 2, 3)", "setRotation(1, 2, 3)",
          "setRotationQuat({x: NaN})", "setScale(1, 1, 1)", "setTexture('a')", "setTextureScale(1, 1)",
          "textureScale()", "setTextureOffset(1, 1)", "textureOffset()", "setColor(1, 2, 3)", "color()",
          "setMesh('Crate')", "mesh()", "localAABB()", "transformedAABB()", "worldAABB()", "transformedOBB()",
          "worldOBB()", "setVisible(true)", "isVisible()", "setReceiveShadows(true)", "receivesShadows()",
          "setCastShadow(true)", "castsShadow()", "globalDepth()", "setGlobalDepth(1)", "name()", "blending()",
          "setBlending('kNoSuchBlending')"}) {
        EXPECT_EQ(outcome(std::string("model.") + call), "throws: null reference") << call;
    }
    expectOutcomes({
        {"model.setPosition(1, 2)", "throws: expecting 3 arguments - x,y,z position"},
        {"model.setBlending(1)", "throws: expecting 1 arguments - blending"},
        {"model.setMesh(1)", "throws: expecting string or Mesh argument"},
        {"Model3D.prototype.position.call({})", "throws: null reference"},
    });
}
