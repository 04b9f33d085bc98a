/*
 * Keeps one unowned pointer to the navigator, null until the first install and overwritten by each
 * later one.
 */
#include "JXScreenNavigatorAccess.h"

namespace {
JXScreenNavigatorAccess* g_installedNavigator = nullptr;
}  // namespace

void JXScreenNavigatorAccess::install(JXScreenNavigatorAccess* navigator) { g_installedNavigator = navigator; }

JXScreenNavigatorAccess* JXScreenNavigatorAccess::getInstalled() { return g_installedNavigator; }
