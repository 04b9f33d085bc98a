/*
 * Gives the shared gameplay settings base a concrete model class with its own identity, clone
 * support and default name. It adds no attributes, so both constructors only forward to the base.
 */
#pragma once
// The character's 2D gameplay tuning (see JXBaseModelComponentCharacterGameplaySettings).
#include "JXBaseModelComponentCharacterGameplaySettings.h"

#include <memory>
#include <string>

class JXModelComponentCharacterGameplaySettings : public JXBaseModelComponentCharacterGameplaySettings {
    JX_MODEL_IDENTITY(JXModelComponentCharacterGameplaySettings, JXBaseModelComponentCharacterGameplaySettings)
    JX_MODEL_CLONE(JXModelComponentCharacterGameplaySettings)

public:
    static std::shared_ptr<JXModelComponentCharacterGameplaySettings> create()
    {
        // Uses new directly because std::make_shared could not reach the protected constructor.
        return std::shared_ptr<JXModelComponentCharacterGameplaySettings>(
            new JXModelComponentCharacterGameplaySettings("Character Gameplay Settings"));
    }

protected:
    explicit JXModelComponentCharacterGameplaySettings(const std::string& name)
        : JXBaseModelComponentCharacterGameplaySettings(name)
    {
    }
    // With no table of its own, this copy has nothing to bind, unlike components that declare
    // attributes.
    JXModelComponentCharacterGameplaySettings(const JXModelComponentCharacterGameplaySettings& source)
        : JXBaseModelComponentCharacterGameplaySettings(source)
    {
    }
};
