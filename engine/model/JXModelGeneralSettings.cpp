#include "JXModelGeneralSettings.h"

#include "JXModelController.h"

namespace {
// Never destroyed, like the store that also holds the instance.
std::shared_ptr<JXModelGeneralSettings>& instanceSlot()
{
    static auto* const slot = new std::shared_ptr<JXModelGeneralSettings>();
    return *slot;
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
