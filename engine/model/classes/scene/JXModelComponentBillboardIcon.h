#pragma once
// An icon image shown beside an entity, kept as data only: no runtime component is made from it.
#include "JXModelComponent.h"

#include <memory>
#include <string>

class JXAttributePoint;
class JXAttributeSprite;
class JXAttributeVector3D;
template <class Model> class JXAttributeRow;

class JXModelComponentBillboardIcon : public JXModelComponent {
    JX_MODEL_IDENTITY(JXModelComponentBillboardIcon, JXModelComponent)
    JX_MODEL_CLONE(JXModelComponentBillboardIcon)

public:
    static std::shared_ptr<JXModelComponentBillboardIcon> create()
    {
        return makeModel<JXModelComponentBillboardIcon>("Billboard Icon");
    }

protected:
    // The icon's image stays out of the sprite atlases.
    explicit JXModelComponentBillboardIcon(const std::string& name);
    JXModelComponentBillboardIcon(const JXModelComponentBillboardIcon& source);

private:
    static const JXAttributeRow<JXModelComponentBillboardIcon> kAttributes[];

    JXAttributeSprite* m_texture = nullptr;
    JXAttributeVector3D* m_position = nullptr;
    JXAttributePoint* m_scale = nullptr;
};
