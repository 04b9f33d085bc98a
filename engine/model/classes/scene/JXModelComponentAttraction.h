/*
 * Holds the attraction settings as attributes of the model, with typed pointers as shortcuts to
 * them. Either constructor fills the pointers through the shared table.
 */
#pragma once
// Moves its entity toward the entity received on "Target" while "Enabled", with "Speed" and
// "Magnitude".
#include "JXModelComponent.h"

#include <memory>
#include <string>

class JXAttribute;
class JXAttributeBool;
class JXAttributeFloat;
template <class Model> class JXAttributeRow;

class JXModelComponentAttraction : public JXModelComponent {
    JX_MODEL_IDENTITY(JXModelComponentAttraction, JXModelComponent)
    JX_MODEL_CLONE(JXModelComponentAttraction)

public:
    // The constructors are protected, so other code obtains a new component here, already held by
    // a shared pointer.
    static std::shared_ptr<JXModelComponentAttraction> create()
    {
        return makeModel<JXModelComponentAttraction>("Attraction");
    }

protected:
    explicit JXModelComponentAttraction(const std::string& name);
    JXModelComponentAttraction(const JXModelComponentAttraction& source);

private:
    static const JXAttributeRow<JXModelComponentAttraction> kAttributes[];

    // These pointers do not own: JXModel's destructor deletes the attributes in its list.
    JXAttributeBool* m_enabled = nullptr;
    JXAttributeFloat* m_magnitude = nullptr;
    JXAttributeFloat* m_speed = nullptr;
    JXAttribute* m_target = nullptr;
};
