// The mesh display component: material features and blending from colour, texture, alpha test
// and blending text; rebuilding only on a new feature key; signals; entity overrides; the
// essential-2D queue; and data that cannot make a node.
#include "components/fixtures/JXMeshEntitySupport.h"

#include "AttributeDescriptor.h"
#include "JXAttributePoint.h"
#include "JXAttributeFloat.h"
#include "JXCompound.h"
#include "JXModelController.h"
#include "JXModelLightSun.h"
#include "JXModelSprite.h"
#include "JXEntityCameraCc.h"
#include "app/Director.h"
#include "scene/Camera.h"
#include "renderer/BlendFunc.h"

#include <filesystem>
#include <limits>

namespace {

using meshtest::intUniformOf;
using meshtest::setAttribute;
using meshtest::uniformOf;

// The depth a mesh component reports while it has no node.
constexpr float kLargest = std::numeric_limits<float>::max();

class MeshComponentTest : public meshtest::MeshEntityTest {};

} // namespace

// Each row builds a fresh model and entity on one shared screen, then compares the chosen features
// with the node's blend function and the uniforms. Blending needs a translucent colour or a
// texture with alpha, and two settings overrule it: the alpha test keeps the mesh opaque even with
// such a texture, and "kDisabled" does so even at alpha 128. A blending text that is not known
// falls back to additive.
TEST_F(MeshComponentTest, FeaturesAndBlendingFollowAlphaTextureAlphaTestAndBlending)
{
    struct Case {
        const char* name;
        float alpha;
        bool alphaTexture;
        bool alphaTest;
        const char* blending;
        bool opacity;
        bool opacityMultiplied;
        bool alphaTestFeature;
        fw::BlendFunc blend;
        int multiplyAlpha;     // -1: not checked (opaque)
        // Expected fourth component of diffuseColor. An alpha of 128 gives 128 / 255, about 0.502,
        // when the mesh blends, but the "disabled" row expects 1 for the same colour because an
        // opaque mesh drops its alpha.
        float diffuseAlpha;
    } cases[] = {
        {"alpha-tested texture", 255, true, true, "kAlphaPremultiplied", false, false, true, fw::BlendFunc::DISABLE, -1, 1.0f},
        {"alpha texture", 255, true, false, "kAlphaNonPremultiplied", true, false, false,
         fw::BlendFunc::ALPHA_NON_PREMULTIPLIED, 0, 1.0f},
        {"additive", 255, true, false, "kAdditive", true, false, false, fw::BlendFunc::ADDITIVE, 0, 1.0f},
        {"unknown text", 255, true, false, "kSparkle", true, false, false, fw::BlendFunc::ADDITIVE, 0, 1.0f},
        {"disabled", 128, false, false, "kDisabled", false, false, false, fw::BlendFunc::DISABLE, -1, 1.0f},
        {"premultiplied", 128, false, false, "kAlphaPremultiplied", true, true, false, fw::BlendFunc::ALPHA_PREMULTIPLIED,
         1, 128.0f / 255.0f},
    };
    openScreen();
    auto mesh = cubeMesh();
    // A container without frames: the texture feature, but no texture to bind.
    auto texture = JXModelSpriteContainer::create();
    // This flag alone makes the texture rows translucent: their colour alpha is 255, and the
    // container has no image whose pixels could be examined.
    texture->getAttribute<JXAttributeBool>("Has Alpha")->setValue(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = meshModel(mesh);
        setAttribute<JXAttributeColor>(model, "Color", fw::Color4F(255, 255, 255, c.alpha));
        if (c.alphaTexture) model->getAttribute<JXAttributeSprite>("Texture")->setValue(texture);
        setAttribute<JXAttributeBool>(model, "Alpha Test", c.alphaTest);
        // Set in every row, though the uniform is read back only where the alpha test is an active
        // feature.
        setAttribute<JXAttributeFloat>(model, "Alpha Test Threshold", 0.25f);
        setAttribute<JXAttributeStringList>(model, "Blending", std::string(c.blending));
        // The entity is made after the attributes are set, so the node's first build already uses
        // this row's values.
        JXComponentAnimation3D* component = firstMesh(makeEntity());
        // Without this the next row's entity would get this mesh too, and firstMesh could return
        // the wrong component. The entity keeps the component it has already made, and the local
        // pointer keeps the model alive for the checks.
        asset->removeChild(model);
        ASSERT_NE(component, nullptr);
        ASSERT_NE(component->getSprite(), nullptr);

        const JXMaterialFeatures& features = component->getMaterialFeaturesInUse();
        EXPECT_EQ(features.texture, c.alphaTexture);
        EXPECT_EQ(features.opacity, c.opacity);
        EXPECT_EQ(features.opacityMultiplied, c.opacityMultiplied);
        EXPECT_EQ(features.alphaTest, c.alphaTestFeature);
        EXPECT_TRUE(features.sceneUniforms);
        EXPECT_TRUE(component->getSprite()->getBlendFunc() == c.blend);
        EXPECT_EQ(component->hasBlending(), c.opacity);
        // The flag has to agree on each part of the sprite, not just on the component. An empty
        // list of parts would pass unnoticed here.
        for (fw::Mesh* part : component->getSprite()->collectMeshes()) EXPECT_EQ(part->isTransparent(), c.opacity);
        fw::GLProgramState* state = component->getProgramState();
        ASSERT_NE(state, nullptr);
        EXPECT_FLOAT_EQ(uniformOf(state, "diffuseColor")[3], c.diffuseAlpha);
        if (c.multiplyAlpha >= 0) {
            EXPECT_EQ(intUniformOf(state, "multiplyAlpha"), c.multiplyAlpha);
        }
        if (c.alphaTestFeature) {
            EXPECT_FLOAT_EQ(uniformOf(state, "alphaTestThreshold")[0], 0.25f);
        }
    }
}

// Changes one live component step by step. A change that leaves the set of features alone must
// write its values into the existing program state; one that alters the set must replace the
// state. Comparing the state pointers tells the two apart.
TEST_F(MeshComponentTest, OnlyANewFeatureKeyBuildsANewProgramState)
{
    openScreen();
    auto model = meshModel(cubeMesh());
    JXComponentAnimation3D* component = firstMesh(makeEntity());
    ASSERT_NE(component->getSprite(), nullptr);
    fw::GLProgramState* opaque = component->getProgramState();
    opaque->retain();  // so that a new state cannot take its address
    EXPECT_TRUE(component->getSprite()->getBlendFunc() == fw::BlendFunc::DISABLE);

    // Going from opaque to alpha 128 switches the opacity feature on, so the key changes. The
    // blending text was left at its default, which turns out to be additive.
    setAttribute<JXAttributeColor>(model, "Color", fw::Color4F(255, 255, 255, 128));
    fw::GLProgramState* transparent = component->getProgramState();
    EXPECT_NE(transparent, opaque);
    EXPECT_TRUE(component->getMaterialFeaturesInUse().opacity);
    EXPECT_TRUE(component->getSprite()->getBlendFunc() == fw::BlendFunc::ADDITIVE);
    // The sprite must have been handed the new state too; otherwise later uniform writes would go
    // to a state that draws nothing.
    EXPECT_EQ(component->getSprite()->getProgramState(), transparent);

    // Only red changes and the mesh stays translucent, so the key is the same. The uniform follows
    // in place: 51 / 255 = 0.2, with alpha still at 128 / 255.
    setAttribute<JXAttributeColor>(model, "Color", fw::Color4F(51, 255, 255, 128));
    EXPECT_EQ(component->getProgramState(), transparent);
    const auto diffuse = uniformOf(transparent, "diffuseColor");
    EXPECT_FLOAT_EQ(diffuse[0], 0.2f);
    EXPECT_FLOAT_EQ(diffuse[3], 128.0f / 255.0f);

    // The script setters keep to the same rule.
    component->setColor(fw::Color4F(102, 255, 255, 128));
    // Colour and scale are set before the key changes, so the state built by the next call has to
    // take over both: red 102 / 255 = 0.4 and a vertical scale of 4.
    component->setTextureScale(fw::Vec2(3.0f, 4.0f));
    component->setBlending("kAlphaPremultiplied");  // a new key: opacityMultiplied
    EXPECT_NE(component->getProgramState(), transparent);
    EXPECT_EQ(intUniformOf(component->getProgramState(), "multiplyAlpha"), 1);
    EXPECT_FLOAT_EQ(uniformOf(component->getProgramState(), "diffuseColor")[0], 0.4f);
    EXPECT_FLOAT_EQ(uniformOf(component->getProgramState(), "textureScale")[1], 4.0f);
    // Balances the retain above. No ASSERT stands between the two, so a failed check cannot skip
    // it.
    opaque->release();
}

// Calls the signal handlers directly on a component whose model has scale (2, 1, 1). A node scale
// is 50 times the model's, hence the 100 for x at the start.
TEST_F(MeshComponentTest, SignalsMoveScaleAndShowTheNode)
{
    openScreen();
    auto model = meshModel(cubeMesh());
    setAttribute<JXAttributeVector3D>(model, "Scale", fw::Vec3(2.0f, 1.0f, 1.0f));
    JXComponentAnimation3D* component = firstMesh(makeEntity());
    JXSprite3D* node = component->getSprite();
    ASSERT_NE(node, nullptr);
    EXPECT_FLOAT_EQ(node->getScaleX(), 100.0f);

    // Position reaches the node without the factor of 50. The draw order is the z cut towards
    // zero, so -7.9 gives -7 and not -8, while the depth keeps the fraction.
    component->onVec3Signal(nullptr, model->getAttribute("Position"), fw::Vec3(3.0f, 4.0f, -7.9f));
    EXPECT_EQ(node->getPosition3D(), fw::Vec3(3.0f, 4.0f, -7.9f));
    EXPECT_EQ(node->getLocalZOrder(), -7);
    EXPECT_FLOAT_EQ(component->getDepth(), -7.9f);

    // A scale signal is added to the model's scale, not put in its place: (2 + 1) x 50 = 150.
    component->onVec3Signal(nullptr, model->getAttribute("Scale"), fw::Vec3(1.0f, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(node->getScaleX(), 150.0f);
    // Signals do not pile up. A zero vector brings back the model's own scale, 2 x 50 = 100 and 1
    // x 50 = 50, rather than adding to the 150 or collapsing the node.
    component->onVec3Signal(nullptr, model->getAttribute("Scale"), fw::Vec3());
    EXPECT_FLOAT_EQ(node->getScaleX(), 100.0f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 50.0f);
    EXPECT_FLOAT_EQ(node->getScaleZ(), 50.0f);

    EXPECT_TRUE(node->isVisible());
    component->onBoolSignal(nullptr, model->getAttribute("Enabled"), false);
    EXPECT_FALSE(node->isVisible());
    // Sent while the node is hidden, so a component that took any bool for its switch would be
    // caught showing it again.
    component->onBoolSignal(nullptr, model->getAttribute("Cast Shadow"), true);  // not an input: ignored
    EXPECT_FALSE(node->isVisible());
}

// Data that yields no node: no mesh, a missing or damaged file, or no owning asset entity.
TEST_F(MeshComponentTest, WithoutANodeTheComponentStaysInert)
{
    openScreen();
    auto missing = cubeMesh(8);
    // The mesh model keeps its id while its file is gone, so this case differs from the one with
    // no mesh at all.
    files.remove("data/meshes/JXModelMesh_ID8.pack_mesh");
    auto damaged = files.mesh(9, "pack_mesh", "\xc1 not a mesh");
    for (const auto& mesh : {std::shared_ptr<JXModelMesh>(), missing, damaged}) {
        auto model = meshModel(mesh);
        JXEntityAssetCc* entity = makeEntity();
        asset->removeChild(model);
        JXComponentAnimation3D* component = firstMesh(entity);
        // The component itself must exist in each case; only its node is absent.
        ASSERT_NE(component, nullptr);
        EXPECT_EQ(component->getSprite(), nullptr);
        EXPECT_TRUE(entity->getChildren().empty());
        EXPECT_EQ(component->getDepth(), kLargest);
        EXPECT_TRUE(component->getWorldAABB().isEmpty());
        // The signal carries the opposite of the current state, so a component that obeyed it
        // would be caught whichever state it started in.
        const bool active = component->isActive();
        component->onBoolSignal(nullptr, model->getAttribute("Enabled"), !active);
        EXPECT_EQ(component->isActive(), active);
        // Alpha 4 would normally call for blending. Without a node the setters must do nothing
        // harmful, and no blending may be reported.
        component->setColor(fw::Color4F(1, 2, 3, 4));
        component->setTextureModel(JXModelSpriteContainer::create());
        EXPECT_FALSE(component->hasBlending());
    }

    // A mesh component of the scene's own compound has no asset entity: no node, no failure.
    auto sceneModel = JXModelScene::create();
    auto own = JXModelComponentAnimation3D::create();
    own->getMesh()->setValue(cubeMesh(10));
    sceneModel->addChild(own);
    JXScreenScene3D* other = JXScreenScene3D::create(sceneModel);
    other->init();
    // The screen still lists the component although it has no node, so users of this list must
    // expect a null sprite.
    auto meshes = other->getAnimation3DComponents();
    ASSERT_EQ(meshes.size(), 1u);
    EXPECT_EQ(meshes[0]->getSprite(), nullptr);
    // Changed after init, so the new value reaches a live component that has no node to update.
    setAttribute<JXAttributeColor>(own, "Color", fw::Color4F(1, 2, 3, 4));
    other->release();
}

// An override belongs to one entity and stands in for the asset's attribute, which is never
// changed here. The test covers a value present before the entity is made, a later change, and an
// override without a target.
TEST_F(MeshComponentTest, AnEntityOverrideOfTheTextureScaleReachesTheUniform)
{
    auto model = meshModel(cubeMesh());
    auto entityModel = JXModelEntityAsset::create();
    entityModel->setAsset(asset);
    // The second names a component that does not exist: never found.
    std::vector<AttributeDescriptor::Override> records(2);
    records[0].name = makeModelScopedKey(*model, "Texture Scale");
    records[1].name = "jx_999_Texture Scale";
    // The casts below need both overrides to come back from unpacking as this type.
    for (auto& record : records) record.className = "JXAttributePoint";
    installKeys({entityModel.get()}, {"jx_30_Texture Scale", "jx_999_Texture Scale"});
    JXMessagePackMap map = packing();
    map.putObject("overrides", AttributeDescriptor::Override::writeList(records, zone));
    entityModel->unpack(roundTrip(map));
    // The record without a matching component is kept in the list as well, so the indexes below
    // follow the order of the records.
    ASSERT_EQ(entityModel->getOverrides().size(), 2u);
    auto* scale = dynamic_cast<JXAttributePoint*>(entityModel->getOverrides()[0]);
    ASSERT_NE(scale, nullptr);
    scale->setValue(fw::Vec2(2.0f, 3.0f));

    openScreen();
    JXComponentAnimation3D* component = firstMesh(makeEntity(entityModel));
    EXPECT_FLOAT_EQ(uniformOf(component->getProgramState(), "textureScale")[0], 2.0f);
    // The entity already exists, so this change must travel to the live uniform without a rebuild.
    scale->setValue(fw::Vec2(5.0f, 6.0f));
    EXPECT_FLOAT_EQ(uniformOf(component->getProgramState(), "textureScale")[1], 6.0f);
    // With no component to receive it, the 9 must not leak into the mesh that does exist: the
    // uniform stays at 6.
    dynamic_cast<JXAttributePoint*>(entityModel->getOverrides()[1])->setValue(fw::Vec2(9.0f, 9.0f));
    EXPECT_FLOAT_EQ(uniformOf(component->getProgramState(), "textureScale")[1], 6.0f);
}

// The node goes to the 2D queue when the scene has both modes on, or when there is no screen at
// all. Either mode alone is not enough. The light mask depends only on the screen: 1 with one, 2
// without.
TEST_F(MeshComponentTest, OnlyAnEssential2DSceneOrNoScreenPutsTheNodeInThe2DQueue)
{
    struct Case {
        bool screen, essential, twoD, force2D;
        unsigned int lightMask;
    } cases[] = {
        {true, true, true, true, 1}, {true, true, false, false, 1}, {true, false, true, false, 1},
        {true, false, false, false, 1}, {false, false, false, true, 2},
    };
    meshModel(cubeMesh());
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.screen << c.essential << c.twoD);
        scene = JXModelScene::create();
        setAttribute<JXAttributeBool>(scene, "Essential Mode", c.essential);
        setAttribute<JXAttributeBool>(scene, "2D Mode", c.twoD);
        if (screen) screen->release();
        // Cleared so that the last row, which opens no screen, does not work with the one just
        // released.
        screen = nullptr;
        if (c.screen) openScreen();
        JXSprite3D* node = firstMesh(makeEntity())->getSprite();
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->isForce2D(), c.force2D);
        EXPECT_EQ(node->getLightMask(), c.lightMask);
    }
}

namespace {

// The scene's screen shown by a root scene through its default camera, with one entity of the
// asset at the origin, made with the screen (its first frame is the screen's first).
class MeshDrawTest : public meshtest::MeshEntityTest {
protected:
    // The entity joins the scene before the screen opens, so both start together. Added later, it
    // would miss the first frame, which is the one this fixture is for.
    void show()
    {
        auto entityModel = JXModelEntityAsset::create();
        entityModel->setAsset(asset);
        scene->addChild(entityModel);
        openScreen();
        showInRoot();
    }
    fw::Color4B pixelAtOrigin() const
    {
        // Projects the world origin, where the entity stands, through the screen's main camera and
        // drops the fraction to get a pixel. It needs an open screen and a frame already drawn.
        const fw::Vec2 at = screen->getMainCamera()->getCamera()->projectGL(fw::Vec3());
        return fwtest::pixelAt(fw::Director::getInstance()->getOpenGLView(), static_cast<int>(at.x),
                               static_cast<int>(at.y));
    }
    // A one-frame container whose image file, solid in that colour, lies where its sprite looks.
    std::shared_ptr<JXModelSpriteContainer> pictureOf(const fw::Color4B& colour)
    {
        auto container = JXModelSpriteContainer::create();
        auto sprite = JXModelSprite::create();
        sprite->setId(41);
        container->addChild(sprite, true);
        std::string path = sprite->getImagePath();
        // Turns a path such as "/a/b.png" into "a/b.png", relative to the test's directory. The
        // empty check comes first because front() on an empty string is undefined.
        if (!path.empty() && path.front() == '/') path.erase(0, 1);
        // Folders that already exist are no error, so the second run can write the same file
        // again.
        std::filesystem::create_directories(std::filesystem::path(files.dir.file(path)).parent_path());
        // One solid colour means that neither the texture coordinates nor the filtering can change
        // the expected pixel.
        EXPECT_TRUE(fwtest::writePng(files.dir.file(path), 4, 4, [&](int, int) { return colour; }));
        return container;
    }
};

} // namespace

// The texture (yellow) times the colour (255, 128, 255), in every frame from the screen's first
// on, with and without a sun (whose shadow pass draws the mesh first). The quads drawn in the
// first frame once took over the mesh's index buffer, and the mesh drew nothing after it.
TEST_F(MeshDrawTest, ATexturedColouredMeshDrawsItsPixelsFromTheScreensFirstFrame)
{
    for (bool withSun : {false, true}) {
        SCOPED_TRACE(withSun ? "with a sun" : "without a sun");
        // True from the second run on. The old screen leaves the root before it is released, and
        // the pointer is cleared before a new one is opened.
        if (root) {
            root->removeChild(screen);
            screen->release();
            screen = nullptr;
        }
        scene = JXModelScene::create();
        if (withSun) scene->addChild(JXModelLightSun::create());
        // A new asset as well as a new scene, so the second run's entity does not also carry the
        // first run's mesh.
        asset = JXModelAsset::create();
        auto model = meshModel(cubeMesh());
        setAttribute<JXAttributeColor>(model, "Color", fw::Color4F(255, 128, 255, 255));
        model->getAttribute<JXAttributeSprite>("Texture")->setValue(pictureOf(fw::Color4B(255, 255, 0, 255)));
        show();
        // More than one frame is needed, as a mesh that loses its index buffer during the first
        // would fail only in those after it.
        for (int frame = 0; frame < 3; ++frame) {
            fw::Director::getInstance()->mainLoop(1.0f / 60.0f);
            // Per channel, red is 255 x 255 / 255 = 255, green 128 x 255 / 255 = 128 and blue 255
            // x 0 / 255 = 0. Green shows that the colour was applied, blue that the texture was.
            // The tolerance of 4 allows for rounding.
            EXPECT_TRUE(fwtest::colorNear(pixelAtOrigin(), fw::Color4B(255, 128, 0, 255), 4)) << "frame " << frame;
        }
    }
}
