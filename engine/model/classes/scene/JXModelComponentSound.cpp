/*
 * Sets up the playback settings of a sound component and reads them back for the code that plays
 * it. "Enable" is the only input among them and has no getter here.
 */
#include "JXModelComponentSound.h"

#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeSound.h"
#include "JXAttributeTable.h"

using JXModelComponentSoundRow = JXAttributeRow<JXModelComponentSound>;

// The three numbers of "Volume" are its default, 1, and its limits, 0 and 1. Rows name their
// fields by member pointer, so the different field order in the header does no harm.
constinit const JXModelComponentSoundRow JXModelComponentSound::kAttributes[] = {
    JXModelComponentSoundRow::of<&JXModelComponentSound::m_enable>("Enable").input(),
    JXModelComponentSoundRow::of<&JXModelComponentSound::m_sound>("Sound"),
    JXModelComponentSoundRow::of<&JXModelComponentSound::m_volume>("Volume", 1.0f, 0.0f, 1.0f),
    JXModelComponentSoundRow::of<&JXModelComponentSound::m_looped>("Looped"),
    JXModelComponentSoundRow::of<&JXModelComponentSound::m_overlapping>("Overlapping", true),
};

JXModelComponentSound::JXModelComponentSound(const std::string& name)
    : JXModelComponent(name)
{
    createAttributes(*this, kAttributes);
}

JXModelComponentSound::JXModelComponentSound(const JXModelComponentSound& source)
    : JXModelComponent(source)
{
    bindAttributes(*this, kAttributes);
}

std::shared_ptr<JXModelSound> JXModelComponentSound::getSound() const
{
    // A copy can lack the attribute. It then gives the same empty pointer as an attribute that
    // refers to no sound, so callers cannot tell the two apart.
    return m_sound ? m_sound->getValue() : nullptr;
}

float JXModelComponentSound::getVolume() const { return attributeValue(m_volume); }
bool JXModelComponentSound::isLooped() const { return attributeValue(m_looped); }
bool JXModelComponentSound::isOverlapping() const { return attributeValue(m_overlapping); }
