/*
 * Holds the application's context pointer; its setter is protected, so outside code can read it
 * but not replace it.
 */
#include "JXScriptContextAccess.h"

namespace {
JXScriptContextAccess* s_applicationContext = nullptr;
}  // namespace

JXScriptContextAccess::~JXScriptContextAccess() = default;

JXScriptContextAccess* JXScriptContextAccess::getApplicationContext() { return s_applicationContext; }

void JXScriptContextAccess::setApplicationContext(JXScriptContextAccess* context) { s_applicationContext = context; }
