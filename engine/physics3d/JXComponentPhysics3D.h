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
//
// The component also keeps the entities its body touches (fed by the screen's collision phase,
// ended in update; "Collide" true when one starts touching, false when one stops) and runs the
// entity's brain events: the children of its model, announced one signal per event port.
// Main thread only.
#include "JXCollisionShape.h"
#include "JXComponent.h"
#include "JXPhysicsComponentAccess.h"
#include "JXPhysicsFilterBits.h"
#include "JXPhysicsUserData.h"

#include <BulletCollision/NarrowPhaseCollision/btManifoldPoint.h>
#include <LinearMath/btMotionState.h>
#include <LinearMath/btTransform.h>

#include <climits>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

class JXAttributeBool;
class JXAttributeFloat;
class JXBaseAttribute;
class JXDiscreteDynamicsWorld;
class JXModelBrainEvent;
class JXModelComponentBrainEvent;
class btDispatcher;
class btPersistentManifold;
class btRigidBody;

class JXComponentPhysics3D : public JXComponent, public btMotionState, public JXPhysicsComponentAccess {
public:
    // affectedAsset codes; a value above 0 is an asset model id.
    static constexpr int kAffectedAll = 0;
    static constexpr int kAffectedEnemy = -1;
    static constexpr int kAffectedPlatform = -2;
    static constexpr int kAffectedCoin = -3;
    static constexpr int kAffectedCharacter = -4;
    static constexpr int kAffectedPath = JXPhysicsFilter::kAffectedPath;
    static constexpr int kAffectedNone = INT_MIN;

    // Asked with release false whether its event may start now (true: it may); called once with
    // release true when it is replaced, removed or its component dies (the answer is ignored),
    // and never called after that.
    using BrainEventCallback = std::function<bool(bool release)>;
    using ContactPoints = std::vector<btManifoldPoint>;
    // One touching entity: the points of its latest manifold, in manifold order, and the count of
    // updates (contactStep) when a manifold last met it.
    struct Contact {
        ContactPoints points;
        unsigned metInStep = 0;
    };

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
    // The shape settings; a change takes effect at the next rebuildShape. Position and scale in
    // physics units, the kind unchecked (the shape builder's kinds).
    const std::string& getShapeKind() const { return m_shapeKind; }
    void setShapeKind(const std::string& kind) { m_shapeKind = kind; }
    const fw::Vec3& getShapePosition() const { return m_shapePosition; }
    void setShapePosition(const fw::Vec3& position) { m_shapePosition = position; }
    const fw::Quaternion& getShapeRotation() const { return m_shapeRotation; }
    void setShapeRotation(const fw::Quaternion& rotation) { m_shapeRotation = rotation; }
    const fw::Vec3& getShapeScale() const { return m_shapeScale; }
    void setShapeScale(const fw::Vec3& scale) { m_shapeScale = scale; }
    // The first mesh model of that name; unchanged when none has it. Used by the next shape.
    void setMesh(const std::string& name);
    const std::shared_ptr<JXModelMesh>& getCollisionMesh() const { return m_collisionMesh; }
    void setCollisionMesh(std::shared_ptr<JXModelMesh> mesh) { m_collisionMesh = std::move(mesh); }
    bool isFrictionCutoff() const;
    void setFrictionCutoff(bool cutoff);

    // The world of the owner entity (handed on by it); null outside a 3D screen and once the
    // screen let go of it. Losing the world ends every contact without a signal: the screen is
    // going, and the entities that die with it must not send into it.
    void setPhysicsWorld(JXDiscreteDynamicsWorld* world);
    // Null while there is no body.
    btRigidBody* getRigidBody() const override { return m_body.get(); }
    JXComponentPhysics3D* asPhysicsComponent() override { return this; }
    const JXPhysicsUserData& getUserData() const { return m_userData; }

    // Contacts. The collision phase hands over each manifold between this body and another
    // non-ghost object, with the other object's record. Only objects of another physics component
    // count (the ground, the level path and sensors never do); a manifold without points is
    // ignored. A newly touching entity sends true on "Collide"; with "Friction Cutoff" the first
    // point's normal sets the body's friction (the model's "Friction" when within about 8 degrees
    // of vertical, else 0).
    void onContactManifold(const JXPhysicsUserData* other, const btPersistentManifold* manifold);
    // The collision phase's part for bodies: every manifold of the dispatcher between two
    // non-ghost objects goes to the physics component of object 0's record (with object 1's
    // record), then to that of object 1's (with object 0's). Every manifold is recorded before
    // any "Collide" goes out, in the same order. Answers the number of manifolds.
    static int deliverContactManifolds(btDispatcher& dispatcher);
    // Ends the contacts with the entities no manifold met since the last update: one false on
    // "Collide" for all of them.
    void update(float dt) override;
    // The removal callback this component puts on every entity it touches: a dying entity stops
    // touching at once (false on "Collide").
    void onTouchedEntityRemoved(const JXEntityCc* entity);
    // The entities touching now, each with the points of its latest manifold in manifold order.
    const std::unordered_map<JXEntityCc*, Contact>& getContacts() const { return m_contacts; }

    // Brain events: the brain-event children of the model, in child order. A dispatch sends, on
    // the model's port named as each child, true (or the request's number or text) for the
    // started event and false for every other; a receiver that starts another event of this
    // component meanwhile ends the outer dispatch after that send.
    bool hasBrainEvents() const override;
    // The first child whose "event" is that very model; empty for a null model.
    std::shared_ptr<JXModelComponentBrainEvent> findBrainEvent(const std::shared_ptr<JXModelBrainEvent>& event) const override;
    // The latest started event; it stays after its behaviour ends.
    const std::shared_ptr<JXModelComponentBrainEvent>& getCurrentEvent() const { return m_currentEvent; }
    // Starts the event without any check; nothing for a null event.
    void triggerBrainEvent(const std::shared_ptr<JXModelComponentBrainEvent>& event) override;
    void triggerBrainEvent(const std::shared_ptr<JXModelComponentBrainEvent>& event, float value) override;
    void triggerBrainEvent(const std::shared_ptr<JXModelComponentBrainEvent>& event, const std::string& value) override;
    void triggerBrainEventModel(const std::shared_ptr<JXModelBrainEvent>& event) override;
    // Requests: allowed with no running event; the running event itself only when
    // "Self-Interruptible"; another when its "Priority" is at least the running one's (NaN never).
    // An allowed request asks the callback under the event's name, whose answer decides. True
    // when the event started.
    bool triggerEvent(const std::shared_ptr<JXModelComponentBrainEvent>& event) override;
    bool requestBrainEventNumber(const std::shared_ptr<JXModelComponentBrainEvent>& event, float value) override;
    bool requestBrainEventString(const std::shared_ptr<JXModelComponentBrainEvent>& event, const std::string& value) override;
    // The request for the event of the model's brain-event port of that name; false when there is
    // no such port, it names no event or no child has that event.
    bool setEventByName(const std::string& name);
    // A callback already under the name is released, then replaced. An empty callback is refused.
    void addBrainEventCallback(const std::string& name, BrainEventCallback callback);
    // Released once and erased; nothing for a name without a callback.
    void removeBrainEventCallback(const std::string& name);

private:
    // No value, a number or a text: the value form of a dispatch.
    using BrainEventValue = std::variant<std::monostate, float, std::string>;

    void dispatchBrainEvent(const std::shared_ptr<JXModelComponentBrainEvent>& event, const BrainEventValue& value);
    bool requestBrainEvent(const std::shared_ptr<JXModelComponentBrainEvent>& event, const BrainEventValue& value);
    bool isRequestAllowed(const JXModelComponentBrainEvent& event) const;
    // Sends the value on the model's port of that name through the owner entity; nothing without one.
    void emitBool(const std::string& portName, bool value);
    // emitBool on "Collide", its port looked up once.
    void emitCollide(bool value);
    void applyFrictionCutoff(const btManifoldPoint& first);
    // onContactManifold without the signal: true when the other entity starts touching (its
    // "Collide" true is then due).
    bool recordContact(const JXPhysicsUserData* other, const btPersistentManifold& manifold);
    // Empties the contact record and takes this component's removal callbacks off its entities.
    void forgetContacts();
    // The entity that the bodies this one touches record, read for every manifold: the owner kept
    // from attachToCompound. The component leaves its owner only inside the owner's destructor,
    // where no collision phase runs.
    JXEntityCc* touchingEntity() const { return m_ownerEntity; }
    // The owner while the component belongs to it (getEntity without asking the compound's model).
    JXEntityCc* attachedOwner() const { return getCompound() ? m_ownerEntity : nullptr; }
    // Takes the contacts no manifold met since the last update out of the record; true when there
    // was one.
    bool endContactsNotMet();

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
    // What a manifold reads of this component, together: the record, the owner, the contacts.
    JXPhysicsUserData m_userData;
    // Kept from attachToCompound: the destructor runs when the entity can no longer be asked.
    JXEntityCc* m_ownerEntity = nullptr;
    // Model attributes read for every contact manifold or contact change: looked up once.
    const JXAttributeBool* m_frictionCutoff = nullptr;
    const JXAttributeFloat* m_frictionAttribute = nullptr;
    JXBaseAttribute* m_collidePort = nullptr;
    std::unordered_map<JXEntityCc*, Contact> m_contacts;
    // The entities met since the last update are the contacts whose metInStep is contactStep;
    // metThisStep counts them, so an update in which every contact was met again walks nothing.
    unsigned m_contactStep = 0;
    std::size_t m_metThisStep = 0;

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
    JXDiscreteDynamicsWorld* m_world = nullptr;

    std::shared_ptr<JXModelComponentBrainEvent> m_currentEvent;
    bool m_dispatching = false;
    bool m_nestedDispatch = false;
    // Shared so that a callback stays alive through its own call when it removes or replaces
    // itself while asked.
    std::unordered_map<std::string, std::shared_ptr<BrainEventCallback>> m_eventCallbacks;
};
