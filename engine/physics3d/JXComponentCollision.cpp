/*
 * Keeps a ghost object on the entity's pose and turns its overlaps into "Collide" signals. init
 * reads the settings and builds ghost and shape; setActive puts the ghost into the world with a
 * mask made from the affected asset. The collision phase calls deliverGhostContacts, which ends in
 * onContact: a new entity joins m_touching and sends true. update then compares m_touching with
 * m_touchedThisStep, sends false for what ended and starts a new round. Touched entities carry a
 * removal callback to this component, so code that drops one from the sets while it lives must
 * also remove the callback.
 */
#include "JXComponentCollision.h"

#include "JXAffectedAsset.h"
#include "JXAttributeBool.h"
#include "JXAttributeMesh.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"
#include "JXAttributeVector3D.h"
#include "JXComponentPhysics3D.h"
#include "JXDiscreteDynamicsWorld.h"
#include "JXEntityAssetCc.h"
#include "JXEntityCc.h"
#include "JXEntityGroundCc.h"
#include "JXLevelPathShapeCc.h"
#include "JXMath.h"
#include "JXModelAsset.h"
#include "JXPhysicsFilterBits.h"
#include "JXStringUtils.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <iterator>
#include <utility>

namespace {

using namespace JXPhysicsFilter;

template <class Attribute>
const Attribute* attributeOf(const JXComponent& component, const std::string& name)
{
    // Also null when the attribute found has another type.
    return dynamic_cast<const Attribute*>(component.getAttribute(name));
}

// The entity a record stands for, as a sensor sees it: the owner of a physics component, the
// ground, or the level-path entity that holds a path piece. None for another sensor's record.
JXEntityCc* entityOfRecord(const JXPhysicsUserData& record)
{
    if (record.physics) {
        return record.physics->getEntity();
    }
    if (record.ground) {
        return record.ground;
    }
    if (record.levelPathPiece) {
        return dynamic_cast<JXEntityCc*>(record.levelPathPiece->getParent());
    }
    return nullptr;
}

}  // namespace

JXComponentCollision::JXComponentCollision() : m_affectedAsset(JXComponentPhysics3D::kAffectedNone)
{
    // deliverGhostContacts finds its way from a ghost back to the component through this record.
    m_userData.collision = this;
    createJsObject("ComponentCollision");
}

JXComponentCollision::~JXComponentCollision()
{
    // The callbacks capture this component; one left behind would run on freed memory when its
    // entity goes.
    for (JXEntityCc* entity : m_touching) {
        entity->removeRemovalCallbacks(this);
    }
    // The world holds a bare pointer to the ghost and the ghost one to the shape, so they go in
    // this order: out of the world, ghost, shape.
    removeFromWorld();
    m_ghost.reset();
    m_shape.reset();
}

void JXComponentCollision::init()
{
    JXEntityAssetCc* entity = getEntity();
    if (!entity || !entity->getPhysicsWorld()) {
        return;
    }
    m_world = entity->getPhysicsWorld();
    // The attribute is kept, not its value, so ownerPose reads the setting anew each time.
    m_fixedRotation = attributeOf<JXAttributeBool>(*this, "Fixed Rotation");

    m_shapeKind = attributeValue(attributeOf<JXAttributeString>(*this, "Collision Shape"));
    m_shapePosition = attributeValue(attributeOf<JXAttributeVector3D>(*this, "Position"));
    m_shapeRotation = quaternionFromEuler(attributeValue(attributeOf<JXAttributeVector3D>(*this, "Rotation")));
    m_shapeScale = attributeValue(attributeOf<JXAttributeVector3D>(*this, "Scale"));
    m_collisionMesh = attributeValue(attributeOf<JXAttributeMesh>(*this, "Collision Mesh"));

    const std::string affected = attributeValue(attributeOf<JXAttributeString>(*this, "Affected Asset"));
    m_affectedAsset = affected == "kNone" ? JXComponentPhysics3D::kAffectedNone : parseLeadingInt(affected);

    // A second init replaces the sensor: the old ghost leaves the world before it goes.
    removeFromWorld();
    m_ghost = std::make_unique<btPairCachingGhostObject>();
    // The old shape is freed by this assignment; the old ghost that pointed to it went one line
    // earlier.
    m_shape = createShape();
    m_ghost->setCollisionShape(m_shape ? m_shape->getShape() : nullptr);
    // Bullet still computes contacts for such an object but pushes nothing apart because of it.
    m_ghost->setCollisionFlags(m_ghost->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    m_ghost->setUserPointer(&m_userData);

    // On a second init the flag may still be true, and setActive(true) would then return without
    // adding the new ghost.
    m_active = false;
    setActive(attributeValue(attributeOf<JXAttributeBool>(*this, "Enabled")));
}

std::unique_ptr<JXCollisionShape> JXComponentCollision::createShape() const
{
    const JXEntityAssetCc* entity = getEntity();
    if (!entity) {
        return nullptr;
    }
    return createNodeCollisionShape(*entity, m_shapePosition, m_shapeRotation, m_shapeScale, m_shapeKind,
                                    m_collisionMesh, false);
}

btTransform JXComponentCollision::ownerPose() const
{
    const JXEntityAssetCc* entity = getEntity();
    return entity ? entity->getPhysicsTransform(attributeValue(m_fixedRotation)) : btTransform::getIdentity();
}

// The special codes are tried first and an asset id last. A code that none of the branches knows
// and that is not above 0 ends as 0 in assetBodyMask, which keeps the sensor out of the world.
int JXComponentCollision::sensorMaskFor() const
{
    if (m_affectedAsset == JXComponentPhysics3D::kAffectedAll) {
        return kDynamic | kStatic;
    }
    if (const int bit = JXAffectedAsset::groupBit(m_affectedAsset)) {
        return bit;
    }
    if (m_affectedAsset == JXComponentPhysics3D::kAffectedPath) {
        return kFiltered | kStatic;
    }
    return JXAffectedAsset::assetBodyMask(m_affectedAsset);
}

// Bullet gives an object a broadphase handle when it is added and clears it on removal, so the
// handle tells whether the ghost is in a world.
bool JXComponentCollision::isInWorld() const { return m_world && m_ghost && m_ghost->getBroadphaseHandle(); }

void JXComponentCollision::removeFromWorld()
{
    if (isInWorld()) {
        m_world->removeCollisionObject(m_ghost.get());
    }
    m_sensorMask = 0;
}

void JXComponentCollision::setActive(bool active)
{
    if (!m_world || active == m_active) {
        return;
    }
    if (m_ghost && m_ghost->getCollisionShape()) {
        if (active) {
            const int mask = sensorMaskFor();
            if (mask == 0) {
                // m_active stays false, so a later setActive(true) tries again with the mask of
                // that time.
                return;
            }
            // The pose comes before the add because Bullet computes the broadphase bounds from it
            // while adding.
            m_ghost->setWorldTransform(ownerPose());
            m_sensorMask = mask;
            m_world->addCollisionObject(m_ghost.get(), kSensor, mask);
        } else {
            removeFromWorld();
        }
    }
    m_active = active;
}

void JXComponentCollision::onBoolSignal(JXComponent*, JXBaseAttribute* port, bool value)
{
    if (isAttributeNamed(port, "Enabled")) {
        setActive(value);
    }
}

void JXComponentCollision::update(float)
{
    if (!m_active) {
        // Switching off ends contacts silently: no false is sent for entities that were still
        // touching.
        clearContacts();
        return;
    }
    if (m_ghost && getEntity()) {
        m_ghost->setWorldTransform(ownerPose());
    }
    // Collected in a list of its own because forgetEntity erases from m_touching. Several endings
    // in one update share a single false.
    std::vector<JXEntityCc*> ended;
    std::set_difference(m_touching.begin(), m_touching.end(), m_touchedThisStep.begin(), m_touchedThisStep.end(),
                        std::back_inserter(ended));
    if (!ended.empty() || m_entityRemoved) {
        for (JXEntityCc* entity : ended) {
            forgetEntity(entity);
        }
        emitCollide(false);
        m_entityRemoved = false;
    }
    m_touchedThisStep.clear();
}

void JXComponentCollision::forgetEntity(JXEntityCc* entity)
{
    if (entity == m_lastEntity) {
        m_lastEntity = nullptr;
    }
    m_touching.erase(entity);
    entity->removeRemovalCallbacks(this);
}

void JXComponentCollision::onContact(const JXPhysicsUserData* other)
{
    // Checked for each call, since a "Collide" receiver run earlier in the same delivery may have
    // switched this sensor off.
    if (!m_active || !other) {
        return;
    }
    JXEntityCc* entity = entityOfRecord(*other);
    if (!entity || entity == getEntity()) {
        return;
    }
    // An entity can arrive through several manifolds or bodies; the insert succeeds for the first
    // alone, so one callback is added and one true sent.
    if (m_touching.insert(entity).second) {
        m_lastEntity = entity;
        entity->addRemovalCallback(this, [this](const JXEntityCc* dying) { onTouchedEntityRemoved(dying); });
        emitCollide(true);
        // The receiver may have switched the sensor off; the sets are then emptied, and the copy
        // below copies an empty set.
        if (!m_active) {
            clearContacts();
        }
    }
    // Any contact renews the whole set. With A and B touching, a step that meets A alone keeps B
    // as well; after a step that meets neither, both end together.
    m_touchedThisStep = m_touching;
}

void JXComponentCollision::emitCollide(bool value)
{
    JXEntityAssetCc* entity = getEntity();
    JXBaseAttribute* port = getModel() ? getModel()->getAttribute("Collide") : nullptr;
    if (entity && port) {
        entity->emitSignalBool(this, port, value);
    }
}

int JXComponentCollision::deliverGhostContacts(btCollisionWorld& world)
{
    struct Call {
        JXComponentCollision* sensor;
        const JXPhysicsUserData* other;
    };
    std::vector<Call> calls;
    // Kept between frames: the collision phase runs every fixed step.
    static btManifoldArray manifolds;
    btOverlappingPairCache* worldPairs = world.getPairCache();
    const btCollisionObjectArray& objects = world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        auto* ghost = dynamic_cast<btPairCachingGhostObject*>(btGhostObject::upcast(objects[i]));
        const auto* record = ghost ? static_cast<const JXPhysicsUserData*>(ghost->getUserPointer()) : nullptr;
        if (!record || !record->collision) {
            continue;
        }
        btBroadphasePairArray& pairs = ghost->getOverlappingPairCache()->getOverlappingPairArray();
        for (int p = 0; p < pairs.size(); ++p) {
            // Resizing to 0 empties the array but keeps its storage for the next pair.
            manifolds.resize(0);
            // The ghost's own cache lists the overlapping proxies, but the collision algorithm
            // with its manifolds hangs on the world's pair, so the same two proxies are looked up
            // there.
            btBroadphasePair* pair = worldPairs->findPair(pairs[p].m_pProxy0, pairs[p].m_pProxy1);
            if (pair && pair->m_algorithm) {
                pair->m_algorithm->getAllContactManifolds(manifolds);
            }
            for (int m = 0; m < manifolds.size(); ++m) {
                const btPersistentManifold* manifold = manifolds[m];
                const btCollisionObject* other = manifold->getBody0() == ghost ? manifold->getBody1() : manifold->getBody0();
                const auto* otherRecord = static_cast<const JXPhysicsUserData*>(other->getUserPointer());
                if (!otherRecord) {
                    continue;
                }
                for (int c = 0; c < manifold->getNumContacts(); ++c) {
                    // Bullet keeps points with a small gap too: a distance of -0.01 counts as
                    // touching, 0 or 0.02 does not. One such point is enough for the manifold.
                    if (manifold->getContactPoint(c).getDistance() < 0) {
                        calls.push_back({record->collision, otherRecord});
                        break;
                    }
                }
            }
        }
    }
    for (const Call& call : calls) {
        call.sensor->onContact(call.other);
    }
    return static_cast<int>(calls.size());
}

void JXComponentCollision::onTouchedEntityRemoved(const JXEntityCc* entity)
{
    // The sets hold the entities as onContact found them; this is the same one.
    auto* dying = const_cast<JXEntityCc*>(entity);
    // The pointer leaves all three places now, because the entity cannot be asked anything after
    // its removal.
    if (dying == m_lastEntity) {
        m_lastEntity = nullptr;
    }
    m_touchedThisStep.erase(dying);
    if (m_touching.erase(dying) != 0) {
        m_entityRemoved = true;
    }
}

void JXComponentCollision::clearContacts()
{
    for (JXEntityCc* entity : m_touching) {
        entity->removeRemovalCallbacks(this);
    }
    m_touching.clear();
    m_touchedThisStep.clear();
    m_lastEntity = nullptr;
    // A removal noted earlier is forgotten too, so no false is left pending.
    m_entityRemoved = false;
}

void JXComponentCollision::rebuildShape()
{
    if (!m_ghost) {
        return;
    }
    // Without a world (the screen let go of it) only the shape changes.
    const bool readd = m_active && m_world;
    if (readd) {
        removeFromWorld();
    }
    // The old shape lives to the end of the function, so the ghost never points at a freed one
    // while it changes over.
    std::unique_ptr<JXCollisionShape> old = std::move(m_shape);
    m_shape = createShape();
    m_ghost->setCollisionShape(m_shape ? m_shape->getShape() : nullptr);
    if (readd) {
        // Reset so that setActive does the add again, with a fresh mask and pose. If the new shape
        // is null, the component becomes active with its ghost out of the world.
        m_active = false;
        setActive(true);
    }
}

void JXComponentCollision::setAffectedAsset(const std::string& name)
{
    setAffectedAsset(JXAffectedAsset::codeOfName(name));
}

void JXComponentCollision::setAffectedAsset(const std::shared_ptr<JXModelAsset>& asset)
{
    if (asset) {
        setAffectedAsset(asset->getId());
    }
}

void JXComponentCollision::setAffectedAsset(int value)
{
    if (value == m_affectedAsset) {
        return;
    }
    m_affectedAsset = value;
    if (m_active) {
        // The mask is fixed when an object is added, hence off and on again. If the new value
        // selects nothing, the sensor stays off.
        setActive(false);
        setActive(true);
    }
}

std::shared_ptr<JXModelAsset> JXComponentCollision::getAffectedAssetModel() const
{
    return JXAffectedAsset::assetOf(m_affectedAsset);
}

std::string JXComponentCollision::getAffectedAssetName() const { return JXAffectedAsset::nameOfCode(m_affectedAsset); }

void JXComponentCollision::setMesh(const std::string& name)
{
    if (auto mesh = findMeshModel(name)) {
        m_collisionMesh = std::move(mesh);
    }
}

void JXComponentCollision::setPhysicsWorld(JXDiscreteDynamicsWorld* world)
{
    if (!world) {
        clearContacts();
    }
    // With a null world isInWorld answers false, so later calls, the destructor included, leave
    // the former world alone.
    m_world = world;
}
