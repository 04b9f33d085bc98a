/*
 * Keeps a function rather than an object, so each call of current asks anew which screen runs.
 */
#include "JXSceneRenderAccess.h"

namespace {
JXSceneRenderAccess::Lookup g_sceneRenderAccessLookup = nullptr;
}  // namespace

void JXSceneRenderAccess::installLookup(Lookup lookup) { g_sceneRenderAccessLookup = lookup; }

JXSceneRenderAccess* JXSceneRenderAccess::current() { return g_sceneRenderAccessLookup ? g_sceneRenderAccessLookup() : nullptr; }
