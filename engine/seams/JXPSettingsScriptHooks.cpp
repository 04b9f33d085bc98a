/*
 * Chooses between the installed hooks and a static default object, so callers of get() need no
 * null check.
 */
#include "JXPSettingsScriptHooks.h"

namespace {

JXPSettingsScriptHooks s_default;
JXPSettingsScriptHooks* s_installed = nullptr;

}  // namespace

JXPSettingsScriptHooks& JXPSettingsScriptHooks::get() { return s_installed ? *s_installed : s_default; }

void JXPSettingsScriptHooks::install(JXPSettingsScriptHooks* hooks) { s_installed = hooks; }
