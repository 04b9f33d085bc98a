#include "JXScenePhysicsAccess.h"

namespace {

JXScenePhysicsAccess* g_installed = nullptr;

}  // namespace

void JXScenePhysicsAccess::install(JXScenePhysicsAccess* access) { g_installed = access; }

JXScenePhysicsAccess* JXScenePhysicsAccess::get() { return g_installed; }
