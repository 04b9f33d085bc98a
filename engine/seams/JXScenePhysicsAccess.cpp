/*
 * Holds one process-wide pointer that install overwrites and get returns, null until the first
 * install.
 */
#include "JXScenePhysicsAccess.h"

namespace {

JXScenePhysicsAccess* g_installedScenePhysics = nullptr;

}  // namespace

void JXScenePhysicsAccess::install(JXScenePhysicsAccess* access) { g_installedScenePhysics = access; }

JXScenePhysicsAccess* JXScenePhysicsAccess::get() { return g_installedScenePhysics; }
