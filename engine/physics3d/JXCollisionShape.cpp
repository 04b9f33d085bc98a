/*
 * Builds Bullet shapes from a kind name, a pose and scales, and keeps the pieces a shape points to
 * alive with it. createNodeCollisionShape reads the scale from a node and passes it to
 * createCollisionShape, which checks the numbers, has shapeOfKind make the plain shape and wraps
 * it in a compound when it is offset or rotated. The parts travel in a Parts value until a
 * JXCollisionShape takes them over, so an early return frees whatever was built.
 */
#include "JXCollisionShape.h"

#include "JXMath.h"
#include "JXModelController.h"
#include "JXModelMesh.h"
#include "JXPackedMesh.h"
#include "scene/Node.h"

#include <btBulletCollisionCommon.h>

#include <cmath>
#include <vector>

namespace {

struct Parts {
    std::unique_ptr<btStridingMeshInterface> mesh;
    std::unique_ptr<btCollisionShape> shape;
};

btVector3 collisionShapeScaled(const fw::Vec3& v, const btVector3& e) { return {v.x * e.x(), v.y * e.y(), v.z * e.z()}; }

btVector3 absolute(const fw::Vec3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

bool collisionShapeIsFinite(const fw::Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool collisionShapeIsFinite(const fw::Quaternion& q)
{
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// One triangle per full triple of corners, vertices not merged; 16-bit indices while they fit.
Parts triangleMeshShape(const std::vector<fw::Vec3>& corners, const btVector3& e)
{
    // Integer division drops an incomplete last triple: 7 corners give 2 triangles.
    const std::size_t triangles = corners.size() / 3;
    // 21845 triangles use 65535 vertices, so the highest index is 65534 and fits 16 bits; one more
    // triangle would need index 65537.
    const bool use32BitIndices = triangles > static_cast<std::size_t>(kMaxTrianglesOf16BitMesh);
    auto mesh = std::make_unique<btTriangleMesh>(use32BitIndices, true);
    mesh->preallocateVertices(static_cast<int>(triangles * 3));
    mesh->preallocateIndices(static_cast<int>(triangles * 3));
    for (std::size_t i = 0; i < triangles; ++i) {
        mesh->addTriangle(collisionShapeScaled(corners[3 * i], e), collisionShapeScaled(corners[3 * i + 1], e), collisionShapeScaled(corners[3 * i + 2], e));
    }
    // The shape keeps a bare pointer to the mesh. Moving the unique_ptr below does not move the
    // mesh itself, so the pointer stays good as long as both are kept together.
    auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true, true);
    return {std::move(mesh), std::move(shape)};
}

std::unique_ptr<btCollisionShape> hullShape(const std::vector<fw::Vec3>& corners, const btVector3& e)
{
    auto hull = std::make_unique<btConvexHullShape>(nullptr, 0, static_cast<int>(sizeof(btVector3)));
    for (std::size_t i = 0; i < corners.size(); ++i) {
        // The bounds are recalculated with the last point alone, not again for each point added.
        hull->addPoint(collisionShapeScaled(corners[i], e), i + 1 == corners.size());
    }
    return hull;
}

Parts meshKindShape(const std::string& kind, const std::shared_ptr<JXModelMesh>& mesh, const btVector3& e)
{
    if (!mesh) {
        return {};
    }
    const std::vector<fw::Vec3> corners = readMeshTriangles(mesh);
    if (corners.empty()) {
        return {};
    }
    if (kind == "kMeshShape") {
        return triangleMeshShape(corners, e);
    }
    return {nullptr, hullShape(corners, e)};
}

Parts shapeOfKind(const std::string& kind, const std::shared_ptr<JXModelMesh>& mesh, const btVector3& e, bool twoD)
{
    if (kind == "kCubeShape") {
        // Bullet takes half extents here: e = (1, 2, 3) makes a box of 2 x 4 x 6.
        return {nullptr, std::make_unique<btBoxShape>(e)};
    }
    if (kind == "kSphereShape") {
        // A sphere has one radius, so the three axes are averaged: e = (1, 2, 3) gives radius 2.
        return {nullptr, std::make_unique<btSphereShape>((e.x() + e.y() + e.z()) / 3)};
    }
    if (kind == "kCylinderShape") {
        return {nullptr, std::make_unique<btCylinderShape>(e)};
    }
    if (kind == "kCapsuleShape") {
        // Bullet's capsule height is the distance between the centres of its end spheres, so the
        // full height is e.y plus two radii. With e = (1, 2, 3) the radius is 2 and the full
        // height 6; in 2D mode they are 1 and 4.
        const btScalar radius = twoD ? e.x() : (e.x() + e.z()) / 2;
        return {nullptr, std::make_unique<btCapsuleShape>(radius, e.y())};
    }
    if (kind == "kMeshShape" || kind == "kHullShape") {
        return meshKindShape(kind, mesh, e);
    }
    return {};
}

}  // namespace

JXCollisionShape::JXCollisionShape(std::unique_ptr<btStridingMeshInterface> mesh,
                                   std::unique_ptr<btCollisionShape> child, std::unique_ptr<btCollisionShape> shape)
    : m_mesh(std::move(mesh)), m_child(std::move(child)), m_shape(std::move(shape))
{
}

// Defined here, where the Bullet types are complete; the header only declares them, and a
// unique_ptr cannot delete an incomplete type.
JXCollisionShape::~JXCollisionShape() = default;

std::unique_ptr<JXCollisionShape> createCollisionShape(const fw::Vec3& position, const fw::Quaternion& rotation,
                                                       const fw::Vec3& shapeScale, const std::string& kind,
                                                       const std::shared_ptr<JXModelMesh>& mesh,
                                                       const fw::Vec3& worldScale, bool twoD)
{
    // A shape of NaN or infinite size or pose gives Bullet's broadphase bounds it cannot sort:
    // queries and contacts of the whole world then miss objects that are there.
    if (!collisionShapeIsFinite(position) || !collisionShapeIsFinite(rotation) || !collisionShapeIsFinite(shapeScale) || !collisionShapeIsFinite(worldScale)) {
        return nullptr;
    }
    // Signs are dropped because a mirrored node would otherwise give negative extents.
    const btVector3 w = absolute(worldScale);
    const btVector3 e = w * absolute(shapeScale);
    Parts parts = shapeOfKind(kind, mesh, e, twoD);
    if (!parts.shape) {
        return nullptr;
    }
    const bool offset = position.x != 0.0f || position.y != 0.0f || position.z != 0.0f;
    const bool rotated = !rotation.isIdentity() && !rotation.isZero();
    if (!offset && !rotated) {
        return std::make_unique<JXCollisionShape>(std::move(parts.mesh), nullptr, std::move(parts.shape));
    }
    // The zero quaternion is no rotation: Bullet would make a NaN basis of it.
    const btQuaternion childRotation =
        rotated ? btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w) : btQuaternion::getIdentity();
    auto compound = std::make_unique<btCompoundShape>(true);
    // The offset grows with the world scale but not with the shape scale: at world scale 2,
    // position 1 and shape scale 3, the centre lies at 2 and the half extent is 6. The child's
    // pointer must be passed before parts.shape is moved away on the next line.
    compound->addChildShape(btTransform(childRotation, collisionShapeScaled(position, w)), parts.shape.get());
    return std::make_unique<JXCollisionShape>(std::move(parts.mesh), std::move(parts.shape), std::move(compound));
}

std::unique_ptr<JXCollisionShape> createNodeCollisionShape(const fw::Node& node, const fw::Vec3& position,
                                                           const fw::Quaternion& rotation, const fw::Vec3& shapeScale,
                                                           const std::string& kind,
                                                           const std::shared_ptr<JXModelMesh>& mesh, bool twoD)
{
    fw::Vec3 translation;
    fw::Quaternion worldRotation;
    fw::Vec3 worldScale;
    decomposeTransform(node.getNodeToWorldTransform(), translation, worldRotation, worldScale);
    // Without this replacement the finite check in createCollisionShape would answer null; with it
    // the shape is built at zero size.
    if (std::isnan(worldScale.x)) {
        worldScale = fw::Vec3();
    }
    return createCollisionShape(position, rotation, shapeScale, kind, mesh, worldScale, twoD);
}

std::shared_ptr<JXModelMesh> findMeshModel(const std::string& name)
{
    for (const auto& mesh : JXModelController::getInstance()->getModels<JXModelMesh>()) {
        if (mesh->getName() == name) {
            return mesh;
        }
    }
    return nullptr;
}
