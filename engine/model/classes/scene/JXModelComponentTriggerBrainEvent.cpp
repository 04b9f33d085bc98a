/*
 * Describes a brain event to trigger and resolves what it refers to. The attributes come from one
 * table, created in a new node and bound in a copy. The event is held as a reference, but the
 * asset is only an id in text form, which getAsset parses and looks up in the model controller on
 * each call.
 */
#include "JXModelComponentTriggerBrainEvent.h"

#include "JXAttributeBool.h"
#include "JXAttributeBrainEvent.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"
#include "JXModelAsset.h"
#include "JXModelController.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

using JXModelComponentTriggerBrainEventRow = JXAttributeRow<JXModelComponentTriggerBrainEvent>;

constinit const JXModelComponentTriggerBrainEventRow JXModelComponentTriggerBrainEvent::kAttributes[] = {
    JXModelComponentTriggerBrainEventRow::of<&JXModelComponentTriggerBrainEvent::m_asset>("Asset"),
    JXModelComponentTriggerBrainEventRow::of<&JXModelComponentTriggerBrainEvent::m_global>("Global"),
    JXModelComponentTriggerBrainEventRow::of<&JXModelComponentTriggerBrainEvent::m_event>("Event"),
    JXModelComponentTriggerBrainEventRow::of<&JXModelComponentTriggerBrainEvent::m_ignoreRules>("Ignore Rules"),
    JXModelComponentTriggerBrainEventRow::of<&JXModelComponentTriggerBrainEvent::m_enabled>("Enabled").input(),
};

JXModelComponentTriggerBrainEvent::JXModelComponentTriggerBrainEvent(const std::string& name)
    : JXModelComponent(name)
{
    createAttributes(*this, kAttributes);
}

JXModelComponentTriggerBrainEvent::JXModelComponentTriggerBrainEvent(const JXModelComponentTriggerBrainEvent& source)
    : JXModelComponent(source)
{
    bindAttributes(*this, kAttributes);
}

std::shared_ptr<JXModelAsset> JXModelComponentTriggerBrainEvent::getAsset() const
{
    // Base 10 from the leading digits after blanks and a sign; never throws, unlike std::stoi.
    const std::string text = attributeValue(m_asset);
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise reject a good id.
    errno = 0;
    const long id = std::strtol(text.c_str(), nullptr, 10);
    // The text 12abc gives 12, while abc gives 0 and is refused. 3000000000 is refused on every
    // platform: by ERANGE where long has 32 bits, by the INT_MAX test where it has 64. The
    // narrowing cast below relies on this.
    if (errno == ERANGE || id <= 0 || id > INT_MAX) {
        return {};
    }
    return JXModelController::getInstance()->getModelKindOf<JXModelAsset>(static_cast<std::int32_t>(id));
}

std::shared_ptr<JXModelBrainEvent> JXModelComponentTriggerBrainEvent::getEvent() const
{
    return m_event ? m_event->getValue() : nullptr;
}

bool JXModelComponentTriggerBrainEvent::isGlobal() const { return attributeValue(m_global); }
bool JXModelComponentTriggerBrainEvent::isIgnoreRules() const { return attributeValue(m_ignoreRules); }
bool JXModelComponentTriggerBrainEvent::isEnabled() const { return attributeValue(m_enabled); }
