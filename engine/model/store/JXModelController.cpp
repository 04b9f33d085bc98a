#include "JXModelController.h"

#include "JXAllModelClasses.h"
#include "JXAttributeAnimation.h"
#include "JXAttributeComponent.h"
#include "JXAttributeMesh.h"
#include "JXAttributeShape.h"
#include "JXAttributeSprite.h"
#include "JXArchivePrefetch.h"
#include "JXArchiveReader.h"
#include "JXBaseAttribute.h"
#include "JXModelFont.h"
#include "JXModelGeneralSettings.h"
#include "JXModelSpriteContainer.h"

#include <algorithm>
#include <cassert>

JXModelController* JXModelController::getInstance()
{
    // Deliberately never deleted: model destructors may run during static destruction and must
    // still find the store.
    static JXModelController* const instance = new JXModelController();
    return instance;
}

// The class registry is filled as the constructor's last step; the loader's state is created
// here with it.
JXModelController::JXModelController()
{
    registerModelClasses();
}

// Never runs in the player (the store lives until the process ends); the archive reader goes
// with the store.
JXModelController::~JXModelController() = default;

JXModelController::Factory JXModelController::getFactory(const std::string& className) const
{
    auto it = m_classRegistry.find(className);
    return it == m_classRegistry.end() ? Factory() : it->second;
}

std::vector<std::string> JXModelController::getRegisteredClassNames() const
{
    std::vector<std::string> names;
    names.reserve(m_classRegistry.size());
    for (const auto& entry : m_classRegistry) {
        names.push_back(entry.first);
    }
    return names;
}

std::shared_ptr<JXModel> JXModelController::getModel(std::int32_t id) const
{
    const std::shared_ptr<JXModel>* model = m_modelsById.find(id);
    return model ? *model : nullptr;
}

std::vector<std::shared_ptr<JXModel>> JXModelController::getModelsByTypeId(std::uint32_t typeId) const
{
    auto it = m_modelsByClass.find(typeId);
    return it == m_modelsByClass.end() ? std::vector<std::shared_ptr<JXModel>>() : it->second;
}

std::shared_ptr<JXModelAsset> JXModelController::getAsset(std::int32_t id) const
{
    if (id <= 0) {
        return nullptr;
    }
    return getModelKindOf<JXModelAsset>(id);
}

std::shared_ptr<JXModelFont> JXModelController::getFont(std::int32_t id) const
{
    return getModel<JXModelFont>(id);
}

bool JXModelController::isRegistered(const JXModel& model) const
{
    if (model.m_storeEntries == 0) {
        return false;
    }
    const std::shared_ptr<JXModel>* registered = m_modelsById.find(model.getId());
    return registered && registered->get() == &model;
}

void JXModelController::addModel(const std::shared_ptr<JXModel>& model, std::size_t position)
{
    if (!model || !m_modelsById.emplace(model->getId(), model)) {
        return;
    }
    ++model->m_storeEntries;
    std::vector<std::shared_ptr<JXModel>>& list = m_modelsByClass[model->typeId()];
    if (position < list.size()) {
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(position), model);
    } else {
        list.push_back(model);
    }
    modelAdded(model);
}

void JXModelController::removeModel(const std::shared_ptr<JXModel>& model)
{
    // Only this very model: an unregistered model that happens to share a registered model's id
    // must not unregister the other one.
    if (!model || !isRegistered(*model)) {
        return;
    }
    m_modelsById.erase(model->getId());
    --model->m_storeEntries;
    auto classList = m_modelsByClass.find(model->typeId());
    if (classList != m_modelsByClass.end()) {
        auto& list = classList->second;
        auto it = std::find(list.begin(), list.end(), model);
        if (it != list.end()) {
            list.erase(it);
        }
    }
    modelRemoved(model);
}

void JXModelController::modelAdded(const std::shared_ptr<JXModel>& model)
{
    m_changed = true;
    // A snapshot: registering a child never changes this model's children, but a consumer of a
    // later issue might.
    const std::vector<std::shared_ptr<JXModel>> children = model->getChildren();
    for (const auto& child : children) {
        addModel(child);
    }
    addReferencedModels(model);
}

void JXModelController::modelRemoved(const std::shared_ptr<JXModel>& model)
{
    m_changed = true;
    const std::vector<std::shared_ptr<JXModel>> children = model->getChildren();
    for (const auto& child : children) {
        bool heldElsewhere = false;
        for (const auto& parent : child->getParents()) {
            if (parent != model && isRegistered(*parent)) {
                heldElsewhere = true;
                break;
            }
        }
        if (!heldElsewhere) {
            removeModel(child);
        }
    }
    removeReferencedModels(model);
}

namespace {
// The model an attribute of exactly one of the classes Ts refers to; empty for other classes.
// The attribute's class is asked once, not once per candidate class.
template <class... Ts>
std::shared_ptr<JXModel> referencedModel(JXBaseAttribute* attribute)
{
    const std::uint32_t type = attribute->typeId();
    std::shared_ptr<JXModel> target;
    (void)((type == Ts::staticTypeId() && (target = static_cast<Ts*>(attribute)->getValue(), true)) || ...);
    return target;
}

// The assets that the entity assets anywhere below a sub-scene instance.
std::vector<std::shared_ptr<JXModel>> subSceneAssets(const std::shared_ptr<JXModel>& model)
{
    std::vector<std::shared_ptr<JXModel>> assets;
    if (model->typeId() == JXModelSubScene::staticTypeId()) {
        for (const auto& entity : model->getDescendants<JXModelEntityAsset>()) {
            if (auto asset = entity->getAsset()) {
                assets.push_back(std::move(asset));
            }
        }
    }
    return assets;
}
}  // namespace

// Registration follows, in the model's attribute order, the referred model of each animation,
// polygon-shape, sprite, mesh and component attribute (tested in that order, exact classes), then
// the assets of a sub-scene's entity assets.
void JXModelController::addReferencedModels(const std::shared_ptr<JXModel>& model)
{
    const auto follow = [this](JXBaseAttribute* attribute) {
        const std::shared_ptr<JXModel> target =
            referencedModel<JXAttributeAnimation, JXAttributeShape, JXAttributeSprite, JXAttributeMesh,
                            JXAttributeComponent>(attribute);
        if (target) {
            addModel(target);
        }
    };
    // Registering a referred model never changes this model's attributes, so the list is walked
    // where it lies: every model registered would otherwise copy it.
    if (const JXModel::AttributeList* attributes = model->getAttributeListInPlace()) {
        assert(std::vector<JXBaseAttribute*>(attributes->begin(), attributes->end()) == model->getAttributes() &&
               "a getAttributes override needs getAttributeListInPlace");
        for (JXBaseAttribute* attribute : *attributes) {
            follow(attribute);
        }
    } else {
        for (JXBaseAttribute* attribute : model->getAttributes()) {
            follow(attribute);
        }
    }
    for (const auto& asset : subSceneAssets(model)) {
        addModel(asset);
    }
}

// Removal releases the referred animations, polygon shapes and components even when another model
// still refers to them: each belongs to the one model. Sprites and meshes are shared resources and
// stay.
void JXModelController::removeReferencedModels(const std::shared_ptr<JXModel>& model)
{
    for (JXBaseAttribute* attribute : model->getAttributes()) {
        const std::shared_ptr<JXModel> target =
            referencedModel<JXAttributeAnimation, JXAttributeShape, JXAttributeComponent>(attribute);
        if (target) {
            removeModel(target);
        }
    }
    for (const auto& asset : subSceneAssets(model)) {
        removeModel(asset);
    }
}

void JXModelController::notifyModelChanged(const std::shared_ptr<JXModel>& model)
{
    if (model && isRegistered(*model)) {
        modelChanged(model);
    }
}

void JXModelController::changeModelId(const std::shared_ptr<JXModel>& model, std::int32_t oldId)
{
    // A model that no store holds (a new model reading its id from the data) has no entry here.
    if (!model || model->m_storeEntries == 0) {
        return;
    }
    const std::shared_ptr<JXModel>* registered = m_modelsById.find(oldId);
    if (!registered || *registered != model) {
        return;
    }
    m_modelsById.erase(oldId);
    if (!m_modelsById.emplace(model->getId(), model)) {
        // The new id belongs to another model: this one has left the id map.
        --model->m_storeEntries;
    }
    modelChanged(model);
}

void JXModelController::onAttributeChanged(JXBaseAttribute* attribute, int changeKind)
{
    if (!attribute || changeKind == JXBaseAttribute::kChangeUnused) {
        return;
    }
    JXModel* owner = attribute->getModel();
    if (owner && isRegistered(*owner)) {
        attributeChanged(attribute, changeKind);
    }
}

void JXModelController::modelChanged(const std::shared_ptr<JXModel>& model)
{
    (void)model;
    m_changed = true;
}

void JXModelController::attributeChanged(JXBaseAttribute* attribute, int changeKind)
{
    (void)attribute;
    (void)changeKind;
    m_changed = true;
}

void JXModelController::clear()
{
    m_modelsByClass.clear();
    {
        // Both maps are empty before any model dies, so destructors running now find nothing
        // registered and no removal is reported.
        JXModelIdMap dying;
        dying.swap(m_modelsById);
        dying.forEach([](const std::shared_ptr<JXModel>& model) { --model->m_storeEntries; });
    }
    JXModelGeneralSettings::destroyShared();
    m_lastLoadError.clear();
    m_changed = false;
    m_nextId.store(0);
    m_loadingState.reset();
    endReadAhead();
}
