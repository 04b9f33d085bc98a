#pragma once
// Base of every placed-object model; registered itself for plain placed objects.
#include "JXBaseModelObject.h"

class JXModelObject : public JXBaseModelObject {
    JX_MODEL_IDENTITY(JXModelObject, JXBaseModelObject)
    JX_MODEL_CLONE(JXModelObject)

public:
    static std::shared_ptr<JXModelObject> create() { return makeModel<JXModelObject>("Untitled"); }

    // True when the object carries a spawner component: a unit asset object while it holds one
    // as its spawner link, an instance when the model it refers to does; false for every other
    // placed object.
    virtual bool hasSpawnerComponent() const { return false; }

protected:
    explicit JXModelObject(const std::string& name) : JXBaseModelObject(name) {}
    JXModelObject(const JXModelObject& source) : JXBaseModelObject(source) {}
};
