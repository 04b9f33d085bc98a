/*
 * Keeps one navigator pointer and forwards two static queries to it, sparing callers the null
 * check.
 */
#include "JXScreenNavigatorAccess.h"

namespace {
JXScreenNavigatorAccess* g_installedNavigator = nullptr;
}  // namespace

void JXScreenNavigatorAccess::install(JXScreenNavigatorAccess* navigator) { g_installedNavigator = navigator; }

JXScreenNavigatorAccess* JXScreenNavigatorAccess::getInstalled() { return g_installedNavigator; }

JXPScreenScene* JXScreenNavigatorAccess::currentGameField()
{
    // Null can mean no navigator or a navigator without a field; callers can't tell which.
    return g_installedNavigator ? g_installedNavigator->getGameScreenNode() : nullptr;
}

fw::Node* JXScreenNavigatorAccess::currentUiScreen()
{
    return g_installedNavigator ? g_installedNavigator->getUiScreen() : nullptr;
}
