// The collision-shape builder: sizes of the six kinds, the compound of offset or rotated shapes,
// the triangle mesh and hull of mesh models (32-bit indices for large meshes), bad settings, and
// one owner freeing every part (checked by the sanitizer build).
#include "fixtures/JXPhysicsTestWorld.h"

#include "JXAttributeString.h"
#include "JXCollisionShape.h"
#include "JXModelMesh.h"
#include "JXPhysicsFilterBits.h"
#include "fs/FileUtils.h"
#include "platform/fixtures/GLTestSupport.h"
#include "render3d/fixtures/JXPackedMeshFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace meshfile;


const fw::Vec3 kZero(0, 0, 0);
const fw::Vec3 kOne(1, 1, 1);
const fw::Quaternion kIdentity;

// Without offset, rotation or mesh, the builder returns the bare Bullet shape, so sizeOf() can
// read it directly.
std::unique_ptr<JXCollisionShape> plainShape(const std::string& kind, const fw::Vec3& shapeScale,
                                             const fw::Vec3& worldScale, bool twoD = false)
{
    return createCollisionShape(kZero, kIdentity, shapeScale, kind, nullptr, worldScale, twoD);
}

// The size a test reads back: half extents, or (radius, height, 0).
btVector3 sizeOf(const btCollisionShape* shape)
{
    // Bullet keeps boxes and cylinders shrunk by the collision margin; the WithMargin getters add
    // it back, so the result is the full half extent.
    if (auto* box = dynamic_cast<const btBoxShape*>(shape)) return box->getHalfExtentsWithMargin();
    if (auto* cylinder = dynamic_cast<const btCylinderShape*>(shape)) return cylinder->getHalfExtentsWithMargin();
    if (auto* capsule = dynamic_cast<const btCapsuleShape*>(shape))
        return {capsule->getRadius(), 2 * capsule->getHalfHeight(), 0};
    if (auto* sphere = dynamic_cast<const btSphereShape*>(shape)) return {sphere->getRadius(), 0, 0};
    ADD_FAILURE() << "unexpected shape type " << shape->getShapeType();
    return btVector3(0, 0, 0);
}

// Runs each kind through a table of scales and checks both the Bullet type and the size, then
// checks names that must give no shape.
TEST(CollisionShape, KindsAndSizes)
{
    struct Case {
        const char* what;
        const char* kind;
        fw::Vec3 shapeScale;
        fw::Vec3 worldScale;
        bool twoD;
        int type;
        btVector3 size;
    };
    // Sizes are shape scale times world scale, per axis and without sign. The box has 1*2, 2*2,
    // 1*2 = (2, 4, 2) and the cylinder 1*1, 2*1, 3*2 = (1, 2, 6) as half extents. The sphere's
    // radius is the mean (1+2+3)/3 = 2. A capsule takes its height 4 from y; its radius is the
    // mean of x and z, (1+3)/2 = 2, in 3D but x alone, 1, in 2D mode.
    const Case cases[] = {
        {"box", "kCubeShape", {1, 2, 1}, {2, 2, 2}, false, BOX_SHAPE_PROXYTYPE, {2, 4, 2}},
        {"negative scales count as positive", "kCubeShape", {-1, 2, 1}, {2, -2, 2}, false, BOX_SHAPE_PROXYTYPE,
         {2, 4, 2}},
        {"sphere: mean of the three", "kSphereShape", {1, 2, 3}, kOne, false, SPHERE_SHAPE_PROXYTYPE, {2, 0, 0}},
        {"cylinder along y", "kCylinderShape", {1, 2, 3}, {1, 1, 2}, false, CYLINDER_SHAPE_PROXYTYPE, {1, 2, 6}},
        {"capsule in 3D", "kCapsuleShape", {1, 4, 3}, kOne, false, CAPSULE_SHAPE_PROXYTYPE, {2, 4, 0}},
        {"capsule in 2D mode", "kCapsuleShape", {1, 4, 3}, kOne, true, CAPSULE_SHAPE_PROXYTYPE, {1, 4, 0}},
        {"zero scale box", "kCubeShape", kZero, kOne, false, BOX_SHAPE_PROXYTYPE, {0, 0, 0}},
        {"zero scale sphere", "kSphereShape", kOne, kZero, false, SPHERE_SHAPE_PROXYTYPE, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        auto shape = plainShape(c.kind, c.shapeScale, c.worldScale, c.twoD);
        ASSERT_TRUE(shape) << c.what;
        EXPECT_EQ(shape->getShape()->getShapeType(), c.type) << c.what;
        const btVector3 size = sizeOf(shape->getShape());
        for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(size[axis], c.size[axis], 1e-6f) << c.what << " " << axis;
    }
    // Names must match exactly: a trailing space, another case, an empty name or an unknown kind
    // yields null, not a default shape.
    for (const char* kind : {"kCubeShape ", "kcubeshape", "", "kPlaneShape"}) {
        EXPECT_EQ(plainShape(kind, kOne, kOne), nullptr) << "'" << kind << "'";
    }
}

TEST(CollisionShape, OffsetOrRotatedShapesAreTheOnlyChildOfACompound)
{
    // A quarter turn about y, with the angle in radians.
    const fw::Quaternion quarterTurn(fw::Vec3(0, 1, 0), 1.5707964f);
    struct Case {
        const char* what;
        fw::Vec3 position;
        fw::Quaternion rotation;
        bool compound;
        btVector3 childOrigin;
        btQuaternion childRotation;
    };
    // In the first case the offset 1 on y is multiplied by the world scale 2 and gives 2; the
    // shape scale 3 plays no part. A zero quaternion is no valid rotation and is treated as
    // identity, so by itself it does not lead to a compound.
    const Case cases[] = {
        {"offset follows the entity's scale, not the shape's", {0, 1, 0}, kIdentity, true, {0, 2, 0},
         btQuaternion::getIdentity()},
        {"rotated", kZero, quarterTurn, true, {0, 0, 0},
         btQuaternion(quarterTurn.x, quarterTurn.y, quarterTurn.z, quarterTurn.w)},
        {"zero quaternion counts as no rotation", {1, 0, 0}, fw::Quaternion::zero(), true, {1, 0, 0},
         btQuaternion::getIdentity()},
        {"bare shape", kZero, kIdentity, false, {}, {}},
        {"bare shape, zero quaternion", kZero, fw::Quaternion::zero(), false, {}, {}},
    };
    for (const Case& c : cases) {
        auto shape = createCollisionShape(c.position, c.rotation, {3, 3, 3}, "kCubeShape", nullptr, {1, 2, 1}, false);
        ASSERT_TRUE(shape) << c.what;
        auto* compound = dynamic_cast<btCompoundShape*>(shape->getShape());
        // Only an offset or a rotation may bring in the compound; a plain shape must come back
        // bare.
        ASSERT_EQ(compound != nullptr, c.compound) << c.what;
        if (!compound) continue;
        ASSERT_EQ(compound->getNumChildShapes(), 1) << c.what;
        EXPECT_NE(compound->getDynamicAabbTree(), nullptr);
        const btTransform& child = compound->getChildTransform(0);
        EXPECT_LT((child.getOrigin() - c.childOrigin).length(), 1e-6f) << c.what;
        const btQuaternion q = child.getRotation();
        // A quaternion and its negation describe the same rotation, so the smaller of the two
        // distances counts.
        EXPECT_LT(std::min((q - c.childRotation).length(), (q + c.childRotation).length()), 1e-6f) << c.what;
        // Half extent on y is shape scale 3 times world scale 2; wrapping the box in a compound
        // must not change its size.
        EXPECT_NEAR(sizeOf(compound->getChildShape(0)).y(), 6, 1e-6f) << c.what;
    }
}

// Mesh models whose packed files the tests write.
class CollisionShapeMeshTest : public ::testing::Test {
protected:
    // The directory must exist before packedMesh() writes into it, and the search path lets the
    // builder find the files under the model's relative path.
    void SetUp() override
    {
        std::filesystem::create_directories(dir.file("data/meshes"));
        fw::FileUtils::getInstance()->setSearchPaths({dir.file("")});
    }
    // Discards the changed search path, so later tests start with a fresh FileUtils.
    void TearDown() override { fw::FileUtils::destroyInstance(); }

    // A packed mesh of positions only; `file` replaces the packed bytes when given.
    std::shared_ptr<JXModelMesh> packedMesh(const std::vector<float>& positions,
                                            const std::vector<unsigned short>& order, const std::string* file = nullptr)
    {
        // Counts on through all tests of the fixture, so no two packed meshes are given the same
        // id.
        static int id = 1;
        auto mesh = JXModelMesh::create();
        mesh->setId(id++);
        mesh->getAttribute<JXAttributeString>("Extension")->setValue("pack_mesh");
        const Value value = Map{{"buffers", Array{buffer(floats(positions)), buffer(indices(order))}},
                                {"attributes", Array{vertexAttribute("vertexPosition", 3), indexAttribute()}}};
        // The path is asked for only after id and extension are set. The stream is a temporary, so
        // the file is flushed and closed at the end of this statement, before a shape is built
        // from it.
        std::ofstream(dir.file(mesh->getPath()), std::ios::binary) << (file ? *file : packed(value));
        return mesh;
    }
    // A grid of columns x rows unit squares in the y = 0 plane, two triangles each, the last
    // triangle in the far corner: (columns - 1, rows - 1), (columns, rows), (columns - 1, rows).
    std::shared_ptr<JXModelMesh> gridMesh(int columns, int rows)
    {
        std::vector<float> positions;
        for (int z = 0; z <= rows; ++z) {
            for (int x = 0; x <= columns; ++x) positions.insert(positions.end(), {float(x), 0, float(z)});
        }
        std::vector<unsigned short> order;
        // Vertices lie row by row, columns + 1 to a row: with 100 columns, at(1, 2) is 2 * 101 + 1
        // = 203. The cast limits a grid to 65,536 vertices; 100 x 150 squares need 101 * 151 =
        // 15,251.
        const auto at = [&](int x, int z) { return static_cast<unsigned short>(z * (columns + 1) + x); };
        for (int z = 0; z < rows; ++z) {
            for (int x = 0; x < columns; ++x) {
                order.insert(order.end(), {at(x, z), at(x + 1, z), at(x + 1, z + 1)});
                order.insert(order.end(), {at(x, z), at(x + 1, z + 1), at(x, z + 1)});
            }
        }
        return packedMesh(positions, order);
    }
    static std::unique_ptr<JXCollisionShape> meshShape(const char* kind, const std::shared_ptr<JXModelMesh>& mesh,
                                                       const fw::Vec3& worldScale = kOne)
    {
        return createCollisionShape(kZero, kIdentity, kOne, kind, mesh, worldScale, false);
    }
    // Gives null when the shape is not a triangle mesh, which includes one wrapped in a compound.
    // The cast of the mesh interface relies on the builder filling a btTriangleMesh.
    static const btTriangleMesh* trianglesOf(const JXCollisionShape& shape)
    {
        auto* bvh = dynamic_cast<const btBvhTriangleMeshShape*>(shape.getShape());
        return bvh ? static_cast<const btTriangleMesh*>(bvh->getMeshInterface()) : nullptr;
    }

    fwtest::TempDir dir;
};

TEST_F(CollisionShapeMeshTest, MeshAndHullFromTheTriangleList)
{
    // Seven corners: two triangles; the seventh is ignored; equal vertices are not merged.
    const std::vector<float> square = {0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1};
    auto mesh = packedMesh(square, {0, 1, 2, 0, 2, 3, 1});
    // The negative z scale counts as positive, so the bounds below reach z = 3.
    auto shape = meshShape("kMeshShape", mesh, {2, 1, -3});
    ASSERT_TRUE(shape);
    const btTriangleMesh* triangles = trianglesOf(*shape);
    ASSERT_TRUE(triangles);
    EXPECT_EQ(triangles->getNumTriangles(), 2);
    // Two triangles have six vertices of their own, few enough for 16-bit indices;
    // LargeMeshKeepsEveryTriangle covers the other case.
    EXPECT_FALSE(triangles->getUse32bitIndices());
    EXPECT_TRUE(triangles->getUse4componentVertices());
    EXPECT_TRUE(static_cast<const btBvhTriangleMeshShape*>(shape->getShape())->usesQuantizedAabbCompression());
    btVector3 min, max;
    shape->getShape()->getAabb(btTransform::getIdentity(), min, max);
    // The wide tolerance leaves room for the collision margin around the mesh.
    EXPECT_NEAR(max.x(), 2, 0.1f);
    EXPECT_NEAR(max.z(), 3, 0.1f);

    auto hull = meshShape("kHullShape", mesh);
    ASSERT_TRUE(hull);
    auto* convex = dynamic_cast<btConvexHullShape*>(hull->getShape());
    ASSERT_TRUE(convex);
    // The hull takes a point for each of the seven indices, including the last one, which
    // completes no triangle.
    EXPECT_EQ(convex->getNumPoints(), 7);

    // A compound holding the mesh shape frees it and its triangle mesh with it.
    EXPECT_TRUE(createCollisionShape({0, 1, 0}, kIdentity, kOne, "kMeshShape", mesh, kOne, false));
}

// No model, a damaged file and a file that was never written must all end in null, for both kinds,
// rather than in an empty shape.
TEST_F(CollisionShapeMeshTest, MeshKindsWithoutTrianglesGiveNoShape)
{
    const std::string damaged = "\x93\x01";
    auto unreadable = packedMesh({}, {}, &damaged);
    // Has an extension like the others, but nothing is written at its path.
    auto missing = JXModelMesh::create();
    missing->getAttribute<JXAttributeString>("Extension")->setValue("pack_mesh");
    for (const char* kind : {"kMeshShape", "kHullShape"}) {
        EXPECT_EQ(meshShape(kind, nullptr), nullptr) << kind;
        EXPECT_EQ(meshShape(kind, unreadable), nullptr) << kind;
        EXPECT_EQ(meshShape(kind, missing), nullptr) << kind;
    }
}

TEST_F(CollisionShapeMeshTest, DegenerateMeshesStillMakeShapes)
{
    // Zero-area triangles, one repeated point, and a zero world scale (all corners at the origin).
    auto flat = packedMesh({0, 0, 0, 1, 1, 1, 2, 2, 2}, {0, 1, 2, 0, 0, 0});
    auto point = packedMesh({1, 2, 3}, {0, 0, 0, 0, 0, 0});
    for (const char* kind : {"kMeshShape", "kHullShape"}) {
        for (const auto& mesh : {flat, point}) {
            auto shape = meshShape(kind, mesh);
            ASSERT_TRUE(shape) << kind;
            btVector3 min, max;
            shape->getShape()->getAabb(btTransform::getIdentity(), min, max);
            // Points that coincide or lie on one line must not bring NaN or infinity into the
            // bounds.
            EXPECT_TRUE(std::isfinite(min.x()) && std::isfinite(max.y())) << kind;
        }
        EXPECT_TRUE(meshShape(kind, flat, kZero)) << kind;
    }
}

TEST_F(CollisionShapeMeshTest, LargeMeshKeepsEveryTriangle)
{
    // 30,000 triangles need more than 65,535 vertices of their own.
    auto shape = meshShape("kMeshShape", gridMesh(100, 150));
    ASSERT_TRUE(shape);
    const btTriangleMesh* triangles = trianglesOf(*shape);
    ASSERT_TRUE(triangles);
    EXPECT_EQ(triangles->getNumTriangles(), 30000);
    EXPECT_TRUE(triangles->getUse32bitIndices());

    // Declared after the shape, so the world is destroyed first and its body never points to a
    // freed shape.
    JXPhysicsTestWorld w;
    w.addBody(shape->getShape(), {0, 0, 0}, 0, JXPhysicsFilter::kStatic, JXPhysicsFilter::kAll, {});
    // Through the middle of the last triangle only.
    const btVector3 from(99.3f, 5, 149.7f);
    const btVector3 to(99.3f, -5, 149.7f);
    btCollisionWorld::ClosestRayResultCallback ray(from, to);
    w.world.rayTest(from, to, ray);
    ASSERT_TRUE(ray.hasHit());
    EXPECT_NEAR(ray.m_hitPointWorld.y(), 0, 1e-4f);
}

// A box without extent is still accepted as a moving body: it must come to rest, not fall through
// the ground or turn its position into NaN.
TEST(CollisionShape, ZeroSizedBoxRestsOnTheGround)
{
    auto shape = plainShape("kCubeShape", kZero, kOne);
    JXPhysicsTestWorld w;
    // Centre -0.5 and half height 0.5 put the top of the ground at y = 0.
    w.addBox({0, -0.5f, 0}, {10, 0.5f, 10}, 0, JXPhysicsFilter::kStatic, JXPhysicsFilter::kAll, {});
    btRigidBody* body = w.addBody(shape->getShape(), {0, 1, 0}, 1, JXPhysicsFilter::kDynamic, JXPhysicsFilter::kAll, {});
    // 240 steps of 1/60 second simulate four seconds, for a drop from a height of 1.
    for (int i = 0; i < 240; ++i) w.world.step(1.0f / 60.0f);
    const btVector3 at = body->getWorldTransform().getOrigin();
    EXPECT_TRUE(std::isfinite(at.x()) && std::isfinite(at.y()) && std::isfinite(at.z()));
    // With no height of its own, the body rests with its centre on the ground's surface, apart
    // from the tolerance.
    EXPECT_NEAR(at.y(), 0, 0.1f);
    EXPECT_TRUE(std::isfinite(body->getLinearVelocity().y()));
}

}  // namespace
