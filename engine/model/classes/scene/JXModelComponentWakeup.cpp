/*
 * Holds the sleep and wake settings of a unit as two pairs, each a choice and a distance, and
 * hands them out as plain values. It does not act on them or check them against each other.
 */
#include "JXModelComponentWakeup.h"

#include "JXAttributeFloat.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"

using JXModelComponentWakeupRow = JXAttributeRow<JXModelComponentWakeup>;

// No row gives a default, so the start values are those of the attribute types. The names are also
// what a copy binds by, so a renamed row no longer matches attributes that carry the old name.
constinit const JXModelComponentWakeupRow JXModelComponentWakeup::kAttributes[] = {
    JXModelComponentWakeupRow::of<&JXModelComponentWakeup::m_wakeUp>("Wake Up"),
    JXModelComponentWakeupRow::of<&JXModelComponentWakeup::m_wakeupDistance>("Wakeup Distance"),
    JXModelComponentWakeupRow::of<&JXModelComponentWakeup::m_sleep>("Sleep"),
    JXModelComponentWakeupRow::of<&JXModelComponentWakeup::m_sleepDistance>("Sleep Distance"),
};

JXModelComponentWakeup::JXModelComponentWakeup(const std::string& name)
    : JXModelComponent(name)
{
    createAttributes(*this, kAttributes);
}

JXModelComponentWakeup::JXModelComponentWakeup(const JXModelComponentWakeup& source)
    : JXModelComponent(source)
{
    bindAttributes(*this, kAttributes);
}

std::string JXModelComponentWakeup::getWakeUp() const { return attributeValue(m_wakeUp); }
float JXModelComponentWakeup::getWakeupDistance() const { return attributeValue(m_wakeupDistance); }
std::string JXModelComponentWakeup::getSleep() const { return attributeValue(m_sleep); }
float JXModelComponentWakeup::getSleepDistance() const { return attributeValue(m_sleepDistance); }
