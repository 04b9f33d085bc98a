/*
 * Creates or binds two movement outputs and a key choice from one table, and hands the choice out
 * as text.
 */
#include "JXModelComponentKeyMove.h"

#include "JXAttributeFloat.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"

using JXModelComponentKeyMoveRow = JXAttributeRow<JXModelComponentKeyMove>;

constinit const JXModelComponentKeyMoveRow JXModelComponentKeyMove::kAttributes[] = {
    JXModelComponentKeyMoveRow::of<&JXModelComponentKeyMove::m_x>("X").output(),
    JXModelComponentKeyMoveRow::of<&JXModelComponentKeyMove::m_y>("Y").output(),
    JXModelComponentKeyMoveRow::of<&JXModelComponentKeyMove::m_keyType>("Key Type"),
};

JXModelComponentKeyMove::JXModelComponentKeyMove(const std::string& name)
    : JXModelComponent(name)
{
    createAttributes(*this, kAttributes);
}

JXModelComponentKeyMove::JXModelComponentKeyMove(const JXModelComponentKeyMove& source)
    : JXModelComponent(source)
{
    bindAttributes(*this, kAttributes);
}

// The text is not checked against the known choices, so a caller must also expect values other
// than "kAll", "kWASD" and "kArrow".
std::string JXModelComponentKeyMove::getKeyType() const { return attributeValue(m_keyType); }
