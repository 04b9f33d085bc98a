#include "JXScene3DAccess.h"

#include "JXDebugLog.h"

namespace {
JXScene3DAccess* g_installedAccess = nullptr;
}  // namespace

void JXScene3DAccess::install(JXScene3DAccess* access) { g_installedAccess = access; }

JXScene3DAccess* JXScene3DAccess::getInstalled() { return g_installedAccess; }

JXScene3DAccess* JXScene3DAccess::getMaker()
{
    if (!g_installedAccess) {
        debugLog("[JXScene3DAccess] not installed");
    }
    return g_installedAccess;
}
