/*
 * Shows a sub-scene as a tree of entities under one 3D node hung on the owning entity, and plays
 * keyframe animations on that node. Attaching to the compound builds the tree; the lifecycle calls
 * are then handed on to its entities in creation order, parents before children. The node stays
 * null when there is nothing to build, and the methods that need it then do nothing. Each
 * animation started is kept in a list with a reference of its own until it is stopped or an update
 * finds it done, and the speed and time queries work through that list.
 */
#include "JXComponentSubScene.h"

#include "JXAnimate3D.h"
#include "JXAnimateForever.h"
#include "JXAnimation3D.h"
#include "JXAttributeTable.h"
#include "JXBaseAttribute.h"
#include "JXComponentAnimation3D.h"
#include "JXDebugLog.h"
#include "JXEntityAssetCc.h"
#include "JXMath.h"
#include "JXModelComponentSubScene.h"
#include "JXModelEntityAsset.h"
#include "JXModelKeyframeAnimation.h"
#include "JXModelSubScene.h"
#include "JXSprite3D.h"

#include "3d/AttachNode.h"
#include "3d/Bone3D.h"
#include "3d/Skeleton3D.h"

#include <algorithm>
#include <limits>

namespace {

constexpr float kComponentSubScenePointsPerUnit = 50.0f;
// The step between the global Z of consecutive entities of the sub-scene.
constexpr float kDepthStep = 0.0001f;

}  // namespace

JXComponentSubScene::JXComponentSubScene() { createJsObject("Sub Scene"); }

// Gives back the references this component holds: one for each listed action, the construction
// reference of each entity and the one on the node.
JXComponentSubScene::~JXComponentSubScene()
{
    for (PlayingAnimation& entry : m_playing) entry.action->release();
    m_playing.clear();
    for (JXEntityAssetCc* entity : m_entities) entity->release();
    m_entities.clear();
    if (m_node) m_node->release();
}

// ---- Building ----

void JXComponentSubScene::attachToCompound(JXCompound* compound)
{
    JXComponent::attachToCompound(compound);
    buildSubScene();
}

void JXComponentSubScene::buildSubScene()
{
    const auto model = modelCastExact<JXModelComponentSubScene>(getModel());
    JXEntityAssetCc* owner = getEntity();
    const std::shared_ptr<JXModelSubScene> subScene = model ? model->getScene() : nullptr;
    if (!owner || !subScene) {
        return;  // nothing to show, or nowhere to show it: inert
    }
    m_node = JXSprite3D::create();
    if (!m_node) return;
    m_node->retain();
    // Only the first entity asset of the sub-scene becomes a tree; further ones beside it are not
    // built.
    if (const auto root = subScene->getFirstChild<JXModelEntityAsset>()) {
        std::vector<const JXModelEntityAsset*> path;
        m_rootEntity = createEntityTree(root, m_node, owner->getScreen(), path);
    }
    // playAnimation later asks the node whether it has a skeleton, so this has to be set before
    // the first animation is made.
    m_node->setSkeleton(subScene->getSkeleton());
    m_node->setLightMask(owner->getScreen() ? 1u : 2u);
    // Follows the building of the tree, so that the mask also reaches the entities already hanging
    // below the node.
    m_node->setCameraMask(owner->getCameraMask(), true);
    // Hidden until setActive(true), which comes from start or from a true on "Enabled".
    m_node->setVisible(false);
    placeNode(owner);
}

// Builds the entity of the model, then those of its children, depth first. The path holds the
// models from the root down to the current one, so only a model inside itself is skipped, which
// would otherwise recurse without end. If A holds B twice, both copies are built; if B holds A
// again, that inner A is left out.
JXEntityAssetCc* JXComponentSubScene::createEntityTree(const std::shared_ptr<JXModelEntityAsset>& model,
                                                       fw::Node* parent, JXScreenScene3D* screen,
                                                       std::vector<const JXModelEntityAsset*>& path)
{
    JXEntityAssetCc* entity = JXEntityAssetCc::create(model, screen);
    parent->addChild(entity);
    m_entities.push_back(entity);  // keeps the construction reference
    path.push_back(model.get());
    for (const auto& child : model->getChildrenKindOf<JXModelEntityAsset>()) {
        if (std::find(path.begin(), path.end(), child.get()) != path.end()) {
            debugLog("[JXComponentSubScene] entity \"%s\" contains itself; its copy inside itself is skipped",
                     child->getName().c_str());
            continue;
        }
        createEntityTree(child, entity, screen, path);
    }
    // Taking the model off again is what lets the same model appear once more in a sibling branch.
    path.pop_back();
    return entity;
}

// Position in model units, Euler rotation in degrees, scale as it is; the local Z order follows
// the z position.
void JXComponentSubScene::placeNode(JXEntityAssetCc* owner)
{
    const auto model = modelCastExact<JXModelComponentSubScene>(getModel());
    // A model position of (2, 0, 0.25) becomes (100, 0, 12.5) points, and the local Z order below
    // is then 12; a z of -12.5 gives -12.
    m_node->setPosition3D(model->getPosition() * kComponentSubScenePointsPerUnit);
    m_node->setRotationQuat(quaternionFromEuler(model->getRotation()));
    const fw::Vec3 scale = model->getScale();
    m_node->setScaleX(scale.x);
    m_node->setScaleY(scale.y);
    m_node->setScaleZ(scale.z);
    m_node->setLocalZOrder(truncateTowardZero(m_node->getPositionZ()));
    owner->addChild(m_node);
}

// ---- Lifecycle ----

void JXComponentSubScene::runRemoveHooks()
{
    for (JXEntityAssetCc* entity : m_entities) entity->runRemoveHooks();
}

void JXComponentSubScene::init()
{
    for (JXEntityAssetCc* entity : m_entities) entity->onAddedToScene();
}

// The entities' components start before the node can become visible.
void JXComponentSubScene::start()
{
    for (JXEntityAssetCc* entity : m_entities) entity->startComponents();
    const auto model = modelCastExact<JXModelComponentSubScene>(getModel());
    if (model && model->isEnabledAtStart()) setActive(true);
}

void JXComponentSubScene::update(float dt)
{
    if (m_node) {
        // The node goes first, then the entities; finished actions are dropped last, so one that
        // ends in this update can leave the list at once.
        m_node->update(dt);
        for (JXEntityAssetCc* entity : m_entities) entity->update(dt);
    }
    releaseFinishedAnimations();
}

void JXComponentSubScene::releaseFinishedAnimations()
{
    for (auto entry = m_playing.rbegin(); entry != m_playing.rend();) {
        if (entry->action->isDone()) {
            entry->action->release();
            // Erasing through a reverse iterator: next(entry).base() is the forward iterator to
            // the same element, and the one erase returns, turned round, points to the element
            // before it. With entries 0, 1, 2 and 1 done, the loop goes on at 0 and skips none.
            entry = decltype(entry)(m_playing.erase(std::next(entry).base()));
        } else {
            ++entry;
        }
    }
}

void JXComponentSubScene::setActive(bool active)
{
    JXComponent::setActive(active);
    // Before the node is built only the flag is stored.
    if (!m_node) return;
    m_node->setVisible(active);
    if (active) {
        m_node->resume();
    } else {
        // Pausing leaves the actions on the node and in the list, so activating again continues
        // them instead of starting them over.
        m_node->pause();
    }
}

// Gives the entities rising Z values just above the depth: for 2 they get about 2.0001, 2.0002 and
// 2.0003. Since parents are listed before their children, a child lies above its parent. The
// result is what the base class returns, not the last Z.
float JXComponentSubScene::setGlobalDepth(float depth)
{
    const float stored = JXComponent::setGlobalDepth(depth);
    float z = depth;
    for (JXEntityAssetCc* entity : m_entities) {
        z += kDepthStep;
        entity->setGlobalZOrder(z);
    }
    return stored;
}

// The local z of the node in points, or the largest float when no node was built.
float JXComponentSubScene::getDepth() const
{
    return m_node ? m_node->getPositionZ() : std::numeric_limits<float>::max();
}

void JXComponentSubScene::onBoolSignal(JXComponent*, JXBaseAttribute* port, bool value)
{
    if (port && port->getName() == "Enabled") setActive(value);
}

// ---- Animations ----

fw::ActionInterval* JXComponentSubScene::playAnimation(const std::shared_ptr<JXModelKeyframeAnimation>& animation,
                                                       bool loop)
{
    if (!m_node || !animation) return nullptr;
    // An animation still listed is started over with its existing action, so the loop argument has
    // no effect here: it keeps the mode it was first started with. The list's reference keeps the
    // action alive between the stop and the new run.
    if (const PlayingAnimation* entry = findPlaying(animation)) {
        m_node->stopAction(entry->action);
        m_node->runAction(entry->action);
        return entry->action;
    }
    fw::Animation3D* data = JXAnimation3D::create(animation, m_node->getSkeleton() != nullptr);
    if (!data) {
        // The reader says nothing of a file it cannot read; without this line a damaged or missing
        // file would leave the entity still without a word.
        const std::string path = animation->getPath();
        // One line for each pair of path and name, so repeated attempts do not flood the log.
        if (m_unreadableLogged.insert(path + "#" + animation->getName()).second) {
            debugLog("[JXComponentSubScene] cannot read the keyframe animation \"%s\" from %s: it does not play",
                     animation->getName().c_str(), path.c_str());
        }
        return nullptr;
    }
    fw::ActionInterval* action = JXAnimate3D::create(data);
    if (!action) return nullptr;
    if (loop) {
        action = JXAnimateForever::create(action);
        if (!action) return nullptr;
    }
    // This reference belongs to the list entry; stopAnimation, the clean-up in update or the
    // destructor gives it back.
    action->retain();
    // Has to come before runAction, so that the new action starts under the shortened time, and
    // before the push, so that its own duration does not count.
    fitTransitionTime();
    m_node->runAction(action);
    m_playing.push_back({animation, action});
    return action;
}

// Shortens the transition time, which is static and thus shared by all Animate3D actions, to the
// least time left in a listed animation. With 0.3 s set and an animation at 0.9 of 1.0 s, it drops
// to about 0.1 s. It is not raised again here; setAnimationTransitionTime can do that.
void JXComponentSubScene::fitTransitionTime() const
{
    for (const PlayingAnimation& entry : m_playing) {
        const fw::Animate3D* animate = animateOf(entry);
        if (!animate) continue;
        const float remaining = animate->getDuration() - animate->getElapsed();
        // An elapsed time beyond the duration gives a negative rest, which must not become the
        // transition time.
        if (fw::Animate3D::getTransitionTime() > remaining && remaining >= 0.0f) {
            fw::Animate3D::setTransitionTime(remaining);
        }
    }
}

void JXComponentSubScene::stopAnimation(const std::shared_ptr<JXModelKeyframeAnimation>& animation)
{
    auto entry = std::find_if(m_playing.begin(), m_playing.end(),
                              [&](const PlayingAnimation& each) { return each.animation == animation; });
    if (entry == m_playing.end()) return;
    // Copied out first, because the erase destroys the entry; the reference is given back only
    // after the node has let go of the action.
    fw::ActionInterval* action = entry->action;
    m_playing.erase(entry);
    if (m_node) m_node->stopAction(action);
    action->release();
}

// Stays true after the last frame until an update has removed the finished entry.
bool JXComponentSubScene::isAnimationPlaying(const std::shared_ptr<JXModelKeyframeAnimation>& animation) const
{
    return findPlaying(animation) != nullptr;
}

float JXComponentSubScene::getAnimationSpeed(const std::shared_ptr<JXModelKeyframeAnimation>& animation) const
{
    const PlayingAnimation* entry = findPlaying(animation);
    const fw::Animate3D* animate = entry ? animateOf(*entry) : nullptr;
    return animate ? animate->getSpeed() : 0.0f;
}

void JXComponentSubScene::setAnimationSpeed(const std::shared_ptr<JXModelKeyframeAnimation>& animation, float speed)
{
    const PlayingAnimation* entry = findPlaying(animation);
    if (fw::Animate3D* animate = entry ? animateOf(*entry) : nullptr) animate->setSpeed(speed);
}

// Returns -1 when the animation is not listed, since 0 is a valid time for one that has just
// started.
float JXComponentSubScene::getAnimationTimeElapsed(const std::shared_ptr<JXModelKeyframeAnimation>& animation) const
{
    const PlayingAnimation* entry = findPlaying(animation);
    const fw::Animate3D* animate = entry ? animateOf(*entry) : nullptr;
    return animate ? animate->getElapsed() : -1.0f;
}

// The animation only decides between 0 and the shared value; two listed animations give the same
// answer.
float JXComponentSubScene::getAnimationTransitionTime(const std::shared_ptr<JXModelKeyframeAnimation>& animation) const
{
    return findPlaying(animation) ? fw::Animate3D::getTransitionTime() : 0.0f;
}

void JXComponentSubScene::setAnimationTransitionTime(const std::shared_ptr<JXModelKeyframeAnimation>& animation,
                                                     float seconds)
{
    // The new time applies to every Animate3D, not just this animation, and a negative one is
    // ignored.
    if (findPlaying(animation) && seconds >= 0.0f) fw::Animate3D::setTransitionTime(seconds);
}

std::vector<std::shared_ptr<JXModelKeyframeAnimation>> JXComponentSubScene::getAnimations() const
{
    std::vector<std::shared_ptr<JXModelKeyframeAnimation>> animations;
    for (const PlayingAnimation& entry : m_playing) animations.push_back(entry.animation);
    return animations;
}

// Matches by model pointer, not by name or path. The result points into the list and is valid only
// until an entry is added or removed.
const JXComponentSubScene::PlayingAnimation* JXComponentSubScene::findPlaying(
    const std::shared_ptr<JXModelKeyframeAnimation>& animation) const
{
    auto entry = std::find_if(m_playing.begin(), m_playing.end(),
                              [&](const PlayingAnimation& each) { return each.animation == animation; });
    return entry == m_playing.end() ? nullptr : &*entry;
}

// A looped animation is listed by its repeating wrapper, so the Animate3D with the speed and the
// times has to be taken from inside it; null if there is none.
fw::Animate3D* JXComponentSubScene::animateOf(const PlayingAnimation& entry)
{
    if (auto* forever = dynamic_cast<fw::RepeatForever*>(entry.action)) {
        return dynamic_cast<fw::Animate3D*>(forever->getInnerAction());
    }
    return dynamic_cast<fw::Animate3D*>(entry.action);
}

// ---- Bones, attach nodes and colour ----

void JXComponentSubScene::getJointValue(const std::string& boneName, fw::Vec3& translation, fw::Quaternion& rotation,
                                        fw::Vec3& scale, float& weight) const
{
    // For an unknown bone or without a skeleton the scale comes back as zero, while translation,
    // rotation and weight keep the caller's values.
    scale = fw::Vec3(0.0f, 0.0f, 0.0f);
    fw::Skeleton3D* skeleton = m_node ? m_node->getSkeleton() : nullptr;
    const fw::Bone3D* bone = skeleton ? skeleton->getBoneByName(boneName) : nullptr;
    if (!bone) return;
    float t[3];
    float r[4];
    float s[3];
    bone->getAnimationValue(t, r, s, &weight);
    translation = fw::Vec3(t[0], t[1], t[2]);
    rotation = fw::Quaternion(r[0], r[1], r[2], r[3]);
    scale = fw::Vec3(s[0], s[1], s[2]);
}

void JXComponentSubScene::setJointValue(const std::string& boneName, const fw::Vec3& translation,
                                        const fw::Quaternion& rotation, const fw::Vec3& scale, float weight)
{
    fw::Skeleton3D* skeleton = m_node ? m_node->getSkeleton() : nullptr;
    fw::Bone3D* bone = skeleton ? skeleton->getBoneByName(boneName) : nullptr;
    if (!bone) return;
    const float t[3] = {translation.x, translation.y, translation.z};
    const float r[4] = {rotation.x, rotation.y, rotation.z, rotation.w};
    const float s[3] = {scale.x, scale.y, scale.z};
    // The rotation goes in as x, y, z, w, the order in which getJointValue reads it back.
    bone->setAnimationValue(t, r, s, nullptr, weight, fw::Bone3D::BLEND_MANUAL);
}

void JXComponentSubScene::attachEntity(const std::string& boneName, JXEntityCc* entity)
{
    if (!m_node || !entity) return;
    fw::AttachNode* attachNode = m_node->getAttachNode(boneName);
    // Checked before the entity is detached, so an unknown bone leaves it where it was.
    if (!attachNode) return;
    // Removal from the old parent may drop the last reference; this one keeps the entity alive
    // until the attach node holds it.
    entity->retain();
    entity->removeFromParent();
    attachNode->addChild(entity);
    // Gives the attach node and what hangs below it the entity's camera mask, so the same cameras
    // draw them.
    attachNode->setCameraMask(entity->getCameraMask(), true);
    entity->release();
}

std::vector<JXComponentAnimation3D*> JXComponentSubScene::getMeshComponents() const
{
    std::vector<JXComponentAnimation3D*> meshes;
    for (const JXEntityAssetCc* entity : m_entities) {
        const std::vector<JXComponentAnimation3D*> own = entity->getAnimation3DComponents();
        meshes.insert(meshes.end(), own.begin(), own.end());
    }
    return meshes;
}

// Reaches the mesh components present at this moment; the colour is not stored here for later
// ones.
void JXComponentSubScene::setColor(const fw::Color4F& color)
{
    for (JXComponentAnimation3D* mesh : getMeshComponents()) mesh->setColor(color);
}
