/*
 * Creates, finds and renames the output port that carries its model's name. Renaming looks up who
 * holds the name first, so that two attributes of one model never end up sharing it through this
 * call.
 */
#include "JXModelNamedPort.h"

#include "JXAttribute.h"
#include "JXDebugLog.h"
#include "JXModel.h"

JXBaseAttribute* makePortNamedAfterModel(JXModel& model, const std::string& name)
{
    auto* port = new JXAttribute(name, &model);
    port->setConnectionType(JXBaseAttribute::kConnectionOutput, true);
    port->setSeveralLinks(false);
    return port;
}

JXBaseAttribute* findCopiedPort(const JXModel& copy, const JXBaseAttribute* sourcePort)
{
    // The search uses the port's own name because, after a name clash, it can differ from the
    // model's.
    return sourcePort ? copy.getAttribute(sourcePort->getName()) : nullptr;
}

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
