#pragma once
// The end of the process when its X server goes away (the server ended, or the connection to it
// broke). Xlib cannot go on without its server on any thread: its own handler would end the
// process from whichever thread met the loss first, running the exit handlers under threads that
// still use what they destroy, and the progress of the run would not be saved.

namespace fw {

// Installs the handler of a lost X connection, process-wide. The first thread to meet the loss
// logs one line naming the display and requests the close (win::requestClose). On the main thread
// (the one that calls this), `finalStep` then runs once, with no X call left to make (the player
// saves its progress there, and answers whether that completed what a close does), and the process
// ends without its exit handlers: with status 0 when the application was already closing before the
// loss (win::closingSinceNs: a close asked for, as at a logout) and `finalStep` answered true, as
// that close would have ended; with status 1 otherwise. Another thread waits for the main thread to
// meet the loss too, at its next X call, and ends the process itself, with status 1, when it has
// not within a few seconds (the main thread may be stuck, or waiting for it in a wait that does
// not ask endIfDisplayLost). Call before any display is opened; `finalStep` may be null (the
// close's work is then done).
void installDisplayLossHandler(bool (*finalStep)());

// For a wait of the main thread for another thread that makes X calls (a GL context made current
// there), between its slices: such a thread that met the loss waits for the main thread, which
// makes no X call while it waits. When a thread has met the loss, the main thread ends the process
// here as when it meets the loss itself (`finalStep`, then status 0 or 1); otherwise, and on any
// other thread, this returns at once.
void endIfDisplayLost();

}  // namespace fw
