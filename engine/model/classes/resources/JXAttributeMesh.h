#pragma once
// Reference to a mesh model (a kind of JXModelMesh); copies share the target.
#include "JXBaseAttributeModel.h"
#include "JXModelMesh.h"

class JXAttributeMesh : public JXBaseAttributeModel<JXModelMesh> {
    JX_ATTRIBUTE_IDENTITY(JXAttributeMesh)

public:
    JXAttributeMesh(std::string_view name, JXModel* owner, int kind = 0) : JXBaseAttributeModel<JXModelMesh>(name, owner, kind) {}
    JXAttributeMesh(std::string_view name, JXModel* owner, const JXAttributeMesh& source)
        : JXBaseAttributeModel<JXModelMesh>(name, owner, source)
    {
    }
};
