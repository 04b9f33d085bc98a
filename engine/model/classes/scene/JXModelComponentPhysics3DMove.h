/*
 * Declares a component model whose settings live in attributes held by the base model, with a
 * typed pointer to each kept here as a shortcut. Both constructors fill those pointers from one
 * shared table, and outside code gets new instances through create().
 */
#pragma once
// Applies "Linear Velocity" and "Angular Velocity" to the entity's body for "Duration" once
// "Enabled" turns on.
#include "JXModelComponent.h"

#include "base/Vec3.h"

#include <memory>
#include <string>

class JXAttributeBool;
class JXAttributeFloat;
class JXAttributeVector3D;
template <class Model> class JXAttributeRow;

class JXModelComponentPhysics3DMove : public JXModelComponent {
    JX_MODEL_IDENTITY(JXModelComponentPhysics3DMove, JXModelComponent)
    JX_MODEL_CLONE(JXModelComponentPhysics3DMove)

public:
    static std::shared_ptr<JXModelComponentPhysics3DMove> create()
    {
        return makeModel<JXModelComponentPhysics3DMove>("Move");
    }

    fw::Vec3 getLinearVelocity() const;

protected:
    explicit JXModelComponentPhysics3DMove(const std::string& name);
    JXModelComponentPhysics3DMove(const JXModelComponentPhysics3DMove& source);

private:
    static const JXAttributeRow<JXModelComponentPhysics3DMove> kAttributes[];

    // Not deleted by this class. In a copy it stays null when the source no longer had the
    // attribute.
    JXAttributeVector3D* m_linearVelocity = nullptr;
    JXAttributeVector3D* m_angularVelocity = nullptr;
    JXAttributeFloat* m_duration = nullptr;
    JXAttributeBool* m_enabled = nullptr;
    JXAttributeBool* m_affectedDirection = nullptr;
};
