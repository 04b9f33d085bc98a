#pragma once
// A text label floating in a 3D scene. The entity has no attributes of its own: its text, font and
// alignment live in its first child of exactly the label-object class, from which the runtime
// builds the label's text node.
#include "JXModelEntity.h"
#include "JXModelObjectLabel.h"

#include <memory>
#include <string>

class JXModelEntityLabel : public JXModelEntity {
    JX_MODEL_IDENTITY(JXModelEntityLabel, JXModelEntity)
    JX_MODEL_CLONE(JXModelEntityLabel)

public:
    static std::shared_ptr<JXModelEntityLabel> create()
    {
        return makeModel<JXModelEntityLabel>("");
    }

    // The first child of exactly JXModelObjectLabel (a subclass does not count); empty when none,
    // and the runtime then shows no text.
    std::shared_ptr<JXModelObjectLabel> getLabelObject() const { return getFirstChild<JXModelObjectLabel>(); }

protected:
    explicit JXModelEntityLabel(const std::string& name) : JXModelEntity(name) {}
    JXModelEntityLabel(const JXModelEntityLabel& source) : JXModelEntity(source) {}
};
