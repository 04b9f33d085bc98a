/*
 * Keeps one unowned pointer to the installed stack and forwards the static queries to it. Each
 * query reads the pointer afresh, so its answer follows the latest install.
 */
#include "JXScreenStackAccess.h"

namespace {
JXScreenStackAccess* g_installedStack = nullptr;
}  // namespace

void JXScreenStackAccess::install(JXScreenStackAccess* stack) { g_installedStack = stack; }

JXScreenStackAccess* JXScreenStackAccess::getInstalled() { return g_installedStack; }

JXPScreen* JXScreenStackAccess::currentUiScreen()
{
    return g_installedStack ? g_installedStack->getCurrentUiScreen() : nullptr;
}

JXScreenScene3D* JXScreenStackAccess::currentGameScreen3D()
{
    return g_installedStack ? g_installedStack->getGameScreen3D() : nullptr;
}

JXPScreenScene* JXScreenStackAccess::currentGameField()
{
    return g_installedStack ? g_installedStack->getGameField() : nullptr;
}
