/*
 * Gives the group behaviour inherited from the base a concrete class with its own identity and
 * factory.
 */
#pragma once
// A group of component models (its children); see JXBaseModelComponentGroup for its copies.
#include "JXBaseModelComponentGroup.h"

#include <memory>
#include <string>

class JXModelComponentGroup : public JXBaseModelComponentGroup {
    JX_MODEL_IDENTITY(JXModelComponentGroup, JXBaseModelComponentGroup)
    JX_MODEL_CLONE(JXModelComponentGroup)

public:
    static std::shared_ptr<JXModelComponentGroup> create()
    {
        return makeModel<JXModelComponentGroup>("");
    }

protected:
    explicit JXModelComponentGroup(const std::string& name) : JXBaseModelComponentGroup(name) {}
    // The class adds no fields, so copying is left entirely to the base constructor.
    JXModelComponentGroup(const JXModelComponentGroup& source) : JXBaseModelComponentGroup(source) {}
};
