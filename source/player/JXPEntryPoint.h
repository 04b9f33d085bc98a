#pragma once
// The start of the process after static initialisation: prepares the model store and the data,
// the script context, the window and the saved window mode, then runs the application loop.
#include <functional>
#include <memory>
#include <optional>
#include <string>

class JXArchivePrefetch;

namespace fw {
class FrameDriver;
class GLView;
}  // namespace fw

// What a caller may choose in place of the executable's own: the text of the password slot (the
// slot compiled into this executable otherwise) and the frame driver of the view (a window
// driver otherwise). Tests run the whole start-up in their own process this way. The archive
// prefetch, when there is one, holds entries of the archive read ahead (prefetchStartupArchive).
// whileDriverBusyAtExit runs in place of the end of the process when, after the exit save, the
// graphics driver is still making the storage of a texture given up at the close
// (fw::TextureStorage::driverBusy): a test lets the driver finish there, and the run then ends as
// usual.
struct JXPPlayerRunOptions {
    std::optional<std::string> passwordSlot;
    std::function<std::unique_ptr<fw::FrameDriver>(fw::GLView*)> makeFrameDriver;
    JXArchivePrefetch* archivePrefetch = nullptr;
    std::function<void()> whileDriverBusyAtExit;
};

// Makes SIGTERM, SIGINT, SIGHUP (the terminal closed) and SIGQUIT close requests, the same clean
// close as the window's close button: a game script that is running is stopped only once it
// outlives the grace period (JXScriptRuntime::kCloseGrace), the loop ends, or never starts, and
// the exit save runs (an ignore of the last three handed down, as by nohup, is kept). The first
// step of main, so that a close in the first moments is that clean close too; runPlayer makes sure
// of it as well. A lost log reader (SIGPIPE) and a file size limit (SIGXFSZ) are ignored, so that
// neither ends the player before or during its exit save.
void installCloseSignalHandlers();

// Makes the loss of the X server (it ended, or the connection broke) end the player with status 1
// after one line, the progress saved when the game had loaded, instead of Xlib's own end of the
// process from whichever thread met it. Before the first display is opened.
void installDisplayLossStep();

// Starts reading the entries that opening the archive reads ("data/data.pkg" with this
// executable's password slot) on a thread of its own; null when there is no archive. Started
// before the application object, the reads overlap the making of the script runtime.
std::unique_ptr<JXArchivePrefetch> prefetchStartupArchive();

// Returns the process's exit status: the loop's, 0 when a close stopped a start-up script,
// or 1 when the game data could not be loaded, a start-up script failed, no first screen could be
// opened or no view could be created.
int runPlayer(const JXPPlayerRunOptions& options = {});

// True when an argument of the command line is "--help" or "-h". The player reads nothing else
// from it.
bool isHelpRequest(int argc, const char* const* argv);
// Writes to standard output what the player is, where it looks for the game and what it writes.
void printPlayerHelp();
