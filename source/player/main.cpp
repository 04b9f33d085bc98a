// jxplayer: plays the game exported beside it (data/data.pkg and the resources in data/).
#include "JXPAppDelegate.h"
#include "JXPEntryPoint.h"

namespace {

// The one application object, made during static initialisation and destroyed at process exit.
JXPAppDelegate g_application;

}  // namespace

int main()
{
    return runPlayer();
}
