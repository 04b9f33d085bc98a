// The asset entity node: its mesh list, the chained global depths of essential 2D, bounding
// volumes and ray tests in model units, the screen's ray query, and the shadows switch.
#include "components/fixtures/JXMeshEntitySupport.h"

#include "JXAllModelClasses.h"
#include "JXAttributeAnimation.h"
#include "JXComponent.h"
#include "JXComponentAnimation.h"
#include "JXComponentAnimation3D.h"
#include "JXAnimationCurve.h"
#include "JXAttributeInt.h"
#include "JXAttributePoint.h"
#include "JXEntityLightSunCc.h"
#include "JXModelAnimation.h"
#include "JXModelComponentAnimation.h"
#include "JXModelController.h"
#include "JXModelObjectImage.h"
#include "JXModelObjectEntityProxy.h"
#include "JXModelLightSun.h"
#include "JXRenderTextureDepth.h"
#include "JXShadowmapPass.h"
#include "app/Director.h"
#include "gl/GLStateCache.h"
#include "renderer/Renderer.h"
#include "scene/Camera.h"
#include "scene/Scene.h"
#include "ui/fixtures/ScreenTestSupport.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <string>

namespace {

using meshtest::setAttribute;

constexpr float kLargest = std::numeric_limits<float>::max();

class AssetEntityTest : public meshtest::MeshEntityTest {
protected:
    // An entity model of the asset in the scene model at that position (model units).
    std::shared_ptr<JXModelEntityAsset> placed(const std::shared_ptr<JXModelAsset>& of, const fw::Vec3& position)
    {
        auto model = JXModelEntityAsset::create();
        model->setAsset(of);
        model->setPosition(position);
        scene->addChild(model);
        return model;
    }
    std::shared_ptr<JXModelAsset> cubeAsset(float half, int meshId)
    {
        auto of = JXModelAsset::create();
        auto model = JXModelComponentAnimation3D::create();
        model->getMesh()->setValue(cubeMesh(meshId, half));
        of->addChild(model);
        return of;
    }
};

void expectBox(const fw::AABB& box, const fw::Vec3& min, const fw::Vec3& max)
{
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR((&box._min.x)[axis], (&min.x)[axis], 1e-4f) << "min " << axis;
        EXPECT_NEAR((&box._max.x)[axis], (&max.x)[axis], 1e-4f) << "max " << axis;
    }
}

} // namespace

TEST_F(AssetEntityTest, BoundsAreInModelUnits)
{
    meshModel(cubeMesh());
    openScreen();
    auto entityModel = JXModelEntityAsset::create();
    entityModel->setAsset(asset);
    entityModel->setPosition(fw::Vec3(2.0f, 0.0f, 0.0f));  // 100 scene points
    JXEntityAssetCc* entity = makeEntity(entityModel);
    EXPECT_EQ(entity->getName(), "Crate Asset");
    JXComponentAnimation3D* mesh = firstMesh(entity);
    ASSERT_NE(mesh->getSprite(), nullptr);

    expectBox(mesh->getWorldAABB(), fw::Vec3(1, -1, -1), fw::Vec3(3, 1, 1));
    expectBox(mesh->getTransformedAABB(), fw::Vec3(-1, -1, -1), fw::Vec3(1, 1, 1));
    expectBox(entity->getLocalAABB(), fw::Vec3(-1, -1, -1), fw::Vec3(1, 1, 1));
    expectBox(entity->getTransformedAABB(), fw::Vec3(1, -1, -1), fw::Vec3(3, 1, 1));
    expectBox(entity->getWorldAABB(), fw::Vec3(1, -1, -1), fw::Vec3(3, 1, 1));
    const fw::OBB oriented = mesh->getWorldOBB();
    EXPECT_NEAR(oriented._center.x, 2.0f, 1e-4f);
    EXPECT_NEAR(oriented._extents.y, 1.0f, 1e-4f);
    EXPECT_NEAR(oriented._xAxis.length(), 1.0f, 1e-5f);
    EXPECT_NEAR(entity->getWorldOBB()._center.x, 2.0f, 1e-4f);

    float distance = 0.0f;
    EXPECT_TRUE(entity->rayIntersects(fw::Ray(fw::Vec3(2, 0, 5), fw::Vec3(0, 0, -1)), &distance));
    EXPECT_NEAR(distance, 4.0f, 1e-4f);
    EXPECT_FALSE(entity->rayIntersects(fw::Ray(fw::Vec3(0, 0, 5), fw::Vec3(0, 0, -1)), &distance));
    EXPECT_EQ(distance, kLargest);
}

// An entity drawn only by a billboard animation component (in a 3D-sprite wrapper, or on a
// billboard) has the component's box as its bounds and is hit where the frame stands.
TEST_F(AssetEntityTest, ABillboardAnimationGivesTheBoundsAndTakesTheRay)
{
    int pictureId = 61;
    for (const char* billboard : {"", "kPoint"}) {
        SCOPED_TRACE(std::string("billboard mode '") + billboard + "'");
        auto image = JXModelObjectImage::create();
        image->getAttribute<JXAttributeSprite>("Image")->setValue(
            uitest::makePicture(files.dir, pictureId++, fw::Color4B(255, 0, 0, 255)));  // 40 x 40 points
        setAttribute<JXAttributeBool>(image, "Stick To Edge", false);
        auto animation = JXModelAnimation::create();
        animation->setDuration(1.0f);
        animation->addChild(image);
        auto of = JXModelAsset::create();
        auto model = JXModelComponentAnimation::create();
        model->getAttribute<JXAttributeAnimation>("Animation")->setValue(animation);
        setAttribute<JXAttributeBool>(model, "3D Mode", true);
        setAttribute<JXAttributeStringList>(model, "Billboard Mode", std::string(billboard));
        of->addChild(model);
        if (screen) screen->release();
        openScreen();
        JXEntityAssetCc* entity = makeEntity(placed(of, fw::Vec3(2.0f, 0.0f, 0.0f)));
        auto* component = dynamic_cast<JXComponentAnimation*>(entity->getComponentByModel(model.get()));
        ASSERT_NE(component, nullptr);
        ASSERT_NE(component->getAnimationObject(), nullptr);

        const fw::AABB own = component->getTransformedAABB();
        ASSERT_FALSE(own.isEmpty());
        EXPECT_NEAR(own._max.x - own._min.x, 0.8f, 1e-4f);
        EXPECT_NEAR(own._max.y - own._min.y, 0.8f, 1e-4f);
        expectBox(entity->getLocalAABB(), own._min, own._max);
        const fw::Vec3 shift(2.0f, 0.0f, 0.0f);
        expectBox(entity->getTransformedAABB(), own._min + shift, own._max + shift);
        expectBox(entity->getWorldAABB(), own._min + shift, own._max + shift);
        EXPECT_NEAR(entity->getWorldOBB()._center.x, own.getCenter().x + 2.0f, 1e-4f);

        const fw::Vec3 centre = own.getCenter() + shift;
        float distance = 0.0f;
        EXPECT_TRUE(entity->rayIntersects(fw::Ray(fw::Vec3(centre.x, centre.y, 5.0f), fw::Vec3(0, 0, -1)), &distance));
        EXPECT_NEAR(distance, 5.0f, 1e-4f);
        EXPECT_FALSE(entity->rayIntersects(fw::Ray(fw::Vec3(centre.x + 1.0f, centre.y, 5.0f), fw::Vec3(0, 0, -1)),
                                           &distance));
        EXPECT_EQ(distance, kLargest);
    }
}

TEST_F(AssetEntityTest, WithoutDisplayComponentsNothingIsHitAndTheBoxIsEmpty)
{
    asset->addChild(JXModelComponentDelay::create());
    meshModel(nullptr);  // a mesh component without mesh has no box
    openScreen();
    JXEntityAssetCc* entity = makeEntity();
    float distance = 0.0f;
    EXPECT_FALSE(entity->rayIntersects(fw::Ray(fw::Vec3(0, 0, 5), fw::Vec3(0, 0, -1)), &distance));
    EXPECT_EQ(distance, kLargest);
    EXPECT_TRUE(entity->getLocalAABB().isEmpty());
    EXPECT_TRUE(entity->getWorldAABB().isEmpty());
}

// Entered at 80 (reported), at 120 (beyond the end), at 60 (reported after the first: entity
// order, not distance).
TEST_F(AssetEntityTest, TheScreenRayTestReportsEntitiesWhoseMeshTheRayEntersWithinItsLength)
{
    auto cube = cubeAsset(1.0f, 7);
    auto at80 = placed(cube, fw::Vec3(0, 0, -2.6f));
    placed(cube, fw::Vec3(0, 0, -3.4f));
    auto at60 = placed(cube, fw::Vec3(0, 0, -2.2f));
    openScreen();
    screen->update(1.0f / 60.0f);
    ASSERT_GE(screen->getEntities().size(), 3u);

    const auto hits = screen->rayTest(fw::Vec3(0, 0, 0), fw::Vec3(0, 0, -100));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].entity->getModel(), at80);
    EXPECT_NEAR(hits[0].point.z, -80.0f, 1e-3f);
    EXPECT_NEAR(hits[0].point.x, 0.0f, 1e-3f);
    EXPECT_EQ(hits[1].entity->getModel(), at60);
    EXPECT_NEAR(hits[1].point.z, -60.0f, 1e-3f);
}

TEST_F(AssetEntityTest, ARemovedMeshComponentLeavesTheMeshListAtOnce)
{
    meshModel(cubeMesh());
    openScreen();
    JXEntityAssetCc* entity = makeEntity();
    JXComponent* added = entity->createComponent("3D Model", "added");
    ASSERT_NE(added, nullptr);
    ASSERT_EQ(entity->getMeshComponents().size(), 2u);
    EXPECT_EQ(entity->getMeshComponents()[1], added);
    EXPECT_TRUE(added->isActive());

    entity->removeComponent(firstMesh(entity));
    ASSERT_EQ(entity->getMeshComponents().size(), 1u);
    EXPECT_EQ(entity->getMeshComponents()[0], added);
    EXPECT_EQ(entity->getComponents().size(), 2u);  // deleted at the next update
    entity->update(1.0f / 60.0f);
    EXPECT_EQ(entity->getComponents().size(), 1u);
    EXPECT_TRUE(entity->getChildren().empty());  // the removed component took its node along
}

TEST_F(AssetEntityTest, GlobalZOrderActsOnlyInEssential2DAndChainsTheDepths)
{
    auto deep = meshModel(cubeMesh(), 31);
    setAttribute<JXAttributeVector3D>(deep, "Position", fw::Vec3(0, 0, 0.1f));  // depth 5
    auto near = meshModel(cubeMesh(), 32);
    setAttribute<JXAttributeVector3D>(near, "Position", fw::Vec3(0, 0, 0.02f));  // depth 1
    asset->addChild(JXModelComponentDelay::create());                           // the largest float

    openScreen();
    JXEntityAssetCc* normal = makeEntity();
    normal->setGlobalZOrder(10.0f);
    EXPECT_EQ(normal->getGlobalZOrder(), 0.0f);
    for (JXComponent* component : normal->getComponents()) EXPECT_EQ(component->getGlobalDepth(), 0.0f);

    setAttribute<JXAttributeBool>(scene, "Essential Mode", true);
    setAttribute<JXAttributeBool>(scene, "2D Mode", true);
    JXEntityAssetCc* flat = makeEntity();
    const auto& components = flat->getComponents();
    ASSERT_EQ(components.size(), 3u);
    EXPECT_FLOAT_EQ(components[0]->getDepth(), 5.0f);
    EXPECT_FLOAT_EQ(components[1]->getDepth(), 1.0f);
    flat->setGlobalZOrder(10.0f);
    EXPECT_EQ(flat->getGlobalZOrder(), 10.0f);
    const float first = 10.0f + 0.0001f;
    EXPECT_EQ(components[1]->getGlobalDepth(), first);
    EXPECT_EQ(components[0]->getGlobalDepth(), first + 0.0001f);
    EXPECT_EQ(components[2]->getGlobalDepth(), first + 0.0001f + 0.0001f);
    EXPECT_EQ(static_cast<JXComponentAnimation3D*>(components[1])->getSprite()->getGlobalZOrder(), first);
    // A component made later starts at the node's global Z.
    EXPECT_EQ(flat->createComponent("Animation", "late")->getGlobalDepth(), 10.0f);
}

// With a sun the receiving meshes draw shadows; switching them off keeps each component's own
// setting, and switching back on restores it.
TEST_F(AssetEntityTest, TheShadowsSwitchRebuildsMaterialsAndKeepsTheReceiveSetting)
{
    auto sun = JXModelLightSun::create();
    scene->addChild(sun);
    meshModel(cubeMesh(), 31);
    auto refusing = meshModel(cubeMesh(), 32);
    setAttribute<JXAttributeBool>(refusing, "Receive Shadow", false);
    placed(asset, fw::Vec3());
    openScreen();
    screen->update(1.0f / 60.0f);
    ASSERT_NE(screen->getShadowPass(), nullptr);
    JXEntityAssetCc* entity = nullptr;
    for (JXEntityCc* candidate : screen->getEntities()) {
        if (auto* found = dynamic_cast<JXEntityAssetCc*>(candidate)) entity = found;
    }
    ASSERT_NE(entity, nullptr);
    const auto& meshes = entity->getMeshComponents();
    ASSERT_EQ(meshes.size(), 2u);
    EXPECT_TRUE(meshes[0]->getMaterialFeaturesInUse().shadows);
    EXPECT_FALSE(meshes[1]->getMaterialFeaturesInUse().shadows);

    screen->setShadowsEnabled(false);
    EXPECT_FALSE(meshes[0]->getMaterialFeaturesInUse().shadows);
    EXPECT_TRUE(meshes[0]->isReceiveShadows());
    EXPECT_FALSE(meshes[1]->isReceiveShadows());

    screen->setShadowsEnabled(true);
    EXPECT_TRUE(meshes[0]->getMaterialFeaturesInUse().shadows);
    EXPECT_FALSE(meshes[1]->getMaterialFeaturesInUse().shadows);
}

namespace {

// Records, when visited, whether each watched node is visible then.
class VisibilityProbe : public fw::Node {
public:
    std::vector<fw::Node*> watched;
    std::vector<bool> seen;
    void visit(fw::Renderer*, const fw::Mat4&, uint32_t) override
    {
        seen.clear();
        for (fw::Node* node : watched) seen.push_back(node->isVisible());
    }
};

// A sun whose shadow camera looks down -z from (0, 0, 500) over x and y in [-200, 200], and one
// entity of four cubes of half size 40 points: an opaque caster at the origin, a mesh that casts
// no shadow at x = -150, a casting mesh that blends at x = 150, and a hidden non-caster at y = 150.
class ShadowVisitTest : public AssetEntityTest {
protected:
    void SetUp() override
    {
        AssetEntityTest::SetUp();
        if (IsSkipped()) return;
        scene->addChild(JXModelLightSun::create());
        struct Mesh {
            fw::Vec3 position;
            bool cast, enabled;
            float alpha;
        } meshes[] = {{{0, 0, 0}, true, true, 255},
                      {{-3, 0, 0}, false, true, 255},
                      {{3, 0, 0}, true, true, 128},
                      {{0, 3, 0}, false, false, 255}};
        int id = 31;
        for (const Mesh& m : meshes) {
            auto model = meshModel(cubeMesh(7, 0.8f), id++);
            setAttribute<JXAttributeVector3D>(model, "Position", m.position);
            setAttribute<JXAttributeBool>(model, "Cast Shadow", m.cast);
            setAttribute<JXAttributeBool>(model, "Enabled", m.enabled);
            setAttribute<JXAttributeColor>(model, "Color", fw::Color4F(255, 255, 255, m.alpha));
        }
        placed(asset, fw::Vec3());
        openScreen();
        screen->update(1.0f / 60.0f);
        screen->unscheduleUpdate();  // the Light Update would refit the pinned shadow camera
        for (JXEntityCc* candidate : screen->getEntities()) {
            if (auto* found = dynamic_cast<JXEntityAssetCc*>(candidate)) entity = found;
        }
        fw::Camera* light = screen->getSun()->getShadowCamera();
        light->setAdditionalTransform(static_cast<const fw::Mat4*>(nullptr));
        light->initOrthographic(-200.0f, 200.0f, -200.0f, 200.0f, 0.0f, 1000.0f);
        light->setPosition3D(fw::Vec3(0.0f, 0.0f, 500.0f));
    }
    std::vector<fw::Node*> meshNodes() const
    {
        std::vector<fw::Node*> nodes;
        for (JXComponentAnimation3D* mesh : entity->getMeshComponents()) nodes.push_back(mesh->getSprite());
        return nodes;
    }
    // The shadow map's depth at a world point of the plane z = 0.
    float depthAt(float x, float y)
    {
        constexpr int size = JXScreenScene3D::kShadowMapSize;
        std::vector<float> depth(static_cast<std::size_t>(size) * size);
        fw::GL::bindTexture2D(screen->getShadowPass()->getDepthTarget()->getDepthTexture());
        glGetTexImage(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
        fw::GL::bindTexture2D(0);
        const int column = static_cast<int>((x + 200.0f) / 400.0f * size);
        const int row = static_cast<int>((y + 200.0f) / 400.0f * size);
        return depth[static_cast<std::size_t>(row) * size + column];
    }

    JXEntityAssetCc* entity = nullptr;
};

} // namespace

TEST_F(ShadowVisitTest, OnlyVisibleOpaqueCastersStayShownWhileTheShadowMapIsDrawn)
{
    ASSERT_NE(entity, nullptr);
    ASSERT_EQ(meshNodes().size(), 4u);
    auto* probe = new VisibilityProbe();
    probe->watched = meshNodes();
    entity->addChild(probe, 1000);
    probe->release();
    fw::Renderer* renderer = fw::Director::getInstance()->getRenderer();
    const std::vector<bool> shown{true, true, true, false};

    screen->setCurrentPass(screen->getShadowPass());
    entity->visit(renderer, fw::Mat4(), 0);
    EXPECT_EQ(probe->seen, (std::vector<bool>{true, false, false, false}));
    std::vector<bool> after;
    for (fw::Node* node : meshNodes()) after.push_back(node->isVisible());
    EXPECT_EQ(after, shown);

    // Outside the shadow pass nothing is hidden.
    screen->setCurrentPass(screen->getRenderPasses().back());
    entity->visit(renderer, fw::Mat4(), 0);
    EXPECT_EQ(probe->seen, shown);
    screen->setCurrentPass(nullptr);
    probe->removeFromParent();
    renderer->render();  // the queued commands point into this test's meshes
}

TEST_F(ShadowVisitTest, OnlyTheOpaqueCasterReachesTheDepthTexture)
{
    ASSERT_NE(entity, nullptr);
    showInRoot();
    fw::Director::getInstance()->mainLoop(1.0f / 60.0f);
    EXPECT_NEAR(depthAt(0.0f, 0.0f), 0.46f, 0.01f);  // the top at z = 40, 460 from the light
    EXPECT_EQ(depthAt(-150.0f, 0.0f), 1.0f);
    EXPECT_EQ(depthAt(150.0f, 0.0f), 1.0f);
    EXPECT_EQ(depthAt(0.0f, 150.0f), 1.0f);
    EXPECT_EQ(depthAt(150.0f, 150.0f), 1.0f);
}

// The entity keeps whether any of its meshes is to be left out of the shadow map: a script's
// change of a mesh's shadow setting and a change of its blending reach the next shadow map.
TEST_F(ShadowVisitTest, WhatCastsIsReadAgainAfterEachChange)
{
    ASSERT_NE(entity, nullptr);
    const std::vector<JXComponentAnimation3D*> meshes = entity->getMeshComponents();
    ASSERT_EQ(meshes.size(), 4u);
    const auto frame = [] { fw::Director::getInstance()->mainLoop(1.0f / 60.0f); };
    const auto shadowAt = [&](float x) { return depthAt(x, 0.0f) < 0.5f; };
    // Every mesh casting and none blending from the first shadow map on: the entity hides nothing.
    for (JXComponentAnimation3D* mesh : meshes) mesh->setCastShadow(true);
    meshes[2]->setBlending("kDisabled");
    showInRoot();
    frame();
    EXPECT_TRUE(shadowAt(-150.0f));
    EXPECT_TRUE(shadowAt(150.0f));

    struct Step {
        const char* what;
        std::function<void()> change;
        bool left, right;  // a shadow at x = -150 and at x = 150 after the change
    };
    const Step steps[] = {
        {"a script stops a mesh casting", [&] { meshes[1]->setCastShadow(false); }, false, true},
        {"and starts it again", [&] { meshes[1]->setCastShadow(true); }, true, true},
        {"a mesh blends", [&] { meshes[2]->setBlending("kAdditive"); }, true, false},
        {"and no longer blends", [&] { meshes[2]->setBlending("kDisabled"); }, true, true},
    };
    for (const Step& step : steps) {
        step.change();
        frame();
        EXPECT_EQ(shadowAt(-150.0f), step.left) << step.what;
        EXPECT_EQ(shadowAt(150.0f), step.right) << step.what;
    }
}

namespace {

// A linear curve through (time, value) points.
JXAnimationCurve* curveOf(const std::vector<std::pair<float, float>>& points)
{
    auto* curve = new JXAnimationCurve();
    for (const auto& [time, value] : points) curve->addPoint(value, time, false);
    curve->setMode(JXAnimationCurve::Linear);
    return curve;
}

} // namespace

// An entity proxy at (100, 50), "Z Depth" 7, whose x runs 0 -> 60 over one second in the opening
// state: the node starts at the proxy's values, and a script's move of 10 survives the animation.
TEST_F(AssetEntityTest, AProxyEntityReplaysThe2DAnimationOverWhereverItWasMoved)
{
    auto proxy = JXModelObjectEntityProxy::create();
    proxy->addChild(JXModelEntityAsset::create());  // the first entity-asset child is the one
    proxy->getChildren<JXModelEntityAsset>()[0]->setAsset(asset);
    proxy->getAttribute<JXAttributePoint>("Position")->setValue(fw::Vec2(100.0f, 50.0f));
    proxy->getAttribute<JXAttributeInt>("Z Depth")->setValue(7);
    proxy->getAttribute<JXAttributePoint>("Position")->setAnimations({curveOf({{0.0f, 0.0f}, {1.0f, 60.0f}}), nullptr}, 0);
    meshModel(cubeMesh());

    JXEntityAssetCc* entity = JXEntityAssetCc::createForProxy(proxy, nullptr);
    entities.push_back(entity);
    EXPECT_EQ(entity->getModel(), proxy->getChildren<JXModelEntityAsset>()[0]);
    EXPECT_EQ(entity->getProxyModel(), proxy);
    EXPECT_EQ(entity->getPosition(), fw::Vec2(100.0f, 50.0f));
    EXPECT_EQ(entity->getLocalZOrder(), 7);
    ASSERT_NE(firstMesh(entity), nullptr);
    EXPECT_TRUE(firstMesh(entity)->getSprite()->isForce2D());  // no 3D screen
    entity->onAddedToScene();
    entity->startComponents();

    entity->setPosition(entity->getPosition() + fw::Vec2(10.0f, 0.0f));  // a script's move
    entity->update(0.5f);
    EXPECT_NEAR(entity->getPositionX(), 140.0f, 1e-3f);
    EXPECT_NEAR(entity->getPositionY(), 50.0f, 1e-3f);
    entity->update(0.5f);
    EXPECT_NEAR(entity->getPositionX(), 170.0f, 1e-3f);

    // The idle state has no curve: the offset leaves, the move stays, the time starts again.
    entity->setAnimationState(1);
    EXPECT_EQ(entity->getProxyTime(), 0.0f);
    EXPECT_EQ(entity->getAnimationState(), 1);
    EXPECT_NEAR(entity->getPositionX(), 110.0f, 1e-3f);
}

// forceInit runs the entity's pending parenting at once; without a screen it does nothing.
TEST_F(AssetEntityTest, ForceInitParentsAPendingEntityNow)
{
    meshModel(cubeMesh());
    openScreen();
    auto* entity = dynamic_cast<JXEntityAssetCc*>(screen->createEntityFromAsset(asset, nullptr, true));
    ASSERT_NE(entity, nullptr);
    const auto& listed = screen->getEntities();
    ASSERT_EQ(std::count(listed.begin(), listed.end(), entity), 0);
    ASSERT_EQ(screen->getPendingParenting().size(), 1u);
    entity->forceInit();
    EXPECT_EQ(std::count(listed.begin(), listed.end(), entity), 1);
    EXPECT_TRUE(screen->getPendingParenting().empty());
    EXPECT_EQ(firstMesh(entity)->getSprite()->getCameraMask(), 2);

    JXScreenScene3D* opened = screen;
    screen = nullptr;
    JXEntityAssetCc* outside = makeEntity();
    screen = opened;
    outside->forceInit();
    EXPECT_EQ(outside->getParent(), nullptr);
}
