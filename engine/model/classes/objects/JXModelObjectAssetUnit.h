/*
 * Makes the unit a concrete model class with its own identity, cloning and factory; values and
 * behaviour come from the base.
 */
#pragma once
// A unit placed on a 2D game field (see JXBaseModelObjectAssetUnit).
#include "JXBaseModelObjectAssetUnit.h"

#include <memory>
#include <string>

class JXModelObjectAssetUnit : public JXBaseModelObjectAssetUnit {
    JX_MODEL_IDENTITY(JXModelObjectAssetUnit, JXBaseModelObjectAssetUnit)
    JX_MODEL_CLONE(JXModelObjectAssetUnit)

public:
    static std::shared_ptr<JXModelObjectAssetUnit> create()
    {
        return makeModel<JXModelObjectAssetUnit>("");
    }

protected:
    // Protected, so outside code obtains a unit through create, which passes an empty name.
    explicit JXModelObjectAssetUnit(const std::string& name) : JXBaseModelObjectAssetUnit(name) {}
    JXModelObjectAssetUnit(const JXModelObjectAssetUnit& source) : JXBaseModelObjectAssetUnit(source) {}
};
