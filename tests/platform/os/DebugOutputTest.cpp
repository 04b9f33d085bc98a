// The log's writing when its reader does not keep up: run in a child process whose standard error
// and standard output are one pipe that this test reads only when it chooses.
#include "os/DebugOutput.h"

#include "fixtures/JXAddressSanitizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The numbered line of the log, 100 characters: "line 00042 xxx...".
std::string numberedLine(int number) {
    char head[16];
    std::snprintf(head, sizeof head, "line %05d ", number);
    return head + std::string(100 - 11, 'x');
}

// Reads fd until end of file or the deadline; false on the deadline.
bool readAll(int fd, std::string& text, std::chrono::steady_clock::time_point deadline) {
    char buffer[65536];
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) return false;
        pollfd entry{fd, POLLIN, 0};
        if (poll(&entry, 1, static_cast<int>(left)) <= 0) continue;
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) return true;
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1) {
        lines.push_back(text.substr(from, end - from));
    }
    if (from < text.size()) lines.push_back(text.substr(from));
    return lines;
}

}  // namespace

// Twice as many lines as can wait: none of the writes waits for the reader, nor does text for
// standard output. Once the reader reads, it gets the lines that waited, whole and in order, one
// line counting the ones dropped in their place, the text for standard output, which waited behind
// them, and the lines written after; the exit writes what still waits.
TEST(DebugOutput, AReaderThatDoesNotReadNeverHoldsTheWriterAndLosesOnlyCountedLines) {
    constexpr int kLines = static_cast<int>(2 * fw::kWaitingLimit / 101);
    int log[2];
    int written[2];
    int reading[2];
    ASSERT_EQ(pipe(log), 0);
    ASSERT_EQ(pipe(written), 0);
    ASSERT_EQ(pipe(reading), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGPIPE, SIG_IGN);
        dup2(log[1], STDERR_FILENO);
        dup2(log[1], STDOUT_FILENO);
        for (int i = 0; i < kLines; ++i) fw::outputDebugLine(numberedLine(i).c_str());
        fw::writeStandardOutputNow("Doing exit...");
        char signal = 'w';
        if (write(written[1], &signal, 1) != 1 || read(reading[0], &signal, 1) != 1) _exit(2);
        // The waiting lines go out while the reader takes them; then the next line is taken.
        fw::flushDebugOutputAtExit();
        fw::outputDebugLine("after the reader came back");
        fw::outputDebugLine("the last line");
        std::exit(0);
    }
    close(log[1]);
    close(written[1]);
    close(reading[0]);
    pollfd done{written[0], POLLIN, 0};
    const bool wroteWithoutWaiting = poll(&done, 1, 20000) == 1;
    EXPECT_TRUE(wroteWithoutWaiting) << "a line waited for the reader";
    if (!wroteWithoutWaiting) kill(child, SIGKILL);
    const char signal = 'r';
    EXPECT_EQ(write(reading[1], &signal, 1), 1);
    std::string text;
    EXPECT_TRUE(readAll(log[0], text, std::chrono::steady_clock::now() + std::chrono::seconds(20)));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    for (const int fd : {log[0], written[0], reading[1]}) close(fd);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    const std::vector<std::string> lines = splitLines(text);
    std::size_t kept = 0;
    while (kept < lines.size() && lines[kept] == numberedLine(static_cast<int>(kept))) ++kept;
    ASSERT_GT(kept, 0U);
    const std::vector<std::string> rest(lines.begin() + static_cast<std::ptrdiff_t>(kept), lines.end());
    const std::vector<std::string> expected{
        "[DebugOutput] " + std::to_string(kLines - static_cast<int>(kept)) +
            " log lines dropped here: the log's reader did not take them in time",
        "Doing exit...after the reader came back", "the last line"};
    EXPECT_EQ(rest, expected);
}

// Standard output and standard error on one pipe (2>&1 | cat), lines waiting for a reader that
// fell behind and has just taken some, so that the pipe has room again: text for standard output
// comes after the lines written before it, as from a player that writes at once, and before the
// lines written after it.
TEST(DebugOutput, TextForStandardOutputKeepsItsPlaceAmongTheWaitingLines) {
    constexpr int kLines = 2000;  // about 200 KB: more than the pipe holds, less than may wait
    int log[2];
    int step[2];
    int next[2];
    ASSERT_EQ(pipe(log), 0);
    ASSERT_EQ(pipe(step), 0);
    ASSERT_EQ(pipe(next), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGPIPE, SIG_IGN);
        dup2(log[1], STDERR_FILENO);
        dup2(log[1], STDOUT_FILENO);
        char signal = 'w';
        for (int i = 0; i < kLines; ++i) fw::outputDebugLine(numberedLine(i).c_str());
        if (write(step[1], &signal, 1) != 1 || read(next[0], &signal, 1) != 1) _exit(2);
        fw::writeStandardOutputNow("Doing exit...");
        fw::outputDebugLine("the line after");
        if (write(step[1], &signal, 1) != 1) _exit(2);
        std::exit(0);
    }
    close(log[1]);
    close(step[1]);
    close(next[0]);
    char signal = 0;
    pollfd wrote{step[0], POLLIN, 0};
    ASSERT_EQ(poll(&wrote, 1, 20000), 1) << "a line waited for the reader";
    ASSERT_EQ(read(step[0], &signal, 1), 1);
    // Some of what the pipe holds, so that it has room while lines still wait in the writer.
    std::string text(16384, '\0');
    ASSERT_EQ(read(log[0], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ASSERT_EQ(write(next[1], &signal, 1), 1);
    ASSERT_EQ(poll(&wrote, 1, 20000), 1) << "the text for standard output waited for the reader";
    EXPECT_TRUE(readAll(log[0], text, std::chrono::steady_clock::now() + std::chrono::seconds(20)));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    for (const int fd : {log[0], step[0], next[1]}) close(fd);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    std::vector<std::string> expected;
    for (int i = 0; i < kLines; ++i) expected.push_back(numberedLine(i));
    expected.emplace_back("Doing exit...the line after");
    const std::vector<std::string> lines = splitLines(text);
    EXPECT_TRUE(lines == expected) << "line " << std::mismatch(lines.begin(), lines.end(), expected.begin(), expected.end()).first - lines.begin()
                                   << " of " << lines.size();
}

// The exit while lines are being dropped for a reader that fell behind: the lines that waited go
// out, then the count of those dropped, then the exit's own line (the close watcher's last word),
// which is never one of the dropped.
TEST(DebugOutput, TheExitSaysHowManyLinesWereDroppedAndWritesItsOwnLine) {
    constexpr int kLines = static_cast<int>(2 * fw::kWaitingLimit / 101);
    for (const char* lastLine : {"the player ends now", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(lastLine ? lastLine : "no line of its own");
        int log[2];
        int written[2];
        ASSERT_EQ(pipe(log), 0);
        ASSERT_EQ(pipe(written), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            signal(SIGPIPE, SIG_IGN);
            dup2(log[1], STDERR_FILENO);
            for (int i = 0; i < kLines; ++i) fw::outputDebugLine(numberedLine(i).c_str());
            char signal = 'w';
            if (write(written[1], &signal, 1) != 1) _exit(2);
            fw::flushDebugOutputAtExit(lastLine);
            _exit(0);
        }
        close(log[1]);
        close(written[1]);
        pollfd done{written[0], POLLIN, 0};
        if (poll(&done, 1, 20000) != 1) kill(child, SIGKILL);
        std::string text;
        EXPECT_TRUE(readAll(log[0], text, std::chrono::steady_clock::now() + std::chrono::seconds(20)));
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        for (const int fd : {log[0], written[0]}) close(fd);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

        const std::vector<std::string> lines = splitLines(text);
        std::size_t kept = 0;
        while (kept < lines.size() && lines[kept] == numberedLine(static_cast<int>(kept))) ++kept;
        ASSERT_GT(kept, 0U);
        std::vector<std::string> expected{"[DebugOutput] " + std::to_string(kLines - static_cast<int>(kept)) +
                                          " log lines dropped here: the log's reader did not take them in time"};
        if (lastLine) expected.emplace_back(lastLine);
        EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(kept), lines.end()), expected);
    }
}

// Lines standard error refuses (a full disk) are dropped; once it takes lines again, one line
// counts every line dropped meanwhile, none of the notes that could not go out either.
TEST(DebugOutput, LinesRefusedByStandardErrorAreCountedOnce) {
    int log[2];
    ASSERT_EQ(pipe(log), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int full = open("/dev/full", O_WRONLY);
        if (full < 0 || dup2(full, STDERR_FILENO) < 0) _exit(3);
        for (int i = 0; i < 3; ++i) fw::outputDebugLine(numberedLine(i).c_str());
        dup2(log[1], STDERR_FILENO);
        fw::outputDebugLine("the disk has room again");
        _exit(0);
    }
    close(log[1]);
    std::string text;
    EXPECT_TRUE(readAll(log[0], text, std::chrono::steady_clock::now() + std::chrono::seconds(20)));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(log[0]);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::vector<std::string> expected{
        "[DebugOutput] 3 log lines dropped here: the log's reader did not take them in time",
        "the disk has room again"};
    EXPECT_EQ(splitLines(text), expected);
}

// A reader that takes everything (a file) gets a line longer than what may wait, whole.
TEST(DebugOutput, ALineLongerThanTheWaitingLimitReachesAReaderThatTakesIt) {
    char path[] = "/tmp/debug-output-XXXXXX";
    const int file = mkstemp(path);
    ASSERT_GE(file, 0);
    unlink(path);
    const std::string longLine(fw::kWaitingLimit + fw::kWaitingLimit / 2, 'y');
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(file, STDERR_FILENO);
        fw::outputDebugLine("before");
        fw::outputDebugLine(longLine.c_str());
        fw::outputDebugLine("after");
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    std::string text;
    lseek(file, 0, SEEK_SET);
    EXPECT_TRUE(readAll(file, text, std::chrono::steady_clock::now() + std::chrono::seconds(20)));
    close(file);
    const std::vector<std::string> lines = splitLines(text);
    ASSERT_EQ(lines.size(), 3U) << text.substr(0, 200);
    EXPECT_EQ(lines[0], "before");
    EXPECT_TRUE(lines[1] == longLine) << lines[1].substr(0, 200);
    EXPECT_EQ(lines[2], "after");
}

namespace {

struct CrashRun {
    int status = 0;
    std::vector<std::string> lines;
};

// Runs crash in a child whose log reader does not read until the child has written more lines
// than the pipe holds (most of them then wait in the child) and is about to crash; then reads
// everything.
CrashRun runCrashingChild(int lines, void (*crash)()) {
    CrashRun run;
    int log[2];
    int ready[2];
    if (pipe(log) != 0 || pipe(ready) != 0) return run;
    const pid_t child = fork();
    if (child < 0) return run;
    if (child == 0) {
        fw::installCrashDebugOutput();
        dup2(log[1], STDERR_FILENO);
        for (int i = 0; i < lines; ++i) fw::outputDebugLine(numberedLine(i).c_str());
        const char signal = 'c';
        if (write(ready[1], &signal, 1) != 1) _exit(2);
        crash();
        _exit(3);
    }
    close(log[1]);
    close(ready[1]);
    pollfd aboutToCrash{ready[0], POLLIN, 0};
    EXPECT_EQ(poll(&aboutToCrash, 1, 20000), 1) << "a line waited for the reader";
    std::string text;
    EXPECT_TRUE(readAll(log[0], text, std::chrono::steady_clock::now() + std::chrono::seconds(20)));
    // The end of the log comes as the process ends: it has moments to go.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (waitpid(child, &run.status, WNOHANG) != child) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &run.status, 0);
            break;
        }
        usleep(1000);
    }
    close(log[0]);
    close(ready[0]);
    run.lines = splitLines(text);
    return run;
}

std::string signalNote(int signal, const char* name) {
    return "[DebugOutput] the process ends on signal " + std::to_string(signal) + " (" + name + ")";
}

void writeThroughABadAddress() {
    // The pointer itself volatile: the compiler may not drop a store it can prove to be through null.
    volatile int* volatile nowhere = nullptr;
    *nowhere = 1;
}

}  // namespace

// A crash after lines that wait for a reader that fell behind: the reader gets every one of them,
// whole and in order, a line saying why the process ended, and the process ends as the crash
// would have ended it (by the signal; under a sanitizer, after its report).
TEST(DebugOutputCrash, TheLinesThatWaitReachTheReaderBeforeTheProcessEnds) {
    struct Case {
        const char* name;
        void (*crash)();
        int signal;
        const char* signalName;
        // A line of its own before the signal's, if any.
        const char* lastWords;
        // Whether a sanitizer's handler takes over after the log's.
        bool sanitizerReports;
    };
    const Case cases[] = {
        {"a bad address", writeThroughABadAddress, SIGSEGV, "SIGSEGV", nullptr, true},
        // The log itself crashes, reading the line, before it changes what waits.
        {"a bad line given to the log", [] { fw::outputDebugLine(reinterpret_cast<const char*>(16)); }, SIGSEGV,
         "SIGSEGV", nullptr, true},
        {"an exception nobody catches on a thread",
         [] { std::thread([] { throw std::runtime_error("the reason"); }).join(); }, SIGABRT, "SIGABRT",
         "[DebugOutput] uncaught exception: the reason", false},
        {"std::terminate", [] { std::terminate(); }, SIGABRT, "SIGABRT",
         "[DebugOutput] std::terminate called without an exception", false},
        {"a signal sent", [] { raise(SIGBUS); }, SIGBUS, "SIGBUS", nullptr, true},
    };
    constexpr int kLines = 2000;  // about 200 KB: more than the pipe holds, less than may wait
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CrashRun run = runCrashingChild(kLines, c.crash);
        std::vector<std::string> expected;
        for (int i = 0; i < kLines; ++i) expected.push_back(numberedLine(i));
        if (c.lastWords) expected.emplace_back(c.lastWords);
        expected.push_back(signalNote(c.signal, c.signalName));
#ifdef JX_ADDRESS_SANITIZER
        if (c.sanitizerReports) {
            ASSERT_GT(run.lines.size(), expected.size());
            EXPECT_TRUE(std::equal(expected.begin(), expected.end(), run.lines.begin()));
            EXPECT_TRUE(std::any_of(run.lines.begin() + static_cast<std::ptrdiff_t>(expected.size()), run.lines.end(),
                                    [](const std::string& line) { return line.find("Sanitizer") != std::string::npos; }));
            continue;
        }
#endif
        EXPECT_TRUE(run.lines == expected)
            << "line " << std::mismatch(run.lines.begin(), run.lines.end(), expected.begin(), expected.end()).first - run.lines.begin()
            << " of " << run.lines.size() << (run.lines.empty() ? "" : ", last: " + run.lines.back());
        EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == c.signal) << run.status;
    }
}

// Two threads crash at once while a third logs on: the lines that waited go out once, in order,
// the third thread's lines only whole, and the process ends by the signal.
TEST(DebugOutputCrash, TwoThreadsCrashingAtOnceWhileAThirdLogsWriteTheWaitingLinesOnce) {
    constexpr int kLines = 2000;
    const CrashRun run = runCrashingChild(kLines, [] {
        static std::atomic<int> started{0};
        std::thread([] {
            for (started.fetch_add(1);;) fw::outputDebugLine("a line of the third thread");
        }).detach();
        for (int i = 0; i < 2; ++i) {
            std::thread([] {
                started.fetch_add(1);
                while (started.load() < 3) {}
                writeThroughABadAddress();
            }).detach();
        }
        for (;;) pause();
    });
    int numbered = 0;
    int notes = 0;
    for (const std::string& line : run.lines) {
        if (line == "a line of the third thread") continue;
        if (line == signalNote(SIGSEGV, "SIGSEGV")) {
            ++notes;
        } else if (numbered < kLines && line == numberedLine(numbered)) {
            ++numbered;
        } else {
#ifdef JX_ADDRESS_SANITIZER
            if (notes > 0) continue;  // the sanitizer's report
#endif
            ADD_FAILURE() << "unexpected line: " << line.substr(0, 200);
        }
    }
    EXPECT_EQ(numbered, kLines);
    EXPECT_GE(notes, 1);
#ifndef JX_ADDRESS_SANITIZER
    EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGSEGV) << run.status;
#endif
}

// A crash while the log holds its output, so that the waiting lines may be half changed and are
// not read: inside the log on the crashing thread (here in a sink, which is called there), or on
// another thread that holds it for longer than the reader is given. The reader gets the lines the
// pipe held, a line saying that the rest may be lost, and the signal's line, and the process still
// ends.
TEST(DebugOutputCrash, ACrashWhileTheLogHoldsItsOutputSaysThatLinesMayBeLost) {
    struct Case {
        const char* name;
        void (*crash)();
    };
    const Case cases[] = {
        {"on the thread that holds it",
         [] {
             fw::setDebugOutputSink([](const std::string&) { writeThroughABadAddress(); });
             fw::outputDebugLine("the line that crashes");
         }},
        {"while another thread holds it",
         [] {
             static std::atomic<bool> held{false};
             fw::setDebugOutputSink([](const std::string&) {
                 held.store(true);
                 std::this_thread::sleep_for(std::chrono::seconds(4));
             });
             std::thread([] { fw::outputDebugLine("a line that holds the output"); }).detach();
             while (!held.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
             writeThroughABadAddress();
         }},
    };
    constexpr int kLines = 2000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CrashRun run = runCrashingChild(kLines, c.crash);
        std::size_t kept = 0;
        while (kept < run.lines.size() && run.lines[kept] == numberedLine(static_cast<int>(kept))) ++kept;
        ASSERT_GT(kept, 0U);
        const std::vector<std::string> rest(
            run.lines.begin() + static_cast<std::ptrdiff_t>(kept),
            run.lines.begin() + std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(kept) + 2,
                                                         static_cast<std::ptrdiff_t>(run.lines.size())));
        const std::vector<std::string> expected{
            "[DebugOutput] log lines that waited for the log's reader may be lost here: the crash came while they "
            "were being written",
            signalNote(SIGSEGV, "SIGSEGV")};
        EXPECT_EQ(rest, expected);
#ifndef JX_ADDRESS_SANITIZER
        EXPECT_EQ(run.lines.size(), kept + 2);
        EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGSEGV) << run.status;
#endif
    }
}
