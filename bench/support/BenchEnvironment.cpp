// Linked into every benchmark: the start-up every benchmark process shares with the program.
#include "JXEngineServices.h"

namespace {

// The UI widgets, the screens and the behaviour components reach the 2D field, the 3D scene
// runtime, the 3D physics and the script layer as the program's start-up connects them.
const bool kEngineServices = [] {
    JXEngineServices::install();
    return true;
}();

}  // namespace
