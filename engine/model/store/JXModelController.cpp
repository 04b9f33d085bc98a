#include "JXModelController.h"

#include "JXBaseAttribute.h"
#include "JXModelGeneralSettings.h"

#include <algorithm>

JXModelController* JXModelController::getInstance()
{
    // Deliberately never deleted: model destructors may run during static destruction and must
    // still find the store.
    static JXModelController* const instance = new JXModelController();
    return instance;
}

JXModelController::JXModelController() = default;

std::shared_ptr<JXModel> JXModelController::getModel(std::int32_t id) const
{
    auto it = m_modelsById.find(id);
    return it == m_modelsById.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<JXModel>> JXModelController::getModelsByTypeId(std::uint32_t typeId) const
{
    auto it = m_modelsByClass.find(typeId);
    return it == m_modelsByClass.end() ? std::vector<std::shared_ptr<JXModel>>() : it->second;
}

bool JXModelController::isRegistered(const JXModel& model) const
{
    auto it = m_modelsById.find(model.getId());
    return it != m_modelsById.end() && it->second.get() == &model;
}

void JXModelController::addModel(const std::shared_ptr<JXModel>& model, std::size_t position)
{
    if (!model || !m_modelsById.emplace(model->getId(), model).second) {
        return;
    }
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

// The model classes whose references keep other models in the store arrive with their own
// subsystems. Registration follows, in the model's attribute order, the referred model of each
// attribute of exactly JXAttributeAnimation, JXAttributeShape, JXAttributeSprite, JXAttributeMesh
// or JXAttributeComponent; and for a JXModelSubScene, the "Asset" of every JXModelEntityAsset among
// its descendants (getDescendants<JXModelEntityAsset>).
void JXModelController::addReferencedModels(const std::shared_ptr<JXModel>& model)
{
    (void)model;
}

// Removal releases the referred models of JXAttributeAnimation, JXAttributeShape and
// JXAttributeComponent attributes (sprites and meshes stay, being shared resources), and for a
// JXModelSubScene the "Asset" of every JXModelEntityAsset among its descendants.
void JXModelController::removeReferencedModels(const std::shared_ptr<JXModel>& model)
{
    (void)model;
}

void JXModelController::notifyModelChanged(const std::shared_ptr<JXModel>& model)
{
    if (model && isRegistered(*model)) {
        modelChanged(model);
    }
}

void JXModelController::changeModelId(const std::shared_ptr<JXModel>& model, std::int32_t oldId)
{
    if (!model) {
        return;
    }
    auto it = m_modelsById.find(oldId);
    if (it == m_modelsById.end() || it->second != model) {
        return;
    }
    m_modelsById.erase(it);
    m_modelsById.emplace(model->getId(), model);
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
        std::unordered_map<std::int32_t, std::shared_ptr<JXModel>> dying;
        dying.swap(m_modelsById);
    }
    JXModelGeneralSettings::destroyShared();
    m_lastLoadError.clear();
    m_changed = false;
    m_nextId.store(0);
    // The loader's state is reset here too once the loader exists.
}
