#pragma once
// Reference to an entity asset model (a JXModelEntityAsset or a subclass): one end of a joint.
// Saved as the entity's id under "value" in the connection pass, only while it refers to one; an
// absent "value", an id naming no model or a model of another kind reads as an empty reference,
// taken silently. Copies share the target.
#include "JXBaseAttributeModel.h"
#include "JXModelEntityAsset.h"

class JXAttributeEntityAsset : public JXBaseAttributeModel<JXModelEntityAsset> {
    JX_ATTRIBUTE_IDENTITY(JXAttributeEntityAsset)

public:
    JXAttributeEntityAsset(std::string_view name, JXModel* owner, int kind = 0)
        : JXBaseAttributeModel<JXModelEntityAsset>(name, owner, kind)
    {
    }
    JXAttributeEntityAsset(std::string_view name, JXModel* owner, const JXAttributeEntityAsset& source)
        : JXBaseAttributeModel<JXModelEntityAsset>(name, owner, source)
    {
    }
};
