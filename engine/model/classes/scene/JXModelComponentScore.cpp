/*
 * Sets up three independent reset switches, one for each score counter, from a single table. The
 * class offers no getters for them, so other code has to go through the model's attributes.
 */
#include "JXModelComponentScore.h"

#include "JXAttributeBool.h"
#include "JXAttributeTable.h"

using JXModelComponentScoreRow = JXAttributeRow<JXModelComponentScore>;

// A further counter needs both a field in the header and a row here; a field without a row would
// stay null.
constinit const JXModelComponentScoreRow JXModelComponentScore::kAttributes[] = {
    JXModelComponentScoreRow::of<&JXModelComponentScore::m_resetCoins>("Reset Coins"),
    JXModelComponentScoreRow::of<&JXModelComponentScore::m_resetPoints>("Reset Points"),
    JXModelComponentScoreRow::of<&JXModelComponentScore::m_resetDistance>("Reset Distance"),
};

JXModelComponentScore::JXModelComponentScore(const std::string& name)
    : JXModelComponent(name)
{
    createAttributes(*this, kAttributes);
}

JXModelComponentScore::JXModelComponentScore(const JXModelComponentScore& source)
    : JXModelComponent(source)
{
    bindAttributes(*this, kAttributes);
}
