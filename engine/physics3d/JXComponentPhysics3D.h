#pragma once
// The rigid body of a 3D asset entity in its screen's physics world. Built at init from the
// component model (kind, mass, friction, restitution, factors, "Always Active") on a collision
// shape sized by the entity's world scale; placed in the world with a group from the body kind
// and the asset's collision group and a mask from "Affected Asset"; kept in step with its node
// through Bullet's motion state (dynamic bodies move the node, kinematic bodies follow it).
//
// Every body operation does nothing, and every body getter answers zeros, while there is no body
// (a scene's own component, an entity outside a 3D screen, kind "kNone", no shape).
// Numbers from data and scripts that would reach Bullet non-finite are refused: a NaN or infinite
// velocity, factor, gravity, friction or restitution leaves the body as it was, and a node whose
// transform is not finite neither moves its body nor is moved to a non-finite pose.
// Main thread only.
#include "JXCollisionShape.h"
#include "JXComponent.h"
#include "JXPhysicsUserData.h"

#include <LinearMath/btMotionState.h>
#include <LinearMath/btTransform.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

class JXDiscreteDynamicsWorld;
class btPersistentManifold;
class btRigidBody;

// One contact the 3D screen delivered to a physics component.
struct JXRecordedContact {
    const JXPhysicsUserData* other;
    const btPersistentManifold* manifold;
};

class JXComponentPhysics3D : public JXComponent, public btMotionState {
public:
    // affectedAsset codes; a value above 0 is an asset model id.
    static constexpr int kAffectedAll = 0;
    static constexpr int kAffectedEnemy = -1;
    static constexpr int kAffectedPlatform = -2;
    static constexpr int kAffectedCoin = -3;
    static constexpr int kAffectedCharacter = -4;
    static constexpr int kAffectedPath = -5;
    static constexpr int kAffectedNone = INT_MIN;

    JXComponentPhysics3D();
    ~JXComponentPhysics3D() override;

    void init() override;
    void start() override;
    // Without a body nothing happens and the flag is not stored. An inactive dynamic body is
    // kinematic: it follows its node.
    void setActive(bool active) override;
    void attachToCompound(JXCompound* compound) override;

    // The owner node's physics pose (its pose x 0.02); the body's last pose when the node's
    // transform is not finite.
    void getWorldTransform(btTransform& transform) const override;
    // While active: the node takes the body's current pose (origin x 50, basis as rotation),
    // whatever transform is passed; a non-finite pose is not written.
    void setWorldTransform(const btTransform& transform) override;

    const std::string& getType() const { return m_bodyType; }
    void setType(const std::string& type);
    bool isBodyEnabled() const { return m_bodyEnabled; }
    void setBodyEnabled(bool enabled);
    // "Created" through the owner entity's compound; nothing without an owner entity.
    void emitCreated(bool value);
    void activateBody();
    // A new shape from the current settings; none switches the body off.
    void rebuildShape();
    // The body jumps to the node's pose, and the node reads it back.
    void updateBodyTransform();

    int getAffectedAsset() const { return m_affectedAsset; }
    std::shared_ptr<JXModelAsset> getAffectedAssetModel() const;
    std::string getAffectedAssetName() const;
    void setAffectedAsset(const std::string& name);
    void setAffectedAsset(const std::shared_ptr<JXModelAsset>& asset);
    void setAffectedAsset(int value);
    std::string getAffectedAssetText() const;
    int getCollisionGroup() const { return m_collisionGroup; }
    std::string getCollisionGroupName() const;
    void setCollisionGroup(const std::string& name);

    fw::Vec3 getLinearVelocity() const;
    fw::Vec3 getAngularVelocity() const;
    fw::Vec3 getLinearFactor() const;
    fw::Vec3 getGravity() const;
    void setLinearVelocity(const fw::Vec3& velocity);
    void setAngularVelocity(const fw::Vec3& velocity);
    void clearVelocities();
    float getFriction() const;
    float getRestitution() const;
    void setFriction(float friction);
    void setRestitution(float restitution);
    void setGravity(const fw::Vec3& gravity);
    void setLinearFactor(const fw::Vec3& factor);
    void setAngularFactor(const fw::Vec3& factor);
    // Kept within 0..1 (NaN reads as 0), stored with or without a body.
    void setLinearDamping(float damping);
    void setAngularDamping(float damping);
    float getLinearDamping() const { return m_linearDamping; }
    float getAngularDamping() const { return m_angularDamping; }
    // Not above 0 (NaN included) stores 0.
    void setMass(float mass);
    float getMass() const { return m_mass; }
    // The first mesh model of that name; unchanged when none has it. Used by the next shape.
    void setMesh(const std::string& name);
    const std::shared_ptr<JXModelMesh>& getCollisionMesh() const { return m_collisionMesh; }
    bool isFrictionCutoff() const;
    void setFrictionCutoff(bool cutoff);

    // The world of the owner entity (handed on by it); null outside a 3D screen and once the
    // screen let go of it.
    void setPhysicsWorld(JXDiscreteDynamicsWorld* world) { m_world = world; }
    // Null while there is no body.
    btRigidBody* getRigidBody() const { return m_body.get(); }
    const JXPhysicsUserData& getUserData() const { return m_userData; }

    // A manifold between this body and another non-ghost body, recorded as it comes.
    virtual void onContact(const JXPhysicsUserData* other, const btPersistentManifold* manifold);
    const std::vector<JXRecordedContact>& getContacts() const { return m_contacts; }

private:
    JXDiscreteDynamicsWorld* getWorld() const { return m_world; }
    std::unique_ptr<JXCollisionShape> createShape() const;
    void createBody();
    void addBodyToWorld();
    void placeNodeUnderScreen();
    // The body's filter mask from affectedAsset; defaultMask is the kind's own.
    int filterMaskFor(int defaultMask) const;
    // Takes the body out of the world and puts it back with the current group and mask.
    void readdBody();
    void applyMassProperties();
    void readSettingsFromModel();
    template <class Attribute> const Attribute* modelAttribute(const std::string& name) const;

    std::unique_ptr<btRigidBody> m_body;
    std::unique_ptr<JXCollisionShape> m_shape;
    JXPhysicsUserData m_userData;
    bool m_initialised = false;
    bool m_bodyEnabled = false;
    std::string m_bodyType = "kUnknown";
    std::string m_rememberedType = "kUnknown";
    int m_affectedAsset = kAffectedNone;
    std::string m_shapeKind;
    fw::Vec3 m_shapePosition;
    fw::Quaternion m_shapeRotation;
    fw::Vec3 m_shapeScale;
    std::shared_ptr<JXModelMesh> m_collisionMesh;
    float m_mass = 0.0f;
    int m_collisionGroup = 0;
    float m_linearDamping = 0.0f;
    float m_angularDamping = 0.0f;
    std::vector<JXRecordedContact> m_contacts;
    JXDiscreteDynamicsWorld* m_world = nullptr;
};
