/*
 * Forwards instance requests to one installed lookup function; without one the instance is null.
 */
#include "JXGameplayTuningAccess.h"

namespace {
JXGameplayTuningAccess::Lookup g_lookup = nullptr;
}  // namespace

void JXGameplayTuningAccess::installLookup(Lookup lookup) { g_lookup = lookup; }

JXGameplayTuningAccess* JXGameplayTuningAccess::getInstance() { return g_lookup ? g_lookup() : nullptr; }
