#pragma once
// The mesh model (see JXBaseModelMesh).
#include "JXBaseModelMesh.h"

#include <memory>

class JXModelMesh : public JXBaseModelMesh {
    JX_MODEL_IDENTITY(JXModelMesh, JXBaseModelMesh)
    JX_MODEL_CLONE(JXModelMesh)

public:
    static std::shared_ptr<JXModelMesh> create() { return makeModel<JXModelMesh>(""); }

    // The stored "Extension" text, as read from the data.
    std::string getExtension() const;

protected:
    explicit JXModelMesh(const std::string& name) : JXBaseModelMesh(name) {}
    JXModelMesh(const JXModelMesh& source) : JXBaseModelMesh(source) {}
};
