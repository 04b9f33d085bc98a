/*
 * Runs the per-frame life of a field object: update() applies a deferred state, then updates
 * components, then children, drops children marked for removal and last sets visibility. State
 * changes and activation are passed on to the components, which the object owns. The rest answers
 * questions about its place in the field: its rectangle, its physics box, whether it is in view
 * and its sorting order.
 */
#include "JXPObject.h"

#include "JXAnimationNode.h"
#include "JXBaseModelObject.h"
#include "JXComponentHealth.h"
#include "JXComponentMove.h"
#include "JXGameLayer.h"
#include "JXGameplayTuningAccess.h"
#include "app/Director.h"

#include <box2d/box2d.h>

#include <algorithm>

JXPObject::JXPObject(std::shared_ptr<JXBaseModelObject> model) : m_model(std::move(model)) {}

JXPObject::~JXPObject()
{
    // Components go first, while the model and the script wrapper of their owner still exist.
    m_components.clear();
    m_model.reset();
    destroyJsObject();
}

void JXPObject::update(float dt)
{
    // Applied before the components run, so they already see the new state in this update.
    if (m_pendingState != kNoPendingState) {
        setState(m_pendingState);
        m_pendingState = kNoPendingState;
    }
    for (const auto& component : m_components) {
        component->update(dt);
    }

    // Children are updated before any is removed, so that removal does not disturb the walk. The
    // walk holds a copy of the list, each child retained, because a child's update may add or
    // remove siblings.
    std::vector<JXPObject*> toRemove;
    const std::vector<fw::Node*> children = getChildren();
    for (fw::Node* child : children) {
        child->retain();
    }
    for (fw::Node* child : children) {
        child->update(dt);
        auto* object = dynamic_cast<JXPObject*>(child);
        // The parent is checked again because the child's own update may have moved it elsewhere.
        if (object && object->getState() == kStateRemove && object->getParent() == this) {
            toRemove.push_back(object);
        }
    }
    for (JXPObject* object : toRemove) {
        removeChild(object, true);
    }
    // Released only after the removals, since toRemove holds plain pointers to these children.
    for (fw::Node* child : children) {
        child->release();
    }

    // Comes last so that movement made in this update counts; it also overrides visibility set on
    // the object earlier.
    setVisible(isInView());
}

void JXPObject::activate()
{
    for (const auto& component : m_components) {
        component->onOwnerActivate();
    }
}

void JXPObject::resetTimer() {}

void JXPObject::setState(int state)
{
    // Stored before the hooks run because they read it from the owner. Setting the same state
    // again still calls them.
    m_state = state;
    for (const auto& component : m_components) {
        component->onOwnerStateChange();
    }
}

fw::Rect JXPObject::getFieldRect() const
{
    fw::Vec2 position = getPosition();
    const fw::Node* parent = getParent();
    // Only the direct parent is added. An object at (30, 20) under a parent at (200, 100) is
    // centred on (230, 120), so its square starts at (180, 70).
    if (parent && parent != m_gameLayer) {
        position += parent->getPosition();
    }
    return fw::Rect(position.x - 50.0f, position.y - 50.0f, 100.0f, 100.0f);
}

void JXPObject::trigger() { m_triggered = true; }

b2Body* JXPObject::getBody() const { return m_body; }

std::array<float, 4> JXPObject::getPhysicsBox() const
{
    const b2Body* body = getBody();
    const b2Fixture* fixture = body ? body->GetFixtureList() : nullptr;
    // A shape without children has no box at index 0 to read.
    if (!fixture || fixture->GetShape()->GetChildCount() < 1) {
        return {0.0f, 0.0f, 0.0f, 0.0f};
    }
    const b2AABB& box = fixture->GetAABB(0);
    return {box.lowerBound.x, box.lowerBound.y, box.upperBound.x, box.upperBound.y};
}

void JXPObject::setSpawnedByCharacter(bool spawned) { m_spawnedByCharacter = spawned; }

void JXPObject::setGameLayer(fw::Node* layer) { m_gameLayer = layer; }

void JXPObject::setType(int kindBits) { m_kindBits = kindBits; }

void JXPObject::setOpacity(float opacity) { m_opacity = opacity; }

// The last child with a positive tag decides alone; earlier tagged children do not count, even
// when visible.
bool JXPObject::lastTaggedChildVisible(bool* hasTaggedChild) const
{
    const fw::Node* last = nullptr;
    for (const fw::Node* child : getChildren()) {
        if (child->getTag() > 0) {
            last = child;
        }
    }
    *hasTaggedChild = last != nullptr;
    return last && last->isVisible();
}

bool JXPObject::isInView() const
{
    bool hasTaggedChild = false;
    // A visible tagged child keeps the object shown wherever it is in the field.
    if (lastTaggedChildVisible(&hasTaggedChild)) {
        return true;
    }
    // Without a layer there is no scroll position to compare with, so the object counts as in
    // view.
    if (!m_gameLayer) {
        return true;
    }
    const JXGameplayTuningAccess::ViewMargins margins = JXGameplayTuningAccess::currentViewMargins();
    const float back = margins.back;
    const float sides = margins.sides;
    const fw::Vec2 offset = margins.offset;
    const fw::Vec2& layer = m_gameLayer->getPosition();
    const fw::Size& window = fw::Director::getInstance()->getWinSize();
    // The layer moves opposite to the view, hence the minus signs. With the layer at (-300, 0),
    // back 100, sides 50, no offset and a 960 x 640 window, the view spans x 200 to 1360 and y -50
    // to 690.
    const fw::Rect view(-layer.x - back - offset.x, -layer.y - sides - offset.y, window.width + 2.0f * back,
                        window.height + 2.0f * sides);
    return view.intersectsRect(getFieldRect());
}

bool JXPObject::blocksLight() const { return false; }

void JXPObject::setEnabled(bool enabled) { m_enabled = enabled; }

void JXPObject::addComponent(std::unique_ptr<JXComponent> component)
{
    // Null is dropped here, which lets the loops over the list call components without a check.
    if (component) {
        m_components.push_back(std::move(component));
    }
}

// The pointers stay owned by this object and are valid only while it lives.
std::vector<JXComponent*> JXPObject::getComponents() const
{
    std::vector<JXComponent*> components;
    components.reserve(m_components.size());
    for (const auto& component : m_components) {
        components.push_back(component.get());
    }
    return components;
}

JXComponentHealth* JXPObject::getHealthComponent() const
{
    for (const auto& component : m_components) {
        if (auto* health = dynamic_cast<JXComponentHealth*>(component.get())) {
            return health;
        }
    }
    return nullptr;
}

// Pairs components by index, so both objects should have them added in the same order. With 3 here
// and 5 in the other, the first 3 are set.
void JXPObject::copyComponentStates(const JXPObject& other)
{
    const std::size_t count = std::min(m_components.size(), other.m_components.size());
    for (std::size_t i = 0; i < count; ++i) {
        const bool active = other.m_components[i]->isActive();
        if (auto* move = dynamic_cast<JXComponentMove*>(m_components[i].get())) {
            move->setMoving(active, true);
        } else {
            m_components[i]->setActive(active);
        }
    }
}

int JXPObject::getFieldZOrder() const
{
    const JXPObject* topmost = this;
    const fw::Node* parent = getParent();
    // Climbs while the parent is itself an object. If A with local z order 5 lies in the layer and
    // holds B, which holds C, then C answers 5. A missing parent or another kind of node ends the
    // climb and gives 0.
    while (const auto* object = dynamic_cast<const JXPObject*>(parent)) {
        topmost = object;
        parent = object->getParent();
    }
    if (const auto* animation = dynamic_cast<const JXAnimationNode*>(parent)) {
        return animation->getFieldZOrder();
    }
    if (dynamic_cast<const JXGameLayer*>(parent)) {
        return topmost->getLocalZOrder();
    }
    return 0;
}
