/*
 * Offers one installed pointer in two ways, silently or with a log line when it is null.
 */
#include "JXScene3DAccess.h"

#include "JXDebugLog.h"

namespace {
JXScene3DAccess* g_installedScene3D = nullptr;
}  // namespace

void JXScene3DAccess::install(JXScene3DAccess* access) { g_installedScene3D = access; }

JXScene3DAccess* JXScene3DAccess::getInstalled() { return g_installedScene3D; }

// Logging does not stop the caller, who must still test the result for null.
JXScene3DAccess* JXScene3DAccess::getMaker()
{
    if (!g_installedScene3D) {
        debugLog("[JXScene3DAccess] not installed");
    }
    return g_installedScene3D;
}
