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

JXScreenScene3D* JXScreenStackAccess::current3DScreen()
{
    return g_installedStack ? g_installedStack->getCurrent3DScreen() : nullptr;
}
