// jxplayer: plays the game exported beside it (data/data.pkg and the resources in data/).
#include "JXArchivePrefetch.h"
#include "JXPAppDelegate.h"
#include "JXPEntryPoint.h"
#include "gl/GLDriverWarmUp.h"
#include "os/DebugOutput.h"
#include "os/ProcessHeap.h"

int main(int argc, char** argv)
{
    // A crash from here on still writes the log lines that wait for a slow reader.
    fw::installCrashDebugOutput();
    fw::keepFreedHeapForReuse();
    installCloseSignalHandlers();
    installDisplayLossStep();
    // Answered before anything is loaded or opened.
    if (isHelpRequest(argc, argv)) {
        printPlayerHelp();
        return 0;
    }
    // Loads the OpenGL driver on a side thread while the script runtime, the archive and the
    // script context are made, and prepares the view's context (offscreen) or display (window)
    // there as far as it gets before the view waits for it. Declared first, it is waited for last.
    const fw::GLDriverWarmUp driverWarmUp;
    // Likewise the archive entries read before the window: the store takes their bytes when it
    // opens the archive.
    const std::unique_ptr<JXArchivePrefetch> archivePrefetch = prefetchStartupArchive();
    // The one application object. It lives in main, not in a static, so that it is destroyed
    // before main returns on every path, early failure or normal end: its destructor saves and
    // deletes the script context while the other process-wide objects still exist.
    JXPAppDelegate application;
    JXPPlayerRunOptions options;
    options.archivePrefetch = archivePrefetch.get();
    return runPlayer(options);
}
