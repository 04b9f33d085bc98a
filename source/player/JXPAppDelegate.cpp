#include "JXPAppDelegate.h"

#include "JXAllModelClasses.h"
#include "JXDebugLog.h"
#include "JXEngineServices.h"
#include "JXPCloseWatcher.h"
#include "JXPObjectAccelerometer.h"
#include "JXInputHandler.h"
#include "JXLoadingFinisher.h"
#include "JXModelLevelSection.h"
#include "JXModelScene.h"
#include "JXModelScreenStart.h"
#include "JXModelAtlas.h"
#include "JXModelController.h"
#include "JXModelFont.h"
#include "JXModelGeneralSettings.h"
#include "JXPAdController.h"
#include "JXPAnalyticsController.h"
#include "JXPScreenNavigator.h"
#include "JXPScreenScene.h"
#include "JXPSettingsController.h"
#include "JXPUiScreenStack.h"
#include "JXScreenFlowLink.h"
#include "JXServices.h"
#include "JXScriptContext.h"
#include "JXScriptRuntime.h"
#include "JXSceneFrameProfiler.h"
#include "app/Director.h"
#include "audio/AudioEngine.h"
#include "audio/SimpleAudioEngine.h"
#include "base/Clock.h"
#include "base/Crt.h"
#include "fs/FileUtils.h"
#include "gl/GLView.h"
#include "os/ThreadUsage.h"
#include "os/WindowsStandIns.h"
#include "scene/SpriteFrameCache.h"

#include <cstdio>
#include <optional>
#include <sys/time.h>

namespace {

bool g_fullscreenMode = false;
// A "JX_Fullscreen" request that arrived while the loader thread still wrote the general
// settings; the end of loading applies it.
std::optional<bool> g_pendingFullscreen;

constexpr float kDesignLong = 1136.0f;
constexpr float kDesignShort = 640.0f;

std::shared_ptr<JXModelGeneralSettings> generalSettings()
{
    return JXModelGeneralSettings::getInstance();
}

}  // namespace

JXPAppDelegate::JXPAppDelegate()
{
    JXScriptRuntime::getInstance();
    JXEngineServices::install();
    m_dataLoaded.exchange(false);
    JXLoadingFinisher::install(this);
}

JXPAppDelegate::~JXPAppDelegate()
{
    if (JXLoadingFinisher::getInstalled() == this) {
        JXLoadingFinisher::install(nullptr);
    }
    stopLoader();
    // The entry point normally saved before it cleared the store; a second save here would
    // write the empty "QV_Version" of the cleared general settings.
    saveSettingsAtExit();
    m_scriptContext.reset();
    JXPObjectAccelerometer::destroyShared();
    m_passwordCopy.clear();
}

void JXPAppDelegate::saveSettingsAtExit()
{
    if (m_exitSaveDone) {
        return;
    }
    m_exitSaveDone = true;
    // A game that could not start has no progress of this run to keep.
    if (!m_startFailed) {
        JXPSettingsController::getInstance()->save();
        m_exitSaveMade.store(true);
    }
}

void JXPAppDelegate::ensureScriptContext()
{
    if (!m_scriptContext) {
        m_scriptContext = std::make_unique<JXScriptContext>();
        JXBaseScriptContext::setApplicationContext(m_scriptContext.get());
    }
}

bool JXPAppDelegate::applicationDidFinishLaunching()
{
    debugLog("[JXPAppDelegate] game loading: start");
    m_startFailed = false;
    // The one process-wide generator every rand() user draws from (noise tables, variances).
    fw::srand(static_cast<unsigned int>(fw::time64()));
    ensureScriptContext();

    JXInputHandler::destroyInstance();
    JXInputHandler::getInstance();

    // The new controller keeps the window choice of this run; it is loaded at the end of loading.
    const bool useModelFullscreen = JXPSettingsController::getInstance()->useModelFullscreen();
    const bool fullscreen = JXPSettingsController::getInstance()->isFullscreen();
    JXPSettingsController::destroyInstance();
    JXPSettingsController* settings = JXPSettingsController::getInstance();
    settings->setLanguage(JXServices::getInstance().getLanguage());
    settings->setUseModelFullscreen(useModelFullscreen);
    settings->setFullscreen(fullscreen);

    applyDesignResolution();

    struct timeval start {};
    fw::gettimeofday(&start, nullptr);

    JXPUiScreenStack::getInstance()->showLoadingScreen();
    m_scriptContext->clear();
    // The loading screen holds the preloaded models it shows; the loader thread starts from an
    // empty store.
    JXModelController::getInstance()->clear();

    // A stop requested before this point (a close signal during start-up) stays in force: the
    // loader then ends before its first step.
    joinLoader();
    m_loader = std::thread(loadDataThread, this);

    struct timeval end {};
    fw::gettimeofday(&end, nullptr);
    const float elapsed = static_cast<float>(end.tv_usec - start.tv_usec) / 1000000.0f +
                          static_cast<float>(end.tv_sec - start.tv_sec);
    debugLog("[JXPAppDelegate] loading time: %f", elapsed);
    settings->setSlowDevice(elapsed > 0.4f);
    return true;
}

namespace {

// With the profiler on, the loader thread's processor time and page faults over its whole life,
// and those of the read-ahead threads that read and inflated the data files for it: the load's
// own cost, without the main thread's frames drawn meanwhile.
void logLoaderThreadUsage()
{
    if (!sceneFrameProfiler::profilerEnabled) return;
    const fw::ThreadUsage loader = fw::ThreadUsage::ofCallingThread();
    const fw::ThreadUsage& readAhead = JXModelController::getInstance()->readAheadUsage();
    debugLog("Loader Thread: Processor: %.1f, Minor Faults: %ld, Major Faults: %ld; Read-Ahead Threads: Processor: "
             "%.1f, Minor Faults: %ld, Major Faults: %ld",
             loader.processorMs, loader.minorFaults, loader.majorFaults, readAhead.processorMs, readAhead.minorFaults,
             readAhead.majorFaults);
}

}  // namespace

void JXPAppDelegate::loadDataThread(JXPAppDelegate* delegate)
{
    const bool complete = delegate->runLoadingSteps();
    logLoaderThreadUsage();
    if (!complete) {
        debugLog("[JXPAppDelegate] loading stopped");
        return;
    }
    // Nothing is touched after this: once the main thread has taken the flag, everything the
    // loader wrote is visible to it.
    delegate->m_dataLoaded.exchange(true);
}

bool JXPAppDelegate::runLoadingSteps()
{
    JXModelController* controller = JXModelController::getInstance();
    const bool archive = controller->isArchivePresent();
    while (!m_loaderStopRequested.load()) {
        const bool complete =
            archive ? controller->loadNextDataFile(m_passwordCopy) : controller->loadNextDataFileFromFolder();
        if (complete) {
            return true;
        }
        JXPCloseWatcher::markProgress();
    }
    return false;
}

void JXPAppDelegate::stopLoader()
{
    requestLoaderStop();
    joinLoader();
    m_loaderStopRequested.store(false);
}

void JXPAppDelegate::joinLoader()
{
    if (m_loader.joinable()) {
        m_loader.join();
    }
}

namespace {

// Reloads the saved settings now that the game's models exist, keeping this run's window choice.
void reloadSavedSettings()
{
    JXPSettingsController* settings = JXPSettingsController::getInstance();
    const bool useModelFullscreen = settings->useModelFullscreen();
    const bool fullscreen = settings->isFullscreen();
    settings->load();
    settings->setUseModelFullscreen(useModelFullscreen);
    settings->setFullscreen(fullscreen);
}

// Stops at a close: a sheet's picture is given up then (its decode checks for a close as it goes),
// and so would every later one be.
void loadSpriteAtlases(JXModelController& controller)
{
    debugLog("Start Atlas loading");
    for (const auto& atlas : controller.getModelsByTypeId(JXModelAtlas::staticTypeId())) {
        if (fw::Application::pollStalledFrameForClose()) {
            return;
        }
        debugLog("loading atlas");
        char path[512];
        std::snprintf(path, sizeof path, "%s/atlases/atlas_ID%d.plist", controller.getDataFolder().c_str(),
                      atlas->getId());
        debugLog("%s", path);
        fw::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(path);
    }
}

// The labels are not kept: making one loads the font's file into the framework's cache.
void preloadFonts(JXModelController& controller)
{
    for (const auto& font : controller.getModels<JXModelFont>()) {
        font->createLabel();
    }
}

// The buttons' press intervals and the health components' lives start afresh.
void resetRunTimeCounters(JXModelController& controller)
{
    for (const auto& button : controller.getModelsKindOf<JXModelObjectButton>()) {
        button->resetInterval();
    }
    for (const auto& health : controller.getModels<JXModelComponentHealth>()) {
        health->livesLeft = health->getLives();
    }
}

// What the player looked for, and where, when no first screen could be opened: in the archive,
// or in the loose data files of the data folder beside the executable. A store left empty by a
// load in folder mode means that there was no game beside the player at all.
void logWhatWasLookedFor(const JXModelController& controller, const char* lookedFor)
{
    const fw::FileUtils* files = fw::FileUtils::getInstance();
    const std::string dataFolder = fw::FileUtils::getExecutableDirectory() + controller.getDataFolder() + "/";
    // The paths come last: the log cuts a long line at its end.
    if (controller.isArchivePresent()) {
        const std::string archive = files->fullPathForFilename(kGameArchivePath);
        debugLog("Looked for %s; there is none in %s", lookedFor, archive.empty() ? kGameArchivePath : archive.c_str());
    } else if (controller.getModelCount() > 0) {
        debugLog("Looked for %s; there is none in the data files of %s", lookedFor, dataFolder.c_str());
    } else {
        // A folder of the archive's name (an archive unpacked to look inside) is no archive.
        const char* archive = files->isFileExist(kGameArchivePath)        ? "empty"
                              : files->isDirectoryExist(kGameArchivePath) ? "a folder, not the archive file"
                                                                          : "missing";
        debugLog("No game data: looked for data.pkg (%s) and for loose data files (Keys.pack, *.attributes.pack: none) "
                 "in %s",
                 archive, dataFolder.c_str());
    }
}

// The scene of the level section the navigator remembers, else the target of the start screen's
// "Load" port. False, with the error line, when there is none; lookedFor then names what was
// missing.
bool openFirstScreen(JXModelController& controller, JXPUiScreenStack& stack, const char** lookedFor)
{
    const std::int32_t startSceneId = JXPScreenNavigator::getInstance()->getStartSceneId();
    if (startSceneId != 0) {
        if (auto section = controller.getModel<JXModelLevelSection>(startSceneId)) {
            stack.openScreen(section->getFirstParent<JXModelScene>());
            return true;
        }
        debugLog("Error Loading. Could not find the destination scene");
        *lookedFor = "the level section the game remembers";
        return false;
    }
    auto startScreen = controller.getFirstModel<JXModelScreenStart>();
    if (!startScreen) {
        debugLog("Error Loading. No start screen");
        *lookedFor = "a start screen (a JXModelScreenStart model, the loading screen)";
        return false;
    }
    const JXBaseAttribute* load = startScreen->getAttribute("Load");
    if (load && load->getConnectionType() == 2) {
        if (const std::shared_ptr<JXModel> target = followFirstLink(load)) {
            if (stack.openScreen(target)) {
                return true;
            }
        }
    }
    debugLog("Error Loading. Start screen is not connected");
    *lookedFor = "the screen or scene that the start screen's \"Load\" port links to";
    return false;
}

}  // namespace

void JXPAppDelegate::finishLoading()
{
    if (!m_dataLoaded.load()) {
        return;
    }
    m_dataLoaded.exchange(false);
    // The loader has raised the flag as its last act: this join returns at once.
    joinLoader();
    m_passwordCopy.clear();
    JXModelController* controller = JXModelController::getInstance();
    controller->closeDataArchive();
    // The loader has logged its one "Unable to load data: ..." line; the entry point turns the
    // recorded failure into the exit status.
    if (controller->hasLoadFailed()) {
        endFailedStart();
        return;
    }
    debugLog("End loading data");

    reloadSavedSettings();
    // From here on the exit save keeps the progress: the atlases and fonts below change nothing it
    // writes, and a close or the loss of the X server may come while they load (a large sheet
    // takes seconds to decode).
    JXPSettingsController::setDataLoaded(true);
    JXPAdController::getInstance().init();
    JXPAnalyticsController::getInstance().init();
    loadSpriteAtlases(*controller);
    if (fw::Application::pollStalledFrameForClose()) {
        // A close came before or while the atlases loaded: the loop ends after this frame, so no
        // font is loaded and no first screen is made for it.
        return;
    }
    preloadFonts(*controller);
    resetRunTimeCounters(*controller);
    if (g_pendingFullscreen) {
        applyWindowMode(*g_pendingFullscreen, false);
        g_pendingFullscreen.reset();
    }
    debugLog("loading screens");

    JXPUiScreenStack* stack = JXPUiScreenStack::getInstance();
    if (JXPScreenUi* loadingScreen = stack->getCurrentUiScreen()) {
        loadingScreen->playMusic();
    }
    const char* lookedFor = nullptr;
    if (!openFirstScreen(*controller, *stack, &lookedFor)) {
        failStart(*controller, lookedFor);
    }
}

void JXPAppDelegate::failStart(const JXModelController& controller, const char* lookedFor)
{
    logWhatWasLookedFor(controller, lookedFor);
    endFailedStart();
}

void JXPAppDelegate::endFailedStart()
{
    m_startFailed = true;
    if (JXPScreenUi* loadingScreen = JXPUiScreenStack::getInstance()->getCurrentUiScreen()) {
        loadingScreen->setExitAnnounced(false);
    }
    fw::win::requestClose(fw::Director::getInstance()->getOpenGLView());
}

void JXPAppDelegate::applicationDidEnterBackground()
{
    if (JXPScreenScene* game = JXPScreenNavigator::getInstance()->getGameScreenNode()) {
        if (!game->isPaused()) {
            game->skipNextInterstitial();
        }
        debugLog("[JXPAppDelegate] send game to pause");
        game->pauseGame(nullptr);
    }
    JXPSettingsController::getInstance()->save();
    fw::Director::getInstance()->stopAnimation();
    fw::SimpleAudioEngine::getInstance()->pauseBackgroundMusic();
    fw::AudioEngine::pauseAll();
}

void JXPAppDelegate::applicationWillEnterForeground()
{
    JXPSettingsController* settings = JXPSettingsController::getInstance();
    // The reload walks the store (the power-up buttons' inventory defaults): not while the loader
    // thread writes it. The end of loading reloads anyway.
    if (JXPSettingsController::isDataLoaded()) {
        settings->load();
    }
    fw::Director::getInstance()->startAnimation();
    if (!settings->isEffectsMuted()) {
        fw::AudioEngine::resumeAll();
    }
    if (!settings->isMusicMuted()) {
        fw::SimpleAudioEngine::getInstance()->resumeBackgroundMusic();
    }
}

bool isCurrentWindowModeFullscreen() { return g_fullscreenMode; }

void applyWindowMode(bool fullscreen, bool force)
{
    if (!force && fullscreen == g_fullscreenMode) {
        return;
    }
    g_fullscreenMode = fullscreen;
    fw::GLView* view = fw::Director::getInstance()->getOpenGLView();
    if (!view) {
        return;
    }
    const fw::Rect monitor = fw::win::monitorRectForView(view);
    const float monitorWidth = monitor.size.width;
    const float monitorHeight = monitor.size.height;
    const bool landscape = generalSettings()->getOrientation() == JXBaseModelGeneralSettings::kLandscape;
    if (fullscreen) {
        view->setFullscreen();
        view->setFrameSize(monitorWidth, monitorHeight);
    } else {
        const int width = static_cast<int>(monitorWidth * 0.5f);
        const int height = static_cast<int>(monitorHeight * 0.5f);
        view->setWindowed(width, height);
        if (landscape) {
            view->setFrameSize(static_cast<float>(width), static_cast<float>(height));
        } else {
            view->setFrameSize(static_cast<float>(height), static_cast<float>(width));
        }
    }
    view->setFrameZoomFactor(1.0f);
    if (landscape) {
        view->setDesignResolutionSize(kDesignLong, kDesignShort, view->getResolutionPolicy());
    } else {
        view->setDesignResolutionSize(kDesignShort, kDesignLong, view->getResolutionPolicy());
    }
}

void fullscreenEventListener(const std::string& key, const std::string& value)
{
    if (key != "JX_Fullscreen") {
        return;
    }
    // Switching reads the general settings' orientation, which the loader thread may be writing
    // until the end of loading: keep the request for then.
    if (!JXPSettingsController::isDataLoaded()) {
        g_pendingFullscreen = value == "true";
        return;
    }
    applyWindowMode(value == "true", false);
}

fw::ResolutionPolicy resolutionPolicyFor(int screenAdjustment, int orientation, float windowWidth, float windowHeight)
{
    using fw::ResolutionPolicy;
    switch (screenAdjustment) {
    case JXBaseModelGeneralSettings::kNoBorder:
        return ResolutionPolicy::NO_BORDER;
    case JXBaseModelGeneralSettings::kFixedHeight:
        return ResolutionPolicy::FIXED_HEIGHT;
    case JXBaseModelGeneralSettings::kFixedWidth:
        return ResolutionPolicy::FIXED_WIDTH;
    case JXBaseModelGeneralSettings::kFromAspectRatio:
        if (orientation != JXBaseModelGeneralSettings::kPortrait) {
            const float ratio = windowWidth / windowHeight;
            return static_cast<double>(ratio) >= 1.77 ? ResolutionPolicy::FIXED_WIDTH : ResolutionPolicy::FIXED_HEIGHT;
        } else {
            const float ratio = windowHeight / windowWidth;
            return static_cast<double>(ratio) >= 1.77 ? ResolutionPolicy::FIXED_HEIGHT : ResolutionPolicy::FIXED_WIDTH;
        }
    default:
        // Values the editor does not offer: the whole design stays visible.
        return ResolutionPolicy::SHOW_ALL;
    }
}

void applyDesignResolution()
{
    if (JXModelController::getInstance()->getModelsByTypeId(JXModelGeneralSettings::staticTypeId()).empty()) {
        return;
    }
    const auto settings = generalSettings();
    const int orientation = settings->getOrientation();
    const int adjustment = settings->getScreenAdjustment();
    fw::Director* director = fw::Director::getInstance();
    const fw::Size window = director->getWinSize();
    debugLog("[JXPAppDelegate] device orientation: %d", orientation);
    debugLog("[JXPAppDelegate] screen adjustment: %d", adjustment);
    debugLog("[JXPAppDelegate] screen size: %f %f", window.width, window.height);
    const fw::ResolutionPolicy policy = resolutionPolicyFor(adjustment, orientation, window.width, window.height);
    fw::GLView* view = director->getOpenGLView();
    if (!view) {
        return;
    }
    if (orientation == JXBaseModelGeneralSettings::kLandscape) {
        view->setDesignResolutionSize(kDesignLong, kDesignShort, policy);
    } else if (orientation == JXBaseModelGeneralSettings::kPortrait) {
        view->setDesignResolutionSize(kDesignShort, kDesignLong, policy);
    }
}
