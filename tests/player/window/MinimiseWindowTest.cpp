// Minimising the player's window as a user does, under a window manager: Xvfb has none, and without
// one nothing iconifies a window, so the test starts openbox on its display (skipped when openbox
// is not installed). The demo's 3D world with music playing goes to the background: the frames
// stop, the music pauses and the progress is saved; restored, it goes on, and the first frame
// after the pause counts no time for the pause.
#include "../fixtures/DemoSession.h"
#include "platform/audio/fixtures/TestSounds.h"

#include "app/Director.h"
#include "audio/SimpleAudioEngine.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>

namespace {

using namespace demotest;
using Clock = std::chrono::steady_clock;

// openbox on the test's display, running once it holds the display's window-manager selection;
// -1 when it is not installed or does not come up within 5 s.
pid_t startWindowManager()
{
    if (std::system("command -v openbox >/dev/null 2>&1") != 0) {
        return -1;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execlp("sh", "sh", "-c", "exec openbox --sm-disable >/dev/null 2>&1", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
        return -1;
    }
    const Atom selection = XInternAtom(display, "WM_S0", False);
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (XGetSelectionOwner(display, selection) == None && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const bool running = XGetSelectionOwner(display, selection) != None;
    XCloseDisplay(display);
    if (!running) {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

// Ends the window manager with the test, however it ends. openbox leaves the root window's
// _NET_SUPPORTING_WM_CHECK naming its own window, which is gone: GLFW, asking that window for its
// name at its start, then ends a later player of the display on an assertion. It is taken away.
struct WindowManagerGuard {
    pid_t pid;
    ~WindowManagerGuard()
    {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
        if (Display* display = XOpenDisplay(nullptr)) {
            XDeleteProperty(display, DefaultRootWindow(display), XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False));
            XCloseDisplay(display);
        }
    }
};

// A step that waits, in real time, until `done` answers true; past 5 s it fails the test and
// closes the session (the window manager never answered).
DemoSession::Step within5s(DemoSession& s, const std::string& what, std::function<bool()> done)
{
    auto deadline = std::make_shared<Clock::time_point>();
    return [&s, what, done = std::move(done), deadline] {
        if (*deadline == Clock::time_point()) *deadline = Clock::now() + std::chrono::seconds(5);
        if (done()) return true;
        if (Clock::now() > *deadline) {
            ADD_FAILURE() << what << " did not happen within 5 s";
            s.requestClose();
        }
        return false;
    };
}

}  // namespace

TEST(MinimiseWindow, TheGameStopsWhileItsWindowIsMinimisedAndGoesOnWhenItIsRestored)
{
    const char* displayName = std::getenv("DISPLAY");
    if (!displayName || !*displayName) {
        GTEST_SKIP() << "no X display";
    }
    const pid_t windowManager = startWindowManager();
    if (windowManager < 0) {
        GTEST_SKIP() << "no window manager (openbox) to minimise the window";
    }
    const WindowManagerGuard stopWindowManager{windowManager};
    ::setenv("JX_GL_DRIVER", "window", 1);
    // The sound library's bus client, finding a display and no session bus, starts one through the
    // display (autolaunch) and keeps a block the sanitizer build's leak check reports. The test
    // needs no bus; one already given is kept.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
    // The world's player script plays a looped tone as music from its start.
    ExportedDemo demo;
    ASSERT_NO_FATAL_FAILURE(demo.open([&](nlohmann::json& game) {
        audiotest::writeToneWav((demo.root() / "src" / "art" / "tone.wav").string(), 2.0);
        game["models"].push_back(
            {{"class", "JXModelSound"}, {"id", 900}, {"file", "art/tone.wav"}, {"attributes", {{"Name", "tone"}}}});
        for (nlohmann::json& model : game["models"]) {
            if (model["id"] == 103) {
                model["declared"].push_back({{"name", "Tune"}, {"className", "JXAttributeSound"}});
                model["attributes"]["Tune"] = 900;
                model["script"] = model["script"].get<std::string>() +
                                  "function start() { BackgroundMusic.play(component.attribute(\"Tune\"), true); }\n";
            }
        }
    }));
    prepareRun();

    LogLines log;
    JXPAppDelegate application;
    std::string stoppedAt = "(not started)";
    unsigned int framesAtMinimise = 0;
    int savesBefore = 0;
    Clock::time_point minimisedAt;

    JXPPlayerRunOptions options;
    options.passwordSlot = encodePasswordSlot(kPassword);
    options.makeFrameDriver = [&](fw::GLView* view) -> std::unique_ptr<fw::FrameDriver> {
        auto driver = std::make_unique<DemoSession>(view, "minimise_window", stoppedAt);
        DemoSession& s = *driver;

        // Made before the steps that read them, which outlive this function: taken by value.
        fw::Director* director = fw::Director::getInstance();
        fw::SimpleAudioEngine* audio = fw::SimpleAudioEngine::getInstance();
        s.add("menu after loading", screenShown(s, "Main Menu"));
        click(s, "3D", k3DAt);
        s.add("world opens", [] { return currentWorld() && currentScreenName() == "HUD"; });
        s.add("world settles", [&s] { return s.framesInStep() >= 5; });
        s.add("minimise", [&, view, audio] {
            EXPECT_TRUE(audio->isBackgroundMusicPlaying());
            savesBefore = log.count("[JXPSettingsController] - save complete");
            if (!view->getNativeWindow()) {
                ADD_FAILURE() << "no window to minimise";
                s.requestClose();
                return true;
            }
            glfwIconifyWindow(view->getNativeWindow());
            return true;
        });
        s.add("minimised", within5s(s, "the minimise", [director] { return !director->isAnimating(); }));
        s.add("in the background", [&, director, audio] {
            framesAtMinimise = director->getTotalFrames();
            minimisedAt = Clock::now();
            EXPECT_FALSE(audio->isBackgroundMusicPlaying());
            EXPECT_EQ(log.count("[JXPSettingsController] - save complete"), savesBefore + 1) << log.text();
            return true;
        });
        // The loop still polls the window meanwhile.
        s.add("a while minimised", [&] { return Clock::now() - minimisedAt > std::chrono::milliseconds(500); });
        s.add("restore", [&, view, director, audio] {
            EXPECT_EQ(director->getTotalFrames(), framesAtMinimise) << "no frame while minimised";
            EXPECT_FALSE(audio->isBackgroundMusicPlaying());
            glfwRestoreWindow(view->getNativeWindow());
            return true;
        });
        s.add("restored", within5s(s, "the restore", [&, director] {
                  if (director->getTotalFrames() == framesAtMinimise) return false;
                  EXPECT_EQ(director->getTotalFrames(), framesAtMinimise + 1);
                  EXPECT_EQ(director->getDeltaTime(), 0.0f) << "the first frame after the pause counts no time";
                  return true;
              }));
        s.add("goes on", [&, audio] {
            EXPECT_TRUE(audio->isBackgroundMusicPlaying());
            EXPECT_NE(currentWorld(), nullptr);
            return true;
        });
        s.add("frames again", [&s] { return s.framesInStep() >= 5; });
        click(s, "Menu", kHudMenuAt);
        s.add("menu", screenShown(s, "Main Menu"));
        click(s, "Exit", kExitAt);
        return driver;
    };

    const int status = runPlayer(options);
    demo.restoreSearchPaths();

    EXPECT_EQ(status, 0);
    EXPECT_EQ(stoppedAt, "(finished)") << log.text();
}
