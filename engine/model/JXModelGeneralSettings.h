#pragma once
// The one game-wide settings model. Never anybody's child; its clone is the instance itself.
#include "JXBaseModelGeneralSettings.h"

#include <functional>
#include <memory>

class JXModelGeneralSettings : public JXBaseModelGeneralSettings {
    JX_MODEL_IDENTITY(JXModelGeneralSettings, JXBaseModelGeneralSettings)

public:
    // Creates the instance (registered in the store) when there is none.
    static std::shared_ptr<JXModelGeneralSettings> getInstance();
    // The class registry's factory: the one instance, never a second settings model.
    static std::shared_ptr<JXModelGeneralSettings> create() { return getInstance(); }
    // Unregisters and forgets the instance; the next getInstance builds a fresh one. Holders of
    // the old pointer keep the old model.
    static void destroyShared();

    // The instance itself, whatever the flags: the settings model is never copied.
    std::shared_ptr<JXModel> clone(bool deep, bool registerCopy) const override;

    // The 2D game field's delay before game over: the larger of the selected character's
    // "Camera Flash" and "Game Over Delay" (characters of exactly the character class, in store
    // order); 1 when the selected index names no character.
    float getSelectedCharacterGameOverDelay() const;
    // The saved settings answer the selected character's index; without a source it is 0.
    using SelectedCharacterSource = std::function<int()>;
    static void setSelectedCharacterSource(SelectedCharacterSource source);

protected:
    JXModelGeneralSettings();
};
