#pragma once
// Reference to an asset model (a kind of JXModelAsset); copies share the target.
#include "JXBaseAttributeModel.h"
#include "JXModelAsset.h"

class JXAttributeAsset : public JXBaseAttributeModel<JXModelAsset> {
    JX_ATTRIBUTE_IDENTITY(JXAttributeAsset)

public:
    JXAttributeAsset(std::string_view name, JXModel* owner, int kind = 0) : JXBaseAttributeModel<JXModelAsset>(name, owner, kind) {}
    JXAttributeAsset(std::string_view name, JXModel* owner, const JXAttributeAsset& source)
        : JXBaseAttributeModel<JXModelAsset>(name, owner, source)
    {
    }
};
