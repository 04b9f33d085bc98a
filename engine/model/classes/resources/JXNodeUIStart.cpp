#include "JXNodeUIStart.h"

#include "JXAttribute.h"

JXNodeUIStart::JXNodeUIStart(const std::string& name)
    : JXNodeUI(name)
{
    if (JXBaseAttribute* inherited = getLoad()) {
        inherited->setName("---", true);
        inherited->setConnectionType(JXBaseAttribute::kConnectionNone, true);
    }
    auto* load = new JXAttribute("Load", this);
    load->setConnectionType(JXBaseAttribute::kConnectionOutput, true);
}
