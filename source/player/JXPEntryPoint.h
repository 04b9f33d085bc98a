#pragma once
// The start of the process after static initialisation: prepares the model store and the data,
// the script context, the window and the saved window mode, then runs the application loop.
// Returns the process's exit status: the loop's, or 1 when the game data could not be loaded or
// no view could be created.
int runPlayer();
