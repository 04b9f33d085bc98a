#pragma once
// The character selector of a UI screen (see JXBaseModelObjectCharacterSelector).
#include "JXBaseModelObjectCharacterSelector.h"

#include <memory>
#include <string>

class JXModelObjectCharacterSelector : public JXBaseModelObjectCharacterSelector {
    JX_MODEL_IDENTITY(JXModelObjectCharacterSelector, JXBaseModelObjectCharacterSelector)
    JX_MODEL_CLONE(JXModelObjectCharacterSelector)

public:
    static std::shared_ptr<JXModelObjectCharacterSelector> create()
    {
        return makeModel<JXModelObjectCharacterSelector>("");
    }

protected:
    explicit JXModelObjectCharacterSelector(const std::string& name) : JXBaseModelObjectCharacterSelector(name) {}
    JXModelObjectCharacterSelector(const JXModelObjectCharacterSelector& source)
        : JXBaseModelObjectCharacterSelector(source)
    {
    }
};
