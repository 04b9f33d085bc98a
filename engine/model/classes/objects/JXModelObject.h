#pragma once
// Base of every placed-object model; registered itself for plain placed objects.
#include "JXBaseModelObject.h"

class JXModelObject : public JXBaseModelObject {
    JX_MODEL_IDENTITY(JXModelObject, JXBaseModelObject)
    JX_MODEL_CLONE(JXModelObject)

public:
    static std::shared_ptr<JXModelObject> create() { return std::shared_ptr<JXModelObject>(new JXModelObject("Untitled")); }

protected:
    explicit JXModelObject(const std::string& name) : JXBaseModelObject(name) {}
    JXModelObject(const JXModelObject& source) : JXBaseModelObject(source) {}
};
