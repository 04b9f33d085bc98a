// The asset entity node: its mesh list, the chained global depths of essential 2D, bounding
// volumes and ray tests in model units, the screen's ray query, and the shadows switch.
#include "components/fixtures/JXMeshEntitySupport.h"

#include "JXComponentStandIns.h"
#include "JXMinimalModelClasses.h"
#include "JXModelLightSun.h"

#include <limits>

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
