#pragma once
// The power-up asset (see JXBaseModelAssetPowerup).
#include "JXBaseModelAssetPowerup.h"

#include <memory>

class JXModelAssetPowerup : public JXBaseModelAssetPowerup {
    JX_MODEL_IDENTITY(JXModelAssetPowerup, JXBaseModelAssetPowerup)
    JX_MODEL_CLONE(JXModelAssetPowerup)

public:
    static std::shared_ptr<JXModelAssetPowerup> create()
    {
        return makeModel<JXModelAssetPowerup>("Powerup");
    }

    // "Appearance Chance" truncated toward zero.
    int getAppearanceChance() const;
    // Saves the current 2D gameplay tuning (JXPGameplaySettings::saveValues), then sets it from the
    // power-up's values, each scaled from the editor's units into the field's. Nothing in a
    // program that has not installed the tuning.
    void applyGameplaySettings() const;

protected:
    explicit JXModelAssetPowerup(const std::string& name) : JXBaseModelAssetPowerup(name) {}
    JXModelAssetPowerup(const JXModelAssetPowerup& source) : JXBaseModelAssetPowerup(source) {}
};
