// The application delegate in the test process: resolution policies, window modes and the
// full-screen event on the offscreen view, the end of loading, and the save refusal.
#include "JXModelController.h"
#include "JXModelGeneralSettings.h"
#include "JXPAppDelegate.h"
#include "JXPSettingsController.h"
#include "JXServices.h"
#include "JXStartupStandIns.h"
#include "platform/fixtures/GLTestSupport.h"
#include "os/DebugOutput.h"
#include "store/UserDefault.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <string>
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

class LogCapture {
public:
    LogCapture()
    {
        fw::setDebugOutputSink([this](const std::string& line) {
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

private:
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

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
