#pragma once
// Reference to a placed asset object (a JXModelObjectAsset or a subclass): what an instance
// repeats. Saved as the object's id under "value" in the connection pass, only while it refers to
// one; an id naming no placed asset object reads as an empty reference. Copies share the target.
#include "JXBaseAttributeModel.h"
#include "JXModelObjectAsset.h"

class JXAttributeObjectAsset : public JXBaseAttributeModel<JXModelObjectAsset> {
    JX_ATTRIBUTE_IDENTITY(JXAttributeObjectAsset)

public:
    JXAttributeObjectAsset(std::string_view name, JXModel* owner, int kind = 0)
        : JXBaseAttributeModel<JXModelObjectAsset>(name, owner, kind)
    {
    }
    JXAttributeObjectAsset(std::string_view name, JXModel* owner, const JXAttributeObjectAsset& source)
        : JXBaseAttributeModel<JXModelObjectAsset>(name, owner, source)
    {
    }
};
