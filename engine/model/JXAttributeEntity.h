#pragma once
// Reference to an entity model (a kind of JXModelEntity); copies share the target.
#include "JXBaseAttributeModel.h"
#include "JXModelEntity.h"

class JXAttributeEntity : public JXBaseAttributeModel<JXModelEntity> {
    JX_ATTRIBUTE_IDENTITY(JXAttributeEntity)

public:
    JXAttributeEntity(std::string_view name, JXModel* owner, int kind = 0) : JXBaseAttributeModel<JXModelEntity>(name, owner, kind) {}
    JXAttributeEntity(std::string_view name, JXModel* owner, const JXAttributeEntity& source)
        : JXBaseAttributeModel<JXModelEntity>(name, owner, source)
    {
    }
};
