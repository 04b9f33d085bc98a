/*
 * Data model of a distance goal: create() builds it, and the table declared here names the two
 * attributes its pointers are tied to.
 */
#pragma once
// Signals on "Reached" that the entity has covered the "Target" distance.
#include "JXModelComponent.h"

#include <memory>
#include <string>

class JXAttributeBool;
class JXAttributeFloat;
template <class Model> class JXAttributeRow;

class JXModelComponentDistance : public JXModelComponent {
    JX_MODEL_IDENTITY(JXModelComponentDistance, JXModelComponent)
    JX_MODEL_CLONE(JXModelComponentDistance)

public:
    static std::shared_ptr<JXModelComponentDistance> create()
    {
        return makeModel<JXModelComponentDistance>("Distance");
    }

protected:
    explicit JXModelComponentDistance(const std::string& name);
    JXModelComponentDistance(const JXModelComponentDistance& source);

private:
    // Neither the row type's definition nor the array's length is needed for this declaration; the
    // .cpp supplies both.
    static const JXAttributeRow<JXModelComponentDistance> kAttributes[];

    JXAttributeBool* m_reached = nullptr;
    JXAttributeFloat* m_target = nullptr;
};
