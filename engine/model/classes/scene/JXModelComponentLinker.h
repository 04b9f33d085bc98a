/*
 * Declares a component whose only state is the pointer to its "Object" attribute; the constructors
 * are protected, so outside code obtains a new one through create().
 */
#pragma once
// Attaches its owner to the entity that arrives on "Object".
#include "JXModelComponent.h"

#include <memory>
#include <string>

class JXAttribute;
template <class Model> class JXAttributeRow;

class JXModelComponentLinker : public JXModelComponent {
    JX_MODEL_IDENTITY(JXModelComponentLinker, JXModelComponent)
    JX_MODEL_CLONE(JXModelComponentLinker)

public:
    static std::shared_ptr<JXModelComponentLinker> create()
    {
        return makeModel<JXModelComponentLinker>("Linker");
    }

protected:
    explicit JXModelComponentLinker(const std::string& name);
    JXModelComponentLinker(const JXModelComponentLinker& source);

private:
    static const JXAttributeRow<JXModelComponentLinker> kAttributes[];

    // Null until a constructor has applied kAttributes; a copy does not take this pointer from its
    // source.
    JXAttribute* m_object = nullptr;
};
