// Linked into every benchmark: the start-up every benchmark process shares with the program.
#include "JXComponentScriptServices.h"
#include "JXPGameFieldServices.h"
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

// The behaviour components reach the script layer (which makes their script components) as
// the program's start-up connects them.
const bool kComponentScripts = [] {
    JXComponentScriptServices::install();
    return true;
}();

}  // namespace
