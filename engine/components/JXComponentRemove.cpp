/*
 * Passes a true signal on as the owning entity's removal; false does nothing.
 */
#include "JXComponentRemove.h"

#include "JXEntityAssetCc.h"

void JXComponentRemove::onBoolSignal(JXComponent*, JXBaseAttribute*, bool value)
{
    if (JXEntityAssetCc* entity = value ? getEntity() : nullptr) {
        entity->remove();
    }
}
