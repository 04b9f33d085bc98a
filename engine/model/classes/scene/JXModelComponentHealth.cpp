/*
 * Creates or binds five attributes through one table and turns two float values into the whole
 * numbers callers use. The count of lives left is kept apart from these attributes as a plain
 * field.
 */
#include "JXModelComponentHealth.h"

#include "JXAttributeAnimation.h"
#include "JXAttributeFloat.h"
#include "JXAttributeSound.h"
#include "JXAttributeTable.h"

using JXModelComponentHealthRow = JXAttributeRow<JXModelComponentHealth>;

constinit const JXModelComponentHealthRow JXModelComponentHealth::kAttributes[] = {
    JXModelComponentHealthRow::of<&JXModelComponentHealth::m_takingDamageAnimation>("Taking Damage Anim."),
    JXModelComponentHealthRow::of<&JXModelComponentHealth::m_takingDamageSound>("Taking Damage Sound"),
    JXModelComponentHealthRow::of<&JXModelComponentHealth::m_deathDelay>("Death Delay"),
    JXModelComponentHealthRow::of<&JXModelComponentHealth::m_health>("Health", 1.0f),
    JXModelComponentHealthRow::of<&JXModelComponentHealth::m_lives>("Lives", 1.0f),
};

JXModelComponentHealth::JXModelComponentHealth(const std::string& name)
    : JXModelComponent(name)
{
    createAttributes(*this, kAttributes);
}

// livesLeft is not in the initializer list, so its in-class value of 1 applies even if the source
// holds 3.
JXModelComponentHealth::JXModelComponentHealth(const JXModelComponentHealth& source)
    : JXModelComponent(source)
{
    bindAttributes(*this, kAttributes);
}

// Fractions are dropped, not rounded: 2.9 gives 2 and 0.9 gives 0.
int JXModelComponentHealth::getHealth() const { return truncateTowardZero(attributeValue(m_health)); }
int JXModelComponentHealth::getLives() const { return truncateTowardZero(attributeValue(m_lives)); }
float JXModelComponentHealth::getDeathDelay() const { return attributeValue(m_deathDelay); }
