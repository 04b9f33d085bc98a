#pragma once
// Base of every runtime object of the 2D game field and of the UI screens' text widget: a node
// bound to its placed-object model, with an integer state, kind bits, an optional Box2D body,
// the game layer it lives in and the behaviour components it owns.
//
// Every frame update applies a state deferred by setPendingState (contact handlers run while the
// physics world is locked, so they defer), updates the components and the children, removes the
// children that reached state 7 (to be removed; 4 is dead) and shows the object only while it is
// in the visible part of the field. Scripts see it through its wrapper (JXJsObject), made by the
// subclasses with their own script class. Main thread only.
//
// The 2D field's objects know five of these operations by their other names: wakeUp and the
// awake flag are trigger / isTriggered, setAnimated is setSpawnedByCharacter, setMovementEnabled
// is setEnabled, castsShadow is blocksLight and getLayerZOrder is getFieldZOrder.
#include "JXJsObject.h"
#include "base/Rect.h"
#include "scene/Node.h"

#include <array>
#include <memory>
#include <vector>

class JXBaseModelObject;
class JXComponent;
class JXComponentHealth;
class b2Body;

class JXPObject : public fw::Node, public JXJsObject {
public:
    static constexpr int kStateDead = 4;
    static constexpr int kStateRemove = 7;
    static constexpr int kNoPendingState = -1;

    explicit JXPObject(std::shared_ptr<JXBaseModelObject> model);
    // Deletes the components; the wrapper then reports "null reference".
    ~JXPObject() override;

    void update(float dt) override;

    // The fourteen operations subclasses extend, in this order.
    // Every component gets its activation hook, in list order.
    virtual void activate();
    // Nothing here; the text widget restarts its elapsed time.
    virtual void resetTimer();
    // Stores the state and tells every component (which reads the state from its owner).
    virtual void setState(int state);
    // The 100 x 100 square centred on the position, plus the parent's position when the parent
    // is not the game layer.
    virtual fw::Rect getFieldRect() const;
    virtual void trigger();
    virtual b2Body* getBody() const;
    // The broad-phase box (lower x, lower y, upper x, upper y) in Box2D metres of the first proxy
    // of the body's first fixture; all zero without a body or fixture.
    virtual std::array<float, 4> getPhysicsBox() const;
    virtual void setSpawnedByCharacter(bool spawned);
    virtual void setGameLayer(fw::Node* layer);
    virtual void setType(int kindBits);
    // Only stored (0..1): subclasses and the animation node apply it.
    virtual void setOpacity(float opacity);
    // The node's own opacity (0..255) stays callable beside it: a whole-number argument is then
    // ambiguous instead of silently read as a fraction.
    using fw::Node::setOpacity;
    virtual bool isInView() const;
    // Whether the object's fixtures block the 2D light.
    virtual bool blocksLight() const;
    virtual void setEnabled(bool enabled);

    const std::shared_ptr<JXBaseModelObject>& getModel() const { return m_model; }
    int getState() const { return m_state; }
    // Applied at the start of the next update; kNoPendingState for none.
    void setPendingState(int state) { m_pendingState = state; }
    int getPendingState() const { return m_pendingState; }
    bool isTriggered() const { return m_triggered; }
    bool isSpawnedByCharacter() const { return m_spawnedByCharacter; }
    fw::Node* getGameLayer() const { return m_gameLayer; }
    int getType() const { return m_kindBits; }
    float getObjectOpacity() const { return m_opacity; }
    bool isEnabled() const { return m_enabled; }
    // Not owned by Box2D's side: the game field makes and destroys the body.
    void setBody(b2Body* body) { m_body = body; }

    // The object owns its components and deletes them with itself.
    void addComponent(std::unique_ptr<JXComponent> component);
    std::vector<JXComponent*> getComponents() const;
    // The first health component, or null.
    JXComponentHealth* getHealthComponent() const;
    // Position by position, this object's components take the active flags of the other's: a move
    // component through setMoving (keeping its velocity), any other through setActive. Stops at
    // the end of the shorter list.
    void copyComponentStates(const JXPObject& other);
    // The sort key of particles and animation nodes: below a 2D animation node its field z order,
    // below the field camera the local z order of the topmost object of the chain, else 0.
    int getFieldZOrder() const;

protected:
    // Lets go of the model for good: getModel answers null from then on.
    void releaseModel() { m_model.reset(); }

private:
    bool lastTaggedChildVisible(bool* hasTaggedChild) const;

    std::shared_ptr<JXBaseModelObject> m_model;
    int m_state = 0;
    int m_kindBits = 0;
    bool m_spawnedByCharacter = false;
    bool m_triggered = false;
    b2Body* m_body = nullptr;
    fw::Node* m_gameLayer = nullptr;  // not retained: the layer holds the object
    float m_opacity = 1.0f;
    std::vector<std::unique_ptr<JXComponent>> m_components;
    int m_pendingState = kNoPendingState;
    bool m_enabled = true;
};
