/*
 * Builds the obstacle's attributes from a table in which only "Idle Animation" is tied to a
 * member. That one attribute supplies both the idle animation and the container shown for the
 * asset.
 */
#include "JXBaseModelAssetObstacle.h"

#include "JXAttributeAnimation.h"
#include "JXAttributeSound.h"
#include "JXAttributeTable.h"
#include "JXModelSpriteContainer.h"

using JXBaseModelAssetObstacleRow = JXAttributeRow<JXBaseModelAssetObstacle>;

// The "named" rows have no getter here; code that needs the defeated animation or the sounds has
// to look them up by name.
constinit const JXBaseModelAssetObstacleRow JXBaseModelAssetObstacle::kAttributes[] = {
    JXBaseModelAssetObstacleRow::of<&JXBaseModelAssetObstacle::m_idleAnimation>("Idle Animation"),
    JXBaseModelAssetObstacleRow::named<JXAttributeAnimation>("Defeated Animation"),
    JXBaseModelAssetObstacleRow::named<JXAttributeSound>("Idle Sound"),
    JXBaseModelAssetObstacleRow::named<JXAttributeSound>("Death Sound"),
    JXBaseModelAssetObstacleRow::named<JXAttributeSound>("WakeUp Sound"),
};

JXBaseModelAssetObstacle::JXBaseModelAssetObstacle(const std::string& name)
    : JXModelAsset(name)
{
    createAttributes(*this, kAttributes);
}

JXBaseModelAssetObstacle::JXBaseModelAssetObstacle(const JXBaseModelAssetObstacle& source)
    : JXModelAsset(source)
{
    // Points m_idleAnimation at the copy's attribute; until then it is null and both getters
    // return empty.
    bindAttributes(*this, kAttributes);
}

std::shared_ptr<JXModelAnimation> JXBaseModelAssetObstacle::getIdleAnimation() const
{
    return m_idleAnimation ? m_idleAnimation->getValue() : nullptr;
}

std::shared_ptr<JXModelSpriteContainer> JXBaseModelAssetObstacle::getDisplayModel() const
{
    return m_idleAnimation ? m_idleAnimation->getSpriteContainer() : nullptr;
}
