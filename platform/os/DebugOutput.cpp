#include "os/DebugOutput.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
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

// What a fatal-signal handler may read of the state above without the output lock, which the
// crashing thread may hold. g_changing is set while a thread holds the output lock (t_changing on
// that thread): the waiting lines may then be half changed. g_crashWriter is set while a handler
// writes them; a thread that takes the lock meanwhile waits until it is cleared, so that the
// handler reads them whole once g_changing is clear. Both are sequentially consistent: either the
// handler sees g_changing or the thread sees g_crashWriter.
std::atomic<bool> g_changing{false};
std::atomic<bool> g_crashWriter{false};
thread_local bool t_changing = false;
thread_local bool t_inCrashHandler = false;
static_assert(std::atomic<bool>::is_always_lock_free);

void sleepOneMillisecond() {
    const timespec pause{0, 1000000};
    nanosleep(&pause, nullptr);
}

// Marks the state as changing for the time this thread holds the output lock.
class StateChange {
public:
    StateChange() {
        for (;;) {
            g_changing.store(true);
            if (!g_crashWriter.load()) break;
            // A crash handler writes the waiting lines: nothing may change under it. The process
            // ends next as a rule; when the handler hands over to one that lets it go on, so does
            // this thread.
            g_changing.store(false);
            while (g_crashWriter.load()) sleepOneMillisecond();
        }
        t_changing = true;
    }
    ~StateChange() {
        t_changing = false;
        g_changing.store(false);
    }
    StateChange(const StateChange&) = delete;
    StateChange& operator=(const StateChange&) = delete;
};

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
void takeLine(const char* text, std::size_t length) {
    const std::size_t size = length + 1;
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

// The fatal signals whose handler writes the waiting lines, their names, and the actions they had
// before it (another library's handler, a sanitizer's, or the default).
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr const char* kFatalSignalNames[] = {"SIGSEGV", "SIGBUS", "SIGFPE", "SIGILL", "SIGABRT"};
struct sigaction g_previousActions[std::size(kFatalSignals)];

long long monotonicMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// When standard error last took bytes from the crash handler, or the handler began to write;
// under g_crashWriter.
long long g_crashLastTaken = 0;

// Writes the bytes to standard error for as long as its reader keeps taking some, giving up
// kExitPatience after it last did (over all the handler's writes), as the exit does: the bytes
// written. Only poll and write: safe in a signal handler.
std::size_t writeFromCrashHandler(const char* bytes, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const long long left = kExitPatience.count() - (monotonicMilliseconds() - g_crashLastTaken);
        if (left <= 0) break;
        const ssize_t written = writeWithoutWaiting(STDERR_FILENO, bytes + done, size - done, static_cast<int>(left));
        if (written < 0) break;
        if (written > 0) {
            done += static_cast<std::size_t>(written);
            g_crashLastTaken = monotonicMilliseconds();
        }
    }
    return done;
}

// Appends text, or a number in decimal, to a line being built in a fixed buffer (no allocation).
class CrashLine {
public:
    CrashLine& operator<<(const char* text) {
        while (*text && m_size < sizeof m_text - 1) m_text[m_size++] = *text++;
        return *this;
    }
    CrashLine& operator<<(std::size_t number) {
        char digits[24];
        std::size_t count = 0;
        do {
            digits[count++] = static_cast<char>('0' + number % 10);
            number /= 10;
        } while (number > 0);
        while (count > 0 && m_size < sizeof m_text - 1) m_text[m_size++] = digits[--count];
        return *this;
    }
    void write() {
        m_text[m_size++] = '\n';
        writeFromCrashHandler(m_text, m_size);
    }

private:
    char m_text[256];
    std::size_t m_size = 0;
};

// Writes the waiting lines and the count of those dropped, once no thread changes them; says so
// when they cannot be read: this thread crashed while changing them, or another one did not stop
// changing them (a write held by a terminal that stopped reading) within kExitPatience.
void writeWaitingFromCrashHandler() {
    bool readable = !t_changing;
    for (long long start = monotonicMilliseconds(); readable && g_changing.load();) {
        if (monotonicMilliseconds() - start >= kExitPatience.count()) readable = false;
        sleepOneMillisecond();
    }
    // The reader's time counts from here: a wait for another thread spent none of it.
    g_crashLastTaken = monotonicMilliseconds();
    if (!readable) {
        (CrashLine() << "[DebugOutput] log lines that waited for the log's reader may be lost here: the crash came "
                        "while they were being written")
            .write();
        return;
    }
    g_waitingFrom += writeFromCrashHandler(g_waiting.data() + g_waitingFrom, waitingSize());
    if (g_droppedLines > 0 && waitingSize() == 0) {
        (CrashLine() << "[DebugOutput] " << g_droppedLines << (g_droppedLines == 1 ? " log line" : " log lines")
                     << " dropped here: the log's reader did not take them in time")
            .write();
        g_droppedLines = 0;
    }
}

// The handler of the fatal signals: the lines that wait for the reader go out first, then one
// line names the signal; the signal's former action then takes over, so that the exit status, a
// core dump or a sanitizer's report are what they would have been. A fault the system raised
// (a bad address, a division by zero) is met again as the handler returns; a signal sent (abort,
// kill) is sent again. A crash on a second thread meanwhile waits for the first one's lines; a
// crash inside this handler goes straight to the former action.
extern "C" void onFatalSignal(int signal, siginfo_t* info, void*) {
    const int savedErrno = errno;
    std::size_t index = 0;
    while (index < std::size(kFatalSignals) && kFatalSignals[index] != signal) ++index;
    if (index == std::size(kFatalSignals)) return;
    if (!t_inCrashHandler) {
        t_inCrashHandler = true;
        for (;;) {
            bool expected = false;
            if (g_crashWriter.compare_exchange_strong(expected, true)) break;
            sleepOneMillisecond();
        }
        writeWaitingFromCrashHandler();
        (CrashLine() << "[DebugOutput] the process ends on signal " << static_cast<std::size_t>(signal) << " ("
                     << kFatalSignalNames[index] << ")")
            .write();
        g_crashWriter.store(false);
        t_inCrashHandler = false;
    }
    sigaction(signal, &g_previousActions[index], nullptr);
    if (info == nullptr || info->si_code <= 0) raise(signal);
    errno = savedErrno;
}

// The alternate stack of the thread that installs the handler, so that a stack overflow is
// reported too. Allocated once, for the life of the process.
void useAlternateSignalStack() {
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) == 0) return;
    static std::vector<char> stack(std::max<std::size_t>(SIGSTKSZ, 64 * 1024));
    stack_t own{};
    own.ss_sp = stack.data();
    own.ss_size = stack.size();
    sigaltstack(&own, nullptr);
}

// std::terminate (an exception nobody caught): one line says what it was, without waiting for the
// reader, before SIGABRT ends the process. Nothing is written by a thread that holds the output (the
// exception came from inside the log), nor while another thread holds it for long.
[[noreturn]] void onTerminate() {
    std::string line = "[DebugOutput] std::terminate called without an exception";
    if (const std::exception_ptr exception = std::current_exception()) {
        try {
            std::rethrow_exception(exception);
        } catch (const std::exception& error) {
            line = std::string("[DebugOutput] uncaught exception: ") + error.what();
        } catch (...) {
            line = "[DebugOutput] uncaught exception of a type not derived from std::exception";
        }
    }
    if (!t_changing) {
        std::unique_lock<std::mutex> lock(outputMutex(), std::defer_lock);
        for (int attempt = 0; attempt < 100 && !lock.try_lock(); ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (lock.owns_lock()) {
            const StateChange change;
            if (outputSink()) {
                outputSink()(line);
            } else {
                takeLine(line.c_str(), line.size());
                writeWaiting(std::chrono::milliseconds(0));
            }
        }
    }
    // Raised rather than through abort, which a library of the process may replace with its own
    // end (the script engine's writes a line of its own to standard error, waiting for the reader,
    // and ends by SIGSEGV).
    raise(SIGABRT);
    std::abort();
}

}  // namespace

void outputDebugLine(const char* text) {
    // Measured before the state is marked as changing: a bad text crashes here with the waiting
    // lines still readable by the crash handler.
    const std::size_t length = std::strlen(text);
    std::lock_guard<std::mutex> lock(outputMutex());
    const StateChange change;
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
    takeLine(text, length);
    writeWaiting(std::chrono::milliseconds(0));
}

void writeWaitingDebugOutput() {
    std::unique_lock<std::mutex> lock(outputMutex(), std::try_to_lock);
    if (!lock.owns_lock()) return;
    const StateChange change;
    writeWaiting(std::chrono::milliseconds(0));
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
    const StateChange change;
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
    const StateChange change;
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
    const StateChange change;
    outputSink() = std::move(sink);
}

void installCrashDebugOutput() {
    useAlternateSignalStack();
    std::set_terminate(onTerminate);
    for (std::size_t index = 0; index < std::size(kFatalSignals); ++index) {
        struct sigaction action {};
        action.sa_sigaction = onFatalSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        struct sigaction previous {};
        if (sigaction(kFatalSignals[index], nullptr, &previous) != 0) continue;
        // Installed once: a second call must not make the handler its own former action.
        if ((previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction == onFatalSignal) continue;
        g_previousActions[index] = previous;
        sigaction(kFatalSignals[index], &action, nullptr);
    }
}

}  // namespace fw
