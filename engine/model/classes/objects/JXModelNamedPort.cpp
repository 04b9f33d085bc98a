#include "JXModelNamedPort.h"

#include "JXBaseAttribute.h"
#include "JXDebugLog.h"
#include "JXModel.h"

#include <string>

void renamePortAfterModel(JXModel& model, JXBaseAttribute* port, const char* tag, const char* kind, const char* portWords)
{
    if (!port) {
        return;
    }
    const std::string name = model.getName();
    const JXBaseAttribute* holder = model.getAttribute(name);
    if (holder == port) {
        return;
    }
    if (holder) {
        debugLog("[%s] %s \"%s\" (id %d): its %s keeps the name \"%s\", another attribute is named like the %s", tag,
                 kind, name.c_str(), model.getId(), portWords, port->getName().c_str(), kind);
        return;
    }
    port->setName(name);
}
