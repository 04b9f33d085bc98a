#pragma once
// The logic object (see JXBaseModelObjectLogic) with its zone: a 60 x 60 polygon centred on the
// object, made by each constructor (a copy makes its own) and never saved.
#include "JXBaseModelObjectLogic.h"

#include <memory>
#include <string>

class JXModelObjectLogic : public JXBaseModelObjectLogic {
    JX_MODEL_IDENTITY(JXModelObjectLogic, JXBaseModelObjectLogic)
    JX_MODEL_CLONE(JXModelObjectLogic)

public:
    static std::shared_ptr<JXModelObjectLogic> create()
    {
        return makeModel<JXModelObjectLogic>("Transform");
    }

    std::shared_ptr<JXModelPolygon> getCollisionShape() const override { return m_zone; }
    // 60 x 60 whatever the time and the scale.
    fw::Size getContentSize(float time) const override;

protected:
    explicit JXModelObjectLogic(const std::string& name);
    JXModelObjectLogic(const JXModelObjectLogic& source);

private:
    std::shared_ptr<JXModelPolygon> m_zone;
};
