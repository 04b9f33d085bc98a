/*
 * Stores a function instead of the object, so each getInstance call looks the tuning up anew.
 */
#include "JXPowerupTuningAccess.h"

namespace {
JXPowerupTuningAccess::Lookup g_lookup = nullptr;
}  // namespace

void JXPowerupTuningAccess::installLookup(Lookup lookup) { g_lookup = lookup; }

JXPowerupTuningAccess* JXPowerupTuningAccess::getInstance() { return g_lookup ? g_lookup() : nullptr; }
