// Linked into every benchmark: the start-up every benchmark process shares with the program.
#include "JXComponentScriptServices.h"
#include "JXPGameFieldServices.h"
#include "JXPhysics3DServices.h"
#include "JXScene3DServices.h"

namespace {

// The UI widgets, the screens and the behaviour components reach the 2D field's input
// controller, tilt control, display nodes and tuning, and the 3D scene runtime's screens and
// entities, as the program's start-up connects them.
const bool kFieldAccess = [] {
    JXPGameFieldServices::install();
    JXScene3DServices::install();
    return true;
}();

// The behaviour components and the 3D screen reach the 3D physics as the program connects them.
const bool kPhysicsAccess = [] {
    JXPhysics3DServices::install();
    return true;
}();

// The behaviour components reach the script layer (hook calls, script values, the making of
// script components) as the program's start-up connects them.
const bool kComponentScripts = [] {
    JXComponentScriptServices::install();
    return true;
}();

}  // namespace
