#pragma once
// The Bullet collision shape of a physics or collision component, built from the component's
// shape settings and the entity's world scale, together with everything the shape uses: the
// one owner of all its parts. Deleting it frees a compound's child and a mesh shape's triangle
// mesh with the shape (Bullet's compound does not own its children, and a triangle-mesh shape
// does not own its mesh).
#include "base/Quaternion.h"
#include "base/Vec3.h"

#include <memory>
#include <string>

class JXModelMesh;
class btCollisionShape;
namespace fw {
class Node;
}
class btStridingMeshInterface;

class JXCollisionShape {
public:
    JXCollisionShape(std::unique_ptr<btStridingMeshInterface> mesh, std::unique_ptr<btCollisionShape> child,
                     std::unique_ptr<btCollisionShape> shape);
    ~JXCollisionShape();

    JXCollisionShape(const JXCollisionShape&) = delete;
    JXCollisionShape& operator=(const JXCollisionShape&) = delete;

    // The shape to give a body or sensor; lives as long as this object.
    btCollisionShape* getShape() const { return m_shape.get(); }

private:
    // Freed in reverse order: the shape, then its child, then the mesh both use.
    std::unique_ptr<btStridingMeshInterface> m_mesh;
    std::unique_ptr<btCollisionShape> m_child;
    std::unique_ptr<btCollisionShape> m_shape;
};

// Triangle meshes of more triangles than this get 32-bit indices (three new vertices per
// triangle overflow 16-bit indices beyond it).
constexpr int kMaxTrianglesOf16BitMesh = 21845;

// The shape of kind "kCubeShape", "kSphereShape", "kCylinderShape", "kCapsuleShape", "kMeshShape"
// or "kHullShape" (exact text), sized by e = |worldScale| x |shapeScale| per axis; the mesh and
// hull kinds from the mesh model's triangle list. Offset or rotated shapes (position not zero,
// rotation neither the identity nor the zero quaternion) come as the only child of a compound,
// at rotation `rotation` and origin position x |worldScale|. Null for any other kind, for the
// mesh kinds without a mesh or with no triangles, and for a position, rotation or scale with a
// NaN or infinite component. position in physics units; twoD: the scene's
// "2D Mode" (the capsule's radius is then e.x).
std::unique_ptr<JXCollisionShape> createCollisionShape(const fw::Vec3& position, const fw::Quaternion& rotation,
                                                       const fw::Vec3& shapeScale, const std::string& kind,
                                                       const std::shared_ptr<JXModelMesh>& mesh,
                                                       const fw::Vec3& worldScale, bool twoD);

// createCollisionShape sized by the node's world scale (from its node-to-world matrix; a scale
// that cannot be read counts as 0).
std::unique_ptr<JXCollisionShape> createNodeCollisionShape(const fw::Node& node, const fw::Vec3& position,
                                                           const fw::Quaternion& rotation, const fw::Vec3& shapeScale,
                                                           const std::string& kind,
                                                           const std::shared_ptr<JXModelMesh>& mesh, bool twoD);

// The first mesh model of the store with that name; empty when none has it.
std::shared_ptr<JXModelMesh> findMeshModel(const std::string& name);
