#pragma once
// Shows the frame of "Animation" that matches the owner's rotation.
#include "JXModelComponent.h"

#include <memory>
#include <string>

class JXAttributeAnimation;
template <class Model> class JXAttributeRow;

class JXModelComponentRotationMapper : public JXModelComponent {
    JX_MODEL_IDENTITY(JXModelComponentRotationMapper, JXModelComponent)
    JX_MODEL_CLONE(JXModelComponentRotationMapper)

public:
    static std::shared_ptr<JXModelComponentRotationMapper> create()
    {
        return makeModel<JXModelComponentRotationMapper>("Rotation Mapper");
    }

    // Null in a copy whose source lost the attribute.
    JXAttributeAnimation* getAnimation() const { return m_animation; }

protected:
    explicit JXModelComponentRotationMapper(const std::string& name);
    JXModelComponentRotationMapper(const JXModelComponentRotationMapper& source);

private:
    static const JXAttributeRow<JXModelComponentRotationMapper> kAttributes[];

    JXAttributeAnimation* m_animation = nullptr;
};
