// Linked into every benchmark: the start-up every benchmark process shares with the program.
#include "JXPGameFieldServices.h"

namespace {

// The screens, widgets and components reach the 2D game field as the program's start-up
// connects them.
const bool kGameFieldServices = [] {
    JXPGameFieldServices::install();
    return true;
}();

}  // namespace
