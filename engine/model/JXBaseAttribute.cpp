#include "JXBaseAttribute.h"

#include "JXModel.h"
#include "JXModelController.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

std::uint32_t JXBaseAttribute::staticTypeId()
{
    static const std::uint32_t id = JXTypeIdentity::allocate();
    return id;
}

JXBaseAttribute::JXBaseAttribute(const std::string& name, JXModel* owner, int kind)
    : m_name(name)
    , m_kind(kind)
{
    setModel(owner);
}

JXBaseAttribute::JXBaseAttribute(const std::string& name, JXModel* owner, const JXBaseAttribute& source)
    : JXMessagePackInterface(source)
    , m_name(name)
    , m_kind(source.m_kind)
{
    setModel(owner);
    m_connectionType = source.m_connectionType;
    m_severalLinks = source.m_severalLinks;
    m_overridable = source.m_overridable;

    const bool effectiveOverride = source.m_overridable && source.m_overridden;
    if (m_overridable && effectiveOverride != m_overridden) {
        m_overridden = effectiveOverride;
        m_silentOverride = effectiveOverride && source.m_silentOverride;
        valueChanged(kChangeOverride);
    }

    for (JXBaseAttribute* partner : source.m_links) {
        if (partner->m_severalLinks) {
            connect(partner, true);
        }
    }
}

JXBaseAttribute::~JXBaseAttribute()
{
    disconnectAll(false);
    if (m_model) {
        // While the owner itself is being destroyed its list is already empty: nothing happens.
        m_model->removeAttribute(this);
    }
}

// Serialisation bodies arrive with the serialisation work.
void JXBaseAttribute::collectKeys() const {}
void JXBaseAttribute::pack(JXMessagePackMap& map) const { (void)map; }
void JXBaseAttribute::unpack(const JXMessagePackMap& map) { (void)map; }
void JXBaseAttribute::packConnections(JXMessagePackMap& map) const { (void)map; }
void JXBaseAttribute::unpackConnections(const JXMessagePackMap& map) { (void)map; }

void JXBaseAttribute::setModel(JXModel* model)
{
    if (model == m_model) {
        return;
    }
    if (JXModel* oldOwner = m_model) {
        if (oldOwner->isHeldByShared()) {
            valueChanged(kChangeDetaching);
        }
        m_model = nullptr;
        oldOwner->removeAttribute(this);
    }
    m_model = model;
    if (model) {
        model->addAttribute(this);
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
    const std::size_t first = m_name.find('_');
    if (first == std::string::npos || m_name.compare(0, first, "jx") != 0) {
        return {};
    }
    const std::size_t second = m_name.find('_', first + 1);
    const std::string idText = m_name.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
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
    if (name == m_name) {
        return;
    }
    if (m_model && m_model->getAttribute(name)) {
        throw std::logic_error("JXBaseAttribute::setName - an attribute with the same name is already added to the model");
    }
    m_name = name;
    if (!silent) {
        valueChanged(kChangeValue);
    }
}

void JXBaseAttribute::setConnectionType(int type, bool silent)
{
    if (type == m_connectionType) {
        return;
    }
    disconnectAll(silent);
    m_connectionType = type;
}

bool JXBaseAttribute::isLinkedWith(const JXBaseAttribute* other) const
{
    return std::find(m_links.begin(), m_links.end(), other) != m_links.end();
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
    m_links.push_back(other);
    other->connect(this, silent);
    if (!silent) {
        valueChanged(kChangeLinks);
    }
}

void JXBaseAttribute::disconnect(JXBaseAttribute* other, bool silent)
{
    auto it = std::find(m_links.begin(), m_links.end(), other);
    if (it == m_links.end()) {
        return;
    }
    m_links.erase(it);
    other->disconnect(this, silent);
    if (!silent) {
        valueChanged(kChangeLinks);
    }
}

void JXBaseAttribute::disconnectAll(bool silent)
{
    std::vector<JXBaseAttribute*> former;
    former.swap(m_links);
    for (JXBaseAttribute* partner : former) {
        auto it = std::find(partner->m_links.begin(), partner->m_links.end(), this);
        if (it != partner->m_links.end()) {
            partner->m_links.erase(it);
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
