/*
 * Keeps the installed opener in one file-local pointer that starts null, so getInstalled gives
 * null until install runs; followFirstLink needs no opener and only walks the attribute links.
 */
#include "JXScreenOpener.h"

#include "JXBaseAttribute.h"
#include "JXModel.h"

namespace {
JXScreenOpener* installedOpener = nullptr;
}  // namespace

void JXScreenOpener::install(JXScreenOpener* opener) { installedOpener = opener; }

JXScreenOpener* JXScreenOpener::getInstalled() { return installedOpener; }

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
