/*
 * Holds the physics settings of a component and shows the ports of its brain event children as
 * attributes of its own. An added child goes through adoptPort, which puts its port in the
 * attribute list, in place of an earlier brain event port of the same name if there is one.
 * Removing the child, or destroying this model, takes the port out again. This matters because
 * JXModel's destructor deletes whatever attributes are still in the list.
 */
#include "JXModelComponentPhysics3D.h"

#include "JXAttributeBool.h"
#include "JXAttributeBrainEvent.h"
#include "JXAttributeFloat.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"
#include "JXAttributeVector3D.h"
#include "JXDebugLog.h"
#include "JXModelComponentBrainEvent.h"

#include <cfloat>

using JXModelComponentPhysics3DRow = JXAttributeRow<JXModelComponentPhysics3D>;

// The numbers after "Friction", "Restitution" and "Mass" are the starting value and the range, so
// none of the three is meant to go below 0. Position and rotation factors start at 1 on each axis.
constinit const JXModelComponentPhysics3DRow JXModelComponentPhysics3D::kAttributes[] = {
    JXModelComponentPhysics3DRow::of<&JXModelComponentPhysics3D::m_objectType>("Object Type").overridable(),
    JXModelComponentPhysics3DRow::of<&JXModelComponentPhysics3D::m_created>("Created").output(),
    JXModelComponentPhysics3DRow::of<&JXModelComponentPhysics3D::m_affectedAsset>("Affected Asset").overridable(),
    JXModelComponentPhysics3DRow::of<&JXModelComponentPhysics3D::m_friction>("Friction", 0.5f, 0.0f, FLT_MAX),
    JXModelComponentPhysics3DRow::of<&JXModelComponentPhysics3D::m_restitution>("Restitution", 0.1f, 0.0f, FLT_MAX),
    JXModelComponentPhysics3DRow::of<&JXModelComponentPhysics3D::m_mass>("Mass", 1.0f, 0.0f, FLT_MAX),
    JXModelComponentPhysics3DRow::of<&JXModelComponentPhysics3D::m_positionFactor>("Position Factor", fw::Vec3(1.0f, 1.0f, 1.0f)),
    JXModelComponentPhysics3DRow::of<&JXModelComponentPhysics3D::m_rotationFactor>("Rotation Factor", fw::Vec3(1.0f, 1.0f, 1.0f)),
    JXModelComponentPhysics3DRow::of<&JXModelComponentPhysics3D::m_alwaysActive>("Always Active"),
    JXModelComponentPhysics3DRow::of<&JXModelComponentPhysics3D::m_collide>("Collide").output(),
    JXModelComponentPhysics3DRow::of<&JXModelComponentPhysics3D::m_frictionCutoff>("Friction Cutoff"),
};

JXModelComponentPhysics3D::JXModelComponentPhysics3D(const std::string& name)
    : JXModelComponentShape(name)
{
    createAttributes(*this, kAttributes);
}

JXModelComponentPhysics3D::JXModelComponentPhysics3D(const JXModelComponentPhysics3D& source)
    : JXModelComponentShape(source)
{
    bindAttributes(*this, kAttributes);
}

JXModelComponentPhysics3D::~JXModelComponentPhysics3D()
{
    // The children outlive this body (they go with JXModel's members), so each can still be asked
    // for its port; JXModel's destructor would otherwise delete the ports under them.
    for (const auto& event : getBrainEventComponents()) {
        // A port that adoptPort turned away, or that a later event replaced, is not in this
        // model's list and must not be removed from it.
        if (event->getEventPort()->getModel() == this) {
            removeAttribute(event->getEventPort());
        }
    }
}

// The comparison is exact and case-sensitive: "kStatic" gives kStatic, while "static" or an empty
// text gives kNone, which hasBody treats as having no body.
int JXModelComponentPhysics3D::getObjectType() const
{
    const std::string type = attributeValue(m_objectType);
    if (type == "kStatic") {
        return kStatic;
    }
    if (type == "kDynamic") {
        return kDynamic;
    }
    if (type == "kKinematic") {
        return kKinematic;
    }
    return kNone;
}

bool JXModelComponentPhysics3D::hasBody() const { return getObjectType() != kNone; }

std::vector<std::shared_ptr<JXModelComponentBrainEvent>> JXModelComponentPhysics3D::getBrainEventComponents() const
{
    return getChildrenKindOf<JXModelComponentBrainEvent>();
}

// Returns the first child event with exactly this name, or null when there is none.
std::shared_ptr<JXModelComponentBrainEvent> JXModelComponentPhysics3D::getBrainEventComponent(const std::string& name) const
{
    for (const auto& event : getBrainEventComponents()) {
        if (event->getName() == name) {
            return event;
        }
    }
    return nullptr;
}

void JXModelComponentPhysics3D::setFrictionCutoff(bool cutoff)
{
    // Without the attribute the call does nothing.
    if (m_frictionCutoff) {
        m_frictionCutoff->setValue(cutoff);
    }
}

void JXModelComponentPhysics3D::childAdded(const std::shared_ptr<JXModel>& child)
{
    JXModelComponentShape::childAdded(child);
    // The cast yields null for a child of another kind, which then adds no port.
    if (const auto event = modelCast<JXModelComponentBrainEvent>(child)) {
        adoptPort(*event);
    }
}

void JXModelComponentPhysics3D::childRemoved(const std::shared_ptr<JXModel>& child)
{
    JXModelComponentShape::childRemoved(child);
    if (const auto event = modelCast<JXModelComponentBrainEvent>(child)) {
        if (event->getEventPort()->getModel() == this) {
            removeAttribute(event->getEventPort());
        }
    }
}

// Puts the event's port in this model's attribute list while keeping names unique there. A port
// already in the list is left alone, so adding the same child twice does no harm.
void JXModelComponentPhysics3D::adoptPort(const JXModelComponentBrainEvent& event)
{
    JXAttributeBrainEvent* port = event.getEventPort();
    if (port->getModel() == this) {
        return;
    }
    JXBaseAttribute* same = getAttribute(port->getName());
    if (same && same->typeId() != JXAttributeBrainEvent::staticTypeId()) {
        // An event named like one of this model's own attributes ("Mass", "Friction"...) would
        // break the unique names of the list: one bad name must not stop the game from loading.
        debugLog("[JXModelComponentPhysics3D] brain event \"%s\" keeps its port: the physics component has another "
                 "attribute of that name",
                 port->getName().c_str());
        return;
    }
    std::size_t index = npos;
    if (same) {
        // The place has to be read before the removal. If the old port stood at index 12, the new
        // one goes in at 12, and the order of the attributes stays the same.
        index = static_cast<std::size_t>(indexOfAttribute(same));
        removeAttribute(same);
        releaseReplacedPort(same);
    }
    addAttribute(port, index);
}

// Decides what happens to a port that has just left the list. With two child events of the same
// name, the first one still holds its port, so that port is kept; a port that no child holds is
// deleted. Call it only after removeAttribute, or the list would keep a pointer to a deleted
// attribute.
void JXModelComponentPhysics3D::releaseReplacedPort(JXBaseAttribute* port)
{
    for (const auto& event : getBrainEventComponents()) {
        if (event->getEventPort() == port) {
            return;
        }
    }
    delete port;
}
