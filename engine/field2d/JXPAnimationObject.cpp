/*
 * Builds one runtime node for each drawable object of an animation model and drives those nodes as
 * a unit. The constructor makes the nodes, hangs each under its parent object's node or this one,
 * poses them at time 0, then measures the footprint; each step relies on the one before. The
 * resulting map from model object to node is the state that nearly every later call walks, picking
 * its targets by model kind or node type. Entity proxies are set aside and become field objects
 * only through spawnObjects. Time advances in update, which also detects the end and forwards the
 * frame to the nodes.
 */
#include "JXPAnimationObject.h"

#include "JXDebugLog.h"
#include "JXModelAnimation.h"
#include "JXModelObject.h"
#include "JXModelObjectAssetPowerup.h"
#include "JXModelObjectAssetUnit.h"
#include "JXModelObjectEntityProxy.h"
#include "JXModelObjectFlag.h"
#include "JXModelObjectImage.h"
#include "JXModelObjectLabel.h"
#include "JXModelObjectLight.h"
#include "JXModelObjectParticles.h"
#include "JXModelObjectTrail.h"
#include "JXModelScreenScene.h"
#include "JXPGameFieldCamera.h"
#include "JXPObjectAsset.h"
#include "JXPObjectAssetParticles.h"
#include "JXPObjectImage.h"
#include "JXPObjectText.h"
#include "JXPScreen.h"
#include "JXPScreenScene.h"
#include "JXScreenNavigatorAccess.h"
#include "JXScriptAnimation.h"
#include "JXTruncate.h"

#include <box2d/box2d.h>

#include <cstdint>

namespace {

constexpr int kPowerupKind = 4;
constexpr double kDurationFramesPerSecond = 30.0;

// Animation nodes under construction on the call stack.
int g_nesting = 0;

// Counts one level for as long as a constructor is building its nodes, and gives it back on any
// exit from that scope. Copying is deleted because a copy would decrement the counter a second
// time.
class NestingScope {
public:
    NestingScope() { ++g_nesting; }
    ~NestingScope() { --g_nesting; }
    NestingScope(const NestingScope&) = delete;
    NestingScope& operator=(const NestingScope&) = delete;
};

// The navigator's running game field when its screen model is a game-screen model; else null.
JXPScreenScene* runningField()
{
    JXScreenNavigatorAccess* navigator = JXScreenNavigatorAccess::getInstalled();
    JXPScreenScene* field = navigator ? navigator->getGameScreenNode() : nullptr;
    // No navigator, no field and a screen model of another kind all end in null, so callers need a
    // single test before they use the game layer or the world.
    if (!field || !modelCast<JXModelScreenScene>(std::shared_ptr<JXModel>(field->getModel()))) {
        return nullptr;
    }
    return field;
}

// The game-field kinds the asset object factory makes inside an animation.
bool isFieldObjectModel(const std::shared_ptr<JXModelObject>& child)
{
    // The matches are exact: a model derived from one of these kinds is not taken here and goes on
    // to the image and label tests in makeObjectNodes.
    return modelCastExact<JXModelObjectAssetUnit>(child) || modelCastExact<JXModelObjectParticles>(child) ||
           modelCastExact<JXModelObjectLight>(child) || modelCastExact<JXModelObjectTrail>(child) ||
           modelCastExact<JXModelObjectFlag>(child) || modelCastExact<JXModelObjectAssetPowerup>(child);
}

bool isExactImageOrLabel(const std::shared_ptr<JXModelObject>& child)
{
    // A model derived from the image kind gets an image node in makeObjectNodes but does not pass
    // this test, so setColor4F leaves its colour alone.
    return modelCastExact<JXModelObjectImage>(child) || modelCastExact<JXModelObjectLabel>(child);
}

}  // namespace

// Strict ordering for the node map, by id and then by address. Both pointers must be non-null,
// which makeObjectNodes and getObjectNode check before they touch the map. An id must not change
// while its model is a key, or lookups would miss it. std::less is used because it orders
// unrelated pointers consistently, which a plain < does not promise.
bool JXPAnimationObject::ModelOrder::operator()(const std::shared_ptr<JXModelObject>& a,
                                                const std::shared_ptr<JXModelObject>& b) const
{
    if (a->getId() != b->getId()) {
        return a->getId() < b->getId();
    }
    return std::less<const JXModelObject*>()(a.get(), b.get());
}

// ---- construction -------------------------------------------------------------------------------

JXPAnimationObject* JXPAnimationObject::create(const std::shared_ptr<JXModelAnimation>& model, fw::Node* owner,
                                               bool activateSpawners)
{
    (void)owner;
    auto* node = new JXPAnimationObject(model, activateSpawners);
    // The caller has to retain the node or add it to a parent before the autorelease pool drains.
    node->autorelease();
    return node;
}

// The script wrapper is made before the early returns, so a node without a model still has one for
// the destructor to destroy. Without a model, or past the nesting limit, the node stays valid but
// has no object nodes, and the walks over the map do nothing.
JXPAnimationObject::JXPAnimationObject(const std::shared_ptr<JXModelAnimation>& animationModel, bool activateSpawners)
    : model(animationModel)
{
    init();
    createJsObject(AnimationScriptClassRecord());
    if (!model) {
        return;
    }
    // The counter holds the builds already under way: the outermost sees 0, the sixteenth sees 15
    // and goes ahead, and the seventeenth sees 16 and stops. The model stays set in that case, so
    // getFrameCount still reports the listed objects.
    if (g_nesting >= kMaxNesting) {
        debugLog("Warning: animation nesting too deep");
        return;
    }
    const NestingScope scope;
    makeObjectNodes(activateSpawners);
    nestObjectNodes();
    placeObjectNodes();
    updateRect();
}

JXPAnimationObject::~JXPAnimationObject()
{
    // The liveness token goes first, before any of the state its handles lead to is torn down.
    liveness.reset();
    for (const auto& [child, node] : objectNodes) {
        // Balances the retain made in makeObjectNodes. The map holds that reference whether or not
        // the node is still attached to a parent.
        node->release();
    }
    objectNodes.clear();
    entityProxies.clear();
    model.reset();
    animationEndedCallback = nullptr;
    destroyJsObject();
}

// Turns the model's object list into nodes, testing the kinds from the most specific to the most
// general. Nothing is attached yet: a parent object may come later in the list than its child, so
// nesting waits until the map is complete.
void JXPAnimationObject::makeObjectNodes(bool activateSpawners)
{
    const float speed = model->getSpeed();
    const bool loop = model->getLoop();
    for (const std::shared_ptr<JXModelObject>& child : model->getObjects()) {
        if (!child) {
            continue;
        }
        fw::Node* node = nullptr;
        if (auto proxy = modelCastExact<JXModelObjectEntityProxy>(child)) {
            // Proxies get no entry in the map, so play, opacity, colour and the other walks do not
            // reach them, and getObjectNode answers null for their index.
            entityProxies.push_back(std::move(proxy));
            continue;
        }
        if (isFieldObjectModel(child)) {
            node = makeFieldObject(child, activateSpawners);
        } else if (auto imageModel = modelCast<JXModelObjectImage>(child)) {
            if (JXPObjectImage* image = JXPObjectImage::create(imageModel, speed, loop)) {
                // A frame sits where the animation puts it on its object, which moves with the
                // level: keeping it to the window's edges would part it from its body in any
                // window of another shape than the design's.
                image->setAnchoredToScreenEdges(false);
                // Blending is only ever switched on here; with the flag unset the image keeps
                // whatever its own creation chose.
                if (model->isAdditiveBlending()) {
                    image->setAdditiveBlending(true);
                }
                node = image;
            }
        } else if (auto labelModel = modelCastExact<JXModelObjectLabel>(child)) {
            if (JXPObjectText* text = JXPObjectText::create(labelModel)) {
                // This tag lasts until the animation gets a parent, when setParent overwrites it
                // with the parent's tag.
                text->setTag(labelModel->getId());
                JXPScreenScene* field = runningField();
                text->setGameLayer(field ? field->getGameLayer() : nullptr);
                node = text;
            }
        } else {
            debugLog("Warning uknown object type");
            continue;
        }
        // A factory that returned null leaves no entry, so the map never holds a null node and the
        // walks can call through it without a test.
        if (node) {
            node->retain();
            objectNodes[child] = node;
        }
    }
}

// Makes a unit, particle, light, trail, flag or power-up node and ties it to the running field.
// Outside a field the node gets no game layer and no physics setup.
fw::Node* JXPAnimationObject::makeFieldObject(const std::shared_ptr<JXModelObject>& child, bool activateSpawners)
{
    JXPObjectAsset* object = JXPObjectAsset::create(child);
    if (!object) {
        return nullptr;
    }
    const bool spawner = child->hasSpawnerComponent();
    // With activateSpawners false the object's flag is not touched at all, rather than set to
    // false.
    if (activateSpawners) {
        object->setSpawnedByCharacter(spawner);
    }
    // This writes to the model, not to the node, so it outlasts this animation. nestObjectNodes
    // later reads the depth as the child's z order, which puts a spawner of depth 0 behind
    // siblings at 0. Any other depth is kept, and a second build finds -1 and changes nothing.
    if (spawner && child->getZDepth() == 0) {
        child->setZDepth(-1);
    }
    if (JXPScreenScene* field = runningField()) {
        object->setGameLayer(field->getGameLayer());
        object->initPhysics(field->getWorld(), true);
    } else {
        object->setGameLayer(nullptr);
    }
    // The type is tested as a bit mask: 6 & 4 is 4 and counts, 3 & 4 is 0 and does not.
    if (object->getType() & kPowerupKind) {
        object->setFollowsNode(true);
    }
    return object;
}

// Attaches each node under its parent object's node when that parent belongs to this animation,
// else directly under this node. Walking the map in id order fixes the order in which siblings of
// equal depth are added.
void JXPAnimationObject::nestObjectNodes()
{
    for (const auto& [child, node] : objectNodes) {
        fw::Node* holder = this;
        for (const std::shared_ptr<JXModel>& parent : child->getParents()) {
            if (auto parentObject = modelCast<JXModelObject>(parent)) {
                const auto found = objectNodes.find(parentObject);
                // Only the first parent that is an object model decides. If it has no node here,
                // or leads back to the child's own node, the child stays directly under this
                // animation.
                if (found != objectNodes.end() && found->second != node) {
                    holder = found->second;
                }
                break;
            }
        }
        holder->addChild(node, child->getZDepth());
    }
}

// Poses each node at time 0. It must follow nestObjectNodes, since it reads the size of the node's
// parent, which is null before nesting.
void JXPAnimationObject::placeObjectNodes()
{
    for (const auto& [child, node] : objectNodes) {
        if (modelCastExact<JXModelObjectLabel>(child)) {
            continue;  // labels keep the position their text object gave them
        }
        const fw::Size& holder = node->getParent()->getContentSize();
        const fw::Vec2 position = child->getPosition(0.0f, 0);
        // Model positions count from the holder's centre, node positions from its corner. In a
        // holder of 200 x 100, a model position of (10, -5) becomes (110, 45).
        node->setPosition(holder.width / 2 + position.x, holder.height / 2 + position.y);
        node->setRotation(child->getRotation(0.0f, 0));
        const fw::Vec2 scale = child->getScale(0.0f, 0);
        node->setScaleX(scale.x);
        node->setScaleY(scale.y);
    }
}

void JXPAnimationObject::updateRect()
{
    rect = fw::Rect(0.0f, 0.0f, 0.0f, 0.0f);
    const fw::Vec2& centre = getPosition();
    // Only direct children count; nodes nested under another object do not widen the rectangle. A
    // child of 40 x 20 at scale 2, with this node at (100, 50), gives a box from (60, 30) to (140,
    // 70). The result is a snapshot, so moving the node later needs another call.
    for (const fw::Node* child : getChildren()) {
        const double width = static_cast<double>(child->getContentSize().width) * child->getScaleX();
        const double height = static_cast<double>(child->getContentSize().height) * child->getScaleY();
        const fw::Rect box(static_cast<float>(centre.x - width / 2), static_cast<float>(centre.y - height / 2),
                           static_cast<float>(width), static_cast<float>(height));
        rect = rect.unionWithRect(box);
    }
}

// ---- walks --------------------------------------------------------------------------------------

template <class Visit>
void JXPAnimationObject::forEachImage(Visit visit) const
{
    // The visitor runs while the map is being walked, so it must not add or remove entries.
    for (const auto& [child, node] : objectNodes) {
        if (auto* image = dynamic_cast<JXPObjectImage*>(node)) {
            visit(*image);
        }
    }
}

template <class Visit>
void JXPAnimationObject::forEachParticles(Visit visit) const
{
    for (const auto& [child, node] : objectNodes) {
        if (auto* particles = dynamic_cast<JXPObjectAssetParticles*>(node)) {
            visit(*particles);
        }
    }
}

// ---- operations ---------------------------------------------------------------------------------

void JXPAnimationObject::play()
{
    // Object nodes other than images and particles are not told about play or stop; they simply go
    // on receiving update.
    elapsed = 0.0f;
    forEachImage([](JXPObjectImage& image) { image.restart(); });
    forEachParticles([](JXPObjectAssetParticles& particles) { particles.resume(); });
}

void JXPAnimationObject::stop()
{
    elapsed = 0.0f;
    forEachImage([](JXPObjectImage& image) { image.stopFrameAnimation(); });
    forEachParticles([](JXPObjectAssetParticles& particles) { particles.stopEmitters(); });
}

void JXPAnimationObject::setFrame(int frame)
{
    // The cast turns a negative frame into a very large unsigned number before it reaches the
    // images.
    forEachImage([frame](JXPObjectImage& image) { image.showFrame(static_cast<unsigned int>(frame)); });
}

void JXPAnimationObject::setOpacity(float value)
{
    opacity = value;
    for (const auto& [child, node] : objectNodes) {
        // The test is on the exact model kind, so an image node made from a derived image model
        // takes the general opacity path below. Nodes that are not game objects are passed over.
        if (modelCastExact<JXModelObjectImage>(child)) {
            if (auto* image = dynamic_cast<JXPObjectImage*>(node)) {
                image->setAlpha(value);
            }
        } else if (auto* object = dynamic_cast<JXPObject*>(node)) {
            object->setOpacity(value);
        }
    }
}

void JXPAnimationObject::setColor4F(const fw::Color4F& color)
{
    setOpacity(color.a);
    // Truncation rounds down: a component of 0.5 gives 127.5 and is stored as 127, while 1.0 gives
    // 255.
    const fw::Color3B rgb(truncateTo<std::uint8_t>(color.r * 255.0f), truncateTo<std::uint8_t>(color.g * 255.0f),
                          truncateTo<std::uint8_t>(color.b * 255.0f));
    for (const auto& [child, node] : objectNodes) {
        if (isExactImageOrLabel(child)) {
            node->setColor(rgb);
        }
    }
}

void JXPAnimationObject::setAdditiveBlending(bool additive)
{
    for (const auto& [child, node] : objectNodes) {
        if (modelCastExact<JXModelObjectImage>(child)) {
            if (auto* image = dynamic_cast<JXPObjectImage*>(node)) {
                image->setAdditiveBlending(additive);
            }
        }
    }
}

// Creates a fresh set of objects from the stored proxies at each call. They are handed to the
// field and not entered in the map, so this node does not later fade, stop or update them through
// its walks.
void JXPAnimationObject::spawnObjects()
{
    if (entityProxies.empty()) {
        return;
    }
    auto* field = dynamic_cast<JXPScreenScene*>(JXPScreen::getRunningScreen());
    // Box2D does not allow bodies to be created while the world is locked in a step, so a call
    // from inside a contact callback spawns nothing and is not repeated later.
    if (!field || !field->getWorld() || field->getWorld()->IsLocked()) {
        return;
    }
    for (const std::shared_ptr<JXModelObjectEntityProxy>& proxy : entityProxies) {
        JXPObjectAsset* object = JXPObjectAsset::create(proxy);
        if (!object) {
            continue;
        }
        object->setPosition(proxy->getPosition(0.0f, 0));
        object->setRotation(proxy->getRotation(0.0f, 0));
        const fw::Vec2 scale = proxy->getScale(0.0f, 0);
        object->setScaleX(scale.x);
        object->setScaleY(scale.y);
        // On the field's game layer, where this node's transform places it.
        field->attachToParent(object, this);
    }
}

void JXPAnimationObject::setChildrenOwner(fw::Node* gameLayer)
{
    for (const auto& [child, node] : objectNodes) {
        if (auto* object = dynamic_cast<JXPObject*>(node)) {
            object->setGameLayer(gameLayer);
        }
    }
}

int JXPAnimationObject::getFrameCount() const { return model ? static_cast<int>(model->getObjects().size()) : 0; }

int JXPAnimationObject::getDurationFrames() const
{
    // A duration of 1.25 seconds gives 37.5 and so 37 frames.
    return model ? truncateTo<int>(model->getDuration() * kDurationFramesPerSecond) : 0;
}

fw::Node* JXPAnimationObject::getObjectNode(int index) const
{
    if (!model || index < 0) {
        return nullptr;
    }
    const std::shared_ptr<JXModelObject> child = model->getObjectAt(static_cast<std::size_t>(index));
    if (!child) {
        return nullptr;
    }
    // The index refers to the model's list, whereas the map is sorted by id, so the lookup has to
    // go through the child model.
    const auto found = objectNodes.find(child);
    return found == objectNodes.end() ? nullptr : found->second;
}

// ---- framework overrides ------------------------------------------------------------------------

fw::Rect JXPAnimationObject::getBoundingBox() const
{
    fw::Rect box(0.0f, 0.0f, 0.0f, 0.0f);
    const fw::Rect zero = box;
    for (const fw::Node* child : getChildren()) {
        // The zero rectangle marks that no box has been taken yet. Merging into it would stretch
        // the result to the origin even when the children all lie far from it.
        if (box.equals(zero)) {
            box = child->getBoundingBox();
        } else {
            box.merge(child->getBoundingBox());
        }
    }
    return box;
}

void JXPAnimationObject::pause()
{
    // The time in elapsed is not held: while the owner keeps calling update it runs on, and the
    // end callback can still fire.
    forEachImage([](JXPObjectImage& image) { image.pause(); });
}

void JXPAnimationObject::resume()
{
    forEachImage([](JXPObjectImage& image) { image.resume(); });
}

void JXPAnimationObject::setGlobalZOrder(float globalZOrder)
{
    fw::Node::setGlobalZOrder(globalZOrder);
    for (const auto& [child, node] : objectNodes) {
        node->setGlobalZOrder(globalZOrder);
    }
}

void JXPAnimationObject::setParent(fw::Node* parent)
{
    fw::Node::setParent(parent);
    // Detaching keeps the last tag on this node and its objects.
    if (!parent) {
        return;
    }
    setTag(parent->getTag());
    for (const auto& [child, node] : objectNodes) {
        node->setTag(parent->getTag());
    }
}

void JXPAnimationObject::setVisible(bool visible)
{
    fw::Node::setVisible(visible);
    for (const auto& [child, node] : objectNodes) {
        node->setVisible(visible);
    }
}

// Advances the time, handles the end of the animation, then updates the objects. Without a model
// the speed is 0, so elapsed stands still.
void JXPAnimationObject::update(float dt)
{
    const float speed = model ? model->getSpeed() : 0.0f;
    if (isVisible()) {
        elapsed += speed * dt;
    }
    // The comparison is strict, so reaching the duration exactly does not end the run. A model
    // that does not loop also starts again from 0, so its callback comes round once per duration
    // while the node is visible and updated.
    if (model && elapsed > model->getDuration()) {
        elapsed = 0.0f;
        if (animationEndedCallback) {
            // A copy: the callback may replace itself.
            const std::function<void()> callback = animationEndedCallback;
            callback();
        }
        // The node's members are read again after the callback, so the callback must leave this
        // node alive.
        if (!model->getLoop()) {
            forEachImage([](JXPObjectImage& image) { image.pause(); });
            forEachParticles([](JXPObjectAssetParticles& particles) { particles.stopEmitters(); });
        }
    }
    // Visibility is asked a second time because the callback may have changed it; a node hidden
    // there does not update its objects in this frame.
    if (!isVisible()) {
        return;
    }
    // A copy of the walk, each node retained: an object's update may take objects off the node.
    std::vector<fw::Node*> nodes;
    nodes.reserve(objectNodes.size());
    for (const auto& [child, node] : objectNodes) {
        node->retain();
        nodes.push_back(node);
    }
    for (fw::Node* node : nodes) {
        // Particle nodes get the raw frame time, other nodes the time scaled by the model's speed:
        // at speed 2 an image moves on by 2/60 s in a frame of 1/60 s.
        node->update(dynamic_cast<JXPObjectAssetParticles*>(node) ? dt : speed * dt);
    }
    // The releases wait until every update has run, since one object's update may drop another
    // that comes later in the copy.
    for (fw::Node* node : nodes) {
        node->release();
    }
}

int JXPAnimationObject::getParentZOrder() const
{
    const fw::Node* parent = getParent();
    return parent ? parent->getLocalZOrder() : getLocalZOrder();
}

int JXPAnimationObject::getFieldZOrder() const
{
    // Keeps the outermost animation found so far. For an animation inside a unit inside a second
    // animation, which hangs on a unit of z order 5 in the game layer, the walk ends with the
    // second animation and returns 5. A node of any other kind on the way ends the walk with 0.
    const JXPAnimationObject* last = this;
    for (const fw::Node* node = getParent(); node; node = node->getParent()) {
        if (dynamic_cast<const JXPGameFieldCamera*>(node)) {
            return last->getParentZOrder();
        }
        if (const auto* animation = dynamic_cast<const JXPAnimationObject*>(node)) {
            last = animation;
        } else if (!dynamic_cast<const JXPObject*>(node)) {
            return 0;
        }
    }
    return 0;
}
