#pragma once
// The joint entity of a 3D scene: ties the rigid bodies of two asset entities together with a
// Bullet constraint in its screen's physics world. "kPoint" is a ball joint, "kHinge" turns about
// one world axis through the joint's position (with an optional angular motor), "kFixed" locks
// every degree of freedom at the pose the two bodies have when it is built. The screen sets the
// ends and builds the joint in its parenting phase; scripts may change the fields, set new ends
// and rebuild it.
//
// The ends are raw pointers, so the joint watches them: a removal callback under its own key sits
// on every entity it names (its set ends and the ends it links). When one of them dies the joint
// releases its constraint and forgets its ends; it is not marked removed, so it can be given new
// ends. Main thread only.
#include "JXEntityCc.h"

#include <memory>
#include <string>
#include <vector>

class JXDiscreteDynamicsWorld;
class JXModelEntityLinker;
class btHingeConstraint;
class btTypedConstraint;

class JXEntityLinkerCc : public JXEntityCc {
public:
    static constexpr const char* kPoint = "kPoint";
    static constexpr const char* kHinge = "kHinge";
    static constexpr const char* kFixed = "kFixed";

    // screen may be null (a joint that never builds); its world is taken at construction.
    JXEntityLinkerCc(const std::shared_ptr<JXModelEntityLinker>& model, JXScreenScene3D* screen);
    // Releases the joint.
    ~JXEntityLinkerCc() override;

    // The entity hook of the screen's parenting phase: builds the joint.
    void onAddedToScene() override;

    // Only stores the ends (and watches them); createConstraint applies them.
    void setEntities(JXEntityCc* a, JXEntityCc* b);
    // (Re)builds the joint between the bodies of the two ends; an existing constraint goes first.
    // Nothing is built without both ends, both bodies, for an unknown type, or at a NaN or
    // infinite position.
    void createConstraint();
    // The linked ends (the set ends while none is linked) drop each other from their
    // linked-entity lists, the constraint leaves the world, and ends and constraint are forgotten.
    void releaseConstraint();
    // Called by the screen before its world dies; the joint then touches no world.
    void setPhysicsWorld(JXDiscreteDynamicsWorld* world) { m_world = world; }

    // The hinge motor: these do nothing and read false / 0 unless a hinge constraint exists.
    // Switching the motor also wakes the bodies of both ends. NaN and infinite velocities and
    // impulses are ignored.
    void enableMotor(bool enabled);
    bool isMotorEnabled() const;
    // Radians per second.
    float getMotorVelocity() const;
    void setMotorVelocity(float velocity);
    float getMaxMotorImpulse() const;
    void setMaxMotorImpulse(float impulse);

    // The joints of the entity's 3D screen (in its entity order) whose end A or end B is the
    // entity: the linked ends, or the set ends while none is linked.
    static std::vector<JXEntityLinkerCc*> getEntityLinkers(const JXEntityCc* entity);
    // "kX", "kY", "kZ" give the world axes; any other text (0, 0, 0).
    static fw::Vec3 hingeAxisFromText(const std::string& text);

    // Fields scripts write directly; they take effect at the next createConstraint.
    const std::string& getJointType() const { return m_jointType; }
    void setJointType(const std::string& type) { m_jointType = type; }
    // Physics units (model units).
    const fw::Vec3& getJointPosition() const { return m_jointPosition; }
    void setJointPosition(const fw::Vec3& position) { m_jointPosition = position; }
    const fw::Vec3& getHingeAxis() const { return m_hingeAxis; }
    void setHingeAxis(const fw::Vec3& axis) { m_hingeAxis = axis; }

    JXEntityCc* getEntityA() const { return m_entityA; }
    JXEntityCc* getEntityB() const { return m_entityB; }
    JXEntityCc* getLinkedA() const { return m_linkedA; }
    JXEntityCc* getLinkedB() const { return m_linkedB; }
    // Null while no joint is built.
    btTypedConstraint* getConstraint() const { return m_constraint.get(); }

private:
    btTypedConstraint* makeConstraint();
    // The constraint as a hinge, when it is one and the type says so.
    btHingeConstraint* hinge() const;
    void removeConstraintFromWorld();
    // Puts the removal callback on every entity the joint names now and takes it off the others.
    void watchEnds();
    void onEndRemoved();

    std::string m_jointType;
    fw::Vec3 m_jointPosition;
    fw::Vec3 m_hingeAxis;
    JXEntityCc* m_entityA = nullptr;  // not owned
    JXEntityCc* m_entityB = nullptr;  // not owned
    std::unique_ptr<btTypedConstraint> m_constraint;
    JXEntityCc* m_linkedA = nullptr;  // not owned
    JXEntityCc* m_linkedB = nullptr;  // not owned
    JXDiscreteDynamicsWorld* m_world = nullptr;  // not owned
    std::vector<JXEntityCc*> m_watched;          // carry this joint's removal callback
};
