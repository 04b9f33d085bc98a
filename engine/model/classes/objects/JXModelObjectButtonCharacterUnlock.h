/*
 * Makes the character-unlock button a concrete model class with identity, cloning and a factory,
 * and adds no state to its base.
 */
#pragma once
// The character-unlock button (see JXBaseModelObjectButtonCharacterUnlock).
#include "JXBaseModelObjectButtonCharacterUnlock.h"

#include <memory>
#include <string>

class JXModelObjectButtonCharacterUnlock : public JXBaseModelObjectButtonCharacterUnlock {
    JX_MODEL_IDENTITY(JXModelObjectButtonCharacterUnlock, JXBaseModelObjectButtonCharacterUnlock)
    JX_MODEL_CLONE(JXModelObjectButtonCharacterUnlock)

public:
    static std::shared_ptr<JXModelObjectButtonCharacterUnlock> create()
    {
        // The protected constructor is reachable from this member but not from std::make_shared,
        // hence the plain new; the shared_ptr takes ownership at once.
        return std::shared_ptr<JXModelObjectButtonCharacterUnlock>(
            new JXModelObjectButtonCharacterUnlock("Single Unlock"));
    }

protected:
    explicit JXModelObjectButtonCharacterUnlock(const std::string& name) : JXBaseModelObjectButtonCharacterUnlock(name) {}
    JXModelObjectButtonCharacterUnlock(const JXModelObjectButtonCharacterUnlock& source)
        : JXBaseModelObjectButtonCharacterUnlock(source)
    {
    }
};
