/*
 * Guards a raw target pointer with a removal callback. onEntitySignal registers the callback under
 * this component's address, and forgetTarget unregisters it before the target is replaced or the
 * component is destroyed, because the lambda captures this. In between, update reads the pointer
 * and steers by it.
 */
#include "JXComponentAttraction.h"

#include "JXAttributeFloat.h"
#include "JXAttributeTable.h"
#include "JXDebugLog.h"
#include "JXEntityAssetCc.h"
#include "JXEntityCc.h"
#include "JXModelAsset.h"
#include "JXModelEntityAsset.h"

#include "base/Crt.h"

#include <string>

JXComponentAttraction::~JXComponentAttraction() { forgetTarget(); }

void JXComponentAttraction::forgetTarget()
{
    if (m_target) {
        m_target->removeRemovalCallbacks(this);
        m_target = nullptr;
    }
}

void JXComponentAttraction::onBoolSignal(JXComponent*, JXBaseAttribute*, bool value) { m_enabled = value; }

void JXComponentAttraction::onEntitySignal(JXComponent*, JXBaseAttribute*, JXEntityCc* entity)
{
    // A null entity leaves the current target and direction as they are; it does not stop the
    // following.
    if (!entity) {
        return;
    }
    forgetTarget();
    m_target = entity;
    m_target->addRemovalCallback(this, [this](const JXEntityCc*) { m_target = nullptr; });
    // Scales the draw to 0..1 and then to -1..1, so a draw of 0 gives -1 and kCrtRandMax gives 1.
    const float r = static_cast<float>(fw::rand()) / static_cast<float>(fw::kCrtRandMax) * 2.0f - 1.0f;
    m_direction = fw::Vec3(r, 0.5f, 0.0f);

    auto model = modelCast<JXModelEntityAsset>(entity->getModel());
    auto asset = model ? model->getAsset() : nullptr;
    const std::string name = asset ? asset->getName() : std::string();
    debugLog("Attrction object recived: start following: %s", name.c_str());
}

void JXComponentAttraction::update(float)
{
    JXEntityAssetCc* entity = getEntity();
    if (!m_target || !m_enabled || !entity) {
        return;
    }
    const float speed = attributeValue(getAttributeAs<JXAttributeFloat>("Speed"));
    const float magnitude = attributeValue(getAttributeAs<JXAttributeFloat>("Magnitude"));
    const fw::Vec3 before = entity->getPosition3D();
    entity->setPosition3D(before + m_direction * speed);
    const fw::Vec3 toTarget = (m_target->getPosition3D() - before).getNormalized();
    // The blend is not normalised again, so the step length varies: (0, 0.5, 0) blended at 0.25
    // with a unit vector (1, 0, 0) gives (0.25, 0.375, 0).
    m_direction = m_direction * (1.0f - magnitude) + toTarget * magnitude;
}
