#include "JXScriptRuntime.h"

#include "JXBaseScriptContext.h"
#include "JXDebugLog.h"
#include "JXScriptHelperThreads.h"
#include "JXScriptJobQueue.h"
#include "JXScriptConversion.h"
#include "app/Application.h"
#include "os/WindowsStandIns.h"

#include <js/ErrorReport.h>
#include <js/GCAPI.h>
#include <js/Exception.h>
#include <js/Initialization.h>
#include <js/Interrupt.h>
#include <js/MemoryCallbacks.h>
#include <js/Warnings.h>
#include <js/friend/ErrorMessages.h>
#include <jsapi.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

JXScriptRuntime* JXScriptRuntime::s_instance = nullptr;
bool JXScriptRuntime::s_engineInitialised = false;
std::atomic<std::uint64_t> JXScriptRuntime::s_callMark{0};
std::atomic<std::uint64_t> JXScriptRuntime::s_resultMark{0};
bool JXScriptRuntime::s_lastCallStopped = false;
std::uint64_t JXScriptRuntime::s_stoppedCallCount = 0;

namespace {

bool s_failNextCreation = false;
int s_engineInitCount = 0;
bool s_exitStepRegistered = false;

// Set by the interrupt callback when it stops a script: the engine then warns "Script terminated
// by timeout at:" with the stack, which the callback's own line replaces.
bool s_stopWarningDue = false;

std::chrono::milliseconds s_closeGrace = JXScriptRuntime::kCloseGrace;
// Calls into script open on the main thread (ScriptCall).
int s_callDepth = 0;
// When the outermost open call began, on the steady clock, if the application was closing then;
// 0 when it began before the close.
std::int64_t s_callStartNs = 0;

// A place in a script, noted since the outermost call into script began.
struct RuntimeScriptPlace {
    bool known = false;
    std::string file;
    unsigned line = 0;
    // For a silent stop: what made it, when its native says.
    std::string why;
};
// Where the running script last ran out of memory: the engine's out-of-memory error has no stack,
// so its report names no script.
RuntimeScriptPlace s_outOfMemoryPlace;
// Whether the engine ran out of memory since the outermost call into script began.
bool s_ranOutOfMemory = false;
// Where the running script last called a native that ended it without an error.
RuntimeScriptPlace s_silentStopPlace;

std::int64_t steadyNowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The engine's warnings take the same way as its errors.
void warningReporter(JSContext* cx, JSErrorReport* report)
{
    const bool stopWarningDue = std::exchange(s_stopWarningDue, false);
    if (stopWarningDue && report->errorNumber == JSMSG_TERMINATED) {
        return;
    }
    const std::string message = utf8ToLatin1(report->message().c_str());
    JXScriptRuntime::errorHandler(cx, message.c_str(), report);
}

}  // namespace

JXScriptRuntime* JXScriptRuntime::getInstance()
{
    if (s_instance) {
        return s_instance;
    }
    auto* runtime = new JXScriptRuntime();
    if (!s_engineInitialised) {
        JS_Init();
        JXScriptHelperThreads::install();
        s_engineInitialised = true;
        ++s_engineInitCount;
    }
    if (!runtime->createEngineContext()) {
        delete runtime;
        throw std::runtime_error("JXScriptRuntime - unable to create JS runtime");
    }
    if (!s_exitStepRegistered) {
        // Registered inside the application object's constructor, it runs after that object's
        // destructor, that is after the script context is gone.
        std::atexit(shutDownAtExit);
        s_exitStepRegistered = true;
    }
    s_instance = runtime;
    return s_instance;
}

bool JXScriptRuntime::createEngineContext()
{
    if (s_failNextCreation) {
        s_failNextCreation = false;
        return false;
    }
    m_runtime = JS_NewContext(kHeapLimitBytes);
    if (!m_runtime) {
        return false;
    }
    JS_SetGCParameter(m_runtime, JSGC_MAX_NURSERY_BYTES, kNurseryLimitBytes);
    if (!JS::InitSelfHostedCode(m_runtime)) {
        return false;
    }
    JS_SetGlobalJitCompilerOption(m_runtime, JSJITCOMPILER_ION_ENABLE, 1);
    JS_SetGlobalJitCompilerOption(m_runtime, JSJITCOMPILER_BASELINE_ENABLE, 1);
    JS::SetOutOfMemoryCallback(m_runtime, outOfMemoryHandler, nullptr);
    JS::SetWarningReporter(m_runtime, warningReporter);
    m_jobQueue = std::make_unique<JXScriptJobQueue>(m_runtime);
    return JS_AddInterruptCallback(m_runtime, interruptHandler);
}

JXScriptRuntime::~JXScriptRuntime()
{
    if (m_jobQueue) {
        m_jobQueue->clear();
    }
    if (m_runtime) {
        JS_DestroyContext(m_runtime);
    }
}

void JXScriptRuntime::shutDownAtExit()
{
    delete s_instance;
    s_instance = nullptr;
    if (s_engineInitialised) {
        JS_ShutDown();
        JXScriptHelperThreads::stop();
        s_engineInitialised = false;
    }
}

void JXScriptRuntime::registerContext(JXBaseScriptContext* context)
{
    m_contexts.emplace(context->getJsContext(), context);
}

JXBaseScriptContext* JXScriptRuntime::findContext(JSContext* cx) const
{
    auto it = m_contexts.find(cx);
    return it != m_contexts.end() ? it->second : nullptr;
}

void JXScriptRuntime::unregisterContext(JXBaseScriptContext* context)
{
    // All script contexts share one engine context: another context's entry must stay.
    auto it = m_contexts.find(context->getJsContext());
    if (it != m_contexts.end() && it->second == context) {
        m_contexts.erase(it);
    }
}

void JXScriptRuntime::errorHandler(JSContext* cx, const char* message, JSErrorReport* report)
{
    reportErrorAt(cx, message, report ? report->filename : nullptr, report ? report->lineno : 0);
}

void JXScriptRuntime::reportErrorAt(JSContext* cx, const char* message, const char* fileName, unsigned line)
{
    if (JXBaseScriptContext* context = s_instance ? s_instance->findContext(cx) : nullptr) {
        context->reportError(message, fileName, line);
        return;
    }
    // The start-up scripts run before their context is registered, compiled under their paths:
    // the line names the file and the line in it.
    if (fileName && *fileName) {
        debugLog("JXScriptRuntime::errorHandler - JS error: %s:%u: %s", fileName, line, message);
        return;
    }
    debugLog("JXScriptRuntime::errorHandler - JS error: %s", message);
}

void JXScriptRuntime::outOfMemoryHandler(JSContext* cx, void* data)
{
    (void)data;
    s_ranOutOfMemory = true;
    // Where the script is now, for the error line of the out-of-memory error if nothing catches
    // it. Nothing here allocates from the engine's exhausted heap.
    JS::AutoFilename fileName;
    unsigned line = 0;
    if (JS::DescribeScriptedCaller(cx, &fileName, &line) && fileName.get()) {
        s_outOfMemoryPlace = {true, fileName.get(), line, {}};
    }
    if (JXBaseScriptContext* context = s_instance ? s_instance->findContext(cx) : nullptr) {
        context->reportOutOfMemory();
        return;
    }
    debugLog("JXScriptRuntime::outOfMemoryHandler - JS error: out of memory");
}

JXScriptRuntime::ScriptCall::ScriptCall()
{
    if (s_callDepth++ > 0) {
        return;
    }
    s_callStartNs = fw::win::closingSinceNs() != 0 ? steadyNowNs() : 0;
    s_lastCallStopped = false;
    s_outOfMemoryPlace.known = false;
    s_ranOutOfMemory = false;
    s_silentStopPlace.known = false;
    s_callMark.store(s_callMark.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

JXScriptRuntime::ScriptCall::~ScriptCall()
{
    if (s_callDepth == 1 && s_instance && s_instance->m_jobQueue) {
        // Still the outermost call: what its jobs do counts as part of it.
        JXScriptJobQueue& queue = *s_instance->m_jobQueue;
        if (s_lastCallStopped) {
            queue.clear();
        } else if (queue.hasWork()) {
            queue.runJobs(s_instance->m_runtime);
        }
        if (std::exchange(s_ranOutOfMemory, false)) {
            // After an exhaustion the engine collects its heap again only once a minute has
            // passed: until then every allocation past the full heap fails, in scripts that did
            // nothing wrong. What the failed call left is garbage now; it goes here.
            JS_GC(s_instance->m_runtime);
        }
    }
    if (--s_callDepth > 0) {
        return;
    }
    s_callMark.store(s_callMark.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

void JXScriptRuntime::noteSilentStop(JSContext* cx, const char* why)
{
    JS::AutoFilename fileName;
    unsigned line = 0;
    if (JS::DescribeScriptedCaller(cx, &fileName, &line)) {
        s_silentStopPlace = {true, fileName.get() ? fileName.get() : "", line, why ? why : ""};
    }
}

const std::string& JXScriptRuntime::lastSilentStopReason() { return s_silentStopPlace.why; }

bool JXScriptRuntime::lastSilentStop(std::string& fileName, unsigned& line)
{
    if (!s_silentStopPlace.known) {
        return false;
    }
    fileName = s_silentStopPlace.file;
    line = s_silentStopPlace.line;
    return true;
}

void JXScriptRuntime::requestInterrupt() { JS_RequestInterruptCallback(m_runtime); }

bool JXScriptRuntime::hasOutlivedCloseGrace()
{
    const std::int64_t closingSince = fw::win::closingSinceNs();
    if (closingSince == 0) {
        return false;
    }
    const std::int64_t since = std::max(closingSince, s_callStartNs);
    return steadyNowNs() - since >= std::chrono::nanoseconds(s_closeGrace).count();
}

bool JXScriptRuntime::interruptHandler(JSContext* cx)
{
    // A script that keeps its frame from ending keeps the loop from seeing the window's close
    // button too: the window is looked at from here.
    fw::Application::pollStalledFrameForClose();
    if (!hasOutlivedCloseGrace()) {
        return true;
    }
    JS::AutoFilename fileName;
    unsigned line = 0;
    JS::DescribeScriptedCaller(cx, &fileName, &line);
    const std::string text = "JXScriptRuntime - the player is closing: script stopped [" +
                             JXBaseScriptContext::scriptPlace(fileName.get(), line) + "]";
    debugLog("%s", text.c_str());
    if (JXBaseScriptContext* context = s_instance ? s_instance->findContext(cx) : nullptr) {
        context->sendToMessageHook(text);
    }
    s_stopWarningDue = true;
    s_lastCallStopped = true;
    ++s_stoppedCallCount;
    return false;
}

bool JXScriptRuntime::reportCallResult(JSContext* cx, bool succeeded, const char* prefix)
{
    if (succeeded || !JS_IsExceptionPending(cx)) {
        return succeeded;
    }
    // The engine's out-of-memory error has no stack, so its report names no script: the error
    // names where the script ran out instead, as another error names where it was thrown.
    const bool outOfMemory = JS_IsThrowingOutOfMemory(cx);
    const auto report = [cx](const char* message, const JSErrorReport* engineReport, bool ranOut) {
        const char* fileName = engineReport ? engineReport->filename : nullptr;
        unsigned line = engineReport ? engineReport->lineno : 0;
        if (ranOut && (!fileName || !*fileName) && s_outOfMemoryPlace.known) {
            fileName = s_outOfMemoryPlace.file.c_str();
            line = s_outOfMemoryPlace.line;
        }
        reportErrorAt(cx, message, fileName, line);
    };
    JS::ExceptionStack exception(cx);
    if (!JS::StealPendingExceptionStack(cx, &exception)) {
        JS_ClearPendingException(cx);
        report("out of memory", nullptr, true);
        return false;
    }
    JS::ErrorReportBuilder builder(cx);
    if (!builder.init(cx, exception, JS::ErrorReportBuilder::WithSideEffects)) {
        // Building the report itself failed (it allocates): the heap is exhausted.
        JS_ClearPendingException(cx);
        report("out of memory", nullptr, true);
        return false;
    }
    // Building may have run script (the value's toString) and left an exception of its own.
    JS_ClearPendingException(cx);
    std::string message = utf8ToLatin1(builder.report()->message().c_str());
    // A thrown value that is no Error reads "uncaught exception: <value>": a prefix says so already.
    static constexpr std::string_view kUncaught = "uncaught exception: ";
    if (*prefix && message.rfind(kUncaught, 0) == 0) {
        message.erase(0, kUncaught.size());
    }
    message.insert(0, prefix);
    report(message.c_str(), builder.report(), outOfMemory);
    return false;
}

void JXScriptRuntime::failNextCreationForTesting() { s_failNextCreation = true; }

void JXScriptRuntime::setCloseGraceForTesting(std::chrono::milliseconds grace) { s_closeGrace = grace; }

int JXScriptRuntime::getEngineInitCountForTesting() { return s_engineInitCount; }

void JXScriptRuntime::destroyInstanceForTesting()
{
    delete s_instance;
    s_instance = nullptr;
}
