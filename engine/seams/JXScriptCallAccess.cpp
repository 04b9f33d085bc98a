#include "JXScriptCallAccess.h"

namespace {
const JXScriptCallAccess* g_installedAccess = nullptr;
}  // namespace

void JXScriptCallAccess::install(const JXScriptCallAccess* access) { g_installedAccess = access; }

const JXScriptCallAccess* JXScriptCallAccess::getInstalled() { return g_installedAccess; }
