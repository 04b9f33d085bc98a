/*
 * Keeps the one settings model in a slot and works out the game over delay from the characters in
 * the store. Slot and store both hold the instance, so creation fills the slot before registering
 * it, and teardown unregisters it before emptying the slot. The delay depends on a replaceable
 * callback for the selected index.
 */
#include "JXModelGeneralSettings.h"

#include <algorithm>

#include "JXAttributeFloat.h"
#include "JXMinimalModelClasses.h"
#include "JXModelController.h"

namespace {
// Never destroyed, like the store that also holds the instance.
std::shared_ptr<JXModelGeneralSettings>& instanceSlot()
{
    static auto* const slot = new std::shared_ptr<JXModelGeneralSettings>();
    return *slot;
}

JXModelGeneralSettings::SelectedCharacterSource& selectedCharacterSource()
{
    // Never deleted, so a call made while other statics are being destroyed still finds a live
    // function object; it starts out empty.
    static auto* const source = new JXModelGeneralSettings::SelectedCharacterSource();
    return *source;
}

float floatAttribute(const JXModel& model, const std::string& name)
{
    // The lookup matches the exact class, so a same-named attribute of another class reads as 0,
    // just like a missing one.
    const JXAttributeFloat* attribute = model.getAttribute<JXAttributeFloat>(name);
    return attribute ? attribute->getValue() : 0.0f;
}
} // namespace

JXModelGeneralSettings::JXModelGeneralSettings()
    : JXBaseModelGeneralSettings("")
{
}

std::shared_ptr<JXModelGeneralSettings> JXModelGeneralSettings::getInstance()
{
    std::shared_ptr<JXModelGeneralSettings>& slot = instanceSlot();
    if (!slot) {
        slot.reset(new JXModelGeneralSettings());
        JXModelController::getInstance()->addModel(slot);
    }
    return slot;
}

void JXModelGeneralSettings::destroyShared()
{
    std::shared_ptr<JXModelGeneralSettings>& slot = instanceSlot();
    if (slot) {
        JXModelController::getInstance()->removeModel(slot);
        slot.reset();
    }
}

std::shared_ptr<JXModel> JXModelGeneralSettings::clone(bool deep, bool registerCopy) const
{
    (void)deep;
    (void)registerCopy;
    return getInstance();
}

float JXModelGeneralSettings::getSelectedCharacterGameOverDelay() const
{
    const std::vector<std::shared_ptr<JXModelAssetCharacter>> characters =
        JXModelController::getInstance()->getModels<JXModelAssetCharacter>();
    const SelectedCharacterSource& source = selectedCharacterSource();
    const int index = source ? source() : 0;
    // With three characters, indexes 0 to 2 pass while -1 and 3 do not; with none, even the
    // default 0 ends here.
    if (index < 0 || static_cast<std::size_t>(index) >= characters.size()) {
        return 1.0f;
    }
    const JXModelAssetCharacter& character = *characters[static_cast<std::size_t>(index)];
    // A missing attribute counts as 0: 0.5 and none give 0.5, and two missing ones give 0, not the
    // 1 used above.
    return std::max(floatAttribute(character, "Camera Flash"), floatAttribute(character, "Game Over Delay"));
}

void JXModelGeneralSettings::setSelectedCharacterSource(SelectedCharacterSource source)
{
    selectedCharacterSource() = std::move(source);
}
