/*
 * Resolves a port to the model behind its first link, testing each pointer before it is followed.
 */
#include "JXScreenFlowLink.h"

#include "JXBaseAttribute.h"
#include "JXModel.h"

std::shared_ptr<JXModel> followFirstLink(const JXBaseAttribute* port)
{
    if (!port || port->getLinks().empty()) {
        return {};
    }
    const JXBaseAttribute* linked = port->getLinks().front();
    if (!linked || !linked->getModel()) {
        return {};
    }
    return linked->getModel()->getSelf();
}
