#pragma once
// Rigid body of a 3D entity on its collision shape: "Object Type" ("kNone", "kStatic",
// "kDynamic", "kKinematic"), friction, restitution and mass, axis factors and the asset kinds it
// touches ("Affected Asset"). It is also the parent of the entity's brain-event components and
// carries their event ports among its own attributes: one port per brain-event child, named after
// it, so that the runtime signals each event on a port of the physics component.
#include "JXModelComponentShape.h"

#include <memory>
#include <string>
#include <vector>

class JXAttributeBool;
class JXAttributeFloat;
class JXAttributeStringList;
class JXAttributeVector3D;
class JXModelComponentBrainEvent;
template <class Model> class JXAttributeRow;

class JXModelComponentPhysics3D : public JXModelComponentShape {
    JX_MODEL_IDENTITY(JXModelComponentPhysics3D, JXModelComponentShape)
    JX_MODEL_CLONE(JXModelComponentPhysics3D)

public:
    // getObjectType.
    static constexpr int kNone = 0;
    static constexpr int kStatic = 1;
    static constexpr int kDynamic = 2;
    static constexpr int kKinematic = 3;

    static std::shared_ptr<JXModelComponentPhysics3D> create()
    {
        return makeModel<JXModelComponentPhysics3D>("Physics");
    }

    // Hands the adopted ports back to their components, which delete them.
    ~JXModelComponentPhysics3D() override;

    // "Object Type" compared exactly; any other text, the empty one included, is kNone.
    int getObjectType() const;
    // A static, dynamic or kinematic body.
    bool hasBody() const;
    // The brain-event children in child order.
    std::vector<std::shared_ptr<JXModelComponentBrainEvent>> getBrainEventComponents() const;
    // The first of them named exactly so; empty when none is.
    std::shared_ptr<JXModelComponentBrainEvent> getBrainEventComponent(const std::string& name) const;
    // Stored and reported only when it changes.
    void setFrictionCutoff(bool cutoff);

    // A brain-event child's port joins this model's attributes: in place of a brain-event port
    // of the same name, else at the end. A port whose name another kind of attribute here holds
    // stays with its component (one line is logged).
    void childAdded(const std::shared_ptr<JXModel>& child) override;
    // A removed brain-event child takes its port out of this model's attributes.
    void childRemoved(const std::shared_ptr<JXModel>& child) override;

protected:
    explicit JXModelComponentPhysics3D(const std::string& name);
    // The copy holds copies of the source's adopted ports until the copied children replace them.
    JXModelComponentPhysics3D(const JXModelComponentPhysics3D& source);

private:
    static const JXAttributeRow<JXModelComponentPhysics3D> kAttributes[];

    void adoptPort(const JXModelComponentBrainEvent& event);
    // A port that an adopted one replaced: deleted unless a child still holds it as its port (a
    // copy of a source's port belongs to no one).
    void releaseReplacedPort(JXBaseAttribute* port);

    JXAttributeStringList* m_objectType = nullptr;
    JXAttributeStringList* m_affectedAsset = nullptr;
    JXAttributeVector3D* m_positionFactor = nullptr;
    JXAttributeVector3D* m_rotationFactor = nullptr;
    JXAttributeFloat* m_friction = nullptr;
    JXAttributeFloat* m_restitution = nullptr;
    JXAttributeFloat* m_mass = nullptr;
    JXAttributeBool* m_alwaysActive = nullptr;
    JXAttributeBool* m_created = nullptr;
    JXAttributeBool* m_collide = nullptr;
    JXAttributeBool* m_frictionCutoff = nullptr;
};
