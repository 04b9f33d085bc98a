#pragma once
// Collision shape of a 3D entity: a primitive chosen by name ("kCubeShape", "kSphereShape",
// "kCylinderShape", "kCapsuleShape", "kMeshShape", "kHullShape") or a mesh, with its own position,
// rotation and scale in model units. Base of the physics and the collision component models.
#include "JXModelComponent.h"

#include "base/Vec3.h"

#include <memory>
#include <string>

class JXAttributeBool;
class JXAttributeMesh;
class JXAttributeStringList;
class JXAttributeVector3D;
template <class Model> class JXAttributeRow;

class JXModelComponentShape : public JXModelComponent {
    JX_MODEL_IDENTITY(JXModelComponentShape, JXModelComponent)
    JX_MODEL_CLONE(JXModelComponentShape)

public:
    static std::shared_ptr<JXModelComponentShape> create()
    {
        return makeModel<JXModelComponentShape>("Shape");
    }

    // "Scale" of the shape.
    fw::Vec3 getScale() const;

protected:
    explicit JXModelComponentShape(const std::string& name);
    JXModelComponentShape(const JXModelComponentShape& source);

private:
    static const JXAttributeRow<JXModelComponentShape> kAttributes[];

    JXAttributeStringList* m_collisionShape = nullptr;
    JXAttributeMesh* m_collisionMesh = nullptr;
    JXAttributeVector3D* m_position = nullptr;
    JXAttributeVector3D* m_rotation = nullptr;
    JXAttributeVector3D* m_scale = nullptr;
    JXAttributeBool* m_shapeAlwaysVisible = nullptr;
};
