// The application delegate in the test process: resolution policies, window modes and the
// full-screen event on the offscreen view, the end of loading, and the save refusal.
#include "../fixtures/PlayerGame.h"
#include "JXModelController.h"
#include "JXAttributeSize.h"
#include "JXAttributeStringList.h"
#include "JXModelGeneralSettings.h"
#include "JXModelScreen.h"
#include "JXPAppDelegate.h"
#include "JXPSettingsController.h"
#include "JXServices.h"
#include "JXPasswordSlotPatcher.h"
#include "JXPScreenNavigator.h"
#include "JXPUiScreenStack.h"
#include "JXScriptContext.h"
#include "base/Clock.h"
#include "base/Crt.h"
#include "fs/FileUtils.h"
#include "platform/fixtures/GLTestSupport.h"
#include "os/DebugOutput.h"
#include "os/WindowsStandIns.h"
#include "store/UserDefault.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using fw::ResolutionPolicy;
using GS = JXBaseModelGeneralSettings;

namespace {

// The one application object of the test process.
JXPAppDelegate& delegate()
{
    static JXPAppDelegate* instance = new JXPAppDelegate();
    return *instance;
}

// The debug output of every thread; `onLine` runs on the thread that logs, before the line is
// recorded.
class LogCapture {
public:
    explicit LogCapture(std::function<void(const std::string&)> onLine = {}) : m_onLine(std::move(onLine))
    {
        fw::setDebugOutputSink([this](const std::string& line) {
            if (m_onLine) {
                m_onLine(line);
            }
            std::lock_guard<std::mutex> lock(m_mutex);
            m_lines.push_back(line);
        });
    }
    ~LogCapture() { fw::setDebugOutputSink(nullptr); }
    std::vector<std::string> lines()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lines;
    }
    int count(const std::string& text)
    {
        int n = 0;
        for (const auto& line : lines()) {
            n += line.find(text) != std::string::npos ? 1 : 0;
        }
        return n;
    }

    // Index of the first line with the text; -1 when none.
    int find(const std::string& text)
    {
        const std::vector<std::string> all = lines();
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (all[i].find(text) != std::string::npos) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

private:
    std::function<void(const std::string&)> m_onLine;
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

// Opens the game packed in folder as the entry point does in archive mode: the store opened on
// its archive and the password copy given to the application.
void openPackedGame(JXPAppDelegate& app, const fs::path& folder, const std::string& password)
{
    JXModelController* controller = JXModelController::getInstance();
    controller->clear();
    controller->setArchivePresent(true);
    const std::string slot = encodePasswordSlot(password);
    controller->openDataArchive((folder / "data/data.pkg").string(), slot);
    app.setPasswordCopy(slot);
}

// The large test game packed into a folder of its own, its store emptied again; ready for a
// launch in archive mode (the store opened and the password copy given as the entry point does).
class PackedLargeGame {
public:
    PackedLargeGame()
        : m_folder(fs::temp_directory_path() / ("jx_delegate_game_" + std::to_string(::getpid())))
    {
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        writePackedGame(packGame(largePlayerGameDescription(300), m_folder), m_folder, kPassword);
    }
    ~PackedLargeGame() { fs::remove_all(m_folder); }

    void open(JXPAppDelegate& app) const { openPackedGame(app, m_folder, kPassword); }

private:
    static constexpr const char* kPassword = "s3cret";
    fs::path m_folder;
};

// Waits until the loader thread has ended by itself: the data-loaded flag or its stop line.
bool waitForLoaderEnd(JXPAppDelegate& app, LogCapture& log)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        if (app.isDataLoadedFlagRaised() || log.count("[JXPAppDelegate] loading stopped") > 0) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// Back to folder mode with an empty store, the saves refused, windowed.
void resetAfterLaunch()
{
    JXPUiScreenStack::getInstance()->clear();
    JXPSettingsController::setDataLoaded(false);
    JXModelController::getInstance()->clear();
    JXModelController::getInstance()->setArchivePresent(false);
    applyWindowMode(false, true);
}

void setOrientation(GS::Orientation orientation)
{
    JXModelGeneralSettings::getInstance()->getAttribute<GS::JXAttributeOrientation>("Orientation")->setValue(orientation, true);
}

}  // namespace

TEST(JXPAppDelegateResolution, PolicyTable)
{
    struct Case {
        int adjustment;
        int orientation;
        float width;
        float height;
        ResolutionPolicy expected;
    };
    const Case cases[] = {
        {0, 1, 960, 540, ResolutionPolicy::NO_BORDER},
        {1, 1, 960, 540, ResolutionPolicy::FIXED_HEIGHT},
        {2, 0, 540, 960, ResolutionPolicy::FIXED_WIDTH},
        // Aspect-ratio choice: 1136 / 640 = 1.775 reaches 1.77, 1024 / 768 does not.
        {3, 1, 1136, 640, ResolutionPolicy::FIXED_WIDTH},
        {3, 1, 1024, 768, ResolutionPolicy::FIXED_HEIGHT},
        {3, 0, 640, 1136, ResolutionPolicy::FIXED_HEIGHT},
        {3, 0, 768, 1024, ResolutionPolicy::FIXED_WIDTH},
        // Any orientation other than portrait counts as landscape here.
        {3, 7, 1136, 640, ResolutionPolicy::FIXED_WIDTH},
        {9, 1, 1136, 640, ResolutionPolicy::SHOW_ALL},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(resolutionPolicyFor(c.adjustment, c.orientation, c.width, c.height), c.expected)
            << c.adjustment << " " << c.orientation << " " << c.width << "x" << c.height;
    }
}

// Windowed is half the monitor (1920 x 1080 offscreen), turned for portrait; the global event
// ("JX_Fullscreen", "true") switches to full screen and any other value back.
TEST(JXPAppDelegateWindow, HalfMonitorWindowAndFullscreenEvent)
{
    delegate();
    fw::GLView* view = fwtest::offscreenView(1136, 640);
    if (!view) {
        GTEST_SKIP() << "no EGL";
    }
    setOrientation(GS::kLandscape);
    applyWindowMode(false, true);
    EXPECT_EQ(view->getFrameSize().width, 960.0f);
    EXPECT_EQ(view->getFrameSize().height, 540.0f);

    setOrientation(GS::kPortrait);
    applyWindowMode(false, true);
    EXPECT_EQ(view->getFrameSize().width, 540.0f);
    EXPECT_EQ(view->getFrameSize().height, 960.0f);

    setOrientation(GS::kLandscape);
    applyWindowMode(false, true);
    JXPSettingsController::setDataLoaded(true);  // the listener switches at once after loading
    JXServices::getInstance().addGlobalEventListener(fullscreenEventListener);
    JXServices::getInstance().sendGlobalEvent("JX_Fullscreen", "true");
    EXPECT_TRUE(isCurrentWindowModeFullscreen());
    EXPECT_TRUE(view->isFullscreen());
    EXPECT_EQ(view->getFrameSize().width, 1920.0f);
    EXPECT_EQ(view->getFrameSize().height, 1080.0f);

    JXServices::getInstance().sendGlobalEvent("Other_Event", "false");
    EXPECT_TRUE(view->isFullscreen());
    JXServices::getInstance().sendGlobalEvent("JX_Fullscreen", "no");
    EXPECT_FALSE(view->isFullscreen());
    EXPECT_EQ(view->getFrameSize().width, 960.0f);
    EXPECT_EQ(view->getFrameSize().height, 540.0f);
    JXPSettingsController::setDataLoaded(false);

    // The design resolution follows the settings' policy at the window's size (clearing the store
    // drops the general settings).
    JXModelController::getInstance()->clear();
    auto settings = JXModelGeneralSettings::getInstance();
    setOrientation(GS::kLandscape);
    settings->getAttribute<GS::JXAttributeScreenAdjustment>("Screen Adjustment")->setValue(GS::kFixedHeight, true);
    JXModelController::getInstance()->addModel(settings);
    applyDesignResolution();
    EXPECT_EQ(view->getResolutionPolicy(), ResolutionPolicy::FIXED_HEIGHT);
    EXPECT_EQ(view->getDesignResolutionSize().height, 640.0f);
    JXModelController::getInstance()->clear();
}

// A script's System.sendGlobalEvent reaches the application's full-screen listener: "true"
// switches to full screen, a value that is not a string becomes its text ("false") and switches
// back.
TEST(JXPAppDelegateWindow, ScriptGlobalEventSwitchesTheWindowMode)
{
    delegate();
    fw::GLView* view = fwtest::offscreenView(1136, 640);
    if (!view) {
        GTEST_SKIP() << "no EGL";
    }
    const fs::path root = fs::temp_directory_path() / ("jx_delegate_event_" + std::to_string(::getpid()));
    fs::create_directories(root / "scripts");
    for (const char* name : {"init.js", "Event.js"}) {
        fs::copy_file(fs::path(JX_TEST_SOURCE_DIR) / "data/scripts" / name, root / "scripts" / name,
                      fs::copy_options::overwrite_existing);
    }
    fw::FileUtils::getInstance()->setSearchPaths({root.string()});
    setOrientation(GS::kLandscape);
    applyWindowMode(false, true);
    JXPSettingsController::setDataLoaded(true);
    JXServices::getInstance().addGlobalEventListener(fullscreenEventListener);
    {
        JXScriptContext context;
        EXPECT_TRUE(context.evaluate("System.sendGlobalEvent('JX_Fullscreen', 'true');"));
        EXPECT_TRUE(view->isFullscreen());
        EXPECT_EQ(view->getFrameSize().width, 1920.0f);
        EXPECT_TRUE(context.evaluate("System.sendGlobalEvent('JX_Fullscreen', false);"));
        EXPECT_FALSE(view->isFullscreen());
        EXPECT_EQ(view->getFrameSize().width, 960.0f);
    }
    JXPSettingsController::setDataLoaded(false);
    fw::FileUtils::destroyInstance();
    fs::remove_all(root);
}

// The end of loading runs once, on the first frame after the loader's flag, and only then are
// saves accepted. The store is empty here (folder mode without a data folder).
TEST(JXPAppDelegateLoading, FinishLoadingRunsOnceAndUnlocksSaving)
{
    const fs::path home = fs::temp_directory_path() / ("jx_delegate_" + std::to_string(::getpid()));
    fs::remove_all(home);
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    fw::UserDefault::purgeSharedUserDefault();
    const fs::path file = fw::UserDefault::getXMLFilePath();

    JXPAppDelegate& app = delegate();
    LogCapture log;
    JXPSettingsController::setDataLoaded(false);
    JXPSettingsController::getInstance()->save();
    EXPECT_EQ(log.count("[JXPSettingsController] - save while not loaded  = reset - issue prevented"), 1);
    EXPECT_FALSE(fs::exists(file));

    app.setPasswordCopy("01234567890123456789");
    app.finishLoading();
    EXPECT_EQ(log.count("End loading data"), 0) << "nothing before the flag";

    JXModelController::getInstance()->clear();
    JXModelController::getInstance()->setArchivePresent(false);
    JXPAppDelegate::loadDataThread(&app);
    EXPECT_TRUE(app.isDataLoadedFlagRaised());
    app.finishLoading();
    app.finishLoading();
    EXPECT_FALSE(app.isDataLoadedFlagRaised());
    EXPECT_TRUE(app.getPasswordCopy().empty());
    EXPECT_FALSE(JXModelController::getInstance()->hasDataArchive());
    EXPECT_EQ(log.count("End loading data"), 1);
    EXPECT_EQ(log.count("loading screens"), 1);
    EXPECT_EQ(log.count("Error Loading. No start screen"), 1);
    // Nothing was loaded: the run ends.
    EXPECT_TRUE(app.hasStartFailed());
    EXPECT_TRUE(fw::win::isCloseRequested());
    fw::win::clearCloseRequest();

    JXPSettingsController::getInstance()->save();
    EXPECT_EQ(log.count("[JXPSettingsController] - save complete"), 1);
    EXPECT_TRUE(fs::exists(file));
    JXPSettingsController::setDataLoaded(false);
    JXModelController::getInstance()->clear();
    fw::UserDefault::purgeSharedUserDefault();
    fs::remove_all(home);
}

// A remembered level section that the store lacks.
TEST(JXPAppDelegateLoading, MissingRememberedSectionIsReported)
{
    JXPAppDelegate& app = delegate();
    LogCapture log;
    JXModelController::getInstance()->clear();
    JXPScreenNavigator::getInstance()->setStartSceneId(4242);
    JXPAppDelegate::loadDataThread(&app);
    app.finishLoading();
    JXPScreenNavigator::getInstance()->setStartSceneId(0);
    JXPSettingsController::setDataLoaded(false);
    EXPECT_EQ(log.count("Error Loading. Could not find the destination scene"), 1);
    EXPECT_EQ(log.count("Error Loading. No start screen"), 0);
    EXPECT_TRUE(app.hasStartFailed());
    fw::win::clearCloseRequest();
}

// Leaving the foreground saves (once the data are loaded) and stops the animation; coming back
// reloads the settings and restarts it.
TEST(JXPAppDelegateLifecycle, BackgroundSavesAndStopsForegroundReloadsAndStarts)
{
    const fs::path home = fs::temp_directory_path() / ("jx_delegate_bg_" + std::to_string(::getpid()));
    fs::remove_all(home);
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    fw::UserDefault::purgeSharedUserDefault();

    JXPAppDelegate& app = delegate();
    LogCapture log;
    JXPSettingsController::setDataLoaded(true);
    fw::Director* director = fw::Director::getInstance();
    director->startAnimation();
    app.applicationDidEnterBackground();
    EXPECT_FALSE(director->isAnimating());
    EXPECT_EQ(log.count("[JXPSettingsController] - save complete"), 1);
    EXPECT_EQ(log.count("send game to pause"), 0) << "no 2D game field is running";

    app.applicationWillEnterForeground();
    EXPECT_TRUE(director->isAnimating());
    EXPECT_EQ(log.count("[JXPSettingsController] - load complete"), 1);
    JXPSettingsController::setDataLoaded(false);
    fw::UserDefault::purgeSharedUserDefault();
    fs::remove_all(home);
}

// The launch seeds the one generator of rand() with the time in seconds; a stop asked for before
// the launch (a close signal during start-up) ends the loader before its first step, without the
// data-loaded flag.
TEST(JXPAppDelegateLoading, LaunchSeedsTheGeneratorAndAnEarlierStopEndsTheLoaderBeforeItsFirstStep)
{
    if (!fwtest::offscreenView(1136, 640)) {
        GTEST_SKIP() << "no EGL";
    }
    JXPAppDelegate& app = delegate();
    LogCapture log;
    constexpr std::int64_t kSeconds = 1700000000;
    fw::Clock::setFake(0, kSeconds * 1000000000LL);
    app.requestLoaderStop();
    EXPECT_TRUE(app.applicationDidFinishLaunching());
    app.stopLoader();
    fw::Clock::useSystem();
    const std::vector<int> drawn = {fw::rand(), fw::rand(), fw::rand()};
    fw::srand(static_cast<unsigned int>(kSeconds));
    const std::vector<int> expected = {fw::rand(), fw::rand(), fw::rand()};
    EXPECT_EQ(drawn, expected);

    EXPECT_EQ(log.count("[JXPAppDelegate] loading stopped"), 1);
    EXPECT_EQ(log.count("load data("), 0);
    EXPECT_FALSE(app.isDataLoadedFlagRaised());
    resetAfterLaunch();
}

// A stop asked for while a step runs ends the loader after that step: in the middle of loading
// without the flag, so that nothing is left to finish; during the last step the load completes.
// Either way the save at exit is refused until the end of loading has run on the main thread.
TEST(JXPAppDelegateLoading, StopDuringLoadingEndsTheLoaderAfterTheStepUnderWay)
{
    if (!fwtest::offscreenView(1136, 640)) {
        GTEST_SKIP() << "no EGL";
    }
    const PackedLargeGame game;
    JXPAppDelegate& app = delegate();
    struct Moment {
        const char* stepLine;
        bool completes;
    };
    const Moment moments[] = {
        {"load data(0) for class from archive file: JXModelSpriteContainer.0.attributes.pack", false},
        {"load data(1) for class from archive file: JXModelScreenStart.0.connections.pack", true},
    };
    for (const Moment& moment : moments) {
        SCOPED_TRACE(moment.stepLine);
        game.open(app);  // its preload reads the start screen's connections before the capture
        LogCapture log([&](const std::string& line) {
            if (line.find(moment.stepLine) != std::string::npos) {
                app.requestLoaderStop();
            }
        });
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        ASSERT_TRUE(waitForLoaderEnd(app, log));
        app.stopLoader();

        int lastStep = -1;
        const std::vector<std::string> lines = log.lines();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].find("load data(") != std::string::npos) {
                lastStep = static_cast<int>(i);
            }
        }
        EXPECT_EQ(lastStep, log.find(moment.stepLine)) << "no step after the one under way";
        EXPECT_EQ(app.isDataLoadedFlagRaised(), moment.completes);
        EXPECT_EQ(log.count("[JXPAppDelegate] loading stopped"), moment.completes ? 0 : 1);
        JXPSettingsController::getInstance()->save();
        EXPECT_EQ(log.count("save while not loaded"), 1);
        if (moment.completes) {
            app.finishLoading();
            const auto& opened = JXPUiScreenStack::getInstance()->getScreenModels();
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened.back()->getName(), "Main Menu");
        }
        resetAfterLaunch();
    }
}

// Leaving and re-entering the foreground and the full-screen event while the loader thread runs:
// nothing walks the store or reads the general settings before the end of loading, which then
// reloads the settings and applies the window mode asked for.
TEST(JXPAppDelegateLifecycle, BackgroundAndForegroundDuringLoadingLeaveTheStoreToTheLoader)
{
    fw::GLView* view = fwtest::offscreenView(1136, 640);
    if (!view) {
        GTEST_SKIP() << "no EGL";
    }
    const fs::path home = fs::temp_directory_path() / ("jx_delegate_fg_" + std::to_string(::getpid()));
    fs::remove_all(home);
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    fw::UserDefault::purgeSharedUserDefault();
    const PackedLargeGame game;
    JXPAppDelegate& app = delegate();
    game.open(app);
    LogCapture log;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    // The launch's new settings controller has walked the store before the loader started.
    const int inventoryWalks = log.count("[JXPSettingsController] - loadInventoryMap");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    do {
        app.applicationDidEnterBackground();
        app.applicationWillEnterForeground();
        fullscreenEventListener("JX_Fullscreen", "true");
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (!app.isDataLoadedFlagRaised() && std::chrono::steady_clock::now() < deadline);
    ASSERT_TRUE(app.isDataLoadedFlagRaised());
    EXPECT_EQ(log.count("[JXPSettingsController] - loadInventoryMap"), inventoryWalks);
    EXPECT_EQ(log.count("[JXPSettingsController] - load complete"), 0);
    EXPECT_FALSE(isCurrentWindowModeFullscreen());
    EXPECT_FALSE(view->isFullscreen());
    EXPECT_TRUE(fw::Director::getInstance()->isAnimating());

    app.finishLoading();
    EXPECT_EQ(log.count("[JXPSettingsController] - load complete"), 1);
    EXPECT_TRUE(isCurrentWindowModeFullscreen());
    EXPECT_TRUE(view->isFullscreen());
    resetAfterLaunch();
    fw::UserDefault::purgeSharedUserDefault();
    fs::remove_all(home);
}

namespace {

// The test game with a button on "Main Menu" at design (300, 200) whose "Options" port leads to a
// second screen with a button at the same place; without its link from the start screen when
// connected is false. The buttons have no picture: each is the invisible 100 x 100 area.
nlohmann::json navigationGame(bool connected)
{
    nlohmann::json description = playerGameDescription();
    auto& models = description["models"];
    for (auto& model : models) {
        if (model["id"] == 40 && !connected) {
            model.erase("links");
        }
        if (model["id"] == 60) {
            model["children"] = {70};
        }
    }
    models.push_back(nlohmann::json::parse(R"({ "class": "JXModelObjectButton", "id": 70,
        "attributes": { "Name": "Options", "Stick To Edge": false, "Position": [ 300, 200 ] },
        "links": { "Options": [ { "model": 61, "attribute": "Load" } ] } })"));
    models.push_back(nlohmann::json::parse(R"({ "class": "JXModelObjectButton", "id": 71,
        "attributes": { "Name": "Back", "Stick To Edge": false, "Position": [ 300, 200 ] } })"));
    models.push_back(nlohmann::json::parse(R"({ "class": "JXModelScreen", "id": 61, "children": [ 71 ],
        "attributes": { "Name": "Options" } })"));
    return description;
}

// Launches the packed game in archive mode on the offscreen view and waits for the loader's flag
// without running a frame, so the loading screen is still up.
class NavigationLaunch {
public:
    NavigationLaunch(JXPAppDelegate& app, bool connected)
        : m_folder(fs::temp_directory_path() / ("jx_delegate_nav_" + std::to_string(::getpid())))
    {
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        writePackedGame(packGame(navigationGame(connected), m_folder), m_folder, kPassword);
        openPackedGame(app, m_folder, kPassword);
        JXPUiScreenStack::getInstance()->clear();
    }
    ~NavigationLaunch()
    {
        resetAfterLaunch();
        fs::remove_all(m_folder);
    }
    // The design the buttons are placed in (the settings default is portrait), and the back action,
    // set on the loaded models before the end of loading builds the screens.
    static void prepareLoadedModels()
    {
        JXModelGeneralSettings::getInstance()->getAttribute<JXAttributeSize>("Design Size")->setValue(fw::Size(1136, 640), true);
        if (auto back = JXModelController::getInstance()->getModel(71)) {
            back->getAttribute<JXAttributeStringList>("Action")->setValue("kBackButton", true);
        }
    }
    static std::string shownScreen()
    {
        const JXPScreenUi* screen = JXPUiScreenStack::getInstance()->getCurrentUiScreen();
        return screen && screen->getModel() ? screen->getModel()->getName() : std::string("(none)");
    }
    // Frames of 1/30 s until the screen of that name is shown (at most 120).
    static bool framesUntilShown(const std::string& name)
    {
        for (int i = 0; i < 120 && shownScreen() != name; ++i) {
            fw::Director::getInstance()->mainLoop(1.0f / 30);
        }
        fw::Director::getInstance()->mainLoop(1.0f / 30);
        return shownScreen() == name;
    }

private:
    static constexpr const char* kPassword = "nav-pw";
    fs::path m_folder;
};

void click(fw::GLView* view)
{
    view->handleMouseMove(340, 640 - 230);
    view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS);
    view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE);
}

// The navigation game launched on the offscreen view, its debug output captured.
class JXPAppDelegateNavigation : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_view = fwtest::offscreenView(1136, 640);
        if (!m_view) {
            GTEST_SKIP() << "no EGL";
        }
    }

    // Launches the game, its start screen connected or not; the loading screen is then current.
    void launch(bool connected)
    {
        m_launch.emplace(m_app, connected);
        m_log.emplace();
        ASSERT_TRUE(m_app.applicationDidFinishLaunching());
        m_loading = JXPUiScreenStack::getInstance()->getCurrentUiScreen();
    }

    // Waits for the loader's end, then prepares the loaded models before a frame builds the screens.
    void endLoading()
    {
        ASSERT_TRUE(waitForLoaderEnd(m_app, *m_log));
        NavigationLaunch::prepareLoadedModels();
    }

    JXPAppDelegate& m_app = delegate();
    fw::GLView* m_view = nullptr;
    // Declared in this order so the capture ends before the launch is undone.
    std::optional<NavigationLaunch> m_launch;
    std::optional<LogCapture> m_log;
    JXPScreenUi* m_loading = nullptr;
};

}  // namespace

// The loading screen while the loader runs, the start screen's target after loading, a tap that
// follows a button's link to a second screen, and the back button.
TEST_F(JXPAppDelegateNavigation, LoadingScreenFirstScreenLinkAndBack)
{
    ASSERT_NO_FATAL_FAILURE(launch(true));
    ASSERT_NE(m_loading, nullptr);
    EXPECT_TRUE(m_loading->isLoadingScreen());
    ASSERT_NE(m_loading->getModel(), nullptr);
    EXPECT_EQ(m_loading->getModel()->getId(), 40);
    ASSERT_NO_FATAL_FAILURE(endLoading());

    ASSERT_TRUE(NavigationLaunch::framesUntilShown("Main Menu")) << NavigationLaunch::shownScreen();
    click(m_view);
    ASSERT_TRUE(NavigationLaunch::framesUntilShown("Options")) << NavigationLaunch::shownScreen();
    click(m_view);
    ASSERT_TRUE(NavigationLaunch::framesUntilShown("Main Menu")) << NavigationLaunch::shownScreen();
    EXPECT_EQ(JXPUiScreenStack::getInstance()->getScreenModels().size(), 1u);

    int at = 0;
    for (const char* expected : {"[JXPAppDelegate] game loading: start", "End loading data", "loading screens",
                                 "[JXServices] Screen On Enter: Main Menu", "[JXServices] Screen On Enter: Options",
                                 "[JXServices] Screen On Enter: Main Menu"}) {
        const std::vector<std::string> lines = m_log->lines();
        int found = -1;
        for (std::size_t i = static_cast<std::size_t>(at); i < lines.size(); ++i) {
            if (lines[i].find(expected) != std::string::npos) {
                found = static_cast<int>(i);
                break;
            }
        }
        ASSERT_GE(found, 0) << "missing after line " << at << ": " << expected;
        at = found + 1;
    }
    EXPECT_EQ(m_log->count("Error Loading"), 0);
}

// A start screen whose "Load" port leads nowhere: the error line, what was looked for, and the
// close request that ends the run with a failure; no screen opens meanwhile.
TEST_F(JXPAppDelegateNavigation, UnconnectedStartScreenEndsTheRun)
{
    ASSERT_NO_FATAL_FAILURE(launch(false));
    EXPECT_FALSE(m_app.hasStartFailed());
    ASSERT_NO_FATAL_FAILURE(endLoading());
    for (int i = 0; i < 3; ++i) {
        fw::Director::getInstance()->mainLoop(1.0f / 30);
    }
    EXPECT_EQ(m_log->count("loading screens"), 1);
    EXPECT_EQ(m_log->count("Error Loading. Start screen is not connected"), 1);
    EXPECT_EQ(m_log->count("Looked for the screen or scene that the start screen's \"Load\" port links to; there is "
                           "none in "),
              1);
    EXPECT_TRUE(m_app.hasStartFailed());
    EXPECT_TRUE(fw::win::isCloseRequested());
    fw::win::clearCloseRequest();
    EXPECT_EQ(JXPUiScreenStack::getInstance()->getCurrentUiScreen(), m_loading);
    EXPECT_TRUE(JXPUiScreenStack::getInstance()->getScreenModels().empty());
}
