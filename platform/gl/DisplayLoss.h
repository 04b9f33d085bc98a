#pragma once
// The end of the process when its X server goes away (the server ended, or the connection to it
// broke). Xlib cannot go on without its server on any thread: its own handler would end the
// process from whichever thread met the loss first, running the exit handlers under threads that
// still use what they destroy, and the progress of the run would not be saved.

namespace fw {

// Installs the handler of a lost X connection, process-wide. The first thread to meet the loss
// logs one line naming the display and requests the close (win::requestClose). On the main thread
// (the one that calls this), `finalStep` then runs once, with no X call left to make (the player
// saves its progress there), and the process ends with status 1 without its exit handlers. Another
// thread waits for the main thread to meet the loss too, at its next X call, and ends the process
// itself when it has not within a few seconds (the main thread may be waiting for it). Call before
// any display is opened; `finalStep` may be null.
void installDisplayLossHandler(void (*finalStep)());

}  // namespace fw
