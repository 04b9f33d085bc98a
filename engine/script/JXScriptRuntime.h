#pragma once
// The process's one JavaScript engine (SpiderMonkey 102) and the registry from engine context to
// script context.
//
// How the engine's objects map onto this player's: the "runtime" is the one JSContext of the
// process, made here on first use; a script context (JXBaseScriptContext) is a global object
// with its own realm on that JSContext. The engine allows one JSContext per thread, so every
// script context shares it, and the registry, keyed by JSContext, holds one script context at a
// time (the player has exactly one; tests make theirs one after another).
//
// The engine has no error reporter of its own: a failed call into script leaves its exception
// pending. Every call from the engine into script therefore ends with reportCallResult, which
// turns a pending exception into one log line through errorHandler and clears it. It is the
// only place engine errors become log lines.
//
// A close lets the running script finish: once the application is closing
// (fw::win::closingSinceNs), a script is stopped only when it has kept running for kCloseGrace
// since the close began, or since it began when it began later (the exit save's and the teardown's
// scripts). The engine asks the interrupt callback whenever an interrupt was requested (the
// application requests one while one call has run for a while: getCallMark); the callback first
// lets a stuck frame look at the window for its close button
// (fw::Application::pollStalledFrameForClose) and then ends a script past its grace period,
// uncatchably, with one log line naming it. The call into script then fails with nothing pending,
// which reportCallResult does not log.
//
// Main thread only (the thread that first called getInstance), except requestInterrupt and
// getCallMark.
#include <js/TypeDecls.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

class JXBaseScriptContext;
class JXScriptJobQueue;
class JSErrorReport;

class JXScriptRuntime {
public:
    // Heap limit of the engine context and limit of its nursery, in bytes.
    static constexpr unsigned kHeapLimitBytes = 16777216;
    static constexpr unsigned kNurseryLimitBytes = 16777216;
    // How long a script may keep running once the application is closing before it is stopped.
    static constexpr std::chrono::milliseconds kCloseGrace{2000};

    // Marks a call from the engine into script for as long as it runs, its reportCallResult
    // included: every place that enters script declares one first. The outermost of nested calls
    // is the script that a close's grace period is counted for and that getCallMark shows; at its
    // end the promise jobs it queued run, and its promises rejected without a handler are
    // reported (JXScriptJobQueue), within the same call, unless the call was stopped. A call that
    // ran out of memory then has its heap collected, so that the next calls have it back.
    class ScriptCall {
    public:
        ScriptCall();
        ~ScriptCall();
        ScriptCall(const ScriptCall&) = delete;
        ScriptCall& operator=(const ScriptCall&) = delete;
    };

    // Created on the first call: the engine is initialised once per process, then the engine
    // context is made. Throws std::runtime_error("JXScriptRuntime - unable to create JS runtime")
    // when the context cannot be made; the next call tries again (without a second engine
    // initialisation). The first success registers an exit step that destroys the engine context
    // and shuts the engine down: a process that still holds a live context at exit crashes in the
    // engine's static destructors.
    static JXScriptRuntime* getInstance();

    JXScriptRuntime(const JXScriptRuntime&) = delete;
    JXScriptRuntime& operator=(const JXScriptRuntime&) = delete;

    // The engine context every script context runs on; owned here.
    JSContext* getRuntime() const { return m_runtime; }

    // Adds context under its engine context; an existing entry for that engine context stays.
    void registerContext(JXBaseScriptContext* context);
    // The script context registered for the engine context, or null.
    JXBaseScriptContext* findContext(JSContext* cx) const;
    // Removes the entry of context's engine context when it is context's own.
    void unregisterContext(JXBaseScriptContext* context);

    // An engine error or warning, message in 8-bit text: to the registered context's reportError,
    // else the line "JXScriptRuntime::errorHandler - JS error: <message>", or with
    // "<file>:<line>: " before the message when the report names a file. report may be null.
    static void errorHandler(JSContext* cx, const char* message, JSErrorReport* report);
    // The engine's out-of-memory callback (installed with null data).
    static void outOfMemoryHandler(JSContext* cx, void* data);

    // Asks the engine to call the interrupt callback at the running script's next interrupt check
    // (a loop's turn, a call); nothing happens until a script runs. Safe from any thread, not from
    // a signal handler: the engine takes a lock.
    void requestInterrupt();
    // Changes whenever an outermost call into script begins or ends; odd while one runs. The same
    // odd mark seen twice means that one call ran all the time in between. Any thread.
    static std::uint64_t getCallMark() { return s_callMark.load(std::memory_order_relaxed); }
    static bool isCallRunning(std::uint64_t mark) { return (mark & 1) != 0; }
    // Native work on what a call gave back, done after it ended (a large text copied out of the
    // engine), moves on in steps of at most this many bytes, each marked here as it is done: the
    // close's watch counts a step as the main thread moving on. Any thread reads the mark.
    static constexpr std::size_t kResultStepBytes = std::size_t{8} << 20;
    static void markResultProgress() { s_resultMark.fetch_add(1, std::memory_order_relaxed); }
    static std::uint64_t getResultMark() { return s_resultMark.load(std::memory_order_relaxed); }
    // True when the last outermost call into script was stopped by the interrupt callback (the
    // player is closing), not failed.
    static bool wasLastCallStopped() { return s_lastCallStopped; }
    // A native ends the running script without an error (JXNativeCall::stop): where the script
    // called it, for a caller that must say why its script ended. Forgotten when the next outermost
    // call into script begins.
    static void noteSilentStop(JSContext* cx, const char* why = nullptr);
    // The place of the last silent stop in the running (or last) outermost call; false when none.
    static bool lastSilentStop(std::string& fileName, unsigned& line);
    // What made the last silent stop, as its native said; empty when it said nothing.
    static const std::string& lastSilentStopReason();
    // errorHandler's work for an error of a script in fileName (null when no script is known) at
    // line.
    static void reportErrorAt(JSContext* cx, const char* message, const char* fileName, unsigned line);
    // How many calls into script the interrupt callback has stopped in this process: a call that
    // began while none ran and raised it was stopped for outliving its own grace period.
    static std::uint64_t getStoppedCallCount() { return s_stoppedCallCount; }

    // The end of every call into script: when the call failed and an exception is pending, the
    // exception (with its stack) becomes a report that goes to errorHandler, and is cleared. An
    // out-of-memory error, which has no stack, names where the script ran out.
    // A failed call with nothing pending was stopped on purpose (interruptHandler) and is not
    // logged. Returns succeeded.
    // prefix goes before the error's message ("uncaught promise rejection: ").
    static bool reportCallResult(JSContext* cx, bool succeeded, const char* prefix = "");

    // Test seams. The next creation behaves as if the engine could not make a context.
    static void failNextCreationForTesting();
    // The grace period in place of kCloseGrace, so that tests of a stop need not wait for it.
    static void setCloseGraceForTesting(std::chrono::milliseconds grace);
    // How often the engine was initialised in this process (0 or 1).
    static int getEngineInitCountForTesting();
    // Destroys the instance and its engine context (no script context may be alive), so that the
    // next getInstance creates them again; the engine stays initialised.
    static void destroyInstanceForTesting();

private:
    JXScriptRuntime() = default;
    ~JXScriptRuntime();

    // Steps 4 to 7 of the creation: false when the engine context cannot be made.
    bool createEngineContext();
    // The exit step: the instance, its engine context, then the engine.
    static void shutDownAtExit();
    // The engine's interrupt callback: false, after the line "JXScriptRuntime - the player is
    // closing: script stopped [<where>]" (JXBaseScriptContext::scriptPlace), when the running
    // script has outlived its grace period (hasOutlivedCloseGrace); true otherwise.
    static bool interruptHandler(JSContext* cx);
    // Whether the application is closing and the outermost running call has kept running for the
    // grace period since the close began, or since it began when that was later.
    static bool hasOutlivedCloseGrace();

    JSContext* m_runtime = nullptr;
    // Installed on m_runtime; emptied before m_runtime is destroyed, deleted after.
    std::unique_ptr<JXScriptJobQueue> m_jobQueue;
    // Not owned.
    std::map<JSContext*, JXBaseScriptContext*> m_contexts;

    static JXScriptRuntime* s_instance;
    static bool s_engineInitialised;
    static std::atomic<std::uint64_t> s_callMark;
    static std::atomic<std::uint64_t> s_resultMark;
    static bool s_lastCallStopped;
    static std::uint64_t s_stoppedCallCount;
};
