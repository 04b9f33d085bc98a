#pragma once
// Mouse movement of an entity or a scene: the pointer's position in window points, y counted up
// from the bottom edge, leaves on "Position".
#include "JXModelComponent.h"

#include <memory>
#include <string>

class JXAttributePoint;
template <class Model> class JXAttributeRow;

class JXModelComponentMouseMove : public JXModelComponent {
    JX_MODEL_IDENTITY(JXModelComponentMouseMove, JXModelComponent)
    JX_MODEL_CLONE(JXModelComponentMouseMove)

public:
    static std::shared_ptr<JXModelComponentMouseMove> create()
    {
        return makeModel<JXModelComponentMouseMove>("Mouse Move");
    }

protected:
    explicit JXModelComponentMouseMove(const std::string& name);
    JXModelComponentMouseMove(const JXModelComponentMouseMove& source);

private:
    static const JXAttributeRow<JXModelComponentMouseMove> kAttributes[];

    JXAttributePoint* m_position = nullptr;
};
