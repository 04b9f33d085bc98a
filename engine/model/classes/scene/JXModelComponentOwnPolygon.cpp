/*
 * Supplies the starting collision polygon of a component and drops it from the model store once
 * loaded links have put another in its place. Both constructors leave the attribute pointer null
 * for the derived class to fill.
 */
#include "JXModelComponentOwnPolygon.h"

#include "JXAttributeShape.h"
#include "JXModelController.h"
#include "JXModelPolygon.h"

#include <memory>

JXModelComponentOwnPolygon::JXModelComponentOwnPolygon(const std::string& name) : JXModelComponent(name) {}

JXModelComponentOwnPolygon::JXModelComponentOwnPolygon(const JXModelComponentOwnPolygon& source)
    : JXModelComponent(source)
{
}

void JXModelComponentOwnPolygon::startWithOwnPolygon() { m_collisionShape->setValue(JXModelPolygon::create()); }

void JXModelComponentOwnPolygon::unpackConnections(const JXMessagePackMap& map)
{
    // Taken before the base call, which may replace the value; the shared pointer also keeps the
    // old polygon alive until it is removed.
    const std::shared_ptr<JXModelPolygon> before = m_collisionShape ? m_collisionShape->getValue() : nullptr;
    JXModelComponent::unpackConnections(map);
    if (m_collisionShape && before && m_collisionShape->getValue() != before) {
        JXModelController::getInstance()->removeModel(before);
    }
}
