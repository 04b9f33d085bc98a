/*
 * Stores a function instead of the control, so installing it creates nothing; getInstance calls it
 * every time.
 */
#include "JXTiltControlAccess.h"

namespace {
JXTiltControlAccess::TiltControlFunction g_tiltControl = nullptr;
}  // namespace

void JXTiltControlAccess::install(TiltControlFunction tiltControl) { g_tiltControl = tiltControl; }

JXPObjectManipulator* JXTiltControlAccess::getInstance() { return g_tiltControl ? g_tiltControl() : nullptr; }
