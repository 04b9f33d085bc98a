#pragma once
// Base of every attribute: a named property owned by one model, and a port that can be linked in
// both directions with attributes of other models. Every change is reported to the owner with a
// change kind (JXBaseAttribute::ChangeKind).
#include "JXAttributeName.h"
#include "JXKey.h"
#include "JXMessagePackInterface.h"
#include "JXModelArena.h"
#include "JXTypeIdentity.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class JXAnimationCurve;
class JXModel;

class JXBaseAttribute : public JXMessagePackInterface {
public:
    // The integer passed with every change report.
    enum ChangeKind : int {
        kChangeValue = 0,     // value or name
        kChangeLinks = 1,
        kChangeUnused = 2,    // never sent; the store ignores it
        kChangeOverride = 3,  // a copy took over its source's override state
        kChangeAttached = 4,  // attached to an owner held by a shared pointer
        kChangeDetaching = 5, // about to leave an owner held by a shared pointer
    };
    // Port kinds. Links join an output with an input; only outputs save them.
    enum ConnectionType : int { kConnectionNone = 0, kConnectionInput = 1, kConnectionOutput = 2 };

    // Attributes the loader makes take their memory from the arena of their data file.
    static void* operator new(std::size_t size) { return JXModelArena::allocate(size); }
    static void operator delete(void* memory, std::size_t size) noexcept { JXModelArena::deallocate(memory, size); }

    // Drops every link (reporting), then leaves the owner's list when the owner still has it.
    ~JXBaseAttribute() override;
    JXBaseAttribute& operator=(const JXBaseAttribute&) = delete;

    // Serialisation (filled in with the serialisation work).
    void collectKeys() const override;
    void pack(JXMessagePackMap& map) const override;
    void unpack(const JXMessagePackMap& map) override;
    void packConnections(JXMessagePackMap& map) const override;
    void unpackConnections(const JXMessagePackMap& map) override;

    static std::uint32_t staticTypeId();
    virtual const char* className() const { return "JXBaseAttribute"; }
    virtual std::uint32_t typeId() const { return staticTypeId(); }
    // Copies of the attribute's own class. With an owner the owner holds the copy; without one
    // the caller does.
    virtual JXBaseAttribute* clone(const std::string& name, JXModel* owner) const = 0;
    virtual JXBaseAttribute* clone(JXModel* owner) const = 0;
    virtual JXBaseAttribute* clone(const std::string& name) const = 0;

    JXModel* getModel() const { return m_model; }
    // Moves the attribute to another owner (or none): leaves the old owner's list (kind 5 to it),
    // joins the new owner's (kind 4 to it); the kinds are sent only to owners held by shared pointers.
    void setModel(JXModel* model);
    void attachToModel(const std::shared_ptr<JXModel>& model) { setModel(model.get()); }

    virtual std::vector<JXAnimationCurve*> getAnimations(int animationKey) const;
    virtual void setAnimations(const std::vector<JXAnimationCurve*>& curves, int animationKey);
    // For a name made by makeModelScopedKey, the registered model it names; empty otherwise.
    virtual std::shared_ptr<JXModel> getQualifyingModel() const;
    // Reports to the owner, when there is one.
    virtual void valueChanged(int changeKind);

    const std::string& getName() const { return m_name.get().getText(); }
    // The name as the key of the attribute's sub-map, with its key id cached (shared by every
    // attribute of that name).
    JXKeyRef getKey() const { return JXKeyRef(getName(), m_name.get().getKeyCache()); }
    bool hasSameName(const JXBaseAttribute& other) const { return m_name.get().sameText(other.m_name.get()); }
    const JXAttributeName& getNameObject() const { return m_name.get(); }
    // Throws std::logic_error when the owner already has an attribute with the new name.
    void setName(const std::string& name, bool silent = false);

    int getKind() const { return m_kind; }
    void setKind(int kind) { m_kind = kind; }
    int getConnectionType() const { return m_connectionType; }
    // A new type drops every link first.
    void setConnectionType(int type, bool silent = false);
    bool allowsSeveralLinks() const { return m_severalLinks; }
    void setSeveralLinks(bool several) { m_severalLinks = several; }
    bool isOverridable() const { return m_overridable; }
    void setOverridable(bool overridable) { m_overridable = overridable; }
    bool isOverridden() const { return m_overridden; }
    void setOverridden(bool overridden) { m_overridden = overridden; }
    bool isSilentOverride() const { return m_silentOverride; }
    void setSilentOverride(bool silentOverride) { m_silentOverride = silentOverride; }

    // Links: refused silently for a null partner, a type of 0 on either side, equal types or a
    // partner already linked. A single-link attribute drops its old link (silently) first.
    void connect(JXBaseAttribute* other, bool silent = false);
    void disconnect(JXBaseAttribute* other, bool silent = false);
    void disconnectAll(bool silent = false);
    const std::vector<JXBaseAttribute*>& getLinks() const;
    bool isLinkedWith(const JXBaseAttribute* other) const;

protected:
    // Appends itself to the owner's attribute list (throws like JXModel::addAttribute).
    JXBaseAttribute(std::string_view name, JXModel* owner, int kind = 0);
    // Copies kind, connection type, flags and override state, and links the copy with every
    // several-links partner of the source (never stealing a single-link partner's only link).
    JXBaseAttribute(std::string_view name, JXModel* owner, const JXBaseAttribute& source);

private:
    JXAttributeName::Holder m_name;
    JXModel* m_model = nullptr;
    int m_kind = 0;
    int m_connectionType = kConnectionNone;
    // The links' list once the attribute has had a link: most attributes never have one, and a
    // game holds hundreds of thousands of attributes.
    std::vector<JXBaseAttribute*>& links();
    std::unique_ptr<std::vector<JXBaseAttribute*>> m_links;
    bool m_severalLinks = true;
    bool m_overridable = false;
    bool m_overridden = false;
    bool m_silentOverride = false;
};

// "jx_" + the model's id + "_" + name: the name under which a runtime component keeps an
// attribute of one particular component model.
std::string makeModelScopedKey(const JXModel& model, const std::string& name);
