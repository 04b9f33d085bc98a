/*
 * Holds one replaceable lookup function; current() calls it afresh each time, giving null before
 * installation.
 */
#include "JXSceneRenderAccess.h"

namespace {
JXSceneRenderAccess::Lookup g_lookup = nullptr;
}  // namespace

void JXSceneRenderAccess::installLookup(Lookup lookup) { g_lookup = lookup; }

JXSceneRenderAccess* JXSceneRenderAccess::current() { return g_lookup ? g_lookup() : nullptr; }
