/*
 * Routes static calls to the installed tuning object, if there is one. Nothing is cached here: the
 * margins are asked for anew on each call.
 */
#include "JXGameplayTuningAccess.h"

namespace {
JXGameplayTuningAccess* g_installedTuning = nullptr;
}  // namespace

void JXGameplayTuningAccess::install(JXGameplayTuningAccess* tuning) { g_installedTuning = tuning; }

JXGameplayTuningAccess::ViewMargins JXGameplayTuningAccess::currentViewMargins()
{
    return g_installedTuning ? g_installedTuning->getViewMargins() : ViewMargins();
}

void JXGameplayTuningAccess::resetCurrentSaveNesting()
{
    if (g_installedTuning) {
        g_installedTuning->resetSaveNesting();
    }
}
