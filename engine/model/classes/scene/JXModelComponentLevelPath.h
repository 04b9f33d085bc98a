#pragma once
// "Move Path": takes a position and rotation relative to the scene's level path on its inputs and
// sends the resulting world position and rotation on "Position Out" and "Rotation Out".
#include "JXModelComponent.h"

#include <memory>
#include <string>

class JXAttributeVector3D;
template <class Model> class JXAttributeRow;

class JXModelComponentLevelPath : public JXModelComponent {
    JX_MODEL_IDENTITY(JXModelComponentLevelPath, JXModelComponent)
    JX_MODEL_CLONE(JXModelComponentLevelPath)

public:
    static std::shared_ptr<JXModelComponentLevelPath> create()
    {
        return makeModel<JXModelComponentLevelPath>("Move Path");
    }

protected:
    explicit JXModelComponentLevelPath(const std::string& name);
    JXModelComponentLevelPath(const JXModelComponentLevelPath& source);

private:
    static const JXAttributeRow<JXModelComponentLevelPath> kAttributes[];

    JXAttributeVector3D* m_position = nullptr;
    JXAttributeVector3D* m_rotation = nullptr;
    JXAttributeVector3D* m_positionOut = nullptr;
    JXAttributeVector3D* m_rotationOut = nullptr;
};
