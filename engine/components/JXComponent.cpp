/*
 * Gives a behaviour component its name lookup and its signal routing. Attaching stores the
 * compound, registers the model's input attributes with it and fills one table of raw attribute
 * pointers, which getAttribute and getConnectedComponents then read. Values from script come in
 * through onScriptValue, which picks one typed input by the kind of the value; the inputs are
 * empty here, so a component kind overrides just those it handles. Outgoing values go from
 * emitSignal to the compound. The model has to be set before attaching, because both the
 * registration and the table are built from it.
 */
#include "JXComponent.h"

#include "JXBaseAttribute.h"
#include "JXCompound.h"
#include "JXEntityAssetCc.h"
#include "JXEntityCc.h"
#include "JXModel.h"
#include "JXModelAnimation.h"
#include "JXModelAsset.h"
#include "JXModelEntityAsset.h"
#include "JXModelMesh.h"
#include "JXScreenScene3D.h"
#include "JXScriptCallAccess.h"
#include "JXScriptContextAccess.h"

#include <jsapi.h>

#include <limits>

namespace {

// The port table's shape when it is made.
constexpr std::size_t kPortTableBuckets = 8;
constexpr float kPortTableMaxLoad = 1.0f;

} // namespace

JXComponent::JXComponent() : JXComponent(JXScriptContextAccess::getApplicationContext()) {}

JXComponent::JXComponent(JXScriptContextAccess* context) : JXJsObject(context), m_ports(kPortTableBuckets)
{
    m_ports.max_load_factor(kPortTableMaxLoad);
    createJsObject("Component");
}

JXComponent::~JXComponent()
{
    // The table holds raw attribute pointers, so it is emptied before the reference to the model
    // they came from is dropped.
    m_ports.clear();
    m_model.reset();
    destroyJsObject();
}

void JXComponent::initWithModel(const std::shared_ptr<JXModel>& model) { m_model = model; }

void JXComponent::setNode(fw::Node* node) { m_node = node; }

void JXComponent::reservedHook(int) {}

void JXComponent::onOwnerStateChange() {}

void JXComponent::update(float) {}

void JXComponent::onOwnerActivate() {}

void JXComponent::init() {}

void JXComponent::start() {}

// Only the flag changes here; JXComponentAnimation, for one, calls this first and then shows or
// hides its object.
void JXComponent::setActive(bool active) { m_active = active; }

bool JXComponent::isActive() const { return m_active; }

float JXComponent::setGlobalDepth(float depth)
{
    m_globalDepth = depth;
    return m_globalDepth;
}

float JXComponent::getDepth() const { return std::numeric_limits<float>::max(); }

void JXComponent::attachToCompound(JXCompound* compound)
{
    m_compound = compound;
    // Registration pairs each input attribute with this component as its receiver. With a null
    // compound nothing is registered, yet the table below is still filled from the model.
    if (m_compound && m_model) {
        for (JXBaseAttribute* attribute : m_model->getAttributes()) {
            if (attribute->getConnectionType() == JXBaseAttribute::kConnectionInput) {
                m_compound->registerInputPort(attribute, this);
            }
        }
    }
    fillPortTable(m_compound ? m_compound->getEntityAsset() : nullptr, m_model);
}

void JXComponent::fillPortTable(JXEntityCc* entity, const std::shared_ptr<JXModel>& model)
{
    if (model) {
        for (JXBaseAttribute* attribute : model->getAttributes()) {
            m_ports[attribute->getName()] = attribute;
        }
    }
    if (!entity) {
        return;
    }
    // Overrides come under scoped names and so sit beside the plain entries: with model id 12,
    // "jx_12_Color" joins "Color", and getAttribute tries the scoped one first.
    if (auto entityModel = modelCast<JXModelEntityAsset>(entity->getModel())) {
        for (JXBaseAttribute* attribute : entityModel->getOverrides()) {
            m_ports[attribute->getName()] = attribute;
        }
    }
}

void JXComponent::onScriptValue(JXComponent* sender, JXBaseAttribute* port, JS::Handle<JS::Value> value)
{
    const JXScriptCallAccess* scripts = JXScriptCallAccess::getInstalled();
    JXScriptContextAccess* context = getScriptContext();
    // Booleans and numbers need no script context and are delivered even when this is null;
    // strings and objects are dropped then. Null and undefined values match no branch below and
    // reach no input.
    JSContext* cx = scripts && context ? context->getJsContext() : nullptr;
    if (value.isBoolean()) {
        onBoolSignal(sender, port, value.toBoolean());
    } else if (value.isNumber()) {
        onFloatSignal(sender, port, static_cast<float>(value.toNumber()));
    } else if (value.isString()) {
        if (cx) {
            // Rooted so that a garbage collection during the conversion cannot free the string.
            JS::Rooted<JSString*> text(cx, value.toString());
            onStringSignal(sender, port, scripts->stringToText(cx, text));
        }
    } else if (value.isObject() && cx) {
        onObjectValue(*scripts, cx, sender, port, value);
    }
}

void JXComponent::onObjectValue(const JXScriptCallAccess& scripts, JSContext* cx, JXComponent* sender,
                                JXBaseAttribute* port, JS::Handle<JS::Value> value)
{
    // Model objects first, by their class: an "AnimationModel" with a "z" is still an animation.
    // A model object whose model is gone reaches nothing.
    JS::Rooted<JSObject*> object(cx, &value.toObject());
    const JXScriptCallAccess::ModelObject modelObject = scripts.readModelObject(cx, object);
    switch (modelObject.kind) {
    case JXScriptCallAccess::ModelObjectKind::kAnimation:
        if (auto model = modelCast<JXModelAnimation>(modelObject.model)) {
            onAnimationModelSignal(sender, port, model);
        }
        return;
    case JXScriptCallAccess::ModelObjectKind::kAsset:
        if (auto model = modelCast<JXModelAsset>(modelObject.model)) {
            onAssetModelSignal(sender, port, model);
        }
        return;
    case JXScriptCallAccess::ModelObjectKind::kMesh:
        if (auto model = modelCast<JXModelMesh>(modelObject.model)) {
            onMeshModelSignal(sender, port, model);
        }
        return;
    case JXScriptCallAccess::ModelObjectKind::kNone:
        break;
    }
    bool hasZ = false;
    // The lookup can run script code, through a proxy for instance, and fail; the exception it
    // leaves is cleared so that it does not surface in a later, unrelated call.
    if (!JS_HasProperty(cx, object, "z", &hasZ)) {
        JS_ClearPendingException(cx);
        return;
    }
    // The presence of "z" decides, not its value: {x: 1, y: 2, z: 0} goes to the 3D input and {x:
    // 1, y: 2} to the 2D one. When the read fails, no input is called.
    if (hasZ) {
        fw::Vec3 vector;
        if (scripts.readVec3(cx, value, vector)) {
            onVec3Signal(sender, port, vector);
        }
    } else {
        fw::Vec2 vector;
        if (scripts.readVec2(cx, value, vector)) {
            onVec2Signal(sender, port, vector);
        }
    }
}

void JXComponent::onBoolSignal(JXComponent*, JXBaseAttribute*, bool) {}

void JXComponent::onFloatSignal(JXComponent*, JXBaseAttribute*, float) {}

void JXComponent::onVec2Signal(JXComponent*, JXBaseAttribute*, fw::Vec2) {}

void JXComponent::onVec3Signal(JXComponent*, JXBaseAttribute*, fw::Vec3) {}

void JXComponent::onSecondVec2Signal(JXComponent*, JXBaseAttribute*, fw::Vec2) {}

void JXComponent::onStringSignal(JXComponent*, JXBaseAttribute*, const std::string&) {}

void JXComponent::onReservedSignal(JXComponent*, JXBaseAttribute*, int) {}

void JXComponent::onComponentSignal(JXComponent*, JXBaseAttribute*, JXComponent*) {}

void JXComponent::onEntitySignal(JXComponent*, JXBaseAttribute*, JXEntityCc*) {}

void JXComponent::onAnimationModelSignal(JXComponent*, JXBaseAttribute*, const std::shared_ptr<JXModelAnimation>&)
{
}

void JXComponent::onAssetModelSignal(JXComponent*, JXBaseAttribute*, const std::shared_ptr<JXModelAsset>&) {}

void JXComponent::onMeshModelSignal(JXComponent*, JXBaseAttribute*, const std::shared_ptr<JXModelMesh>&) {}

JXBaseAttribute* JXComponent::getAttribute(const std::string& name) const
{
    if (m_model) {
        auto scoped = m_ports.find(makeModelScopedKey(*m_model, name));
        if (scoped != m_ports.end()) {
            return scoped->second;
        }
    }
    auto plain = m_ports.find(name);
    return plain != m_ports.end() ? plain->second : nullptr;
}

bool JXComponent::isAttributeNamed(const JXBaseAttribute* attribute, const std::string& name) const
{
    if (!attribute) {
        return false;
    }
    if (m_model && attribute->getName() == makeModelScopedKey(*m_model, name)) {
        return true;
    }
    // An overridden attribute gives up its plain name: asked about "Color", the scoped attribute
    // answers true and this one false.
    if (attribute->isOverridable() && attribute->isOverridden()) {
        return false;
    }
    return attribute->getName() == name;
}

std::vector<JXComponent::Connection> JXComponent::getConnectedComponents(const std::string& name) const
{
    auto entry = m_ports.find(name);
    if (entry == m_ports.end()) {
        return {};
    }
    return collectConnectedComponents(entry->second);
}

std::vector<JXComponent::Connection> JXComponent::collectConnectedComponents(const JXBaseAttribute* attribute) const
{
    std::vector<Connection> connections;
    if (!attribute || !m_compound) {
        return connections;
    }
    // Two links to the same component give two entries, and a link to a model that no other
    // component here runs gives none. The break keeps it to one entry for each link when several
    // components share a model.
    for (JXBaseAttribute* linked : attribute->getLinks()) {
        for (JXComponent* component : m_compound->getComponents()) {
            if (component != this && component->m_model.get() == linked->getModel()) {
                connections.emplace_back(component, linked);
                break;
            }
        }
    }
    return connections;
}

// Null again once detachFromCompound has cleared the compound, so callers have to test the result
// even after a successful attach.
JXEntityAssetCc* JXComponent::getEntity() const { return m_compound ? m_compound->getEntityAsset() : nullptr; }

JXScreenScene3D* JXComponent::getScene() const { return m_compound ? m_compound->getOwningScreen() : nullptr; }

bool JXComponent::isScenePaused() const { return m_compound && m_compound->isScenePaused(); }

void JXComponent::emitSignal(const std::string& outputName, JS::Handle<JS::Value> value)
{
    if (!m_model || !m_compound) {
        return;
    }
    // The name is looked up in the model itself, not in the port table, so the entity's override
    // attributes are not considered here.
    if (JXBaseAttribute* output = m_model->getAttribute(outputName)) {
        m_compound->emitSignalValue(this, output, value);
    }
}
