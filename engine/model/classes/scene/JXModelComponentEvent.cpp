/*
 * Builds the event node's attributes and extends two inherited steps: key collection also reports
 * the navigation key, and unpacking also accepts an older name of the pause flag.
 */
#include "JXModelComponentEvent.h"

#include "JXAttributeBool.h"
#include "JXAttributeTable.h"
#include "JXMessagePackMap.h"

using JXModelComponentEventRow = JXAttributeRow<JXModelComponentEvent>;

constinit const JXModelComponentEventRow JXModelComponentEvent::kAttributes[] = {
    JXModelComponentEventRow::of<&JXModelComponentEvent::m_gameOver>("Game Over").input(),
    JXModelComponentEventRow::of<&JXModelComponentEvent::m_menuJump>("Menu Jump").input(),
    JXModelComponentEventRow::of<&JXModelComponentEvent::m_pauseCurrentWorld>("Pause Current World", true),
};

JXModelComponentEvent::JXModelComponentEvent(const std::string& name)
    : JXModelComponent(name)
{
    createAttributes(*this, kAttributes);
}

JXModelComponentEvent::JXModelComponentEvent(const JXModelComponentEvent& source)
    : JXModelComponent(source)
{
    bindAttributes(*this, kAttributes);
}

void JXModelComponentEvent::collectKeys() const
{
    JXModelComponent::collectKeys();
    // A node named "Event" with a linked "Menu Jump" adds "jx-nav_Event"; without a link, or with
    // the attribute absent, this step adds no key.
    if (m_menuJump && !m_menuJump->getLinks().empty()) {
        JXMessagePackMap::collectKey("jx-nav_" + getName());
    }
}

void JXModelComponentEvent::unpack(const JXMessagePackMap& map)
{
    JXModelComponent::unpack(map);
    JXMessagePackMap older;
    bool pause = true;
    // Runs after the base unpack so the older value has the last word; if the old entry or its
    // "value" is absent, the flag stays as loaded.
    if (m_pauseCurrentWorld && map.getMap("Puase Current World", older) && older.getBool("value", pause)) {
        m_pauseCurrentWorld->setValue(pause, true);
    }
}
