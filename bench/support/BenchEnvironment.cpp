// Linked into every benchmark: the start-up every benchmark process shares with the program.
#include "JXEngineServices.h"
#include "os/ProcessHeap.h"

namespace {

// The UI widgets, the screens and the behaviour components reach the 2D field, the 3D scene
// runtime, the 3D physics and the script layer as the program's start-up connects them.
const bool kEngineServices = [] {
    // The heap behaves as in the program, so that frames and loads cost what the player pays.
    fw::keepFreedHeapForReuse();
    JXEngineServices::install();
    return true;
}();

}  // namespace
