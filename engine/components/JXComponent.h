#pragma once
// Base of every runtime behaviour component: the running counterpart of one component model.
// In a 3D scene it lives in a JXCompound, which attaches, initialises, starts and updates it and
// delivers the signals sent to its input ports through the typed inputs below; on the 2D game
// field a JXPObject owns it directly (setNode, update, the owner hooks) and no signal flows.
//
// A component starts inactive, without model and compound; initWithModel comes first, always.
// Attributes are found by name through the port table, where an asset entity's override
// ("jx_" + component model id + "_" + name) wins over the model's own attribute.
// Main thread only.
#include "JXJsObject.h"
#include "base/Ref.h"
#include "base/Vec2.h"
#include "base/Vec3.h"

#include <js/TypeDecls.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace fw {
class Node;
}
class JXBaseAttribute;
class JXCompound;
class JXEntityAssetCc;
class JXEntityCc;
class JXModel;
class JXModelAsset;
class JXModelAnimation;
class JXModelMesh;
class JXScreenScene3D;
class JXScriptCallAccess;

class JXComponent : public fw::Ref, public JXJsObject {
public:
    // A component of the same compound and the attribute of its model that a link reached.
    using Connection = std::pair<JXComponent*, JXBaseAttribute*>;

    // With the application's script context.
    JXComponent();
    // With context (not owned; null makes a component that never gets a wrapper).
    explicit JXComponent(JXScriptContextAccess* context);
    ~JXComponent() override;

    JXComponent(const JXComponent&) = delete;
    JXComponent& operator=(const JXComponent&) = delete;

    // The virtual operations, in the order every component kind relies on. Overrides of
    // initWithModel and attachToCompound run the base operation first.
    virtual void initWithModel(const std::shared_ptr<JXModel>& model);
    // The owning 2D object (not owned).
    virtual void setNode(fw::Node* node);
    // Holds its place; nothing calls it.
    virtual void reservedHook(int value);
    // The owner's state changed (2D objects, after the new state is stored).
    virtual void onOwnerStateChange();
    // dt in seconds: 1/60 in a compound, the frame's dt on the 2D field.
    virtual void update(float dt);
    virtual void onOwnerActivate();
    virtual void init();
    virtual void start();
    virtual void setActive(bool active);
    virtual bool isActive() const;
    virtual float setGlobalDepth(float depth);
    // The largest finite float unless the kind draws something.
    virtual float getDepth() const;
    virtual void attachToCompound(JXCompound* compound);
    // A script value sent on a linked port: forwarded to the typed input of its kind.
    virtual void onScriptValue(JXComponent* sender, JXBaseAttribute* port, JS::Handle<JS::Value> value);
    virtual void onBoolSignal(JXComponent* sender, JXBaseAttribute* port, bool value);
    virtual void onFloatSignal(JXComponent* sender, JXBaseAttribute* port, float value);
    virtual void onVec2Signal(JXComponent* sender, JXBaseAttribute* port, fw::Vec2 value);
    virtual void onVec3Signal(JXComponent* sender, JXBaseAttribute* port, fw::Vec3 value);
    // Holds its place; nothing calls it.
    virtual void onSecondVec2Signal(JXComponent* sender, JXBaseAttribute* port, fw::Vec2 value);
    virtual void onStringSignal(JXComponent* sender, JXBaseAttribute* port, const std::string& value);
    // Holds its place; nothing calls it.
    virtual void onReservedSignal(JXComponent* sender, JXBaseAttribute* port, int value);
    virtual void onComponentSignal(JXComponent* sender, JXBaseAttribute* port, JXComponent* value);
    virtual void onEntitySignal(JXComponent* sender, JXBaseAttribute* port, JXEntityCc* value);
    virtual void onAnimationModelSignal(JXComponent* sender, JXBaseAttribute* port,
                                        const std::shared_ptr<JXModelAnimation>& value);
    virtual void onAssetModelSignal(JXComponent* sender, JXBaseAttribute* port,
                                    const std::shared_ptr<JXModelAsset>& value);
    virtual void onMeshModelSignal(JXComponent* sender, JXBaseAttribute* port, const std::shared_ptr<JXModelMesh>& value);

    std::shared_ptr<JXModel> getModel() const { return m_model; }
    fw::Node* getNode() const { return m_node; }
    JXCompound* getCompound() const { return m_compound; }
    float getGlobalDepth() const { return m_globalDepth; }

    // The entry under this model's scoped key of the name, else under the plain name, else null.
    JXBaseAttribute* getAttribute(const std::string& name) const;
    // The same entry when it is of that attribute class; null otherwise.
    template <class Attribute>
    const Attribute* getAttributeAs(const std::string& name) const
    {
        return dynamic_cast<const Attribute*>(getAttribute(name));
    }
    // True for this model's scoped key of the name; for the plain name only while the attribute
    // is not both overridable and overridden.
    bool isAttributeNamed(const JXBaseAttribute* attribute, const std::string& name) const;
    // The components linked to the attribute under the plain name (no scoped look-up).
    std::vector<Connection> getConnectedComponents(const std::string& name) const;
    // For each link of the attribute, in link order: the first other component of the compound
    // whose model owns the linked attribute.
    std::vector<Connection> collectConnectedComponents(const JXBaseAttribute* attribute) const;
    // The asset entity whose compound holds this component; null otherwise.
    JXEntityAssetCc* getEntity() const;
    // The 3D screen, for the screen's own components only; null otherwise.
    JXScreenScene3D* getScene() const;
    // Whether the 3D screen the compound lives in (its own or its entity's) is paused; false
    // without a compound or a screen.
    bool isScenePaused() const;
    // Sends the script value on the model's output port of that name; nothing for another name.
    void emitSignal(const std::string& outputName, JS::Handle<JS::Value> value);

    // Set by JXCompound::removeComponent; the compound deletes the component at its next update.
    bool isRemovalFlagged() const { return m_removalFlag; }
    void setRemovalFlag() { m_removalFlag = true; }
    // The compound lets go of the component: a component that outlives that (the autorelease pool
    // still holds a script component made this frame) no longer reaches the compound, which may
    // be gone by then.
    void detachFromCompound() { m_compound = nullptr; }

protected:
    // The model's attributes, then the override attributes of the entity's asset model under
    // their own (scoped) names.
    void fillPortTable(JXEntityCc* entity, const std::shared_ptr<JXModel>& model);

    bool m_active = false;

private:
    // onScriptValue of an object: a model object by its class, else a 3D or 2D vector.
    void onObjectValue(const JXScriptCallAccess& scripts, JSContext* cx, JXComponent* sender, JXBaseAttribute* port,
                       JS::Handle<JS::Value> value);

    std::shared_ptr<JXModel> m_model;
    fw::Node* m_node = nullptr;
    JXCompound* m_compound = nullptr;
    float m_globalDepth = 0.0f;
    std::unordered_map<std::string, JXBaseAttribute*> m_ports;
    bool m_removalFlag = false;
};
