#include "JXModelComponentScore.h"

#include "JXAttributeBool.h"
#include "JXAttributeTable.h"

using Row = JXAttributeRow<JXModelComponentScore>;

constinit const Row JXModelComponentScore::kAttributes[] = {
    Row::of<&JXModelComponentScore::m_resetCoins>("Reset Coins"),
    Row::of<&JXModelComponentScore::m_resetPoints>("Reset Points"),
    Row::of<&JXModelComponentScore::m_resetDistance>("Reset Distance"),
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
