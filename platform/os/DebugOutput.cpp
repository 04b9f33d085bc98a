#include "os/DebugOutput.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fw {
namespace {

std::mutex& outputMutex() {
    static std::mutex mutex;
    return mutex;
}

DebugOutputSink& outputSink() {
    static DebugOutputSink sink;
    return sink;
}

// Under the output lock. The bytes of whole lines that standard error has not taken yet start at
// g_waitingFrom in g_waiting, with any text for standard output that waits behind lines (when
// both streams are one file, writing it to either is the same).
std::string g_waiting;
std::size_t g_waitingFrom = 0;
// Lines dropped since the waiting bytes last passed kWaitingLimit, and whether lines are dropped
// now (until the waiting bytes are down to half the limit).
std::size_t g_droppedLines = 0;
bool g_dropping = false;
// The notes of dropped lines among the waiting bytes: where each ends, counted from the first
// byte ever taken (g_waitingBase is the count of bytes before g_waiting), and the lines it counts.
// A note that cannot be written gives its count back, so that the next note counts them too.
struct DroppedNote {
    std::size_t end;
    std::size_t lines;
};
std::vector<DroppedNote> g_notes;
std::size_t g_waitingBase = 0;

std::size_t waitingSize() { return g_waiting.size() - g_waitingFrom; }

// Writes the start of the bytes to fd if it takes them without waiting, within timeoutMs: the
// bytes written (0 when it would wait), -1 when writing failed. At most PIPE_BUF bytes at once:
// a pipe that poll calls writable has a page free, which takes that many at once whole.
ssize_t writeWithoutWaiting(int fd, const char* bytes, std::size_t size, int timeoutMs) {
    pollfd entry{fd, POLLOUT, 0};
    int ready = 0;
    do {
        ready = poll(&entry, 1, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0) return 0;
    if ((entry.revents & POLLNVAL) != 0) return -1;
    ssize_t written = 0;
    do {
        written = write(fd, bytes, std::min<std::size_t>(size, PIPE_BUF));
    } while (written < 0 && errno == EINTR);
    if (written < 0) return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
    return written;
}

// Writes the waiting bytes as far as standard error takes them. With patience, waits for a
// reader that takes nothing for that long since it last took some; without, not at all. Bytes
// that cannot be written (the reader is gone, the disk is full) count as dropped lines.
void writeWaiting(std::chrono::milliseconds patience) {
    using Clock = std::chrono::steady_clock;
    Clock::time_point lastTaken = Clock::now();
    while (waitingSize() > 0) {
        int timeoutMs = 0;
        if (patience.count() > 0) {
            const auto left = patience - std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastTaken);
            if (left.count() <= 0) break;
            timeoutMs = static_cast<int>(left.count());
        }
        const ssize_t written =
            writeWithoutWaiting(STDERR_FILENO, g_waiting.data() + g_waitingFrom, waitingSize(), timeoutMs);
        if (written < 0) {
            // Every line left counts as one, but a note as the lines it counted.
            g_droppedLines += static_cast<std::size_t>(
                std::count(g_waiting.begin() + static_cast<std::ptrdiff_t>(g_waitingFrom), g_waiting.end(), '\n'));
            for (const DroppedNote& note : g_notes) {
                if (note.end > g_waitingBase + g_waitingFrom) g_droppedLines += note.lines - 1;
            }
            g_notes.clear();
            g_waitingFrom = g_waiting.size();
            break;
        }
        if (written == 0) {
            if (patience.count() <= 0) break;
            continue;
        }
        g_waitingFrom += static_cast<std::size_t>(written);
        lastTaken = Clock::now();
    }
    const std::size_t taken = g_waitingBase + g_waitingFrom;
    g_notes.erase(std::remove_if(g_notes.begin(), g_notes.end(),
                                 [taken](const DroppedNote& note) { return note.end <= taken; }),
                  g_notes.end());
    if (g_waitingFrom == g_waiting.size()) {
        g_waitingBase += g_waiting.size();
        g_waiting.clear();
        g_waitingFrom = 0;
    } else if (g_waitingFrom > g_waiting.size() / 2) {
        g_waitingBase += g_waitingFrom;
        g_waiting.erase(0, g_waitingFrom);
        g_waitingFrom = 0;
    }
}

// Puts the note of the lines dropped since the last one behind the waiting lines, if any were.
void noteDroppedLines() {
    if (g_droppedLines == 0) return;
    g_waiting += "[DebugOutput] " + std::to_string(g_droppedLines) +
                 (g_droppedLines == 1 ? " log line" : " log lines") +
                 " dropped here: the log's reader did not take them in time\n";
    g_notes.push_back({g_waitingBase + g_waiting.size(), g_droppedLines});
    g_droppedLines = 0;
}

// Puts the line behind the waiting ones, or drops it while too much waits. A line is never
// dropped when nothing waits, however long: a reader that takes everything gets it.
void takeLine(const char* text) {
    const std::size_t size = std::strlen(text) + 1;
    if (g_dropping && waitingSize() <= kWaitingLimit / 2) g_dropping = false;
    if (!g_dropping && waitingSize() > 0 && waitingSize() + size > kWaitingLimit) g_dropping = true;
    if (g_dropping) {
        ++g_droppedLines;
        return;
    }
    noteDroppedLines();
    g_waiting.append(text, size - 1);
    g_waiting += '\n';
}

void flushAtExit() { flushDebugOutputAtExit(); }

// Whether standard output and standard error lead to the same file (one pipe, as with "2>&1 |
// cat", or one terminal): their reader then sees one stream, in the order of the writes.
bool standardStreamsShareAFile() {
    struct stat output {};
    struct stat error {};
    return fstat(STDOUT_FILENO, &output) == 0 && fstat(STDERR_FILENO, &error) == 0 && output.st_dev == error.st_dev &&
           output.st_ino == error.st_ino;
}

}  // namespace

void outputDebugLine(const char* text) {
    std::lock_guard<std::mutex> lock(outputMutex());
    // The sink is made before the exit step is registered, so that it is destroyed after it runs.
    DebugOutputSink& sink = outputSink();
    static const bool exitStepRegistered = std::atexit(flushAtExit) == 0;
    (void)exitStepRegistered;
    if (sink) {
        sink(text);
        return;
    }
    // What waits goes out first as far as the reader takes it now, making room for the line.
    if (waitingSize() > 0) writeWaiting(std::chrono::milliseconds(0));
    takeLine(text);
    writeWaiting(std::chrono::milliseconds(0));
}

void writeWaitingDebugOutput() {
    std::unique_lock<std::mutex> lock(outputMutex(), std::try_to_lock);
    if (lock.owns_lock()) writeWaiting(std::chrono::milliseconds(0));
}

void flushDebugOutputAtExit(const char* lastLine) {
    // A line being written on another thread takes no longer than its own system call.
    std::unique_lock<std::mutex> lock(outputMutex(), std::defer_lock);
    for (int attempt = 0; attempt < 100 && !lock.try_lock(); ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!lock.owns_lock()) {
        if (lastLine) {
            const std::string line = std::string(lastLine) + '\n';
            writeWithoutWaiting(STDERR_FILENO, line.data(), line.size(), 0);
        }
        return;
    }
    if (outputSink()) {
        if (lastLine) outputSink()(lastLine);
    } else {
        // The process ends next: the count of the lines dropped, and the exit's own line (the
        // close watcher's last word), wait however much waits already.
        noteDroppedLines();
        g_dropping = false;
        if (lastLine) {
            g_waiting += lastLine;
            g_waiting += '\n';
        }
    }
    writeWaiting(kExitPatience);
}

void writeStandardOutputNow(const char* text) {
    std::lock_guard<std::mutex> lock(outputMutex());
    if (!outputSink() && waitingSize() > 0 && standardStreamsShareAFile()) {
        writeWaiting(std::chrono::milliseconds(0));
        // Lines still wait for the reader: the text waits behind them, in the stream they share,
        // and is never dropped (as the exit's own line), after the count of the lines dropped
        // before it.
        if (waitingSize() > 0) {
            noteDroppedLines();
            g_waiting += text;
            return;
        }
    }
    for (std::size_t size = std::strlen(text); size > 0;) {
        const ssize_t written = writeWithoutWaiting(STDOUT_FILENO, text, size, 0);
        if (written <= 0) return;
        text += written;
        size -= static_cast<std::size_t>(written);
    }
}

void setDebugOutputSink(DebugOutputSink sink) {
    std::lock_guard<std::mutex> lock(outputMutex());
    outputSink() = std::move(sink);
}

}  // namespace fw
