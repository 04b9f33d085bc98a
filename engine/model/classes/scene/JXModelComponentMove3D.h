/*
 * Declares a component that holds four attribute pointers and has no getters for them. The
 * pointers start null and are filled by the constructors from kAttributes, so they can be used
 * only after that step.
 */
#pragma once
// 3D move driven by the position and rotation received on its inputs, with "Force".
#include "JXModelComponent.h"

#include <memory>
#include <string>

class JXAttributeBool;
class JXAttributeFloat;
class JXAttributeVector3D;
template <class Model> class JXAttributeRow;

class JXModelComponentMove3D : public JXModelComponent {
    JX_MODEL_IDENTITY(JXModelComponentMove3D, JXModelComponent)
    JX_MODEL_CLONE(JXModelComponentMove3D)

public:
    static std::shared_ptr<JXModelComponentMove3D> create()
    {
        return makeModel<JXModelComponentMove3D>("Move");
    }

protected:
    explicit JXModelComponentMove3D(const std::string& name);
    JXModelComponentMove3D(const JXModelComponentMove3D& source);

private:
    // A new attribute needs both a member below and a row in this table, since the constructors
    // fill the members from the table alone.
    static const JXAttributeRow<JXModelComponentMove3D> kAttributes[];

    JXAttributeVector3D* m_position = nullptr;
    JXAttributeVector3D* m_rotation = nullptr;
    JXAttributeFloat* m_force = nullptr;
    JXAttributeBool* m_affectedDirection = nullptr;
};
