#include "JXModel.h"

#include "JXAttributeString.h"
#include "JXDebugLog.h"
#include "JXKeyNames.h"
#include "JXMessagePackMap.h"
#include "JXModelComponent.h"
#include "JXModelConsumer.h"
#include "JXModelController.h"
#include "JXModelGeneralSettings.h"
#include "base/LiveCounts.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <stdexcept>
#include <utility>

namespace {
constexpr std::size_t kFirstAttributeCapacity = 8;

std::atomic<long>& liveModels()
{
    static std::atomic<long>& count = fw::LiveCounts::counter("models");
    return count;
}

// The keys of a model's connection map that are not attribute sub-maps.
bool isConnectionMapKeyName(const std::string& name)
{
    return name == jxkeys::kId.getName() || name == jxkeys::kChildren.getName();
}

// The attribute list as it stood when an unpack began: an attribute's unpack may add or remove
// attributes of its model, and the walk visits exactly those listed at its start. A list of up
// to kInline attributes is copied onto the stack, so that a model's unpack allocates nothing for
// it.
class AttributeSnapshot {
public:
    explicit AttributeSnapshot(const JXModel::AttributeList& attributes)
        : m_size(attributes.size())
    {
        if (m_size <= kInline) {
            std::copy(attributes.begin(), attributes.end(), m_inline);
        } else {
            m_heap.assign(attributes.begin(), attributes.end());
        }
    }
    AttributeSnapshot(const AttributeSnapshot&) = delete;
    AttributeSnapshot& operator=(const AttributeSnapshot&) = delete;

    std::size_t size() const { return m_size; }
    JXBaseAttribute* const* begin() const { return m_size <= kInline ? m_inline : m_heap.data(); }
    JXBaseAttribute* const* end() const { return begin() + m_size; }

private:
    static constexpr std::size_t kInline = 32;
    std::size_t m_size;
    JXBaseAttribute* m_inline[kInline];
    std::vector<JXBaseAttribute*> m_heap;
};

// The map that receives a model's attribute sub-maps one after another. Each nesting level of
// unpacks on a thread has its own (an attribute may unpack another model while its own sub-map
// is still in use), kept from one model to the next so that its buffer is allocated once rather
// than for every model.
class SubMapScratch {
public:
    SubMapScratch()
        : m_level(s_level++)
    {
        if (pool().size() == m_level) {
            pool().push_back(std::make_unique<JXMessagePackMap>());
        }
    }
    ~SubMapScratch() { --s_level; }
    SubMapScratch(const SubMapScratch&) = delete;
    SubMapScratch& operator=(const SubMapScratch&) = delete;

    JXMessagePackMap& map() { return *pool()[m_level]; }

private:
    static std::vector<std::unique_ptr<JXMessagePackMap>>& pool()
    {
        thread_local std::vector<std::unique_ptr<JXMessagePackMap>> maps;
        return maps;
    }
    static inline thread_local std::size_t s_level = 0;
    std::size_t m_level;
};
}  // namespace

std::uint32_t JXModel::staticTypeId()
{
    static const std::uint32_t id = JXTypeIdentity::allocate();
    return id;
}

std::shared_ptr<JXModel> JXModel::share(JXModel* model)
{
    return std::shared_ptr<JXModel>(model, std::default_delete<JXModel>(), JXModelArenaAllocator<JXModel>());
}

JXModel::JXModel(const std::string& name)
    : m_id(JXModelController::getInstance()->takeNextId())
{
    // Room for as many attributes as the last model of the class had (makeModel); otherwise
    // models have a handful or more, and room for eight spares the list the regrowths through
    // one, two and four.
    const std::size_t capacity = s_nextAttributeCapacity;
    s_nextAttributeCapacity = 0;
    m_layout = s_nextClassLayout;
    s_nextClassLayout = nullptr;
    m_attributes.reserve(capacity != 0 ? capacity : kFirstAttributeCapacity);
    m_nameAttribute = new JXAttributeString("Name", this);
    m_nameAttribute->setValue(name, true);
    ++liveModels();
}

JXModel::JXModel(const JXModel& source)
    : JXMessagePackInterface(source)
    , std::enable_shared_from_this<JXModel>()
    , m_id(JXModelController::getInstance()->takeNextId())
{
    s_nextAttributeCapacity = 0;
    m_layout = s_nextClassLayout;
    s_nextClassLayout = nullptr;
    m_attributes.reserve(source.m_attributes.size());
    for (JXBaseAttribute* attribute : source.m_attributes) {
        if (attribute->getModel() == &source) {
            attribute->clone(this);
        }
    }
    m_nameAttribute = getAttribute<JXAttributeString>("Name");
    ++liveModels();
}

JXModel::~JXModel()
{
    --liveModels();
    // A registered model cannot die (the store holds it), so there is nothing to unregister.
    // Each attribute's destructor drops its links and finds itself no longer listed here.
    m_nameAttribute = nullptr;
    AttributeList attributes;
    attributes.swap(m_attributes);
    for (JXBaseAttribute* attribute : attributes) {
        delete attribute;
    }
}

void JXModel::collectKeys() const
{
    JXMessagePackMap::collectKey("id");
    JXMessagePackMap::collectKey("Class Name");
    if (!m_children.empty()) {
        JXMessagePackMap::collectKey("children");
    }
    for (const JXBaseAttribute* attribute : m_attributes) {
        JXMessagePackMap::collectKey(attribute->getName());
        attribute->collectKeys();
    }
}

void JXModel::pack(JXMessagePackMap& map) const
{
    map.putUInt("id", static_cast<std::uint32_t>(m_id));
    map.putString("Class Name", className());
    for (const JXBaseAttribute* attribute : m_attributes) {
        JXMessagePackMap attributeMap(map.getZone());
        attribute->pack(attributeMap);
        if (!attributeMap.isEmpty()) {
            map.putMap(attribute->getName(), attributeMap);
        }
    }
}

void JXModel::unpack(const JXMessagePackMap& map)
{
    std::uint32_t id = 0;
    setId(map.getUInt(jxkeys::kId, id) ? static_cast<std::int32_t>(id) : -1);
    // "Class Name" was read by the loader to choose the class.
    SubMapScratch scratch;
    JXMessagePackMap& attributeMap = scratch.map();
    for (JXBaseAttribute* attribute : AttributeSnapshot(m_attributes)) {
        if (map.getMap(attribute->getKey(), attributeMap)) {
            attribute->unpack(attributeMap);
        }
    }
}

void JXModel::packConnections(JXMessagePackMap& map) const
{
    map.putUInt("id", static_cast<std::uint32_t>(m_id));
    for (const JXBaseAttribute* attribute : m_attributes) {
        JXMessagePackMap attributeMap(map.getZone());
        attribute->packConnections(attributeMap);
        if (!attributeMap.isEmpty()) {
            map.putMap(attribute->getName(), attributeMap);
        }
    }
    if (!m_children.empty()) {
        std::vector<std::uint32_t> ids;
        ids.reserve(m_children.size());
        for (const auto& child : m_children) {
            ids.push_back(static_cast<std::uint32_t>(child->getId()));
        }
        map.putUIntArray("children", ids);
    }
}

bool JXModel::connectionMapSkipsAttributes(const JXMessagePackMap& map) const
{
    if (m_connectionKeyNamedAttributes != 0) {
        return false;
    }
    // Only an attribute named "id" or "children" could read those entries, and an unknown name
    // (id -1) never reads a key.
    const std::int32_t idKey = jxkeys::kId.findId();
    const std::int32_t childrenKey = jxkeys::kChildren.findId();
    return std::all_of(map.getEntries().begin(), map.getEntries().end(), [&](const auto& entry) {
        return entry.first == idKey || entry.first == childrenKey || entry.first == -1;
    });
}

void JXModel::unpackAttributeConnections(const JXMessagePackMap& map)
{
    SubMapScratch scratch;
    JXMessagePackMap& attributeMap = scratch.map();
    const AttributeSnapshot attributes(m_attributes);
    const AttributeLayout* const layout = m_layout;
    for (std::size_t i = 0; i < attributes.size(); ++i) {
        // While the list is as the class built it (no change since the walk began drops the
        // layout), the class's name at i is the attribute's own: a map without its key is passed
        // over without touching the attribute, which the load built long before this pass.
        if (layout != nullptr && m_layout == layout && map.findObjectById(layout->names[i]->findKeyId()) == nullptr) {
            continue;
        }
        JXBaseAttribute* attribute = attributes.begin()[i];
        if (map.getMap(attribute->getKey(), attributeMap)) {
            attribute->unpackConnections(attributeMap);
        }
    }
}

void JXModel::unpackConnections(const JXMessagePackMap& map)
{
    // Most models have no links of their own: a map of only "id" and "children" leaves every
    // attribute as it is, and walking them would only touch memory the load has long left.
    if (!connectionMapSkipsAttributes(map)) {
        unpackAttributeConnections(map);
    }
    std::vector<std::uint32_t> childIds;
    if (map.getUIntArray(jxkeys::kChildren, childIds)) {
        for (std::uint32_t childId : childIds) {
            // Ids of models that do not exist are skipped.
            auto child = JXModelController::getInstance()->getModel(static_cast<std::int32_t>(childId));
            if (!child) {
                continue;
            }
            // A damaged file may list the model itself or one of its ancestors: that child would
            // close a loop that every walk down the tree follows forever.
            if (child.get() == this || child->hasChild(this, true)) {
                debugLog("Model %d: child %d skipped, it contains the model", m_id, child->getId());
                continue;
            }
            insertChild(child, npos, true);
        }
    }
}

void JXModel::setId(std::int32_t id)
{
    if (id == m_id) {
        return;
    }
    const std::int32_t oldId = m_id;
    m_id = id;
    // A model in no store's id map (a new model reading its id from the data) has nothing to
    // re-key.
    if (m_storeEntries != 0) {
        JXModelController::getInstance()->changeModelId(getSelf(), oldId);
    }
}

std::string JXModel::getName() const
{
    // Read in place: a name asked for (a search of every model by name) makes no copy to keep.
    return m_nameAttribute ? std::string(m_nameAttribute->getText()) : std::string();
}

void JXModel::setName(const std::string& name)
{
    if (m_nameAttribute) {
        m_nameAttribute->setValue(name, false);
    }
}

std::shared_ptr<JXModel> JXModel::getSelf()
{
    return weak_from_this().lock();
}

std::shared_ptr<const JXModel> JXModel::getSelf() const
{
    return weak_from_this().lock();
}

void JXModel::addAttribute(JXBaseAttribute* attribute, std::size_t index)
{
    assert(attribute);
    // While the model is made with its class's layout at hand, an attribute appended with the
    // layout's next name can neither be listed already nor repeat a name: the layout's names are
    // distinct, and the attributes before it have the ones before.
    if (m_layout != nullptr && m_layoutMatched == m_attributes.size() && index >= m_attributes.size() &&
        m_layoutMatched < m_layout->names.size() && &attribute->getNameObject() == m_layout->names[m_layoutMatched]) {
        m_attributes.push_back(attribute);
        ++m_layoutMatched;
        if (isConnectionMapKeyName(attribute->getName())) {
            ++m_connectionKeyNamedAttributes;
        }
        attribute->setModel(this);
        return;
    }
    // One pass for both checks: a model builds its attribute list one addition at a time.
    // Attributes share one name object per text, so the check is mostly a comparison of addresses.
    bool nameTaken = false;
    for (const JXBaseAttribute* listed : m_attributes) {
        if (listed == attribute) {
            return;
        }
        nameTaken = nameTaken || listed->hasSameName(*attribute);
    }
    if (nameTaken) {
        throw std::logic_error("JXModel::addAttribute - an attribute with the same name is already added");
    }
    if (index < m_attributes.size()) {
        m_attributes.insert(m_attributes.begin() + static_cast<std::ptrdiff_t>(index), attribute);
    } else {
        m_attributes.push_back(attribute);
    }
    if (isConnectionMapKeyName(attribute->getName())) {
        ++m_connectionKeyNamedAttributes;
    }
    m_layout = nullptr;
    attribute->setModel(this);
}

void JXModel::removeAttribute(JXBaseAttribute* attribute)
{
    auto it = std::find(m_attributes.begin(), m_attributes.end(), attribute);
    if (it == m_attributes.end()) {
        return;
    }
    m_attributes.erase(it);
    m_layout = nullptr;
    if (isConnectionMapKeyName(attribute->getName())) {
        --m_connectionKeyNamedAttributes;
    }
    if (attribute == m_nameAttribute) {
        m_nameAttribute = nullptr;
    }
    attribute->setModel(nullptr);
}

void JXModel::attributeRenamed(const std::string& oldName, const std::string& newName)
{
    m_layout = nullptr;
    if (isConnectionMapKeyName(oldName)) {
        --m_connectionKeyNamedAttributes;
    }
    if (isConnectionMapKeyName(newName)) {
        ++m_connectionKeyNamedAttributes;
    }
}

void JXModel::adoptClassLayout(std::atomic<const AttributeLayout*>& classLayout)
{
    if (m_layout != nullptr) {
        // Made with the layout at hand (and no other change since): it is the model's when every
        // attribute followed it.
        if (m_layoutMatched != m_attributes.size() || m_attributes.size() != m_layout->names.size()) {
            m_layout = nullptr;
        }
        return;
    }
    const AttributeLayout* layout = classLayout.load(std::memory_order_acquire);
    if (layout == nullptr) {
        auto made = std::make_unique<AttributeLayout>();
        made->names.reserve(m_attributes.size());
        for (const JXBaseAttribute* attribute : m_attributes) {
            // A name that dies with its attribute cannot outlive it in the class's layout.
            if (!attribute->getNameObject().isShared()) {
                return;
            }
            made->names.push_back(&attribute->getNameObject());
        }
        // Two threads may make the class's first models at once: the first layout stays.
        const AttributeLayout* expected = nullptr;
        if (classLayout.compare_exchange_strong(expected, made.get(), std::memory_order_acq_rel)) {
            layout = made.release();
        } else {
            layout = expected;
        }
    }
    const std::vector<const JXAttributeName*>& names = layout->names;
    if (names.size() != m_attributes.size()) {
        return;
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (&m_attributes[i]->getNameObject() != names[i]) {
            return;
        }
    }
    m_layout = layout;
}

JXBaseAttribute* JXModel::getAttribute(const std::string& name) const
{
    for (JXBaseAttribute* attribute : m_attributes) {
        if (attribute->getName() == name) {
            return attribute;
        }
    }
    return nullptr;
}

JXBaseAttribute* JXModel::getAttributeAt(std::size_t index) const
{
    return index < m_attributes.size() ? m_attributes[index] : nullptr;
}

int JXModel::indexOfAttribute(const JXBaseAttribute* attribute) const
{
    auto it = std::find(m_attributes.begin(), m_attributes.end(), attribute);
    return it == m_attributes.end() ? -1 : static_cast<int>(it - m_attributes.begin());
}

void JXModel::addReferencingAttribute(JXBaseAttribute* attribute)
{
    if (std::find(m_referencingAttributes.begin(), m_referencingAttributes.end(), attribute) ==
        m_referencingAttributes.end()) {
        m_referencingAttributes.push_back(attribute);
    }
}

void JXModel::removeReferencingAttribute(JXBaseAttribute* attribute)
{
    auto it = std::find(m_referencingAttributes.begin(), m_referencingAttributes.end(), attribute);
    if (it != m_referencingAttributes.end()) {
        m_referencingAttributes.erase(it);
    }
}

void JXModel::attributeChanged(JXBaseAttribute* attribute, int changeKind)
{
    const std::vector<JXModelConsumer*> consumers = m_consumers;
    for (JXModelConsumer* consumer : consumers) {
        if (hasConsumer(consumer)) {
            consumer->attributeChanged(attribute, changeKind);
        }
    }
    JXModelController::getInstance()->onAttributeChanged(attribute, changeKind);
}

void JXModel::purgeParents()
{
    std::erase_if(m_parents, [](const std::weak_ptr<JXModel>& link) { return link.expired(); });
}

void JXModel::insertChild(std::shared_ptr<JXModel> child, std::size_t index, bool silent)
{
    if (!child || child->typeId() == JXModelGeneralSettings::staticTypeId()) {
        return;
    }
    // The child's link back needs this model's shared pointer.
    assert(isHeldByShared() && "a model links children only while held by a shared pointer");
    if (!isHeldByShared()) {
        return;
    }
    if (std::find(m_children.begin(), m_children.end(), child) != m_children.end()) {
        return;
    }
    if (index < m_children.size()) {
        m_children.insert(m_children.begin() + static_cast<std::ptrdiff_t>(index), child);
    } else {
        m_children.push_back(child);
    }

    child->purgeParents();
    if (!child->hasParent(this)) {
        child->m_parents.push_back(weak_from_this());
    }

    childAdded(child);
    if (!silent) {
        notifyChanged();
    }
}

void JXModel::addChild(std::shared_ptr<JXModel> child, bool silent)
{
    insertChild(std::move(child), npos, silent);
}

void JXModel::removeChild(std::shared_ptr<JXModel> child, bool silent)
{
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) {
        return;
    }
    m_children.erase(it);

    child->purgeParents();
    auto link = std::find_if(child->m_parents.begin(), child->m_parents.end(),
                             [this](const std::weak_ptr<JXModel>& parent) { return parent.lock().get() == this; });
    if (link != child->m_parents.end()) {
        child->m_parents.erase(link);
    }

    childRemoved(child);
    if (!silent) {
        notifyChanged();
    }
}

bool JXModel::hasChild(const JXModel* model, bool recursive) const
{
    for (const auto& child : m_children) {
        if (child.get() == model) {
            return true;
        }
    }
    if (!recursive) {
        return false;
    }
    // Children without children of their own (the usual case when the loader links a child)
    // settle it without the walk's bookkeeping.
    const auto hasGrandchildren = [](const auto& child) { return !child->m_children.empty(); };
    if (std::none_of(m_children.begin(), m_children.end(), hasGrandchildren)) {
        return false;
    }
    // Each model's children are searched once: a cycle in the child graph must not make the
    // search endless, nor a deep chain exhaust the call stack.
    std::unordered_set<const JXModel*> visited{this};
    std::vector<const JXModel*> pending{this};
    while (!pending.empty()) {
        const JXModel* current = pending.back();
        pending.pop_back();
        for (const auto& child : current->m_children) {
            if (child.get() == model) {
                return true;
            }
            if (visited.insert(child.get()).second) {
                pending.push_back(child.get());
            }
        }
    }
    return false;
}

std::vector<std::shared_ptr<JXModelComponent>> JXModel::getComponents() const
{
    return getChildrenKindOf<JXModelComponent>();
}

std::size_t JXModel::indexOfChild(const JXModel* model) const
{
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        if (m_children[i].get() == model) {
            return i;
        }
    }
    return m_children.size();
}

std::vector<std::shared_ptr<JXModel>> JXModel::getParents() const
{
    std::vector<std::shared_ptr<JXModel>> parents;
    for (const auto& link : m_parents) {
        if (auto parent = link.lock()) {
            parents.push_back(std::move(parent));
        }
    }
    return parents;
}

std::shared_ptr<JXModel> JXModel::getParent() const
{
    for (const auto& link : m_parents) {
        if (auto parent = link.lock()) {
            return parent;
        }
    }
    return {};
}

bool JXModel::hasParent(const JXModel* model) const
{
    for (const auto& link : m_parents) {
        auto parent = link.lock();
        if (parent && parent.get() == model) {
            return true;
        }
    }
    return false;
}

void JXModel::copyChildren(const JXModel& source, bool deep, bool registerCopy, bool silent)
{
    // A snapshot: cloning may touch the source's graph through registration.
    const std::vector<std::shared_ptr<JXModel>> children = source.m_children;
    for (const auto& child : children) {
        insertChild(deep ? child->clone(deep, registerCopy) : child, npos, silent);
    }
}

std::shared_ptr<JXModel> JXModel::finishClone(std::shared_ptr<JXModel> copy, bool deep, bool registerCopy) const
{
    if (registerCopy) {
        registerClone(copy, *this);
    }
    copy->copyChildren(*this, deep, registerCopy, false);
    return copy;
}

void JXModel::addConsumer(JXModelConsumer* consumer, std::size_t index)
{
    if (!consumer || hasConsumer(consumer)) {
        return;
    }
    if (index < m_consumers.size()) {
        m_consumers.insert(m_consumers.begin() + static_cast<std::ptrdiff_t>(index), consumer);
    } else {
        m_consumers.push_back(consumer);
    }
}

void JXModel::removeConsumer(JXModelConsumer* consumer)
{
    auto it = std::find(m_consumers.begin(), m_consumers.end(), consumer);
    if (it != m_consumers.end()) {
        m_consumers.erase(it);
    }
}

bool JXModel::hasConsumer(const JXModelConsumer* consumer) const
{
    return std::find(m_consumers.begin(), m_consumers.end(), consumer) != m_consumers.end();
}

// Every notification walks a copy of the consumer list, so a consumer may register or unregister
// consumers while it is notified; one unregistered meanwhile is skipped, since it may already be
// gone.
void JXModel::notifyChanged()
{
    const std::shared_ptr<JXModel> self = getSelf();
    const std::vector<JXModelConsumer*> consumers = m_consumers;
    for (JXModelConsumer* consumer : consumers) {
        if (hasConsumer(consumer)) {
            consumer->modelChanged(self);
        }
    }
    JXModelController::getInstance()->notifyModelChanged(self);
}

void JXModel::childAdded(const std::shared_ptr<JXModel>& child)
{
    const std::shared_ptr<JXModel> self = getSelf();
    const std::vector<JXModelConsumer*> consumers = m_consumers;
    for (JXModelConsumer* consumer : consumers) {
        if (hasConsumer(consumer)) {
            consumer->childAdded(self, child);
        }
    }
}

void JXModel::childRemoved(const std::shared_ptr<JXModel>& child)
{
    const std::shared_ptr<JXModel> self = getSelf();
    const std::vector<JXModelConsumer*> consumers = m_consumers;
    for (JXModelConsumer* consumer : consumers) {
        if (hasConsumer(consumer)) {
            consumer->childRemoved(self, child);
        }
    }
}

void JXModel::childrenCleared(int value)
{
    const std::shared_ptr<JXModel> self = getSelf();
    const std::vector<JXModelConsumer*> consumers = m_consumers;
    for (JXModelConsumer* consumer : consumers) {
        if (hasConsumer(consumer)) {
            consumer->childrenCleared(self, value);
        }
    }
}

void registerClone(const std::shared_ptr<JXModel>& clone, const JXModel& source)
{
    JXModelController* store = JXModelController::getInstance();
    if (store->isRegistered(source)) {
        store->addModel(clone);
    }
}
