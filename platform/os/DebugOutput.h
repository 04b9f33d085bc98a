#pragma once
// The debugger output channel of this platform: standard error. One call writes one piece of
// text; a line and the newline that ends it are written under one lock so that lines from the
// loader thread and the main thread never interleave.
#include <functional>
#include <string>

namespace fw {

// Writes text followed by a newline as one line.
void outputDebugLine(const char* text);
// Whether a line is being written at this moment: true for as long as a reader that stopped
// reading (a paused terminal, a full pipe) keeps the writer waiting. Any thread: whoever would
// end the process for a main thread that does not move on waits for its reader instead.
bool isWritingDebugLine();

// Tests capture the output: while a sink is set, lines go to it instead of standard error.
// The sink is called under the output lock, one call per line, without the newline.
using DebugOutputSink = std::function<void(const std::string& line)>;
void setDebugOutputSink(DebugOutputSink sink);

}  // namespace fw
