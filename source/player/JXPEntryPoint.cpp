#include "JXPEntryPoint.h"

#include "JXArchivePrefetch.h"
#include "JXComponentScript.h"
#include "JXDebugLog.h"
#include "JXModelController.h"
#include "JXModelGeneralSettings.h"
#include "JXPAppDelegate.h"
#include "JXPCloseWatcher.h"
#include "JXPSettingsController.h"
#include "JXPasswordSlot.h"
#include "JXPScreenUi.h"
#include "JXPUiScreenStack.h"
#include "JXScriptRuntime.h"
#include "JXServices.h"
#include "app/Director.h"
#include "base/AutoreleasePool.h"
#include "fs/FileUtils.h"
#include "gl/GLContextAttrs.h"
#include "gl/DisplayLoss.h"
#include "gl/GLView.h"
#include "gl/WindowDriver.h"
#include "os/DebugOutput.h"
#include "os/Steam.h"
#include "os/WindowsStandIns.h"
#include "renderer/ImagePrefetch.h"
#include "renderer/TextureStorage.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <pthread.h>
#include <string>

namespace {

constexpr float kWindowWidth = 1136.0f;
constexpr float kWindowHeight = 640.0f;

// The application whose loader a close signal stops; null outside runPlayer.
std::atomic<JXPAppDelegate*> g_signalTarget{nullptr};
// The signal handler may only touch lock-free atomics.
static_assert(std::atomic<JXPAppDelegate*>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

// A close signal closes the window like the close button: the loop ends after the frame (at once
// when it has not started yet) and the exit save runs; a loader thread still at work stops before
// its next step, and a script that keeps running for the grace period from here on is stopped
// (JXScriptRuntime, through the close watcher). Only atomic flags are touched here.
extern "C" void onCloseSignal(int)
{
    fw::win::requestClose(nullptr);
    if (JXPAppDelegate* delegate = g_signalTarget.load()) {
        delegate->requestLoaderStop();
    }
}

// The exit status of a run whose loop returned `status`.
int runStatus(JXPAppDelegate* delegate, int status)
{
    return JXModelController::getInstance()->hasLoadFailed() || delegate->hasStartFailed() ? 1 : status;
}

// The X server went away: nothing more can be drawn, but the progress of a loaded game is saved
// as at a close, the loader having stopped first. True when the run has done what a close does: a
// close asked for before the loss (a logout) then ends as that close would have.
bool saveOnDisplayLoss()
{
    JXPAppDelegate* delegate = g_signalTarget.load();
    if (!delegate) {
        return true;
    }
    delegate->requestLoaderStop();
    delegate->stopLoader();
    delegate->saveSettingsAtExit();
    return runStatus(delegate, 0) == 0;
}

// Points the close signals at the application's loader and watches the game's scripts and the
// close for the time of the run; the handlers stay installed (afterwards they only end a loop that
// no longer runs). A close that came before (in the first moments of main) stops the loader before
// its first step as well. The close, if there was one, is over at the end of the run.
class CloseSignalScope {
public:
    explicit CloseSignalScope(JXPAppDelegate* delegate)
        : m_watcher(*JXScriptRuntime::getInstance(), [delegate] { return delegate->hasMadeExitSave(); })
    {
        installCloseSignalHandlers();
        g_signalTarget.store(delegate);
        if (fw::win::isCloseRequested()) {
            delegate->requestLoaderStop();
        }
    }
    ~CloseSignalScope()
    {
        g_signalTarget.store(nullptr);
        fw::win::clearCloseRequest();
    }
    CloseSignalScope(const CloseSignalScope&) = delete;
    CloseSignalScope& operator=(const CloseSignalScope&) = delete;

private:
    JXPCloseWatcher m_watcher;
};

// A picture given up at a close may have left the driver making its texture's storage on the
// storage thread, in one call that nothing interrupts, holding the lock of every texture: the
// screens' teardown (their nodes' textures) and the end of the view's context would wait for it.
// Everything the run keeps is written by now (the progress saved to disk, the log on standard
// error), so the process ends here, and the system takes the texture's memory back.
void endWhileTheDriverIsBusy(const JXPPlayerRunOptions& options, int status)
{
    if (!fw::TextureStorage::driverBusy()) {
        return;
    }
    debugLog("The graphics driver is still making a texture's storage: the player ends without waiting for it");
    if (options.whileDriverBusyAtExit) {
        options.whileDriverBusyAtExit();
        return;
    }
    std::fflush(nullptr);
    fw::flushDebugOutputAtExit();
    std::_Exit(status);
}

// A release may run a removal hook that autoreleases again; a hook that does so at every removal
// would keep the pool from ever staying empty, so the close drains it this many times at most.
constexpr int kCloseDrainRounds = 16;

// The close's own scripts (the exit save's "SettingsToJSON", the screens' "onRemove") run after the
// Director's last drain of the autorelease pool, and when the loop never starts (a failed start-up
// script, a close during start-up) nothing drained what the start-up scripts autoreleased either:
// what they autoreleased (the touch listener of enableTouch, a component a script made) is released
// here. The models and the script context still exist, for the removal hooks those releases run.
// Whatever the releases autorelease in turn is drained too.
void drainWhatTheScriptsAutoreleased()
{
    fw::AutoreleasePool& pool = fw::AutoreleasePool::getInstance();
    for (int round = 0; round < kCloseDrainRounds && pool.size() > 0; ++round) {
        pool.clear();
    }
}

// A way out before the loop, once the start-up scripts may have run: what they made is released
// while the close's watch (a removal hook that never ends is stopped) and the script context still
// exist. No exit save: nothing was loaded.
void endBeforeTheLoop()
{
    drainWhatTheScriptsAutoreleased();
    JXComponentScript::reportSkippedRemoveHooks();
}

// Shut-down after the loop, in this order: the loader thread has stopped (it may still be inside
// a loading step when the window closed during loading), the progress is saved while the game's
// models still exist, then the screens are emptied, what the close's scripts autoreleased is
// released, and only then is the store emptied.
void shutDown(JXPAppDelegate* delegate, const JXPPlayerRunOptions& options, int status)
{
    delegate->stopLoader();
    JXPCloseWatcher::markProgress();
    delegate->saveSettingsAtExit();
    JXPCloseWatcher::markProgress();
    endWhileTheDriverIsBusy(options, runStatus(delegate, status));
    JXPUiScreenStack::getInstance()->clear();
    JXPCloseWatcher::markProgress();
    drainWhatTheScriptsAutoreleased();
    JXPCloseWatcher::markProgress();
    JXModelController::getInstance()->clear();
    JXComponentScript::reportSkippedRemoveHooks();
}

// How far the opening of the game got.
enum class GameDataOpening {
    kOpened,
    // The archive could not be opened or a start-up script failed.
    kFailed,
    // A close request stopped a start-up script that was still running.
    kClosed,
};

// The script context, which runs the game's start-up scripts. Failed, after the line of the
// failing script (its file, line and error) and the error's own line, when one of them fails;
// closed when a close stopped one (the script engine has said which).
GameDataOpening makeScriptContext(JXPAppDelegate& delegate)
{
    try {
        delegate.ensureScriptContext();
    } catch (const std::exception& error) {
        if (JXScriptRuntime::wasLastCallStopped()) {
            return GameDataOpening::kClosed;
        }
        debugLog("%s", error.what());
        return GameDataOpening::kFailed;
    }
    return GameDataOpening::kOpened;
}

// The data archive opened (archive mode when "data/data.pkg" has data, folder mode otherwise; its
// size tells, without reading the archive), the password handed to the loader and the script
// context made.
GameDataOpening openGameData(JXPAppDelegate& delegate, const JXPPlayerRunOptions& options)
{
    JXModelController* controller = JXModelController::getInstance();
    if (fw::FileUtils::getInstance()->getFileSize(kGameArchivePath) > 0) {
        controller->setArchivePresent(true);
    }
    const std::string slot = options.passwordSlot ? *options.passwordSlot : passwordSlotText();
    controller->useArchivePrefetch(options.archivePrefetch);
    controller->openDataArchive(kGameArchivePath, slot.c_str());
    if (controller->hasLoadFailed()) {
        return GameDataOpening::kFailed;
    }
    delegate.setPasswordCopy(slot);
    return makeScriptContext(delegate);
}

// The window titled after the game, with 8-bit colour channels, 24-bit depth and 8-bit stencil;
// null when none could be made.
fw::GLView* createGameWindow()
{
    fw::GLContextAttrs attributes;
    attributes.redBits = 8;
    attributes.greenBits = 8;
    attributes.blueBits = 8;
    attributes.alphaBits = 8;
    attributes.depthBits = 24;
    attributes.stencilBits = 8;
    fw::GLView::setGLContextAttrs(attributes);
    return fw::GLView::createWithRect(JXModelGeneralSettings::getInstance()->getApplicationName(),
                                      fw::Rect(0.0f, 0.0f, kWindowWidth, kWindowHeight), 1.0f, false);
}

// The saved window mode, or the game's own full-screen choice on the first run (which then
// becomes the saved one).
void applySavedWindowMode()
{
    JXPSettingsController* settings = JXPSettingsController::getInstance();
    settings->load();
    if (settings->useModelFullscreen()) {
        const bool fullscreen = JXModelGeneralSettings::getInstance()->isFullscreen();
        applyWindowMode(fullscreen, true);
        settings->setUseModelFullscreen(false);
        settings->setFullscreen(fullscreen);
    } else {
        applyWindowMode(settings->isFullscreen(), true);
    }
}

}  // namespace

void installCloseSignalHandlers()
{
    struct sigaction action {};
    action.sa_handler = onCloseSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigset_t closeSignals;
    sigemptyset(&closeSignals);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        // An ignore handed down is kept, except for SIGTERM: nohup ignores SIGHUP so that the
        // player outlives its terminal, and a shell ignores SIGINT and SIGQUIT for its background
        // commands so that the terminal's keys do not reach them.
        struct sigaction inherited {};
        if (signal != SIGTERM && sigaction(signal, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN) {
            continue;
        }
        sigaction(signal, &action, nullptr);
        sigaddset(&closeSignals, signal);
    }
    // A launcher may hand its blocked signals down too; a close it asks for would then never
    // arrive.
    pthread_sigmask(SIG_UNBLOCK, &closeSignals, nullptr);
    // The log goes to standard error: when its reader has gone (the terminal closed under a pipe),
    // writing a line must not end the player before its exit save.
    std::signal(SIGPIPE, SIG_IGN);
    // Under a file size limit, a write beyond it must fail (EFBIG) as a write to a full disk does,
    // so that a save that cannot be completed is reported and the player still ends cleanly.
    std::signal(SIGXFSZ, SIG_IGN);
}

void installDisplayLossStep()
{
    fw::installDisplayLossHandler(saveOnDisplayLoss);
}

std::unique_ptr<JXArchivePrefetch> prefetchStartupArchive()
{
    fw::FileUtils* files = fw::FileUtils::getInstance();
    if (files->getFileSize(kGameArchivePath) <= 0) {
        return nullptr;
    }
    // The zero-terminated form of the slot, as the store is handed it.
    return std::make_unique<JXArchivePrefetch>(files->fullPathForFilename(kGameArchivePath),
                                               JXModelController::startupArchiveEntries(),
                                               passwordSlotText().c_str());
}

int runPlayer(const JXPPlayerRunOptions& options)
{
    auto* delegate = dynamic_cast<JXPAppDelegate*>(fw::Application::getInstance());
    if (!delegate) {
        debugLog("[JXPAppDelegate] no application object");
        return 1;
    }
    const CloseSignalScope closeSignals(delegate);
    JXModelController* controller = JXModelController::getInstance();
    controller->clear();
    // A close from before (the first moments of main) stays in force: the start-up scripts end as
    // they would have unless one outlives the grace period, and the loop then never starts.
    switch (openGameData(*delegate, options)) {
    case GameDataOpening::kOpened:
        break;
    case GameDataOpening::kFailed:
        delegate->markStartFailed();
        endBeforeTheLoop();
        return 1;
    case GameDataOpening::kClosed:
        // As a close before the loop: status 0, and nothing to save, as nothing was loaded.
        endBeforeTheLoop();
        return 0;
    }

    debugLog("Steam initialized: %d", fw::steam::init() ? 1 : 0);

    // The loading screen's picture is decoded now, while the driver still loads on the warm-up
    // thread (the view would only wait for it), so that only its upload is left once the view's
    // context exists.
    const fw::ImagePrefetch splashPrefetch({JXPScreenUi::kSplashImage});
    fw::GLView* view = createGameWindow();
    JXPCloseWatcher::markProgress();
    if (!view) {
        delegate->markStartFailed();
        endBeforeTheLoop();
        return 1;
    }
    fw::Director* director = fw::Director::getInstance();
    director->setOpenGLView(view);
    director->setAnimationInterval(1.0f / 60.0f);
    const std::unique_ptr<fw::FrameDriver> driver =
        options.makeFrameDriver ? options.makeFrameDriver(view) : std::make_unique<fw::WindowDriver>(view);
    director->setFrameDriver(driver.get());
    applySavedWindowMode();

    JXServices::getInstance().addGlobalEventListener(fullscreenEventListener);
    JXServices::getInstance().setExitHandler([] { fw::win::requestClose(fw::Director::getInstance()->getOpenGLView()); });
    fw::win::setWindowIcon(view, fw::FileUtils::getExecutableDirectory() + "icon.ico");

    // The loop ends the Director (it is purged); the driver and the view outlive it here.
    const int status = delegate->run();
    shutDown(delegate, options, status);
    return runStatus(delegate, status);
}

bool isHelpRequest(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            return true;
        }
    }
    return false;
}

void printPlayerHelp()
{
    const std::string name = fw::FileUtils::getExecutableName();
    const std::string folder = fw::FileUtils::getExecutableDirectory();
    std::printf("usage: %s [--help]\n\n", name.c_str());
    std::printf("Plays the game exported beside this program (a game-creation tool's export, or jxpack's):\n"
                "  %s%s\n"
                "      the game's data: an archive that only this copy of the player opens (the\n"
                "      export writes the archive's password into it)\n"
                "  %sdata/\n"
                "      the game's pictures, sounds, meshes, shaders and scripts; without the archive,\n"
                "      also its data files (Keys.pack, *.attributes.pack, *.connections.pack)\n"
                "  %sicon.ico\n"
                "      the window's icon, when there is one\n\n",
                folder.c_str(), kGameArchivePath, folder.c_str(), folder.c_str());
    std::printf("Writes the player's progress and settings to $XDG_DATA_HOME/%s/UserDefault.xml\n"
                "(~/.local/share/%s/ when XDG_DATA_HOME is not set) and its log to standard error;\n"
                "nothing else.\n\n",
                name.c_str(), name.c_str());
    std::fputs("Exits with 0 when its window is closed or it is asked to close, and with 1, after a\n"
               "line that says why, when the game cannot start: no game data, a damaged archive, an\n"
               "archive packed for another player, a failing start-up script, no start screen. Also\n"
               "with 1 when its X server goes away before any close was asked (after one, as at a\n"
               "logout, it ends as the close), and when the game, asked to close, stays stuck in\n"
               "work that no close can stop for 10 s (the line says whether the progress was saved).\n\n"
               "Environment: JX_GL_DRIVER=offscreen draws without a window (\"window\" asks for one);\n"
               "JX_PROFILER=1 logs the 3D frame times once a second, and the processor time (ms) and\n"
               "page faults of the loading thread and its read-ahead threads once the game is loaded.\n",
               stdout);
}
