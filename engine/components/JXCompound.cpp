/*
 * Keeps the runtime components built from a tree of models in one flat list and routes signals
 * between them through a map from input port to receiver. The owner builds the list, then inits,
 * starts and updates it; a removal request only flags a component, and the next update takes it
 * out. Init, start, update and the closing hooks walk copies of the list, because a component they
 * call may change it. The typed emit functions share one template that does the checks and the
 * port lookup. At the end the remove hooks run once, signals stop, and the references are
 * released.
 */
#include "JXCompound.h"

#include "JXAllModelClasses.h"
#include "JXBaseAttribute.h"
#include "JXComponent.h"
#include "JXComponentAnimation.h"
#include "JXComponentAnimation3D.h"
#include "JXComponentFactory.h"
#include "JXComponentScript.h"
#include "JXComponentSubScene.h"
#include "JXDebugLog.h"
#include "JXEntityAssetCc.h"
#include "JXEntityCc.h"
#include "JXModelAsset.h"
#include "JXModelEntityAsset.h"
#include "JXModelScene.h"
#include "JXPObjectKeyHandler.h"
#include "JXPhysicsComponentAccess.h"
#include "JXScreenScene3D.h"

#include <js/RootingAPI.h>
#include <js/Value.h>

#include <algorithm>
#include <deque>

namespace {

// The components one update walks, taken when it begins: a component added or removed by an
// update waits for the next one. The lists are kept from one update to the next, one per nesting
// depth (an update may update another compound), so a steady step allocates nothing.
class UpdateList {
public:
    explicit UpdateList(const std::vector<JXComponent*>& components)
    {
        // Grows only when a nesting depth is reached for the first time: a first nested update
        // finds depth 1 and one list, and adds the second. Later updates at that depth reuse it.
        if (s_depth == s_lists.size()) s_lists.emplace_back();
        m_list = &s_lists[s_depth++];
        m_list->assign(components.begin(), components.end());
    }
    ~UpdateList()
    {
        // Clearing keeps the vector's capacity for the next update at this depth. The objects live
        // on the stack, so they end in reverse order and the depth steps back to the list of the
        // enclosing update.
        m_list->clear();
        --s_depth;
    }
    // A copy would lower the shared depth a second time when it is destroyed.
    UpdateList(const UpdateList&) = delete;
    UpdateList& operator=(const UpdateList&) = delete;

    const std::vector<JXComponent*>& components() const { return *m_list; }

private:
    // A deque: lists of outer updates stay where they are when a nested one adds a list.
    static inline std::deque<std::vector<JXComponent*>> s_lists;
    static inline std::size_t s_depth = 0;
    std::vector<JXComponent*>* m_list;
};


constexpr std::size_t kPortMapBuckets = 8;
constexpr float kPortMapMaxLoad = 1.0f;

// How deep emits nest on this thread right now (all compounds share the one call stack).
int g_emitDepth = 0;

// The model of one type name of createComponent, with the given name; empty for another name.
std::shared_ptr<JXModelComponent> newComponentModel(const std::string& typeName, const std::string& name)
{
    // Stays null for an unknown type name, which createComponent passes on as a null result.
    std::shared_ptr<JXModelComponent> model;
    if (typeName == "Animation") {
        model = JXModelComponentAnimation::create();
    } else if (typeName == "3D Model") {
        model = JXModelComponentAnimation3D::create();
    } else if (typeName == "If Collide") {
        model = JXModelComponentCollision::create();
    }
    if (model) {
        model->setName(name);
    }
    return model;
}

// A script component's own hook; a sub-scene component's entities' hooks (they go with it).
void runRemoveHookOf(JXComponent* component)
{
    if (auto* script = dynamic_cast<JXComponentScript*>(component)) {
        script->runRemoveHook();
    } else if (auto* subScene = dynamic_cast<JXComponentSubScene*>(component)) {
        subScene->runRemoveHooks();
    }
}

// Compares type ids for equality, where getPhysicsAccess casts the component instead. A component
// without a model does not count. Both the removal ban and the late start rest on this test.
bool isExactPhysics(const JXComponent* component)
{
    const auto& model = component->getModel();
    return model && model->typeId() == JXModelComponentPhysics3D::staticTypeId();
}

} // namespace

JXCompound::JXCompound(std::shared_ptr<JXModel> ownerModel) : m_model(std::move(ownerModel)), m_ports(kPortMapBuckets)
{
    m_ports.max_load_factor(kPortMapMaxLoad);
}

JXCompound::~JXCompound()
{
    // Does nothing when the owner has already run the hooks. Otherwise they run here, while the
    // list and the port map are still filled.
    runRemoveHooks();
    // None of them reaches this compound any more, not even from another one's destructor.
    for (JXComponent* component : m_components) {
        component->detachFromCompound();
    }
    for (JXComponent* component : m_components) {
        component->release();
    }
    m_components.clear();
    m_ports.clear();
    m_model.reset();
}

void JXCompound::runRemoveHooks()
{
    if (m_removeHooksStarted) {
        return;
    }
    // Set before the loop, so a hook that leads back here does not start a second round. The
    // closed flag is set only after the loop, so signals sent by the hooks still get through.
    m_removeHooksStarted = true;
    // A copy, since a hook may add a component and make the member vector reallocate. A component
    // added that way does not get its hook run in this round.
    const std::vector<JXComponent*> components = m_components;
    for (JXComponent* component : components) {
        runRemoveHookOf(component);
    }
    m_closed = true;
}

void JXCompound::buildComponents()
{
    if (auto entity = modelCastExact<JXModelEntityAsset>(m_model)) {
        if (auto asset = entity->getAsset()) {
            for (const auto& component : asset->getComponentList()) {
                addComponent(component);
            }
        }
    }
    if (auto compound = modelCast<JXBaseModelCompound>(m_model)) {
        for (const auto& component : compound->getComponentList()) {
            addComponent(component);
        }
    }
}

JXComponent* JXCompound::addComponent(const std::shared_ptr<JXModelComponent>& model)
{
    // The list takes over the reference that comes with the new component: nothing is retained
    // here, and one release follows on removal or destruction.
    JXComponent* component = createRuntimeComponent(model);
    if (component) {
        component->attachToCompound(this);
        m_components.push_back(component);
    }
    // Children are added even when their parent model has no runtime component. The parent is
    // listed before them: A with children B and C, where C has child D, gives A, B, C, D.
    if (model) {
        for (const auto& child : model->getComponents()) {
            addComponent(child);
        }
    }
    return component;
}

JXComponent* JXCompound::createComponent(const std::string& typeName, const std::string& componentName)
{
    std::shared_ptr<JXModelComponent> model = newComponentModel(typeName, componentName);
    if (!model) {
        return nullptr;
    }
    // The component joins the same list as the built ones but missed their init and start passes,
    // so both are run here, in the same order. When this happens inside an update, its first
    // update call comes with the next one.
    JXComponent* component = addComponent(model);
    if (component) {
        component->init();
        component->start();
        component->setActive(true);
    }
    return component;
}

void JXCompound::removeComponent(JXComponent* component)
{
    if (!component || isExactPhysics(component)) {
        return;
    }
    // Looks the pointer up in this compound's own list, so a component of another compound is
    // neither flagged nor unmapped.
    if (std::find(m_components.begin(), m_components.end(), component) == m_components.end()) {
        return;
    }
    // The component stays in the list, and so can still be found by name or model, until the next
    // updateComponents. Its ports go now, so an emit already under way finds no receiver for them.
    // The whole map is searched because one component may have registered several ports.
    component->setRemovalFlag();
    std::erase_if(m_ports, [component](const auto& entry) { return entry.second == component; });
}

void JXCompound::initComponents()
{
    // A copy, because an init may add components. Those are not reached by this pass;
    // createComponent inits what it adds itself.
    const std::vector<JXComponent*> components = m_components;
    for (JXComponent* component : components) {
        component->init();
    }
}

void JXCompound::startComponents()
{
    const std::vector<JXComponent*> components = m_components;
    JXComponent* physics = nullptr;
    for (JXComponent* component : components) {
        if (isExactPhysics(component)) {
            physics = component;
        } else {
            component->start();
        }
    }
    // Held back until the loop is done, so the other components in the copy have been started by
    // the time physics starts.
    if (physics) {
        physics->start();
    }
}

void JXCompound::updateComponents(float dt)
{
    // A flagged script's "onRemove" runs while it is still listed and its compound whole.
    for (std::size_t i = m_components.size(); i-- > 0;) {
        // Going backwards, an erase shifts only entries already visited: with 1 and 3 of four
        // flagged, 3 goes first and index 1 still names the same component. The bound is checked
        // again because a hook may have shortened the list.
        if (i < m_components.size() && m_components[i]->isRemovalFlagged()) {
            JXComponent* component = m_components[i];
            runRemoveHookOf(component);
            // Searched for by pointer, as the hook may have changed the list and with it the
            // component's index.
            m_components.erase(std::find(m_components.begin(), m_components.end(), component));
            // Detached before the release, because another holder's reference may keep the
            // component alive after it has left the list.
            component->detachFromCompound();
            component->release();
        }
    }
    // Taken after the flagged components are gone. One flagged during this loop is still in the
    // copy and still gets its update call; it leaves the list at the next step.
    const UpdateList list(m_components);
    for (JXComponent* component : list.components()) {
        component->update(dt);
    }
}

void JXCompound::registerInputPort(JXBaseAttribute* attribute, JXComponent* component)
{
    m_ports.emplace(attribute, component);
}

// The shared path of all typed emits; deliver is a lambda that hands the value to one receiver. It
// may capture by reference because it is called only before emit returns.
template <class Deliver>
void JXCompound::emit(JXComponent* sender, JXBaseAttribute* output, Deliver deliver)
{
    if (!output || m_closed) {
        return;
    }
    // Checked once per emit: if a receiver pauses the screen, emits begun after that are dropped,
    // but this one still serves its remaining links.
    if (isScenePaused()) {
        return;
    }
    // The outermost emit sees depth 0, so 256 nested emits run and the next one is dropped. The
    // sender may be null, in which case the log shows an empty name.
    if (g_emitDepth >= kMaxEmitDepth) {
        const std::string name = sender && sender->getModel() ? sender->getModel()->getName() : std::string();
        debugLog("JXCompound: signals nested deeper than %d levels, dropping \"%s\" of component \"%s\"",
                        kMaxEmitDepth, output->getName().c_str(), name.c_str());
        return;
    }
    // Must be matched by the decrement at the end; an early return in between would use up the cap
    // for good.
    ++g_emitDepth;
    // A receiver may remove components or link ports while this runs: the links are copied and
    // every receiver is looked up again when its turn comes.
    const std::vector<JXBaseAttribute*> links = output->getLinks();
    for (JXBaseAttribute* input : links) {
        // If an output links to ports of B and C and B's handler removes C, C's port is already
        // unmapped here and C gets nothing. Ports registered with another compound are not found
        // either.
        auto receiver = m_ports.find(input);
        if (receiver != m_ports.end()) {
            deliver(receiver->second, input);
        }
    }
    --g_emitDepth;
}

void JXCompound::emitSignalValue(JXComponent* sender, JXBaseAttribute* output, JS::Handle<JS::Value> value)
{
    // The handle refers to a value the caller has rooted, so the garbage collector keeps track of
    // it while the receivers run.
    emit(sender, output, [&](JXComponent* receiver, JXBaseAttribute* input) { receiver->onScriptValue(sender, input, value); });
}

void JXCompound::emitSignalBool(JXComponent* sender, JXBaseAttribute* output, bool value)
{
    emit(sender, output, [&](JXComponent* receiver, JXBaseAttribute* input) { receiver->onBoolSignal(sender, input, value); });
}

void JXCompound::emitSignalFloat(JXComponent* sender, JXBaseAttribute* output, float value)
{
    emit(sender, output, [&](JXComponent* receiver, JXBaseAttribute* input) { receiver->onFloatSignal(sender, input, value); });
}

void JXCompound::emitSignalVec2(JXComponent* sender, JXBaseAttribute* output, const fw::Vec2& value)
{
    emit(sender, output, [&](JXComponent* receiver, JXBaseAttribute* input) { receiver->onVec2Signal(sender, input, value); });
}

void JXCompound::emitSignalVec3(JXComponent* sender, JXBaseAttribute* output, const fw::Vec3& value)
{
    emit(sender, output, [&](JXComponent* receiver, JXBaseAttribute* input) { receiver->onVec3Signal(sender, input, value); });
}

void JXCompound::emitSignalString(JXComponent* sender, JXBaseAttribute* output, const std::string& value)
{
    emit(sender, output,
         [&](JXComponent* receiver, JXBaseAttribute* input) { receiver->onStringSignal(sender, input, value); });
}

void JXCompound::emitSignalComponent(JXComponent* sender, JXBaseAttribute* output, JXComponent* value)
{
    emit(sender, output,
         [&](JXComponent* receiver, JXBaseAttribute* input) { receiver->onComponentSignal(sender, input, value); });
}

void JXCompound::emitSignalEntity(JXComponent* sender, JXBaseAttribute* output, JXEntityCc* value)
{
    emit(sender, output,
         [&](JXComponent* receiver, JXBaseAttribute* input) { receiver->onEntitySignal(sender, input, value); });
}

JXEntityAssetCc* JXCompound::getEntityAsset()
{
    // The cast works only while the derived object exists: in this class's own constructor or
    // destructor it gives null. That is why the owner builds the components, and runs the remove
    // hooks, from its own code.
    return modelCastExact<JXModelEntityAsset>(m_model) ? dynamic_cast<JXEntityAssetCc*>(this) : nullptr;
}

JXScreenScene3D* JXCompound::getOwningScreen()
{
    return modelCastExact<JXModelScene>(m_model) ? dynamic_cast<JXScreenScene3D*>(this) : nullptr;
}

JXScreenScene3D* JXCompound::getScene()
{
    if (JXScreenScene3D* screen = getOwningScreen()) {
        return screen;
    }
    if (JXEntityAssetCc* entity = getEntityAsset()) {
        return entity->getScreen();
    }
    return nullptr;
}

void JXCompound::passKeys(const std::vector<int>& keys, bool pressed)
{
    // Collected and retained before the first key is sent, because a handler may lead to a
    // component being released while its pointer is still needed here.
    std::vector<std::pair<JXComponent*, JXPObjectKeyHandler*>> takers;
    for (JXComponent* component : m_components) {
        if (auto* handler = dynamic_cast<JXPObjectKeyHandler*>(component)) {
            component->retain();
            takers.emplace_back(component, handler);
        }
    }
    // Keys form the outer loop: with keys 1 and 2 and takers X and Y, both get key 1 before either
    // gets key 2.
    for (int keyCode : keys) {
        for (const auto& [component, handler] : takers) {
            if (pressed) {
                handler->keyPressed(keyCode, nullptr);
            } else {
                handler->keyReleased(keyCode, nullptr);
            }
        }
    }
    for (const auto& taker : takers) {
        taker.first->release();
    }
}

bool JXCompound::isScenePaused()
{
    JXScreenScene3D* screen = getScene();
    return screen && screen->isPaused();
}

JXComponent* JXCompound::getComponentByName(const std::string& name) const
{
    // With duplicate names the first in list order wins; components without a model are skipped.
    for (JXComponent* component : m_components) {
        if (component->getModel() && component->getModel()->getName() == name) {
            return component;
        }
    }
    return nullptr;
}

JXComponent* JXCompound::getComponentByModel(const JXModel* model) const
{
    for (JXComponent* component : m_components) {
        // Compares identity, not content; a null argument matches the first component that has no
        // model.
        if (component->getModel().get() == model) {
            return component;
        }
    }
    return nullptr;
}

JXComponentPhysics3D* JXCompound::getPhysicsComponent() const
{
    JXPhysicsComponentAccess* physics = getPhysicsAccess();
    return physics ? physics->asPhysicsComponent() : nullptr;
}

JXPhysicsComponentAccess* JXCompound::getPhysicsAccess() const
{
    for (JXComponent* component : m_components) {
        // The first component that offers the access interface wins, whatever its model's exact
        // type.
        if (auto* physics = dynamic_cast<JXPhysicsComponentAccess*>(component)) {
            return physics;
        }
    }
    return nullptr;
}

std::vector<JXComponentAnimation3D*> JXCompound::getAnimation3DComponents() const
{
    // The pointers are not retained for the caller, so they should not be kept past the
    // components' removal.
    std::vector<JXComponentAnimation3D*> result;
    for (JXComponent* component : m_components) {
        if (auto* animation = dynamic_cast<JXComponentAnimation3D*>(component)) {
            result.push_back(animation);
        }
    }
    return result;
}

JXComponentAnimation3D* JXCompound::getFirstAnimation3DComponent() const
{
    for (JXComponent* component : m_components) {
        if (auto* animation = dynamic_cast<JXComponentAnimation3D*>(component)) {
            return animation;
        }
    }
    return nullptr;
}

std::vector<JXComponentAnimation*> JXCompound::getAnimationComponents() const
{
    std::vector<JXComponentAnimation*> result;
    for (JXComponent* component : m_components) {
        if (auto* animation = dynamic_cast<JXComponentAnimation*>(component)) {
            result.push_back(animation);
        }
    }
    return result;
}

void JXCompound::sortByDepth(std::vector<JXComponent*>& components)
{
    std::sort(components.begin(), components.end(),
              [](const JXComponent* a, const JXComponent* b) { return a->getDepth() < b->getDepth(); });
}
