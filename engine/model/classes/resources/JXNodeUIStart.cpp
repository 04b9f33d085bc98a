/*
 * Builds the start node by turning off the inherited port and adding an output.
 */
#include "JXNodeUIStart.h"

#include "JXAttribute.h"
#include "JXAttributeTable.h"

using JXNodeUIStartRow = JXAttributeRow<JXNodeUIStart>;

constinit const JXNodeUIStartRow JXNodeUIStart::kAttributes[] = {
    JXNodeUIStartRow::named<JXAttribute>("Load").output(),
};

JXNodeUIStart::JXNodeUIStart(const std::string& name)
    : JXNodeUI(name)
{
    // Renaming comes before the table creates "Load", so the two ports bear different names.
    if (JXBaseAttribute* inherited = getLoad()) {
        inherited->setName("---", true);
        inherited->setConnectionType(JXBaseAttribute::kConnectionNone, true);
    }
    createAttributes(*this, kAttributes);
}
