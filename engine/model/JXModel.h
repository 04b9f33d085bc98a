#pragma once
// Base of every data model: an id from the model store, a "Name" text attribute, an ordered list
// of owned attributes with unique names, shared links to children matched by weak links back to
// the parents, the attributes of other models that refer to this one, and non-owning observers.
// A model always lives in a shared pointer and knows it (getSelf).
#include "JXMessagePackInterface.h"
#include "JXModelArena.h"
#include "JXTypeIdentity.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

class JXAttributeName;
class JXAttributeString;
class JXBaseAttribute;
class JXModelComponent;
class JXModelConsumer;

class JXModel : public JXMessagePackInterface, public std::enable_shared_from_this<JXModel> {
public:
    // Position meaning "at the end" for every insertion that takes an index.
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    // The attribute list, which a model the loader makes keeps in its data file's arena too.
    using AttributeList = std::vector<JXBaseAttribute*, JXModelArenaAllocator<JXBaseAttribute*>>;

    // Models the loader makes take their memory from the arena of their data file (JXModelArena).
    static void* operator new(std::size_t size) { return JXModelArena::allocate(size); }
    static void operator delete(void* memory, std::size_t size) noexcept { JXModelArena::deallocate(memory, size); }

    ~JXModel() override;
    JXModel& operator=(const JXModel&) = delete;

    // Serialisation (filled in with the serialisation work).
    void collectKeys() const override;
    void pack(JXMessagePackMap& map) const override;
    void unpack(const JXMessagePackMap& map) override;
    void packConnections(JXMessagePackMap& map) const override;
    void unpackConnections(const JXMessagePackMap& map) override;

    // Identity (see JXTypeIdentity.h for the macros every subclass uses).
    static std::uint32_t staticTypeId();
    virtual const char* className() const { return "JXModel"; }
    virtual std::uint32_t typeId() const { return staticTypeId(); }
    virtual bool isKindOf(std::uint32_t id) const { return id == staticTypeId(); }
    // Deep clones the children (with the same flags) instead of sharing them; registerCopy adds
    // the copy to the store when this model is registered there.
    virtual std::shared_ptr<JXModel> clone(bool deep, bool registerCopy) const = 0;

    std::int32_t getId() const { return m_id; }
    // Re-keys the model in the store when it is registered.
    void setId(std::int32_t id);
    // Empty when the model has no "Name" attribute.
    std::string getName() const;
    void setName(const std::string& name);
    // Empty while no shared pointer holds the model (during construction and destruction).
    std::shared_ptr<JXModel> getSelf();
    std::shared_ptr<const JXModel> getSelf() const;

    // Attributes. The model owns them; an attribute attaches itself from its constructor.
    // Throws std::logic_error when another attribute with the same name is present.
    void addAttribute(JXBaseAttribute* attribute, std::size_t index = npos);
    // Detaches without deleting; the caller owns the attribute afterwards.
    void removeAttribute(JXBaseAttribute* attribute);
    JXBaseAttribute* getAttribute(const std::string& name) const;
    // Only an attribute of exactly class T (no subclass).
    template <class T>
    T* getAttribute(const std::string& name) const;
    bool hasAttribute(const std::string& name) const { return getAttribute(name) != nullptr; }
    JXBaseAttribute* getAttributeAt(std::size_t index) const;
    int indexOfAttribute(const JXBaseAttribute* attribute) const;
    virtual std::vector<JXBaseAttribute*> getAttributes() const { return {m_attributes.begin(), m_attributes.end()}; }
    // The list getAttributes copies, for a caller that only walks it; null for a class whose
    // getAttributes lists other attributes than its own (that class overrides both).
    virtual const AttributeList* getAttributeListInPlace() const { return &m_attributes; }
    virtual std::size_t attributeCount() const { return m_attributes.size(); }
    void addReferencingAttribute(JXBaseAttribute* attribute);
    void removeReferencingAttribute(JXBaseAttribute* attribute);
    const std::vector<JXBaseAttribute*>& getReferencingAttributes() const { return m_referencingAttributes; }

    // Called by an attribute of this model whose value, links or state changed; tells the
    // observers, then the store. Subclasses that react to particular attributes call this first.
    virtual void attributeChanged(JXBaseAttribute* attribute, int changeKind);

    // Children. This model must be held by a shared pointer to link a child (the child keeps a
    // weak link back). General settings and duplicates are refused silently.
    void insertChild(std::shared_ptr<JXModel> child, std::size_t index = npos, bool silent = false);
    void addChild(std::shared_ptr<JXModel> child, bool silent = false);
    void removeChild(std::shared_ptr<JXModel> child, bool silent = false);
    const std::vector<std::shared_ptr<JXModel>>& getChildren() const { return m_children; }
    bool hasChild(const JXModel* model, bool recursive = false) const;
    // The child count when the model is not a child.
    std::size_t indexOfChild(const JXModel* model) const;
    // Live parents in link order; dead links are skipped here and purged at the next link change.
    std::vector<std::shared_ptr<JXModel>> getParents() const;
    std::shared_ptr<JXModel> getParent() const;
    bool hasParent(const JXModel* model) const;
    virtual void copyChildren(const JXModel& source, bool deep, bool registerCopy, bool silent);

    // Typed queries over the children and parents: exact class, or class-or-subclass (KindOf).
    template <class T> std::vector<std::shared_ptr<T>> getChildren() const;
    template <class T> std::vector<std::shared_ptr<T>> getChildrenKindOf() const;
    template <class T> std::shared_ptr<T> getFirstChild() const;
    template <class T> std::shared_ptr<T> getFirstChildKindOf() const;
    template <class T> std::shared_ptr<T> getFirstParent() const;
    template <class T> std::shared_ptr<T> getFirstParentKindOf() const;
    // Depth first, each child before its own descendants. Every model below this one is visited
    // once, so a child shared by two parents is listed once and a cycle in the child graph ends
    // the walk; this model itself is never listed.
    template <class T> std::vector<std::shared_ptr<T>> getDescendants() const;
    // A new list of the children, in child order, that are a kind of JXModelComponent.
    std::vector<std::shared_ptr<JXModelComponent>> getComponents() const;

    // Observers: not owned, each at most once.
    void addConsumer(JXModelConsumer* consumer, std::size_t index = npos);
    void removeConsumer(JXModelConsumer* consumer);
    bool hasConsumer(const JXModelConsumer* consumer) const;
    void notifyChanged();

    virtual void childAdded(const std::shared_ptr<JXModel>& child);
    virtual void childRemoved(const std::shared_ptr<JXModel>& child);
    // The integer is passed on unchanged; the model base never calls this itself.
    virtual void childrenCleared(int value);

protected:
    // Takes a new id from the store and creates the "Name" attribute silently.
    explicit JXModel(const std::string& name);
    // New id, a copy of every attribute the source owns, "Name" found again by name and class.
    // Children, parents, observers and referencing attributes are not copied.
    JXModel(const JXModel& source);

    // The common tail of every clone: registration, then the children.
    std::shared_ptr<JXModel> finishClone(std::shared_ptr<JXModel> copy, bool deep, bool registerCopy) const;

private:
    friend class JXBaseAttribute;
    // Sets the room the next model reserves for its attributes and gives the model its class's
    // layout.
    template <class T, class... Args>
    friend std::shared_ptr<T> makeModel(Args&&... args);

    // The names of a class's attributes in list order, as its constructors build them; made once
    // per class, from shared names only, and kept until the process ends.
    struct AttributeLayout {
        std::vector<const JXAttributeName*> names;
    };
    // The first owner of a model makeModel made: a shared pointer whose counts come from
    // JXModelArena as the model does, of one kind for every class. When the last owner goes the
    // model is deleted; when the last weak pointer goes too, the counts are given back. Deletes
    // the model when there is no memory for the counts.
    static std::shared_ptr<JXModel> share(JXModel* model);
    // What makeModel keeps per class (not per set of constructor arguments).
    template <class T>
    struct ClassMemo {
        static inline std::atomic<std::size_t> constructedAttributes{0};
        static inline std::atomic<const AttributeLayout*> layout{nullptr};
    };
    // Right after construction: the class's layout (made from this model when the class has none
    // yet) becomes the model's when its attribute list matches it name for name.
    void adoptClassLayout(std::atomic<const AttributeLayout*>& classLayout);
    void unpackAttributeConnections(const JXMessagePackMap& map);
    // Keeps m_storeEntries.
    friend class JXModelController;

    bool isHeldByShared() const { return !weak_from_this().expired(); }
    // Keeps the count of attributes named like a key of the model's own connection map.
    void attributeRenamed(const std::string& oldName, const std::string& newName);
    // True when the connection map holds nothing that an attribute of this model reads.
    bool connectionMapSkipsAttributes(const JXMessagePackMap& map) const;
    void purgeParents();
    template <class T, bool Exact> std::vector<std::shared_ptr<T>> collectChildren() const;
    template <class T, bool Exact> std::shared_ptr<T> findFirstChild() const;
    template <class T, bool Exact> std::shared_ptr<T> findFirstParent() const;

    JXAttributeString* m_nameAttribute = nullptr;
    std::int32_t m_id = 0;
    AttributeList m_attributes;
    std::vector<std::weak_ptr<JXModel>> m_parents;
    std::vector<JXBaseAttribute*> m_referencingAttributes;
    std::vector<std::shared_ptr<JXModel>> m_children;
    std::vector<JXModelConsumer*> m_consumers;
    // Attributes named "id" or "children": the keys a connection map holds besides the attributes'
    // own sub-maps. Almost always 0.
    std::uint32_t m_connectionKeyNamedAttributes = 0;
    // The id maps of stores that hold this model (tests make stores of their own): a store asked
    // about a model in none answers without looking its id up.
    std::uint32_t m_storeEntries = 0;
    // While the model is made: how many of its attributes, from the first, have the names of the
    // class's layout, which m_layout holds meanwhile.
    std::uint32_t m_layoutMatched = 0;
    // The class's layout while the attribute list is exactly as the class built it: it tells which
    // attributes a map has sub-maps for without touching each attribute. Any change of the list
    // or of a name drops it for good.
    const AttributeLayout* m_layout = nullptr;

    // The room the next model constructed on this thread reserves for its attributes (0 for the
    // default) and its class's layout, when the class has one. The constructors take them and
    // reset them.
    static inline thread_local std::size_t s_nextAttributeCapacity = 0;
    static inline thread_local const AttributeLayout* s_nextClassLayout = nullptr;
};

// Adds the clone to the store when the source is registered there.
void registerClone(const std::shared_ptr<JXModel>& clone, const JXModel& source);

// A new model of class T held by a shared pointer, for the classes' create and copy functions
// (their constructors are protected, hence the leaf below T that adds nothing). The loader's
// models and their shared pointer's counts take their memory from the arena of their data file,
// every other model's from the heap (JXModelArena). The counts are of one kind for every class
// (JXModel::share), so that a class adds only its constructor here to what the compiler makes.
//
// Every model of a class builds the same attributes in its constructor, so the attribute list of
// a new model reserves room for as many as the class's last new model had after its constructor:
// the list is allocated once, at its final size, instead of growing through its regrowths. The
// class's attribute names are kept once (JXModel::AttributeLayout): an attribute that takes the
// next of them needs no check for a repeated name, and the connection pass reads them.
template <class T, class... Args>
std::shared_ptr<T> makeModel(Args&&... args)
{
    struct Made final : T {
        explicit Made(Args&&... made) : T(std::forward<Args>(made)...) {}
    };
    static_assert(alignof(Made) <= JXModelArena::kAlignment, "see JXModelArena.h");
    using Memo = JXModel::ClassMemo<T>;
    // Left for no other model, even when the allocation fails before a constructor takes them.
    struct ResetNext {
        ~ResetNext()
        {
            JXModel::s_nextAttributeCapacity = 0;
            JXModel::s_nextClassLayout = nullptr;
        }
    } resetNext;
    JXModel::s_nextAttributeCapacity = Memo::constructedAttributes.load(std::memory_order_relaxed);
    JXModel::s_nextClassLayout = Memo::layout.load(std::memory_order_acquire);
    Made* const made = new Made(std::forward<Args>(args)...);
    std::shared_ptr<T> model(JXModel::share(made), made);
    Memo::constructedAttributes.store(model->JXModel::m_attributes.size(), std::memory_order_relaxed);
    model->JXModel::adoptClassLayout(Memo::layout);
    return model;
}

// Exact class: the model's typeId equals T's. Empty for an empty pointer or another class.
template <class T>
std::shared_ptr<T> modelCastExact(const std::shared_ptr<JXModel>& model)
{
    if (model && model->typeId() == T::staticTypeId()) {
        return std::static_pointer_cast<T>(model);
    }
    return {};
}

// Class or subclass along the identity tree.
template <class T>
std::shared_ptr<T> modelCast(const std::shared_ptr<JXModel>& model)
{
    if (model && model->isKindOf(T::staticTypeId())) {
        return std::static_pointer_cast<T>(model);
    }
    return {};
}

#include "JXBaseAttribute.h"

template <class T>
T* JXModel::getAttribute(const std::string& name) const
{
    JXBaseAttribute* attribute = getAttribute(name);
    if (attribute && attribute->typeId() == T::staticTypeId()) {
        return static_cast<T*>(attribute);
    }
    return nullptr;
}

template <class T, bool Exact>
std::vector<std::shared_ptr<T>> JXModel::collectChildren() const
{
    std::vector<std::shared_ptr<T>> result;
    for (const auto& child : m_children) {
        if (auto typed = Exact ? modelCastExact<T>(child) : modelCast<T>(child)) {
            result.push_back(std::move(typed));
        }
    }
    return result;
}

template <class T, bool Exact>
std::shared_ptr<T> JXModel::findFirstChild() const
{
    for (const auto& child : m_children) {
        if (auto typed = Exact ? modelCastExact<T>(child) : modelCast<T>(child)) {
            return typed;
        }
    }
    return {};
}

template <class T, bool Exact>
std::shared_ptr<T> JXModel::findFirstParent() const
{
    for (const auto& link : m_parents) {
        if (auto typed = Exact ? modelCastExact<T>(link.lock()) : modelCast<T>(link.lock())) {
            return typed;
        }
    }
    return {};
}

template <class T> std::vector<std::shared_ptr<T>> JXModel::getChildren() const { return collectChildren<T, true>(); }
template <class T> std::vector<std::shared_ptr<T>> JXModel::getChildrenKindOf() const { return collectChildren<T, false>(); }
template <class T> std::shared_ptr<T> JXModel::getFirstChild() const { return findFirstChild<T, true>(); }
template <class T> std::shared_ptr<T> JXModel::getFirstChildKindOf() const { return findFirstChild<T, false>(); }
template <class T> std::shared_ptr<T> JXModel::getFirstParent() const { return findFirstParent<T, true>(); }
template <class T> std::shared_ptr<T> JXModel::getFirstParentKindOf() const { return findFirstParent<T, false>(); }

template <class T>
std::vector<std::shared_ptr<T>> JXModel::getDescendants() const
{
    std::vector<std::shared_ptr<T>> result;
    std::unordered_set<const JXModel*> visited{this};
    // An explicit stack of (model, index of its next child): a deep child chain from the data must
    // not exhaust the call stack.
    std::vector<std::pair<const JXModel*, std::size_t>> stack{{this, 0}};
    while (!stack.empty()) {
        auto& [model, next] = stack.back();
        if (next == model->m_children.size()) {
            stack.pop_back();
            continue;
        }
        const std::shared_ptr<JXModel>& child = model->m_children[next++];
        if (!visited.insert(child.get()).second) {
            continue;
        }
        if (auto typed = modelCastExact<T>(child)) {
            result.push_back(std::move(typed));
        }
        stack.emplace_back(child.get(), 0);
    }
    return result;
}
