/*
 * Keeps a named attribute registered with its owning model and linked with partner attributes,
 * where each side holds a raw pointer to the other. The owner changes only in setModel, which both
 * constructors use, and changes are reported to it through valueChanged. Saving has two steps:
 * pack and unpack carry the override flags, while packConnections and unpackConnections carry
 * links as model ids and attribute names. The partner models must therefore be registered with
 * JXModelController before links are restored.
 */
#include "JXBaseAttribute.h"

#include "JXKeyNames.h"
#include "JXModel.h"
#include "JXMessagePackMap.h"
#include "JXModelController.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

std::uint32_t JXBaseAttribute::staticTypeId()
{
    static const std::uint32_t id = JXTypeIdentity::allocate();
    return id;
}

JXBaseAttribute::JXBaseAttribute(std::string_view name, JXModel* owner, int kind)
    // The position the attribute takes in the owner's list: a hint for finding the shared name.
    : m_name(name, owner != nullptr ? owner->m_attributes.size() : 0)
    , m_kind(kind)
{
    // The derived part is not built yet, so a report sent from here runs this class's valueChanged
    // and not an override.
    setModel(owner);
}

JXBaseAttribute::JXBaseAttribute(std::string_view name, JXModel* owner, const JXBaseAttribute& source)
    : JXMessagePackInterface(source)
    , m_name(name, owner != nullptr ? owner->m_attributes.size() : 0, source.m_name)
    , m_kind(source.m_kind)
{
    // Joining the owner comes first so that the override report below reaches it. The connection
    // type must be set before the loop over the links, because connect refuses a port of type 0.
    setModel(owner);
    m_connectionType = source.m_connectionType;
    m_severalLinks = source.m_severalLinks;
    m_overridable = source.m_overridable;

    const bool effectiveOverride = source.m_overridable && source.m_overridden;
    // m_overridden is still false here, so the branch runs only when the source is both
    // overridable and overridden.
    if (m_overridable && effectiveOverride != m_overridden) {
        m_overridden = effectiveOverride;
        m_silentOverride = effectiveOverride && source.m_silentOverride;
        valueChanged(kChangeOverride);
    }

    for (JXBaseAttribute* partner : source.getLinks()) {
        if (partner->m_severalLinks) {
            connect(partner, true);
        }
    }
}

JXBaseAttribute::~JXBaseAttribute()
{
    // The partners must forget this address before the memory goes; m_model is still set, so the
    // owner hears of the lost links.
    disconnectAll(false);
    if (m_model) {
        // While the owner itself is being destroyed its list is already empty: nothing happens.
        m_model->removeAttribute(this);
    }
}

void JXBaseAttribute::collectKeys() const
{
    JXMessagePackMap::collectKey("overridden");
    JXMessagePackMap::collectKey("silentOverride");
    if (m_connectionType == kConnectionOutput && !getLinks().empty()) {
        for (const char* key : {"connectedModelId", "attributeName", "connectedModels", "connectedAttributes"}) {
            JXMessagePackMap::collectKey(key);
        }
    }
}

void JXBaseAttribute::pack(JXMessagePackMap& map) const
{
    map.putBool("overridden", m_overridden);
    map.putBool("silentOverride", m_silentOverride);
}

void JXBaseAttribute::unpack(const JXMessagePackMap& map)
{
    map.getBool(jxkeys::kOverridden, m_overridden);
    map.getBool(jxkeys::kSilentOverride, m_silentOverride);
}

void JXBaseAttribute::packConnections(JXMessagePackMap& map) const
{
    if (m_connectionType != kConnectionOutput) {
        return;
    }
    std::vector<std::uint32_t> modelIds;
    std::vector<std::string> names;
    for (const JXBaseAttribute* partner : getLinks()) {
        // A partner without an owner has no model id to save, so its link is left out and both
        // arrays keep the same length.
        if (partner->m_model) {
            modelIds.push_back(static_cast<std::uint32_t>(partner->m_model->getId()));
            names.push_back(partner->getName());
        }
    }
    if (!modelIds.empty()) {
        map.putUIntArray("connectedModels", modelIds);
        map.putStringArray("connectedAttributes", names);
    }
}

namespace {

// The first input port of the model with that id and name; null when either is missing.
JXBaseAttribute* findInput(std::uint32_t modelId, const std::string& name)
{
    const std::shared_ptr<JXModel> model =
        JXModelController::getInstance()->getModel(static_cast<std::int32_t>(modelId));
    if (!model || name.empty()) {
        return nullptr;
    }
    for (JXBaseAttribute* attribute : model->getAttributes()) {
        if (attribute->getConnectionType() == JXBaseAttribute::kConnectionInput && attribute->getName() == name) {
            return attribute;
        }
    }
    return nullptr;
}

}  // namespace

void JXBaseAttribute::unpackConnections(const JXMessagePackMap& map)
{
    if (m_connectionType != kConnectionOutput) {
        return;
    }
    std::uint32_t modelId = 0;
    // The single form: one id with one name. A partner named here and again in the arrays below is
    // linked once, since connect ignores an existing link.
    if (map.getUInt(jxkeys::kConnectedModelId, modelId) && modelId != 0 &&
        JXModelController::getInstance()->getModel(static_cast<std::int32_t>(modelId))) {
        std::string name;
        map.getString(jxkeys::kAttributeName, name);
        if (JXBaseAttribute* input = findInput(modelId, name)) {
            connect(input, true);
        }
    }

    std::vector<std::uint32_t> modelIds;
    std::vector<std::string> names;
    const bool hasIds = map.getUIntArray(jxkeys::kConnectedModels, modelIds);
    map.getStringArray(jxkeys::kConnectedAttributes, names);
    if (!hasIds) {
        return;
    }
    // With three ids and two names, entries 0 and 1 are handled before names.at(2) throws, and it
    // throws only if the third model is registered, as unregistered ones are skipped first. For a
    // single-link output the last input found wins, because each new link drops the one before it.
    for (std::size_t i = 0; i < modelIds.size(); ++i) {
        if (!JXModelController::getInstance()->getModel(static_cast<std::int32_t>(modelIds[i]))) {
            continue;
        }
        // A name list shorter than the id list is damaged data: std::out_of_range ends the load.
        if (JXBaseAttribute* input = findInput(modelIds[i], names.at(i))) {
            connect(input, true);
        }
    }
}

void JXBaseAttribute::setModel(JXModel* model)
{
    if (model == m_model) {
        return;
    }
    if (JXModel* oldOwner = m_model) {
        if (oldOwner->isHeldByShared()) {
            // Sent while m_model still points to the old owner, because valueChanged reports to
            // m_model.
            valueChanged(kChangeDetaching);
        }
        m_model = nullptr;
        oldOwner->removeAttribute(this);
    }
    m_model = model;
    if (model) {
        try {
            model->addAttribute(this);
        } catch (...) {
            // Refused for its name: stay detached rather than point at a model that does not list it.
            m_model = nullptr;
            throw;
        }
        if (model->isHeldByShared()) {
            valueChanged(kChangeAttached);
        }
    }
}

std::vector<JXAnimationCurve*> JXBaseAttribute::getAnimations(int animationKey) const
{
    (void)animationKey;
    return {};
}

void JXBaseAttribute::setAnimations(const std::vector<JXAnimationCurve*>& curves, int animationKey)
{
    (void)curves;
    (void)animationKey;
}

std::shared_ptr<JXModel> JXBaseAttribute::getQualifyingModel() const
{
    // "jx_<id>_<name>": the first part must be exactly "jx" and something must follow it.
    const std::string& name = getName();
    const std::size_t first = name.find('_');
    if (first == std::string::npos || name.compare(0, first, "jx") != 0) {
        return {};
    }
    const std::size_t second = name.find('_', first + 1);
    // For "jx_12_max_speed" first is 2 and second is 5, so the id text is the 2 characters from
    // position 3, "12"; later underscores belong to the name. Without a second underscore the
    // whole rest is taken.
    const std::string idText = name.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    std::int32_t id = 0;
    if (std::from_chars(idText.data(), idText.data() + idText.size(), id).ec != std::errc()) {
        id = 0;
    }
    return JXModelController::getInstance()->getModel(id);
}

void JXBaseAttribute::valueChanged(int changeKind)
{
    if (m_model) {
        m_model->attributeChanged(this, changeKind);
    }
}

void JXBaseAttribute::setName(const std::string& name, bool silent)
{
    if (name == getName()) {
        return;
    }
    if (m_model && m_model->getAttribute(name)) {
        throw std::logic_error("JXBaseAttribute::setName - an attribute with the same name is already added to the model");
    }
    JXAttributeName::Holder oldName(name);
    // After the swap oldName holds the former text, kept alive until the owner has been told. That
    // call is made even when silent, which suppresses only the change report.
    m_name.swap(oldName);
    if (m_model) {
        m_model->attributeRenamed(oldName.get().getText(), getName());
    }
    if (!silent) {
        valueChanged(kChangeValue);
    }
}

void JXBaseAttribute::setConnectionType(int type, bool silent)
{
    if (type == m_connectionType) {
        return;
    }
    // Links join unlike types, so they are dropped before the type changes. An attribute without
    // links changes its type without a report.
    disconnectAll(silent);
    m_connectionType = type;
}

const std::vector<JXBaseAttribute*>& JXBaseAttribute::getLinks() const
{
    // Unlinked attributes share this one empty list, so reading links never allocates.
    static const std::vector<JXBaseAttribute*> none;
    return m_links ? *m_links : none;
}

std::vector<JXBaseAttribute*>& JXBaseAttribute::links()
{
    if (!m_links) {
        m_links = std::make_unique<std::vector<JXBaseAttribute*>>();
    }
    return *m_links;
}

bool JXBaseAttribute::isLinkedWith(const JXBaseAttribute* other) const
{
    const std::vector<JXBaseAttribute*>& linked = getLinks();
    return std::find(linked.begin(), linked.end(), other) != linked.end();
}

void JXBaseAttribute::connect(JXBaseAttribute* other, bool silent)
{
    if (!other || m_connectionType == kConnectionNone || other->m_connectionType == kConnectionNone ||
        m_connectionType == other->m_connectionType || isLinkedWith(other)) {
        return;
    }
    if (!m_severalLinks) {
        disconnectAll(true);
    }
    // Recorded before the partner is called: the partner's connect calls back into this method,
    // where isLinkedWith is now true and ends the recursion. The partner therefore reports first
    // and this side second.
    links().push_back(other);
    other->connect(this, silent);
    if (!silent) {
        valueChanged(kChangeLinks);
    }
}

void JXBaseAttribute::disconnect(JXBaseAttribute* other, bool silent)
{
    if (!isLinkedWith(other)) {
        return;
    }
    std::vector<JXBaseAttribute*>& linked = links();
    // Erased before the partner is called, so that its call back into this method finds no link
    // and returns.
    linked.erase(std::find(linked.begin(), linked.end(), other));
    other->disconnect(this, silent);
    if (!silent) {
        valueChanged(kChangeLinks);
    }
}

void JXBaseAttribute::disconnectAll(bool silent)
{
    std::vector<JXBaseAttribute*> former;
    if (m_links) {
        // Emptied up front, so whoever reacts to the reports sees this attribute unlinked, and
        // links added meanwhile do not touch the list being walked. With three partners, each
        // reports once and this attribute once at the end.
        former.swap(*m_links);
    }
    for (JXBaseAttribute* partner : former) {
        if (partner->isLinkedWith(this)) {
            std::vector<JXBaseAttribute*>& partnerLinks = partner->links();
            partnerLinks.erase(std::find(partnerLinks.begin(), partnerLinks.end(), this));
        }
        if (!silent) {
            partner->valueChanged(kChangeLinks);
        }
    }
    if (!former.empty() && !silent) {
        valueChanged(kChangeLinks);
    }
}

std::string makeModelScopedKey(const JXModel& model, const std::string& name)
{
    return "jx_" + std::to_string(model.getId()) + "_" + name;
}
