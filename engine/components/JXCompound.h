#pragma once
// The runtime components of one owner (the 3D game screen, an asset entity) and the routing of
// the signals between them. The compound makes each component from its model, holds one
// reference to it, runs init, start and update over the list, removes components on request
// (released at the next update; a script component made this frame lives on until the
// autorelease pool lets go of it too) and delivers a value sent on an output port, synchronously and in link order, to the
// components of this compound that registered the linked input ports. Signals never leave the
// compound and are dropped while its 3D screen is paused. When the owner dies, every script's
// "onRemove" runs before any component is released. Main thread only.
#include "base/Vec2.h"
#include "base/Vec3.h"

#include <js/TypeDecls.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class JXBaseAttribute;
class JXComponent;
class JXComponentAnimation;
class JXComponentAnimation3D;
class JXComponentPhysics3D;
class JXEntityAssetCc;
class JXEntityCc;
class JXModel;
class JXModelComponent;
class JXPhysicsComponentAccess;
class JXScreenScene3D;

class JXCompound {
public:
    // Emits nested deeper than this (a loop of components that answer each signal by sending
    // again) are dropped with one log line instead of overflowing the stack.
    static constexpr int kMaxEmitDepth = 256;

    // ownerModel: the scene model of a 3D screen or the entity-asset model of an asset entity.
    // The owning class calls buildComponents at the end of its own constructor, once the
    // components can find it (getEntityAsset, getOwningScreen).
    explicit JXCompound(std::shared_ptr<JXModel> ownerModel);
    // Not virtual: the owning class destroys its compound part. Runs the "onRemove" hooks unless
    // the owner did, then releases every listed component.
    ~JXCompound();

    JXCompound(const JXCompound&) = delete;
    JXCompound& operator=(const JXCompound&) = delete;

    // "Animation", "3D Model" or "If Collide": a new model of that kind named componentName (in
    // neither the owner model nor the store), added, initialised, started and activated.
    // Another type name makes nothing and gives null.
    virtual JXComponent* createComponent(const std::string& typeName, const std::string& componentName);
    // Flags the component for deletion at the next update and unmaps its input ports at once.
    // The exact 3D physics component and components of other compounds are left alone.
    virtual void removeComponent(JXComponent* component);

    // Adds the components of the owner: for an entity-asset model its asset's component list
    // first, then the owner model's own list.
    void buildComponents();
    // The runtime component of the model (null for kinds without one), then the model's
    // component children, depth first.
    JXComponent* addComponent(const std::shared_ptr<JXModelComponent>& model);
    void initComponents();
    // The exact 3D physics component starts after all others.
    void startComponents();
    // Deletes the flagged components, then updates the others.
    void updateComponents(float dt);
    // An attribute already mapped keeps its first receiver.
    void registerInputPort(JXBaseAttribute* attribute, JXComponent* component);
    // The "onRemove" of every script component, in list order, once (a sub-scene component's
    // entities run theirs in its place): the owner calls it first thing when it dies, while it,
    // every component and the port map are whole, so a hook may read its entity and send signals
    // as at any other time. From then on the compound delivers no signal.
    void runRemoveHooks();

    // Each key in turn (framework key codes) goes down (pressed) or comes up on the components that
    // take keys (JXPObjectKeyHandler), as the key's event would, with a null event: the 3D screen
    // passes on this way the keys held through its restart and those pressed or let go during its
    // pause. The components are retained meanwhile.
    void passKeys(const std::vector<int>& keys, bool pressed);

    void emitSignalValue(JXComponent* sender, JXBaseAttribute* output, JS::Handle<JS::Value> value);
    void emitSignalBool(JXComponent* sender, JXBaseAttribute* output, bool value);
    void emitSignalFloat(JXComponent* sender, JXBaseAttribute* output, float value);
    void emitSignalVec2(JXComponent* sender, JXBaseAttribute* output, const fw::Vec2& value);
    void emitSignalVec3(JXComponent* sender, JXBaseAttribute* output, const fw::Vec3& value);
    void emitSignalString(JXComponent* sender, JXBaseAttribute* output, const std::string& value);
    void emitSignalComponent(JXComponent* sender, JXBaseAttribute* output, JXComponent* value);
    void emitSignalEntity(JXComponent* sender, JXBaseAttribute* output, JXEntityCc* value);

    const std::shared_ptr<JXModel>& getModel() const { return m_model; }
    const std::vector<JXComponent*>& getComponents() const { return m_components; }
    // The asset entity made of this compound (its model is exactly an entity-asset model).
    JXEntityAssetCc* getEntityAsset();
    // The 3D screen made of this compound (its model is exactly a scene model).
    JXScreenScene3D* getOwningScreen();
    // The 3D screen the compound lives in: its own, or the one of its asset entity.
    JXScreenScene3D* getScene();
    // Whether that screen is paused (no signal is delivered then); false without one.
    bool isScenePaused();
    JXComponent* getComponentByName(const std::string& name) const;
    JXComponent* getComponentByModel(const JXModel* model) const;
    // The first 3D physics component, or null; the first as its access, for callers that need
    // only its body and brain events.
    JXComponentPhysics3D* getPhysicsComponent() const;
    JXPhysicsComponentAccess* getPhysicsAccess() const;
    std::vector<JXComponentAnimation3D*> getAnimation3DComponents() const;
    // The first 3D-model component in list order, or null.
    JXComponentAnimation3D* getFirstAnimation3DComponent() const;
    // The 2D-animation components in list order.
    std::vector<JXComponentAnimation*> getAnimationComponents() const;
    // Ascending by getDepth; not stable.
    static void sortByDepth(std::vector<JXComponent*>& components);

private:
    // The receivers of the output's links, in link order, or none while the screen is paused or
    // the emit nesting is at its cap. deliver calls one receiver.
    template <class Deliver>
    void emit(JXComponent* sender, JXBaseAttribute* output, Deliver deliver);

    std::shared_ptr<JXModel> m_model;
    std::vector<JXComponent*> m_components;
    std::unordered_map<JXBaseAttribute*, JXComponent*> m_ports;
    bool m_removeHooksStarted = false;
    bool m_closed = false;  // the hooks ran: no more signals
};
