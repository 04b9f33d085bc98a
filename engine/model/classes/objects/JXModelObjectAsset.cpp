/*
 * Connects a placed object to its asset and answers display, outline and shape queries through it.
 * The queries go through getAsset, so an unbound attribute and an empty reference both end as "no
 * asset".
 */
#include "JXModelObjectAsset.h"

#include "JXAttributeAsset.h"
#include "JXAttributeTable.h"
#include "JXModelPolygon.h"
#include "JXModelSound.h"
#include "JXModelSpriteContainer.h"

using JXModelObjectAssetRow = JXAttributeRow<JXModelObjectAsset>;

constinit const JXModelObjectAssetRow JXModelObjectAsset::kAttributes[] = {
    JXModelObjectAssetRow::of<&JXModelObjectAsset::m_asset>("Asset"),
};

JXModelObjectAsset::JXModelObjectAsset(const std::string& name)
    : JXModelObject(name)
{
    createAttributes(*this, kAttributes);
}

// Members keep their null initialisers here, since m_asset isn't copied from the source; without
// the bind call a clone's getAsset would answer empty.
JXModelObjectAsset::JXModelObjectAsset(const JXModelObjectAsset& source)
    : JXModelObject(source)
{
    bindAttributes(*this, kAttributes);
}

std::shared_ptr<JXModelSpriteContainer> JXModelObjectAsset::getDisplayModel() const
{
    const std::shared_ptr<JXModelAsset> asset = getAsset();
    return asset ? asset->getDisplayModel() : nullptr;
}

std::shared_ptr<JXModelPolygon> JXModelObjectAsset::getCollisionShape() const
{
    const std::shared_ptr<JXModelAsset> asset = getAsset();
    return asset ? asset->getCollisionShape() : nullptr;
}

std::shared_ptr<JXModelSound> JXModelObjectAsset::getIdleSound() const { return nullptr; }

std::shared_ptr<JXModelAsset> JXModelObjectAsset::getAsset() const { return m_asset ? m_asset->getValue() : nullptr; }

void JXModelObjectAsset::setAsset(const std::shared_ptr<JXModelAsset>& asset)
{
    // An unbound attribute makes this call do nothing.
    if (m_asset) {
        m_asset->setValue(asset);
    }
}

bool JXModelObjectAsset::hasValidCollisionShape() const
{
    const std::shared_ptr<JXModelAsset> asset = getAsset();
    if (!asset) {
        return false;
    }
    // The outline is judged at the object's own scale, so one asset can pass on one object and
    // fail on another.
    const fw::Vec2 scale = getScale(0.0f, 0);
    return asset->hasValidCollisionShape(scale.x, scale.y);
}
