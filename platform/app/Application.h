#pragma once
// Base of the one application object of the process (constructed before main, so the
// constructor touches no window, GL or Director). run() is the application loop.
//
// run(): applicationDidFinishLaunching once (false: return 1); then, until the frame driver or a
// close request says stop: the first frame at once, then whenever an animation interval has
// passed on the driver's clock since the last one, one Director::mainLoop followed by the
// driver's event poll and the queued acceleration readings (input/EventAcceleration.h); otherwise
// sleep the rest of the interval. Afterwards the application is closing (win::markClosing: a close
// request stays in force), then Director::end and one last mainLoop that purges the Director;
// returns 0.
// The window driver calls applicationDidEnterBackground / applicationWillEnterForeground when
// the window is iconified / restored.
#include <cstdint>
#include <string>

namespace fw {

class Application {
public:
    enum class LanguageType { ENGLISH = 0, CHINESE, FRENCH, ITALIAN, GERMAN, SPANISH, DUTCH, RUSSIAN, KOREAN, JAPANESE };
    enum class Platform { OS_WINDOWS = 0, OS_LINUX, OS_MAC, OS_ANDROID, OS_IPHONE, OS_IPAD };

    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The virtual slots, in this order.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    // Forwards to the Director.
    virtual void setAnimationInterval(float interval);
    virtual void initGLContextAttrs() {}
    virtual LanguageType getCurrentLanguage() { return LanguageType::ENGLISH; }
    virtual const char* getCurrentLanguageCode() { return "en"; }
    virtual Platform getTargetPlatform() { return Platform::OS_LINUX; }
    virtual std::string getVersion() { return ""; }
    // No browser hand-off here: false, no effect.
    virtual bool openURL(const std::string& url);
    // A further yes/no query a subclass may answer; nothing in the framework asks it.
    virtual bool extraFeatureQuery() { return false; }

    int run();

    static Application* getInstance();
    static Application* sharedApplication() { return getInstance(); }

    // The frames the application loops have run since the process began. Any thread: a watcher
    // tells from it whether the main thread still moves on.
    static uint64_t framesRun();

    // For work of the main thread that may not end by itself (a game script, from the script
    // engine's interrupt callback): while the loop runs and has not polled its events for
    // kStalledFrameNs, the frame is stuck in that work, and the frame driver is asked for a close
    // alone (FrameDriver::pollCloseOnly: the window's close button), at most once per
    // kStalledFrameNs. A close it reports becomes a close request (win::requestClose), so that
    // the application is closing from then on. Outside the loop, and without an application,
    // nothing is polled. Returns whether the application is closing (win::closingSinceNs), the
    // poll's finding included. Main thread only.
    static bool pollStalledFrameForClose();
    // Three frames at 60 per second.
    static constexpr int64_t kStalledFrameNs = 50'000'000;

private:
    bool _looping = false;
    // The driver's clock at the loop's last event poll (of either kind).
    int64_t _lastEventPollNs = 0;
};

}  // namespace fw
