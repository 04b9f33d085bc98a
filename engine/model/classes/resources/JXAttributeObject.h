#pragma once
// Reference to a placed-object model (a kind of JXModelObject); copies share the target. Linkers
// name the two objects they join with it.
#include "JXBaseAttributeModel.h"
#include "JXModelObject.h"

class JXAttributeObject : public JXBaseAttributeModel<JXModelObject> {
    JX_ATTRIBUTE_IDENTITY(JXAttributeObject)

public:
    JXAttributeObject(std::string_view name, JXModel* owner, int kind = 0) : JXBaseAttributeModel<JXModelObject>(name, owner, kind) {}
    JXAttributeObject(std::string_view name, JXModel* owner, const JXAttributeObject& source)
        : JXBaseAttributeModel<JXModelObject>(name, owner, source)
    {
    }
};
