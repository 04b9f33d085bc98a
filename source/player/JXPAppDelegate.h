#pragma once
// The one application object of the process. When the framework has finished launching it shows
// the loading screen and starts the loader thread, which reads the whole game into the model store
// and raises the data-loaded flag; the loading screen's next frame then completes the start-up on
// the main thread (finishLoading). It also pauses and resumes the game around the background.
#include "JXLoadingFinisher.h"
#include "app/Application.h"
#include "gl/ResolutionPolicy.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>

class JXModelController;
class JXScriptContext;

// The game's archive beside the executable, as the file utilities find it.
inline constexpr const char* kGameArchivePath = "data/data.pkg";

class JXPAppDelegate : public fw::Application, public JXLoadingFinisher {
public:
    JXPAppDelegate();
    ~JXPAppDelegate() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    bool extraFeatureQuery() override { return true; }

    void ensureScriptContext();
    JXScriptContext* getScriptContext() const { return m_scriptContext.get(); }

    // Completes the start-up once the loader thread has raised the flag; nothing otherwise. Runs
    // on the main thread, once per frame of the loading screen.
    void finishLoading() override;

    // The 20 characters of the password slot, for the loader thread; emptied by finishLoading.
    void setPasswordCopy(const std::string& slot) { m_passwordCopy = slot; }
    const std::string& getPasswordCopy() const { return m_passwordCopy; }
    bool isDataLoadedFlagRaised() const { return m_dataLoaded.load(); }
    // The loader thread's body: loading steps without pause until one reports completion, then the
    // data-loaded flag. A stop request ends it before its next step, without the flag. Public so
    // that tests can run it on the calling thread.
    static void loadDataThread(JXPAppDelegate* delegate);

    // Asks the loader thread to stop before its next step. Only stores an atomic flag, so a
    // signal handler may call it; a request made before the launch stops the loader before its
    // first step.
    void requestLoaderStop() noexcept { m_loaderStopRequested.store(true); }
    // Requests the stop and waits for the loader thread, that is for the loading step under way
    // at most; afterwards the main thread may use the store freely. Then clears the request.
    // Nothing to wait for when no loader thread runs.
    void stopLoader();

    // The progress saved at the end of the run. The entry point calls it before it clears the
    // model store, so that "QV_Version" still comes from the game's general settings; the
    // destructor's save is skipped afterwards. Nothing is saved when the game could not start.
    void saveSettingsAtExit();
    // Whether saveSettingsAtExit has saved (or tried to save) this run's progress. Any thread.
    bool hasMadeExitSave() const { return m_exitSaveMade.load(); }

    // True once the game could not start (the archive, a start-up script, the load, or no first
    // screen to open): the run then ends with a failure status.
    bool hasStartFailed() const { return m_startFailed; }
    // The entry point's mark for a start that failed before the launch, after the failure's own
    // lines.
    void markStartFailed() { m_startFailed = true; }

private:
    // No first screen could be opened: says what was looked for and where, and ends the run
    // with a failure status.
    void failStart(const JXModelController& controller, const char* lookedFor);
    // Ends a run whose game could not start, after the lines that say why: they stay the log's
    // last, as nothing is saved and the loading screen leaves without its exit line.
    void endFailedStart();
    // Loading steps until completion or a stop request; true when loading completed.
    bool runLoadingSteps();
    void joinLoader();

    std::string m_passwordCopy;
    std::atomic<bool> m_dataLoaded{false};
    std::atomic<bool> m_loaderStopRequested{false};
    // Joined by finishLoading (after the flag) or by stopLoader (at exit), never detached: the
    // loader reads the password copy and writes the store, which must outlive it.
    std::thread m_loader;
    std::unique_ptr<JXScriptContext> m_scriptContext;
    bool m_exitSaveDone = false;
    std::atomic<bool> m_exitSaveMade{false};
    bool m_startFailed = false;
};

// The window mode last applied: false (windowed) at start.
bool isCurrentWindowModeFullscreen();
// Switches the Director's view between full screen on its monitor and a window of half the
// monitor's size; a request for the current mode does nothing unless forced.
void applyWindowMode(bool fullscreen, bool force);
// The listener of the global event ("JX_Fullscreen", "true" / any other value).
void fullscreenEventListener(const std::string& key, const std::string& value);
// The policy that goes with "Screen Adjustment" and "Orientation" for a window of that size.
fw::ResolutionPolicy resolutionPolicyFor(int screenAdjustment, int orientation, float windowWidth, float windowHeight);
// Design resolution and policy from the general settings (nothing when the store has none).
void applyDesignResolution();
