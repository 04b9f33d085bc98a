/*
 * Compares two places on the same path in update: the entity's own, measured once, and the current
 * path position. Until a path is found nothing is measured, and a later update tries again.
 */
#include "JXComponentDistance.h"

#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeTable.h"
#include "JXCompound.h"
#include "JXEntityAssetCc.h"
#include "JXScenePath.h"
#include "JXScreenScene3D.h"

JXScenePath* JXComponentDistance::findPath() const
{
    const JXEntityAssetCc* entity = getEntity();
    JXScreenScene3D* screen = entity ? entity->getScreen() : nullptr;
    return screen ? screen->getScenePath() : nullptr;
}

void JXComponentDistance::update(float)
{
    if (m_done) {
        return;
    }
    JXScenePath* path = findPath();
    if (!path) {
        return;
    }
    if (!isActive()) {
        m_startDistance = path->positionOnPath(getEntity(), false);
        setActive(true);
    }
    const float target = attributeValue(getAttributeAs<JXAttributeFloat>("Target"));
    // With the entity at 500 and "Target" 100, a path position of 400 is not enough; anything
    // above it is.
    if (path->getPathPosition() > m_startDistance - target) {
        // Set before the send and whatever its outcome, so a missing compound or port still uses
        // up the single signal.
        m_done = true;
        JXCompound* compound = getCompound();
        auto* reached = dynamic_cast<JXAttributeBool*>(getAttribute("Reached"));
        if (compound && reached) {
            compound->emitSignalBool(this, reached, true);
        }
    }
}
