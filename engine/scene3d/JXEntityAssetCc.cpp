/*
 * Builds the node of a placed asset from its model, then steps its components, orders their depth,
 * draws them and measures them. The constructor makes the components, collects the mesh ones and
 * enters the brain events; the destructor undoes this while the components still live. The mesh
 * list and its cached shadow answer serve the shadow-map visit, so whatever changes the list must
 * also void the cache. For a proxy, each update first runs the components and then replays the 2D
 * animation relative to where the node stands. Bounds and ray tests ask the display components for
 * boxes and convert node positions to model units.
 */
#include "JXEntityAssetCc.h"

#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXBrainEventRegistry.h"
#include "JXComponentAnimation.h"
#include "JXComponentAnimation3D.h"
#include "JXModelAsset.h"
#include "JXModelComponentAnimation.h"
#include "JXModelComponentAnimation3D.h"
#include "JXModelComponentBrainEvent.h"
#include "JXModelComponentPhysics3D.h"
#include "JXModelEntityAsset.h"
#include "JXModelObjectEntityProxy.h"
#include "JXModelScene.h"
#include "JXPhysicsComponentAccess.h"
#include "JXScenePhysicsAccess.h"
#include "JXScreenScene3D.h"
#include "JXShadowmapPass.h"
#include "JXSprite3D.h"

#include "base/Mat4.h"

#include <algorithm>
#include <limits>

namespace {

// Between the chained depths of setGlobalZOrder.
constexpr float kAssetCcDepthStep = 0.0001f;

// The model's type must match exactly, so a component of a derived model type stays out of the
// mesh list. Callers rely on this test before they static_cast to JXComponentAnimation3D.
bool isMeshComponent(const JXComponent* component)
{
    const auto& model = component ? component->getModel() : nullptr;
    return model && model->typeId() == JXModelComponentAnimation3D::staticTypeId();
}

// The box a display component adds to the entity's bounds, in model units: a mesh component's or
// a billboard animation component's (by the exact class of its model) transformed or world box;
// nothing (an empty box) for any other component.
enum class DisplayBox { kTransformed, kWorld };
// The model's exact type decides which static_cast is valid. A null component, or one without a
// model, adds an empty box instead of failing.
fw::AABB displayBoxOf(const JXComponent* component, DisplayBox kind)
{
    const auto& model = component ? component->getModel() : nullptr;
    if (!model) return fw::AABB();
    if (model->typeId() == JXModelComponentAnimation3D::staticTypeId()) {
        const auto* mesh = static_cast<const JXComponentAnimation3D*>(component);
        return kind == DisplayBox::kWorld ? mesh->getWorldAABB() : mesh->getTransformedAABB();
    }
    if (model->typeId() == JXModelComponentAnimation::staticTypeId()) {
        const auto* animation = static_cast<const JXComponentAnimation*>(component);
        return kind == DisplayBox::kWorld ? animation->getWorldAABB() : animation->getTransformedAABB();
    }
    return fw::AABB();
}

// M(n) = translation (position / 50) x rotation x scale: the node's transform in model units.
fw::Mat4 unitTransformOf(const fw::Node& node)
{
    // Only the position is divided: a node at x = 100 lies at 2 model units, while rotation and
    // scale have no unit. The product scales a point first, then rotates it, then moves it.
    fw::Mat4 translation;
    fw::Mat4::createTranslation(node.getPosition3D() / JXEntityCc::kPointsPerUnit, &translation);
    fw::Mat4 rotation;
    fw::Mat4::createRotation(node.getRotationQuat(), &rotation);
    fw::Mat4 scale;
    fw::Mat4::createScale(node.getScaleX(), node.getScaleY(), node.getScaleZ(), &scale);
    return translation * rotation * scale;
}

// The events of the brain-event children of the entity's first physics component; none without
// one or when it has no brain events.
std::vector<std::shared_ptr<JXModelBrainEvent>> brainEventsOf(const JXCompound& compound)
{
    std::vector<std::shared_ptr<JXModelBrainEvent>> events;
    for (JXComponent* component : compound.getComponents()) {
        auto* physics = dynamic_cast<JXPhysicsComponentAccess*>(component);
        if (!physics) {
            continue;
        }
        // A physics component without brain events still ends the search at the break below; a
        // second physics component is not consulted.
        auto model = physics->hasBrainEvents() ? modelCast<JXModelComponentPhysics3D>(component->getModel()) : nullptr;
        if (model) {
            for (const auto& brainEvent : model->getBrainEventComponents()) events.push_back(brainEvent->getEvent());
        }
        break;  // the first physics component only
    }
    return events;
}

} // namespace

// ---- Construction ----

JXEntityAssetCc* JXEntityAssetCc::create(const std::shared_ptr<JXModelEntityAsset>& model, JXScreenScene3D* screen)
{
    return new JXEntityAssetCc(model, screen);
}

// A null proxy gives an entity without a model, and takeProxy then leaves its transform alone.
JXEntityAssetCc* JXEntityAssetCc::createForProxy(const std::shared_ptr<JXModelObjectEntityProxy>& proxy,
                                                 JXScreenScene3D* screen)
{
    auto* entity = new JXEntityAssetCc(proxy ? proxy->getEntityAsset() : nullptr, screen);
    entity->takeProxy(proxy);
    return entity;
}

// The order matters: the mesh list and the brain events are both read from the components, so
// buildComponents comes first.
JXEntityAssetCc::JXEntityAssetCc(const std::shared_ptr<JXModelEntityAsset>& model, JXScreenScene3D* screen)
    : JXEntityCc(model, screen), JXCompound(model)
{
    buildComponents();
    collectMeshComponents();
    if (model) {
        if (auto asset = model->getAsset()) setName(asset->getName());
    }
    createJsObject("Entity");
    registerBrainEvents();
}

// Fills the list from the components made at construction; createComponent and removeComponent
// keep it current afterwards.
void JXEntityAssetCc::collectMeshComponents()
{
    for (JXComponent* component : getComponents()) {
        if (isMeshComponent(component)) m_meshComponents.push_back(static_cast<JXComponentAnimation3D*>(component));
    }
}

// One matching mesh is enough. A missing "Incandescence" counts as no glow, and so does a value of
// 0 or less; a mesh without a model does not match.
bool JXEntityAssetCc::hasUnlitShadedMesh() const
{
    return std::any_of(m_meshComponents.begin(), m_meshComponents.end(), [](const JXComponentAnimation3D* mesh) {
        const auto model = modelCast<JXModelComponentAnimation3D>(mesh->getModel());
        const auto* glow = model ? model->getAttribute<JXAttributeFloat>("Incandescence") : nullptr;
        return model && model->getMaterial() == "kDefault" && !(glow && glow->getValue() > 0.0f);
    });
}

void JXEntityAssetCc::takeProxy(const std::shared_ptr<JXModelObjectEntityProxy>& proxy)
{
    m_proxyModel = proxy;
    if (!proxy) return;
    // The values at time 0 in state 0 are kept as the last animated ones, so the first step writes
    // to the node only if the animation has left them.
    m_lastPosition = proxy->getPosition(0.0f, 0);
    m_lastRotation = proxy->getRotation(0.0f, 0);
    m_lastScale = proxy->getScale(0.0f, 0);
    // The z position and z scale stay as the entity model set them.
    setPosition(m_lastPosition);
    setRotation(m_lastRotation);
    setScaleX(m_lastScale.x);
    setScaleY(m_lastScale.y);
    setLocalZOrder(proxy->getZDepth());
}

// The body runs before the compound base is destroyed, so the components and their models can
// still be read here. Unregistering depends on that, because it collects the events from the
// physics component again.
JXEntityAssetCc::~JXEntityAssetCc()
{
    // The scripts' "onRemove" first, while this entity and all its components are whole; then
    // scripts that kept the entity find it removed.
    runRemoveHooks();
    destroyJsObject();
    unregisterBrainEvents();
    m_proxyModel.reset();
    m_meshComponents.clear();
}

// An event found on two brain-event children is added twice, since the registry does not test for
// duplicates.
void JXEntityAssetCc::registerBrainEvents()
{
    for (auto& event : brainEventsOf(*this)) JXBrainEventRegistry::getInstance()->add(this, std::move(event));
}

// Removing a pair erases all its entries at once, so a second removal of a repeated event simply
// finds nothing.
void JXEntityAssetCc::unregisterBrainEvents()
{
    for (const auto& event : brainEventsOf(*this)) JXBrainEventRegistry::getInstance()->remove(this, event);
}

// The world is stored even when there is no physics access; the components are told only when
// there is one. A null world is passed on the same way, which is how they learn that it is going
// away.
void JXEntityAssetCc::setPhysicsWorld(JXDiscreteDynamicsWorld* world)
{
    m_physicsWorld = world;
    JXScenePhysicsAccess* physics = JXScenePhysicsAccess::get();
    if (!physics) {
        return;  // no physics or collision component was made either
    }
    for (JXComponent* component : getComponents()) {
        physics->setComponentWorld(component, world);
    }
}

void JXEntityAssetCc::onAddedToScene() { initComponents(); }

void JXEntityAssetCc::forceInit()
{
    if (JXScreenScene3D* screen = getScreen()) screen->attachPendingEntityNow(this);
}

// ---- The compound's slots ----

JXComponent* JXEntityAssetCc::createComponent(const std::string& typeName, const std::string& componentName)
{
    JXComponent* component = JXCompound::createComponent(typeName, componentName);
    if (!component) return nullptr;
    component->setGlobalDepth(getGlobalZOrder());
    if (isMeshComponent(component)) {
        m_meshComponents.push_back(static_cast<JXComponentAnimation3D*>(component));
        // Version 0 marks the cached answer as unknown. Changing the list need not move the
        // shadow-casting version, so without this reset castsEveryMesh could go on answering for
        // the old list.
        m_castsEveryMeshVersion = 0;
    }
    return component;
}

void JXEntityAssetCc::removeComponent(JXComponent* component)
{
    // The list entry goes before the compound takes over, so a visit between now and the deferred
    // deletion no longer handles this mesh.
    if (isMeshComponent(component)) {
        auto it = std::find(m_meshComponents.begin(), m_meshComponents.end(), component);
        if (it != m_meshComponents.end()) m_meshComponents.erase(it);
        m_castsEveryMeshVersion = 0;
    }
    JXCompound::removeComponent(component);
}

// ---- Per step ----

void JXEntityAssetCc::update(float dt)
{
    // Components run before the proxy step, so a move they make in this update is already part of
    // the base that the step reads.
    JXEntityCc::update(dt);
    updateComponents(dt);
    if (m_proxyModel) stepProxyAnimation(dt);
}

// The base is rebuilt from the node every step, so moves made by scripts or physics survive;
// nothing is written while an animated value stays the same.
void JXEntityAssetCc::stepProxyAnimation(float dt)
{
    const float t = m_proxyTime;
    const int s = m_animationState;
    // The offset of the old time is subtracted before the time advances, because that is the
    // offset contained in the node's position. With the node at x = 130 and an old offset of 30,
    // the base is 100; a new offset of 35 gives 135. Had a script moved the node to 180, the base
    // would be 150 and the result 185.
    const fw::Vec2 basePosition = getPosition() - m_proxyModel->getPositionAnimationOffset(t, s);
    const float baseRotation = getRotation() - m_proxyModel->getRotationAnimationOffset(t, s);
    const fw::Vec2 baseScale = fw::Vec2(getScaleX(), getScaleY()) - m_proxyModel->getScaleAnimationOffset(t, s);
    m_proxyTime = t + dt;
    const float next = m_proxyTime;

    const fw::Vec2 position = m_proxyModel->getPosition(next, s);
    // The comparison is between animated values, not with the node's position, so a script's move
    // alone does not cause a write. Position, rotation and scale are tested separately.
    if (position.x != m_lastPosition.x || position.y != m_lastPosition.y) {
        m_lastPosition = position;
        setPosition(basePosition + m_proxyModel->getPositionAnimationOffset(next, s));
    }
    const float rotation = m_proxyModel->getRotation(next, s);
    if (rotation != m_lastRotation) {
        m_lastRotation = rotation;
        setRotation(m_proxyModel->getRotationAnimationOffset(next, s) + baseRotation);
    }
    const fw::Vec2 scale = m_proxyModel->getScale(next, s);
    if (scale.x != m_lastScale.x || scale.y != m_lastScale.y) {
        m_lastScale = scale;
        const fw::Vec2 offset = m_proxyModel->getScaleAnimationOffset(next, s);
        setScaleX(baseScale.x + offset.x);
        setScaleY(baseScale.y + offset.y);
    }
}

// Swaps the old state's offset for the new state's at time 0 and keeps the base, so moves by
// scripts or physics survive the change. With a base of 100, an old offset of 30 and a new
// starting offset of -20, x goes from 130 to 80. Without a proxy, only the state and the time are
// set.
void JXEntityAssetCc::setAnimationState(int state)
{
    if (!m_proxyModel) {
        m_animationState = state;
        m_proxyTime = 0.0f;
        return;
    }
    const float t = m_proxyTime;
    const int s = m_animationState;
    // These must be read before the state and time are overwritten, as they remove the offset of
    // the old pair.
    const fw::Vec2 basePosition = getPosition() - m_proxyModel->getPositionAnimationOffset(t, s);
    const float baseRotation = getRotation() - m_proxyModel->getRotationAnimationOffset(t, s);
    const fw::Vec2 baseScale = fw::Vec2(getScaleX(), getScaleY()) - m_proxyModel->getScaleAnimationOffset(t, s);
    m_animationState = state;
    m_proxyTime = 0.0f;
    setPosition(basePosition + m_proxyModel->getPositionAnimationOffset(0.0f, state));
    setRotation(m_proxyModel->getRotationAnimationOffset(0.0f, state) + baseRotation);
    const fw::Vec2 offset = m_proxyModel->getScaleAnimationOffset(0.0f, state);
    setScaleX(baseScale.x + offset.x);
    setScaleY(baseScale.y + offset.y);
}

// ---- Drawing ----

bool JXEntityAssetCc::actsOnGlobalZOrder() const
{
    const JXScreenScene3D* screen = getScreen();
    if (!screen) return true;
    const auto& scene = screen->getModel();
    return scene && scene->isEssentialMode() && scene->is2DMode();
}

void JXEntityAssetCc::setGlobalZOrder(float z)
{
    if (!actsOnGlobalZOrder()) return;
    fw::Node::setGlobalZOrder(z);
    // Sorting works on a copy, so the compound's own component order stays as it is.
    std::vector<JXComponent*> sorted = getComponents();
    sortByDepth(sorted);
    float depth = z;
    // Each component returns the depth from which the next one continues. For z = 2 the first gets
    // 2.0001; if it returns 2.0003, the next gets 2.0004.
    for (JXComponent* component : sorted) depth = component->setGlobalDepth(depth + kAssetCcDepthStep);
}

bool JXEntityAssetCc::isShadowPassRunning() const
{
    const JXScreenScene3D* screen = getScreen();
    const JXBaseRenderPass* pass = screen ? screen->getCurrentPass() : nullptr;
    return pass && pass->typeId() == JXShadowmapPass::staticTypeId();
}

// An entity without meshes answers true and so skips the hiding loop. A mesh without a sprite does
// not count against the answer, as there is no node to hide.
bool JXEntityAssetCc::castsEveryMesh()
{
    const unsigned long long version = JXSprite3D::shadowCastingVersion();
    if (m_castsEveryMeshVersion != version) {
        m_castsEveryMesh = std::all_of(m_meshComponents.begin(), m_meshComponents.end(),
                                       [](const JXComponentAnimation3D* mesh) {
                                           return !mesh->getSprite() || (mesh->isCastShadow() && !mesh->hasBlending());
                                       });
        m_castsEveryMeshVersion = version;
    }
    return m_castsEveryMesh;
}

void JXEntityAssetCc::visit(fw::Renderer* renderer, const fw::Mat4& parentTransform, uint32_t parentFlags)
{
    std::vector<fw::Node*> hidden;
    if (isShadowPassRunning() && !castsEveryMesh()) {
        for (JXComponentAnimation3D* mesh : m_meshComponents) {
            fw::Node* node = mesh->getSprite();
            if (!node) continue;
            if (mesh->isCastShadow() && !mesh->hasBlending()) continue;
            // A node that is already invisible is not recorded; otherwise the loop after the visit
            // would show a mesh that something else had hidden.
            if (!node->isVisible()) continue;
            node->setVisible(false);
            hidden.push_back(node);
        }
    }
    fw::Node::visit(renderer, parentTransform, parentFlags);
    if (isShadowPassRunning()) {
        for (fw::Node* node : hidden) node->setVisible(true);
    }
}

// Unlike the mesh list, the dynamic_cast also accepts classes derived from JXComponentAnimation3D.
// When the model has no "Receive Shadow" attribute, the mesh's present setting is used again.
void JXEntityAssetCc::setShadowsEnabled(bool on)
{
    for (JXComponent* component : getComponents()) {
        auto* mesh = dynamic_cast<JXComponentAnimation3D*>(component);
        if (!mesh) continue;
        if (on) {
            const auto& model = mesh->getModel();
            auto* receive = model ? model->getAttribute<JXAttributeBool>("Receive Shadow") : nullptr;
            mesh->setReceiveShadows(receive ? receive->getValue() : mesh->isReceiveShadows(), true);
        } else {
            mesh->setReceiveShadows(false, false);
        }
    }
}

// ---- Bounds ----

fw::AABB JXEntityAssetCc::getLocalAABB() const
{
    fw::AABB box;
    for (JXComponent* component : getComponents()) box.merge(displayBoxOf(component, DisplayBox::kTransformed));
    return box;
}

fw::AABB JXEntityAssetCc::getTransformedAABB() const
{
    fw::AABB box = getLocalAABB();
    box.transform(unitTransformOf(*this));
    return box;
}

// The box turns with the node, so it stays tighter than the axis-aligned one: a square of side 2
// turned by 45 degrees needs an axis-aligned box about 2.83 wide.
fw::OBB JXEntityAssetCc::getTransformedOBB() const
{
    fw::OBB box(getLocalAABB());
    box.transform(unitTransformOf(*this));
    return box;
}

fw::AABB JXEntityAssetCc::getWorldAABB() const
{
    fw::AABB box = getLocalAABB();
    // Goes from this node up to the root, so each parent's transform acts on a box already in that
    // parent's space. The box is made axis-aligned again at every level, so rotated ancestors can
    // enlarge it; getWorldOBB avoids that.
    for (const fw::Node* node = this; node; node = node->getParent()) box.transform(unitTransformOf(*node));
    return box;
}

fw::OBB JXEntityAssetCc::getWorldOBB() const
{
    fw::OBB box(getLocalAABB());
    for (const fw::Node* node = this; node; node = node->getParent()) box.transform(unitTransformOf(*node));
    return box;
}

// Each component's box is tested on its own, so a ray passing through the gap between two of them
// misses, although it may cross the merged box of getWorldAABB.
bool JXEntityAssetCc::rayIntersects(const fw::Ray& ray, float* distance) const
{
    float nearest = std::numeric_limits<float>::max();
    bool hit = false;
    for (JXComponent* component : getComponents()) {
        const fw::AABB box = displayBoxOf(component, DisplayBox::kWorld);
        float entry = 0.0f;
        // Empty boxes, which components that display nothing return, are passed over before the
        // intersection test. With entries at 7 and 4, the result is 4.
        if (!box.isEmpty() && ray.intersects(box, &entry)) {
            hit = true;
            nearest = std::min(nearest, entry);
        }
    }
    if (distance) *distance = nearest;
    return hit;
}
