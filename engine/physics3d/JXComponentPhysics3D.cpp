/*
 * Ties a Bullet rigid body to an asset entity's node, reports touches and switches brain events.
 * Attaching reads the model's settings, init builds shape and body, and addBodyToWorld turns type,
 * group and affected asset into flags and filters; changing one of these takes the body out and
 * adds it again. The component is also the body's motion state, so poses pass between node and
 * body through it. The collision phase fills m_contacts through recordContact, and update ends
 * those not met since the last update. Brain events run separately: a request is weighed against
 * the current event, then dispatched over the model's ports.
 */
#include "JXComponentPhysics3D.h"

#include "JXAffectedAsset.h"
#include "JXAttributeBool.h"
#include "JXAttributeBrainEvent.h"
#include "JXAttributeFloat.h"
#include "JXAttributeMesh.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"
#include "JXAttributeVector3D.h"
#include "JXCompound.h"
#include "JXDiscreteDynamicsWorld.h"
#include "JXEntityAssetCc.h"
#include "JXEntityCc.h"
#include "JXEntityLinkerCc.h"
#include "JXMath.h"
#include "JXModelAsset.h"
#include "JXModelBrainEvent.h"
#include "JXModelComponentBrainEvent.h"
#include "JXModelComponentPhysics3D.h"
#include "JXModelController.h"
#include "JXModelEntityAsset.h"
#include "JXModelMesh.h"
#include "JXModelScene.h"
#include "JXPhysicsFilterBits.h"
#include "JXScreenScene3D.h"
#include "JXStringUtils.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

using namespace JXPhysicsFilter;

// Bullet's activation states and collision flags the body kinds use.
constexpr int kActiveTag = ACTIVE_TAG;
// Bullet does not put a body in this state to sleep, so a kinematic one keeps following its node.
constexpr int kNeverSleep = DISABLE_DEACTIVATION;
constexpr int kStaticFlag = btCollisionObject::CF_STATIC_OBJECT;
constexpr int kKinematicFlag = btCollisionObject::CF_KINEMATIC_OBJECT;

// Node positions are in points and Bullet's in units: a body at 2.5 puts its node at 125.
constexpr double kPointsPerPhysicsUnit = 50.0;

const std::string kPhysics3DNone = "kNone";
// Stands for a type not yet read from the model; attachToCompound replaces it.
const std::string kUnknown = "kUnknown";
const std::string kDynamicKind = "kDynamic";
const std::string kKinematicKind = "kKinematic";

// The collision groups (code, name).
struct Physics3DCodeName {
    int code;
    const char* name;
};
constexpr Physics3DCodeName kGroupNames[] = {{-1, "kEnemy"}, {-2, "kPlatform"}, {-3, "kCoin"}, {-4, "kCharacter"}};

std::string groupName(int code)
{
    for (const Physics3DCodeName& entry : kGroupNames) {
        if (entry.code == code) {
            return entry.name;
        }
    }
    return "kNone";
}

// A name outside the table means group 0, for which groupBit adds no filter bit.
int groupCode(const std::string& name)
{
    for (const Physics3DCodeName& entry : kGroupNames) {
        if (name == entry.name) {
            return entry.code;
        }
    }
    return 0;
}

using JXAffectedAsset::groupBit;

bool physics3DIsFinite(const fw::Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool physics3DIsFinite(const btTransform& t)
{
    // The basis is checked as well as the origin, since a degenerate node matrix can spoil the
    // rotation alone.
    const btVector3& o = t.getOrigin();
    bool finite = std::isfinite(o.x()) && std::isfinite(o.y()) && std::isfinite(o.z());
    for (int row = 0; row < 3; ++row) {
        const btVector3& r = t.getBasis()[row];
        finite = finite && std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.z());
    }
    return finite;
}

btVector3 physics3DToBullet(const fw::Vec3& v) { return btVector3(v.x, v.y, v.z); }
fw::Vec3 fromBullet(const btVector3& v) { return fw::Vec3(v.x(), v.y(), v.z()); }

// NaN as 0, then within 0..1.
float clampDamping(float value) { return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f); }

// A contact normal whose y is above this (within about 8 degrees of vertical, up or down) stands
// on a floor.
constexpr btScalar kFloorNormalY = 0.99;

}  // namespace

JXComponentPhysics3D::JXComponentPhysics3D()
{
    // Set as the body's user pointer in createBody; the collision phase gets from a Bullet object
    // to this component through it.
    m_userData.physics = this;
    m_active = true;
    createJsObject("ComponentPhysics3D");
}

JXComponentPhysics3D::~JXComponentPhysics3D()
{
    // Touched entities hold callbacks that capture this component, so these go before anything
    // else.
    forgetContacts();
    JXDiscreteDynamicsWorld* world = getWorld();
    if (m_body && world) {
        // No joint outlives this body. The entity is being destroyed (this runs inside its
        // compound's destructor): it is only compared with the joints' ends.
        for (JXEntityLinkerCc* linker : JXEntityLinkerCc::getEntityLinkers(m_ownerEntity)) {
            // A Bullet constraint refers to its bodies directly; it has to be released while this
            // body still exists.
            linker->releaseConstraint();
            linker->remove();
        }
        world->removeRigidBody(m_body.get());
    }
    // The body goes before the shape it points to.
    m_body.reset();
    m_shape.reset();
    // One at a time out of the map: a release that adds a callback again is released in turn.
    while (!m_eventCallbacks.empty()) {
        // The extracted node owns the callback while it runs, whatever the callback does to the
        // map. The argument true means release; false, as in requestBrainEvent, asks for
        // permission.
        auto entry = m_eventCallbacks.extract(m_eventCallbacks.begin());
        (*entry.mapped())(true);
    }
}

template <class Attribute>
const Attribute* JXComponentPhysics3D::modelAttribute(const std::string& name) const
{
    return dynamic_cast<const Attribute*>(getAttribute(name));
}

void JXComponentPhysics3D::attachToCompound(JXCompound* compound)
{
    JXComponent::attachToCompound(compound);
    // Kept as a plain pointer because the destructor needs it for comparison when the entity can
    // no longer be used.
    m_ownerEntity = getEntity();
    m_frictionCutoff = modelAttribute<JXAttributeBool>("Friction Cutoff");
    m_frictionAttribute = modelAttribute<JXAttributeFloat>("Friction");
    m_collidePort = getModel() ? getModel()->getAttribute("Collide") : nullptr;
    // A type given by setType before attaching is kept; otherwise the model's type applies.
    if (m_bodyType == kUnknown) {
        m_bodyType = attributeValue(modelAttribute<JXAttributeString>("Object Type"));
    }
    m_bodyEnabled = m_bodyType != kPhysics3DNone;
    readSettingsFromModel();
}

void JXComponentPhysics3D::readSettingsFromModel()
{
    m_shapeKind = attributeValue(modelAttribute<JXAttributeString>("Collision Shape"));
    m_collisionMesh = attributeValue(modelAttribute<JXAttributeMesh>("Collision Mesh"));
    m_mass = attributeValue(modelAttribute<JXAttributeFloat>("Mass"));
    m_shapePosition = attributeValue(modelAttribute<JXAttributeVector3D>("Position"));
    m_shapeRotation = quaternionFromEuler(attributeValue(modelAttribute<JXAttributeVector3D>("Rotation")));
    m_shapeScale = attributeValue(modelAttribute<JXAttributeVector3D>("Scale"));

    // The group stays 0 unless the owner's model leads to an asset that names one.
    m_collisionGroup = 0;
    if (JXEntityAssetCc* entity = getEntity()) {
        auto model = modelCast<JXModelEntityAsset>(entity->getModel());
        if (auto asset = model ? model->getAsset() : nullptr) {
            m_collisionGroup = asset->getCollisionGroupIndex();
        }
    }

    const std::string affected = attributeValue(modelAttribute<JXAttributeString>("Affected Asset"));
    // The stored text begins with the code as a number; "kNone" has none and is mapped by hand.
    m_affectedAsset = affected == kPhysics3DNone ? kAffectedNone : parseLeadingInt(affected);
}

void JXComponentPhysics3D::init()
{
    // From now on setBodyEnabled works on the body itself; before this it only records the wish.
    m_initialised = true;
    if (m_bodyEnabled) {
        createBody();
        if (!m_body) {
            // A failed build counts as disabled, so a later setBodyEnabled(true) is a change again
            // and makes another attempt.
            m_bodyEnabled = false;
        }
    }
}

void JXComponentPhysics3D::start() { emitCreated(true); }

void JXComponentPhysics3D::emitCreated(bool value) { emitBool("Created", value); }

void JXComponentPhysics3D::emitCollide(bool value)
{
    if (JXEntityAssetCc* entity = getEntity(); entity && m_collidePort) {
        entity->emitSignalBool(this, m_collidePort, value);
    }
}

void JXComponentPhysics3D::emitBool(const std::string& portName, bool value)
{
    JXEntityAssetCc* entity = getEntity();
    if (!entity) {
        return;
    }
    if (JXBaseAttribute* port = getModel() ? getModel()->getAttribute(portName) : nullptr) {
        entity->emitSignalBool(this, port, value);
    }
}

std::unique_ptr<JXCollisionShape> JXComponentPhysics3D::createShape() const
{
    JXEntityAssetCc* entity = getEntity();
    JXScreenScene3D* screen = entity->getScreen();
    const auto& scene = screen ? screen->getSceneModel() : nullptr;
    // A missing screen, scene or setting counts as 3D.
    const bool twoD = scene && scene->get2DMode() && scene->get2DMode()->getValue();
    return createNodeCollisionShape(*entity, m_shapePosition, m_shapeRotation, m_shapeScale, m_shapeKind,
                                    m_collisionMesh, twoD);
}

// Leaves m_body empty when there is no world or no shape; the callers test for that. The body is
// complete, with its user pointer and factors, before it enters the world.
void JXComponentPhysics3D::createBody()
{
    if (!getWorld()) {
        return;
    }
    m_shape = createShape();
    if (!m_shape) {
        return;
    }
    // Only a dynamic body gets mass and inertia; Bullet takes mass 0 to mean that forces cannot
    // move it.
    const bool dynamic = m_bodyType == kDynamicKind;
    btVector3 inertia(0, 0, 0);
    if (dynamic) {
        m_shape->getShape()->calculateLocalInertia(m_mass, inertia);
    }
    // Passing this as the motion state makes Bullet call getWorldTransform inside the body's
    // constructor, so the body starts at the node's pose.
    btRigidBody::btRigidBodyConstructionInfo info(dynamic ? m_mass : 0.0f, this, m_shape->getShape(), inertia);
    info.m_linearDamping = m_linearDamping;
    info.m_angularDamping = m_angularDamping;
    info.m_friction = attributeValue(modelAttribute<JXAttributeFloat>("Friction"));
    info.m_rollingFriction = 0.0f;
    info.m_restitution = attributeValue(modelAttribute<JXAttributeFloat>("Restitution"));
    // A body slower than 0.8 in linear and 1.0 in angular speed for long enough may fall asleep.
    info.m_linearSleepingThreshold = 0.8f;
    info.m_angularSleepingThreshold = 1.0f;
    // With this off, Bullet ignores the four additional damping values that follow.
    info.m_additionalDamping = false;
    info.m_additionalDampingFactor = 0.005f;
    info.m_additionalLinearDampingThresholdSqr = 0.01f;
    info.m_additionalAngularDampingThresholdSqr = 0.01f;
    info.m_additionalAngularDampingFactor = 0.01f;
    // Bullet uses this pose only for a body without a motion state, so it does not decide where
    // this one starts.
    info.m_startWorldTransform.setIdentity();
    m_body = std::make_unique<btRigidBody>(info);

    m_body->setUserPointer(&m_userData);
    // The factors scale motion per axis: a "Position Factor" of (1, 1, 0) keeps the body in its XY
    // plane.
    setLinearFactor(attributeValue(modelAttribute<JXAttributeVector3D>("Position Factor")));
    setAngularFactor(attributeValue(modelAttribute<JXAttributeVector3D>("Rotation Factor")));
    addBodyToWorld();
}

// Inertia depends on both mass and shape, so it is recomputed here together with the mass. The
// body must have a shape when its type is dynamic.
void JXComponentPhysics3D::applyMassProperties()
{
    btVector3 inertia(0, 0, 0);
    const bool dynamic = m_bodyType == kDynamicKind;
    if (dynamic) {
        m_body->getCollisionShape()->calculateLocalInertia(m_mass, inertia);
    }
    m_body->setMassProps(dynamic ? m_mass : 0.0f, inertia);
}

// The single place where a body enters the world. It derives mass, flags, activation state, group
// and mask from the current settings, so a body taken out and put back here picks up every change
// to them.
void JXComponentPhysics3D::addBodyToWorld()
{
    JXDiscreteDynamicsWorld* world = getWorld();
    // A body whose shape was rebuilt to nothing stays out: Bullet cannot place it.
    if (!world || !m_body || !m_body->getCollisionShape() || !m_bodyEnabled || m_bodyType == kPhysics3DNone) {
        return;
    }
    int group = 0;
    int defaultMask = 0;
    if (m_bodyType == kDynamicKind) {
        applyMassProperties();
        // Set after the mass, because Bullet's setMassProps changes the static flag itself: a
        // dynamic body of mass 0 would otherwise stay marked static.
        m_body->setCollisionFlags(0);
        const bool alwaysActive = attributeValue(modelAttribute<JXAttributeBool>("Always Active"));
        // Forced, because Bullet's plain setter refuses to leave the never-sleep state, which a
        // body that was kinematic before still has.
        m_body->forceActivationState(alwaysActive ? kNeverSleep : kActiveTag);
        placeNodeUnderScreen();
        group = kDynamic | kFiltered;
        // Dynamic bodies meet each other, static ones and sensors; the other two kinds meet
        // dynamic bodies by default.
        defaultMask = kDynamic | kStatic | kSensor;
    } else if (m_bodyType == kKinematicKind) {
        m_body->setActivationState(kNeverSleep);
        applyMassProperties();
        // The kinematic flag makes Bullet read the pose from the motion state in each step, so the
        // body follows its node. Inactive, it stands as a plain static body.
        m_body->setCollisionFlags(m_active ? kStaticFlag | kKinematicFlag : kStaticFlag);
        group = kStatic | kFiltered;
        defaultMask = kDynamic;
    } else {
        // Static bodies land here, and so does any type text the tests above do not know.
        m_body->forceActivationState(kActiveTag);
        applyMassProperties();
        m_body->setCollisionFlags(kStaticFlag);
        group = kStatic | kFiltered;
        defaultMask = kDynamic;
    }
    // An enemy, for example, carries its kind bit, kFiltered and kEnemy, so a mask with any of the
    // three can select it.
    group |= groupBit(m_collisionGroup);
    m_body->updateInertiaTensor();
    // kSensor is added whatever the mask says. Bullet's default filter needs both sides to accept
    // each other, so without it a body with affected asset "kNone" would go unseen by sensors.
    world->addRigidBody(m_body.get(), group, filterMaskFor(defaultMask) | kSensor);
    // Wakes a dynamic body that was asleep; with false, Bullet leaves static and kinematic ones
    // alone.
    m_body->activate(false);
}

// A dynamic body's node moves straight under the 3D screen, keeping its world pose, so that the
// body's world pose is the node's own.
void JXComponentPhysics3D::placeNodeUnderScreen()
{
    JXEntityAssetCc* entity = getEntity();
    JXScreenScene3D* screen = entity->getScreen();
    fw::Node* parent = entity->getParent();
    if (!screen || !parent || parent == screen) {
        return;
    }
    // Read before the move, since it depends on the old chain of parents.
    const fw::Mat4 world = entity->getNodeToWorldTransform();
    // The extra reference keeps the entity alive while it has no parent.
    entity->retain();
    entity->removeFromParentAndCleanup(false);
    screen->addChild(entity);
    entity->release();
    fw::Vec3 scale;
    fw::Quaternion rotation;
    fw::Vec3 position;
    world.decompose(&scale, &rotation, &position);
    entity->setPosition3D(position);
    entity->setRotationQuat(rotation);
    entity->setScaleX(scale.x);
    entity->setScaleY(scale.y);
    entity->setScaleZ(scale.z);
}

// Picks the mask in a fixed order: none, a group, the path, the bodies of an asset, and last the
// default of the body's kind. Code -2 gives the kPlatform bit alone. kAll ends at the default, and
// so does an id whose asset has no body; a sensor with such an id would stay off instead.
int JXComponentPhysics3D::filterMaskFor(int defaultMask) const
{
    if (m_affectedAsset == kAffectedNone) {
        return 0;
    }
    if (groupBit(m_affectedAsset) != 0) {
        return groupBit(m_affectedAsset);
    }
    if (m_affectedAsset == kAffectedPath) {
        return kStatic | kFiltered;
    }
    if (const int assetMask = JXAffectedAsset::assetBodyMask(m_affectedAsset)) {
        return assetMask;
    }
    return defaultMask;
}

// Bullet fixes group and mask when a body is added, so a changed filter needs the body out and in
// again. addBodyToWorld may decline, which leaves it out, as it does for type "kNone".
void JXComponentPhysics3D::readdBody()
{
    JXDiscreteDynamicsWorld* world = getWorld();
    if (world && m_body) {
        world->removeRigidBody(m_body.get());
        addBodyToWorld();
    }
}

// Bullet's read side of the motion state. A node pose with NaN or infinite numbers is not passed
// on: the body keeps its last pose, or gets the identity while there is no body yet.
void JXComponentPhysics3D::getWorldTransform(btTransform& transform) const
{
    JXEntityCc* entity = attachedOwner();
    const btTransform pose = entity ? entity->getPhysicsTransform(false) : btTransform::getIdentity();
    if (physics3DIsFinite(pose)) {
        transform = pose;
    } else if (m_body) {
        transform = m_body->getWorldTransform();
    } else {
        transform.setIdentity();
    }
}

// Bullet's write side of the motion state. The argument, which Bullet may have interpolated
// between steps, is ignored in favour of the body's own simulated pose. An inactive component
// leaves its node where it is.
void JXComponentPhysics3D::setWorldTransform(const btTransform&)
{
    JXEntityCc* entity = attachedOwner();
    if (!m_active || !m_body || !entity) {
        return;
    }
    const btTransform& pose = m_body->getWorldTransform();
    if (!physics3DIsFinite(pose)) {
        return;
    }
    const btVector3& origin = pose.getOrigin();
    entity->setPosition3D(fw::Vec3(static_cast<float>(origin.x() * kPointsPerPhysicsUnit),
                                   static_cast<float>(origin.y() * kPointsPerPhysicsUnit),
                                   static_cast<float>(origin.z() * kPointsPerPhysicsUnit)));
    btQuaternion q;
    // The rotation is taken from the basis as a quaternion and needs no conversion of units.
    pose.getBasis().getRotation(q);
    entity->setRotationQuat(fw::Quaternion(q.x(), q.y(), q.z(), q.w()));
}

void JXComponentPhysics3D::setActive(bool active)
{
    if (active == m_active || !m_body) {
        return;
    }
    m_active = active;
    const int flags = m_body->getCollisionFlags();
    // An inactive body becomes kinematic, so the solver no longer moves it; the other flags are
    // kept. addBodyToWorld sets the flags afresh.
    m_body->setCollisionFlags(active ? flags & ~kKinematicFlag : flags | kKinematicFlag);
}

void JXComponentPhysics3D::setType(const std::string& type)
{
    // Stored even when the type does not change, because setBodyEnabled restores this one on
    // enabling.
    m_rememberedType = type;
    if (type == m_bodyType) {
        return;
    }
    m_bodyType = type;
    // A real type also enables a disabled body. "kNone" leaves the flag as it is, and the readd
    // below then takes the body out, because addBodyToWorld declines that type.
    setBodyEnabled(type != kPhysics3DNone || m_bodyEnabled);
    readdBody();
}

// Disabling parks the type in m_rememberedType and sets "kNone"; enabling takes it back. A
// "kDynamic" body switched off and on is thus "kDynamic" again. Without a world nothing changes,
// not even the flag.
void JXComponentPhysics3D::setBodyEnabled(bool enabled)
{
    JXDiscreteDynamicsWorld* world = getWorld();
    if (enabled == m_bodyEnabled || !world) {
        return;
    }
    m_bodyEnabled = enabled;
    if (m_bodyType != kUnknown) {
        if (enabled) {
            // When setType did the enabling, both types are already equal and stay as they are.
            if (m_rememberedType != kUnknown && m_rememberedType != m_bodyType) {
                m_bodyType = m_rememberedType;
            }
        } else {
            m_rememberedType = m_bodyType;
            m_bodyType = kPhysics3DNone;
        }
        setActive(enabled);
    }
    // Before init the flag and type are enough; init builds the body from them.
    if (!m_initialised) {
        return;
    }
    if (enabled) {
        // A disabled body is kept outside the world with its velocities and friction, so it is
        // added again; a new one is built only when none exists.
        if (m_body) {
            addBodyToWorld();
        } else {
            createBody();
            if (!m_body) {
                m_bodyEnabled = false;
            }
        }
    } else if (m_body) {
        world->removeRigidBody(m_body.get());
    }
}

void JXComponentPhysics3D::activateBody()
{
    if (m_body) {
        // Passing true also wakes static and kinematic bodies, which a plain activate skips.
        m_body->activate(true);
    }
}

// Swaps the shape of an existing body for one from the current settings and node scale. The new
// shape stays in a local until the body points to it, and the old one is freed by the last line.
void JXComponentPhysics3D::rebuildShape()
{
    if (!m_body) {
        return;
    }
    std::unique_ptr<JXCollisionShape> shape = createShape();
    // The same mass spreads differently over another shape, so the inertia is computed again.
    if (shape && m_bodyType == kDynamicKind) {
        btVector3 inertia(0, 0, 0);
        shape->getShape()->calculateLocalInertia(m_mass, inertia);
        m_body->setMassProps(m_mass, inertia);
    }
    if (!shape) {
        // The body leaves the world while it still has its old shape; Bullet cannot work with a
        // shapeless body inside.
        setBodyEnabled(false);
    }
    m_body->setCollisionShape(shape ? shape->getShape() : nullptr);
    m_shape = std::move(shape);
}

// Moves the body to its node's pose, for use after the node was placed by hand. The second call
// writes the body's pose back to the node, so both agree; it does nothing while the component is
// inactive.
void JXComponentPhysics3D::updateBodyTransform()
{
    if (!m_body) {
        return;
    }
    btTransform pose;
    getWorldTransform(pose);
    m_body->setWorldTransform(pose);
    setWorldTransform(pose);
}

std::shared_ptr<JXModelAsset> JXComponentPhysics3D::getAffectedAssetModel() const
{
    return JXAffectedAsset::assetOf(m_affectedAsset);
}

std::string JXComponentPhysics3D::getAffectedAssetName() const { return JXAffectedAsset::nameOfCode(m_affectedAsset); }

void JXComponentPhysics3D::setAffectedAsset(const std::string& name)
{
    setAffectedAsset(JXAffectedAsset::codeOfName(name));
}

void JXComponentPhysics3D::setAffectedAsset(const std::shared_ptr<JXModelAsset>& asset)
{
    if (asset) {
        setAffectedAsset(asset->getId());
    }
}

void JXComponentPhysics3D::setAffectedAsset(int value)
{
    if (value == m_affectedAsset) {
        return;
    }
    m_affectedAsset = value;
    readdBody();
}

// The model's text, not the current code: a change through setAffectedAsset does not show here.
std::string JXComponentPhysics3D::getAffectedAssetText() const
{
    return attributeValue(modelAttribute<JXAttributeString>("Affected Asset"));
}

std::string JXComponentPhysics3D::getCollisionGroupName() const { return groupName(m_collisionGroup); }

void JXComponentPhysics3D::setCollisionGroup(const std::string& name)
{
    // An unknown name gives 0 and so takes the body out of its group.
    const int value = groupCode(name);
    if (value == m_collisionGroup) {
        return;
    }
    m_collisionGroup = value;
    readdBody();
}

fw::Vec3 JXComponentPhysics3D::getLinearVelocity() const
{
    return m_body ? fromBullet(m_body->getLinearVelocity()) : fw::Vec3();
}

fw::Vec3 JXComponentPhysics3D::getAngularVelocity() const
{
    return m_body ? fromBullet(m_body->getAngularVelocity()) : fw::Vec3();
}

fw::Vec3 JXComponentPhysics3D::getLinearFactor() const
{
    return m_body ? fromBullet(m_body->getLinearFactor()) : fw::Vec3();
}

fw::Vec3 JXComponentPhysics3D::getGravity() const { return m_body ? fromBullet(m_body->getGravity()) : fw::Vec3(); }

void JXComponentPhysics3D::setLinearVelocity(const fw::Vec3& velocity)
{
    if (m_body && physics3DIsFinite(velocity)) {
        // A sleeping body is woken first, as Bullet would not move it however fast it was set. NaN
        // and infinite velocities are dropped, because they would spread into the pose.
        m_body->activate(false);
        m_body->setLinearVelocity(physics3DToBullet(velocity));
    }
}

void JXComponentPhysics3D::setAngularVelocity(const fw::Vec3& velocity)
{
    if (m_body && physics3DIsFinite(velocity)) {
        m_body->activate(false);
        m_body->setAngularVelocity(physics3DToBullet(velocity));
    }
}

void JXComponentPhysics3D::clearVelocities()
{
    if (m_body) {
        m_body->setLinearVelocity(btVector3(0, 0, 0));
        m_body->setAngularVelocity(btVector3(0, 0, 0));
        // Forces gathered so far go too; the next step would turn them into velocity again.
        m_body->clearForces();
    }
}

float JXComponentPhysics3D::getFriction() const { return m_body ? m_body->getFriction() : 0.0f; }

float JXComponentPhysics3D::getRestitution() const { return m_body ? m_body->getRestitution() : 0.0f; }

void JXComponentPhysics3D::setFriction(float friction)
{
    if (m_body && std::isfinite(friction)) {
        // Changes the body alone, not the model. With the friction cutoff on, the next recorded
        // contact sets it again.
        m_body->setFriction(friction);
    }
}

void JXComponentPhysics3D::setRestitution(float restitution)
{
    if (m_body && std::isfinite(restitution)) {
        m_body->setRestitution(restitution);
    }
}

void JXComponentPhysics3D::setGravity(const fw::Vec3& gravity)
{
    if (m_body && physics3DIsFinite(gravity)) {
        // The value is an acceleration; Bullet turns it into a force using the body's mass.
        m_body->setGravity(physics3DToBullet(gravity));
    }
}

void JXComponentPhysics3D::setLinearFactor(const fw::Vec3& factor)
{
    // Bullet's setter also scales the per-axis inverse mass by the factor.
    if (m_body && physics3DIsFinite(factor)) {
        m_body->setLinearFactor(physics3DToBullet(factor));
    }
}

void JXComponentPhysics3D::setAngularFactor(const fw::Vec3& factor)
{
    if (m_body && physics3DIsFinite(factor)) {
        // A 0 blocks rotation about that axis: (0, 1, 0) lets the body turn about Y alone.
        m_body->setAngularFactor(physics3DToBullet(factor));
    }
}

void JXComponentPhysics3D::setLinearDamping(float damping)
{
    // Kept in the member even without a body, so createBody can use it later. 1.5 becomes 1, -0.2
    // and NaN become 0. Bullet's setter takes both dampings at once, hence the other one is passed
    // along.
    m_linearDamping = clampDamping(damping);
    if (m_body) {
        m_body->setDamping(m_linearDamping, m_angularDamping);
    }
}

void JXComponentPhysics3D::setAngularDamping(float damping)
{
    m_angularDamping = clampDamping(damping);
    if (m_body) {
        m_body->setDamping(m_linearDamping, m_angularDamping);
    }
}

void JXComponentPhysics3D::setMass(float mass)
{
    // Written as a negation so that NaN, which fails any comparison, becomes 0 like a negative
    // mass.
    if (!(mass > 0.0f)) {
        mass = 0.0f;
    }
    if (mass == m_mass) {
        return;
    }
    m_mass = mass;
    // Otherwise the mass is just stored, and addBodyToWorld applies it when a dynamic body goes
    // in.
    if (m_body && m_bodyType == kDynamicKind && m_body->getCollisionShape()) {
        applyMassProperties();
    }
}

void JXComponentPhysics3D::setMesh(const std::string& name)
{
    if (auto mesh = findMeshModel(name)) {
        // The body keeps its present shape; the mesh is used by the next createShape.
        m_collisionMesh = std::move(mesh);
    }
}

bool JXComponentPhysics3D::isFrictionCutoff() const { return attributeValue(m_frictionCutoff); }

void JXComponentPhysics3D::setFrictionCutoff(bool cutoff)
{
    if (auto model = modelCast<JXModelComponentPhysics3D>(getModel())) {
        // Written to the model, while isFrictionCutoff reads the attribute kept since attaching.
        model->setFrictionCutoff(cutoff);
    }
}

// Handles one manifold and signals at once. deliverContactManifolds calls recordContact directly
// instead, because it has to hold its signals back.
void JXComponentPhysics3D::onContactManifold(const JXPhysicsUserData* other, const btPersistentManifold* manifold)
{
    if (manifold && recordContact(other, *manifold)) {
        emitCollide(true);
    }
}

// Notes one manifold for this side of the contact and answers true only when the other entity was
// not touching before. Records without a physics component, such as the ground, and manifolds
// without points are passed over.
bool JXComponentPhysics3D::recordContact(const JXPhysicsUserData* other, const btPersistentManifold& manifold)
{
    if (!other || !other->physics || manifold.getNumContacts() == 0) {
        return false;
    }
    JXEntityCc* entity = other->physics->touchingEntity();
    if (!entity) {
        return false;
    }
    if (isFrictionCutoff()) {
        applyFrictionCutoff(manifold.getContactPoint(0));
    }
    auto [entry, isNew] = m_contacts.try_emplace(entity);
    Contact& contact = entry->second;
    // m_metThisStep counts the entities in the map met in the current step, not manifolds. If A
    // arrives with two manifolds, the first raises the count to 1 and the second leaves it. The
    // test of isNew covers a fresh entry whose default step happens to equal the current one.
    if (isNew || contact.metInStep != m_contactStep) {
        contact.metInStep = m_contactStep;
        ++m_metThisStep;
    }
    // A known entity's list is refilled in place: its storage is reused every step.
    contact.points.assign(&manifold.getContactPoint(0), &manifold.getContactPoint(0) + manifold.getNumContacts());
    // Once per entity; the callback stays until the contact ends or is forgotten.
    if (isNew) {
        entity->addRemovalCallback(this, [this](const JXEntityCc* dying) { onTouchedEntityRemoved(dying); });
    }
    return isNew;
}

int JXComponentPhysics3D::deliverContactManifolds(btDispatcher& dispatcher)
{
    // Two passes. A "Collide" receiver may take a body out of the world or change its filter,
    // which makes Bullet free manifolds and move the last one into the freed slot: so the walk
    // only records the contacts (points copied, no signal), and the "Collide" true of the
    // components that started touching go out after it, in the order the walk found them.
    // The list is kept from one phase to the next (a steady phase allocates nothing); a nested
    // phase would start one of its own.
    static std::vector<JXComponentPhysics3D*> s_spareStartedTouching;
    std::vector<JXComponentPhysics3D*> startedTouching;
    startedTouching.swap(s_spareStartedTouching);
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* objectA = manifold->getBody0();
        const btCollisionObject* objectB = manifold->getBody1();
        // Ghosts are left to the sensors' own delivery.
        if (btGhostObject::upcast(objectA) || btGhostObject::upcast(objectB)) {
            continue;
        }
        auto* recordA = static_cast<const JXPhysicsUserData*>(objectA->getUserPointer());
        auto* recordB = static_cast<const JXPhysicsUserData*>(objectB->getUserPointer());
        // A manifold is recorded once for each side, so both components can send their own
        // "Collide".
        if (recordA && recordA->physics && recordA->physics->recordContact(recordB, *manifold)) {
            startedTouching.push_back(recordA->physics);
        }
        if (recordB && recordB->physics && recordB->physics->recordContact(recordA, *manifold)) {
            startedTouching.push_back(recordB->physics);
        }
    }
    for (JXComponentPhysics3D* physics : startedTouching) {
        physics->emitCollide(true);
    }
    // Clearing keeps the storage, and the swap hands it back for the next phase.
    startedTouching.clear();
    startedTouching.swap(s_spareStartedTouching);
    return manifolds;
}

// Every manifold repeats this, so the last one of a collision phase decides.
void JXComponentPhysics3D::applyFrictionCutoff(const btManifoldPoint& first)
{
    if (!m_body) {
        return;
    }
    // The absolute value is taken because the normal points up or down depending on which body
    // comes second. A y of -1 is a floor; a slope of about 14 degrees has 0.97 and gets friction
    // 0, so the body slides.
    const bool onFloor = std::abs(first.m_normalWorldOnB.y()) > kFloorNormalY;
    setFriction(onFloor ? attributeValue(m_frictionAttribute) : 0.0f);
}

void JXComponentPhysics3D::update(float dt)
{
    JXComponent::update(dt);
    // Equal numbers mean every contact was met and the walk can be skipped. With three contacts
    // and two met, the walk runs and erases the third. One false is sent however many ended, also
    // while others go on.
    const bool anyEnded = m_metThisStep != m_contacts.size() && endContactsNotMet();
    // From here on nothing has been met since this update, also for a receiver of the signal.
    ++m_contactStep;
    m_metThisStep = 0;
    if (anyEnded) {
        emitCollide(false);
    }
}

// Erases contacts whose step mark is not the current one and takes back their callbacks. The
// stored entities are still alive here, since a removed one leaves the map through
// onTouchedEntityRemoved.
bool JXComponentPhysics3D::endContactsNotMet()
{
    bool anyEnded = false;
    for (auto entry = m_contacts.begin(); entry != m_contacts.end();) {
        if (entry->second.metInStep == m_contactStep) {
            ++entry;
            continue;
        }
        entry->first->removeRemovalCallbacks(this);
        entry = m_contacts.erase(entry);
        anyEnded = true;
    }
    return anyEnded;
}

void JXComponentPhysics3D::setPhysicsWorld(JXDiscreteDynamicsWorld* world)
{
    m_world = world;
    if (!world) {
        // Contacts end without a signal when the world goes.
        forgetContacts();
    }
}

void JXComponentPhysics3D::forgetContacts()
{
    for (const auto& entry : m_contacts) {
        entry.first->removeRemovalCallbacks(this);
    }
    m_contacts.clear();
    // The count goes back with the map; it must never exceed the number of entries.
    m_metThisStep = 0;
}

void JXComponentPhysics3D::onTouchedEntityRemoved(const JXEntityCc* entity)
{
    // The map's keys are the entities as the collision phase found them; this is the same one.
    const auto contact = m_contacts.find(const_cast<JXEntityCc*>(entity));
    if (contact == m_contacts.end()) {
        return;
    }
    // Keeps the count right for update. With A met and B not, the count is 1 of 2; if A died
    // without this, 1 would equal the remaining 1 and B would not be ended.
    if (contact->second.metInStep == m_contactStep) {
        --m_metThisStep;
    }
    m_contacts.erase(contact);
    // Sent at once and not at the next update, after the entry is gone, so a receiver sees the
    // contacts without this entity.
    emitCollide(false);
}

bool JXComponentPhysics3D::hasBrainEvents() const
{
    auto model = modelCast<JXModelComponentPhysics3D>(getModel());
    return model && !model->getBrainEventComponents().empty();
}

std::shared_ptr<JXModelComponentBrainEvent>
JXComponentPhysics3D::findBrainEvent(const std::shared_ptr<JXModelBrainEvent>& event) const
{
    auto model = modelCast<JXModelComponentPhysics3D>(getModel());
    if (!event || !model) {
        return nullptr;
    }
    for (const auto& child : model->getBrainEventComponents()) {
        // Compared by identity: another event object with equal contents does not match.
        if (child->getEvent() == event) {
            return child;
        }
    }
    return nullptr;
}

// The triggerBrainEvent calls dispatch straight away, past the priority test and the callbacks;
// triggerEvent and the request calls go through both. A call without a value sends true on the
// event's port.
void JXComponentPhysics3D::triggerBrainEvent(const std::shared_ptr<JXModelComponentBrainEvent>& event)
{
    dispatchBrainEvent(event, std::monostate());
}

void JXComponentPhysics3D::triggerBrainEvent(const std::shared_ptr<JXModelComponentBrainEvent>& event, float value)
{
    dispatchBrainEvent(event, value);
}

void JXComponentPhysics3D::triggerBrainEvent(const std::shared_ptr<JXModelComponentBrainEvent>& event,
                                             const std::string& value)
{
    dispatchBrainEvent(event, value);
}

void JXComponentPhysics3D::triggerBrainEventModel(const std::shared_ptr<JXModelBrainEvent>& event)
{
    triggerBrainEvent(findBrainEvent(event));
}

bool JXComponentPhysics3D::triggerEvent(const std::shared_ptr<JXModelComponentBrainEvent>& event)
{
    return requestBrainEvent(event, std::monostate());
}

bool JXComponentPhysics3D::requestBrainEventNumber(const std::shared_ptr<JXModelComponentBrainEvent>& event,
                                                   float value)
{
    return requestBrainEvent(event, value);
}

bool JXComponentPhysics3D::requestBrainEventString(const std::shared_ptr<JXModelComponentBrainEvent>& event,
                                                   const std::string& value)
{
    return requestBrainEvent(event, value);
}

// Receivers run inside the sends and may start another event of this component: the inner
// dispatch runs to its end, then the outer one stops after the send that led to it, so the ports
// keep what the inner one sent.
void JXComponentPhysics3D::dispatchBrainEvent(const std::shared_ptr<JXModelComponentBrainEvent>& event,
                                              const BrainEventValue& value)
{
    auto model = modelCast<JXModelComponentPhysics3D>(getModel());
    if (!event || !model) {
        return;
    }
    // These two flags detect an inner dispatch. The outer one starts with nested false and
    // dispatching true; an inner one sets nested true and leaves dispatching false, and that pair
    // tells the outer loop to stop.
    m_nestedDispatch = m_dispatching;
    m_dispatching = true;
    // Set before the sends, so a request made by a receiver is already weighed against this event.
    // It stays current until another dispatch.
    m_currentEvent = event;
    JXEntityAssetCc* entity = getEntity();
    // A copy: a receiver may change the model's children.
    const auto children = model->getBrainEventComponents();
    for (const auto& child : children) {
        JXBaseAttribute* port = model->getAttribute(child->getName());
        if (entity && port) {
            // Ports are served in the order of the children. With A, B and C and event B carrying
            // 2.5, A gets false, B gets 2.5 and C gets false.
            if (child->getId() != event->getId()) {
                entity->emitSignalBool(this, port, false);
            } else if (const float* number = std::get_if<float>(&value)) {
                entity->emitSignalFloat(this, port, *number);
            } else if (const std::string* text = std::get_if<std::string>(&value)) {
                entity->emitSignalString(this, port, *text);
            } else {
                entity->emitSignalBool(this, port, true);
            }
        }
        // In an undisturbed run m_dispatching is still true here, so the loop goes on.
        if (!m_dispatching && m_nestedDispatch) {
            break;
        }
    }
    m_dispatching = false;
}

// With no current event anything is allowed. The current event may restart only if it is
// self-interruptible, whatever its priority. Otherwise priority decides: against a current 2, a
// request of 3 passes and one of 1 is refused.
bool JXComponentPhysics3D::isRequestAllowed(const JXModelComponentBrainEvent& event) const
{
    if (!m_currentEvent) {
        return true;
    }
    if (event.getId() == m_currentEvent->getId()) {
        return m_currentEvent->isSelfInterruptible();
    }
    // Equal priorities interrupt; a NaN on either side never does.
    return event.getPriority() >= m_currentEvent->getPriority();
}

// Asks the priority rule first and then the callback registered under the event's name, which can
// still refuse. Nothing is sent on a refusal, and the answer tells whether the event was
// dispatched.
bool JXComponentPhysics3D::requestBrainEvent(const std::shared_ptr<JXModelComponentBrainEvent>& event,
                                             const BrainEventValue& value)
{
    if (!event) {
        return false;
    }
    bool allowed = isRequestAllowed(*event);
    if (allowed) {
        auto entry = m_eventCallbacks.find(event->getName());
        if (entry != m_eventCallbacks.end()) {
            // The copy keeps the callback alive if it removes or replaces itself while running.
            const std::shared_ptr<BrainEventCallback> callback = entry->second;
            allowed = (*callback)(false);
        }
    }
    if (allowed) {
        dispatchBrainEvent(event, value);
    }
    return allowed;
}

bool JXComponentPhysics3D::setEventByName(const std::string& name)
{
    // The name leads to a port, the port's value to a brain event, and that to the child component
    // holding it. If one link is missing, the answer is false and nothing is sent.
    auto* port = dynamic_cast<JXAttributeBrainEvent*>(getModel() ? getModel()->getAttribute(name) : nullptr);
    std::shared_ptr<JXModelComponentBrainEvent> child = port ? findBrainEvent(port->getValue()) : nullptr;
    return child && triggerEvent(child);
}

// Holds one callback per name. A second one under the same name takes its place, and the old one
// is called with true; an empty callback changes nothing.
void JXComponentPhysics3D::addBrainEventCallback(const std::string& name, BrainEventCallback callback)
{
    if (!callback) {
        return;
    }
    auto fresh = std::make_shared<BrainEventCallback>(std::move(callback));
    auto [entry, added] = m_eventCallbacks.try_emplace(name, fresh);
    if (!added) {
        // Replaced before the release runs: a release that registers again is not undone.
        const std::shared_ptr<BrainEventCallback> old = std::exchange(entry->second, fresh);
        (*old)(true);
    }
}

// Calls the removed callback with true as its release; a name without a callback is ignored.
void JXComponentPhysics3D::removeBrainEventCallback(const std::string& name)
{
    auto entry = m_eventCallbacks.find(name);
    if (entry == m_eventCallbacks.end()) {
        return;
    }
    // Erased before the release runs, for the same reason.
    const std::shared_ptr<BrainEventCallback> old = std::move(entry->second);
    m_eventCallbacks.erase(entry);
    (*old)(true);
}
