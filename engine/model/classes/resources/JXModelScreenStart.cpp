/*
 * Reconfigures the inherited port only when built by name; the copy constructor does not repeat
 * it.
 */
#include "JXModelScreenStart.h"

#include "JXAttribute.h"

JXModelScreenStart::JXModelScreenStart(const std::string& name)
    : JXModelScreen(name)
{
    if (JXAttribute* load = getLoad()) {
        load->setConnectionType(JXBaseAttribute::kConnectionOutput, true);
        load->setSeveralLinks(false);
    }
}
