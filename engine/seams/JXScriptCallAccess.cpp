/*
 * Stores a pointer to const, so callers reach only the interface's const methods through it.
 */
#include "JXScriptCallAccess.h"

namespace {
const JXScriptCallAccess* g_installedScriptCall = nullptr;
}  // namespace

void JXScriptCallAccess::install(const JXScriptCallAccess* access) { g_installedScriptCall = access; }

const JXScriptCallAccess* JXScriptCallAccess::getInstalled() { return g_installedScriptCall; }
