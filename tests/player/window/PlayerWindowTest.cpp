// The player in a real window: it needs an X display (scripts/test runs it under
// xvfb-run -s "-screen 0 1280x720x24"). The window is found by its title through the X server,
// measured, and its pixels are read back into build/tests/player_window_loading_screen.png.
#include "../fixtures/PlayerGame.h"
#include "../fixtures/PlayerProcess.h"
#include "JXPAppDelegate.h"
#include "JXPEntryPoint.h"
#include "JXPasswordSlotPatcher.h"
#include "fs/FileUtils.h"
#include "renderer/TextureStorage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The first window below root whose name is the title; 0 when none.
Window findWindow(Display* display, Window root, const std::string& title)
{
    char* name = nullptr;
    if (XFetchName(display, root, &name) && name) {
        const bool match = title == name;
        XFree(name);
        if (match) {
            return root;
        }
    }
    Window rootReturn = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(display, root, &rootReturn, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count && !found; ++i) {
            found = findWindow(display, children[i], title);
        }
        if (children) {
            XFree(children);
        }
    }
    return found;
}

// The X display the tests run on; null when there is none (the test then skips).
Display* openTestDisplay()
{
    const char* name = std::getenv("DISPLAY");
    return name && *name ? XOpenDisplay(nullptr) : nullptr;
}

// The exported player's environment: a window whatever JX_GL_DRIVER the tests run with (headless
// runs set "offscreen"), its saved settings below root, and in the sanitizer build the GL driver
// kept loaded to the end, so that the leak check's suppressions name it.
std::map<std::string, std::string> windowPlayerEnvironment(const fs::path& root)
{
    std::map<std::string, std::string> variables = glDriverPreload();
    variables.insert({{"JX_GL_DRIVER", "window"},
                      {"XDG_DATA_HOME", (root / "xdg").string()},
                      {"LSAN_OPTIONS", leakSuppressionOptions(root)}});
    return variables;
}

fs::path buildFolder()
{
    return fs::read_symlink("/proc/self/exe").parent_path();
}

// What a window manager sends when the user clicks a window's close button.
void sendCloseButton(Display* display, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

// An X server of the test's own on display :number, started and waited for; empty when there is
// no Xvfb to start.
std::unique_ptr<PlayerProcess> startOwnXServer(int number)
{
    const fs::path server = "/usr/bin/Xvfb";
    if (!fs::exists(server)) {
        return nullptr;
    }
    const std::string name = ":" + std::to_string(number);
    auto xServer = std::make_unique<PlayerProcess>(
        server, std::map<std::string, std::string>{},
        std::vector<std::string>{name, "-screen", "0", "1280x720x24", "-nolisten", "tcp"});
    // Ready once it takes a connection: its socket may be there before, left by a server that was
    // killed (the tests here kill theirs), and then refuses connections until this one is up.
    bool ready = false;
    for (int i = 0; i < 100 && !ready; ++i) {
        if (Display* display = XOpenDisplay(name.c_str())) {
            XCloseDisplay(display);
            ready = true;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    EXPECT_TRUE(ready) << xServer->log();
    return xServer;
}

}  // namespace

TEST(PlayerWindow, OpensTitledHalfMonitorWindowAndShowsTheLoadingScreen)
{
    Display* display = openTestDisplay();
    if (!display) {
        GTEST_SKIP() << "no X display";
    }
    const fs::path root = fs::temp_directory_path() / ("jx_player_window_" + std::to_string(::getpid()));
    const fs::path player = exportPlayerGame(playerGameDescription(), root / "game", "w1ndow");
    PlayerProcess process(player, windowPlayerEnvironment(root));
    ASSERT_TRUE(process.waitForLine("loading screens")) << process.log();
    // A few frames of the loading screen after the end of loading.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    const Window window = findWindow(display, DefaultRootWindow(display), "Player Fixture");
    ASSERT_NE(window, 0u) << "no window titled with the \"Application Name\"";
    const int screenWidth = DisplayWidth(display, DefaultScreen(display));
    const int screenHeight = DisplayHeight(display, DefaultScreen(display));
    XWindowAttributes attributes{};
    ASSERT_TRUE(XGetWindowAttributes(display, window, &attributes));
    EXPECT_EQ(attributes.width, screenWidth / 2);
    EXPECT_EQ(attributes.height, screenHeight / 2);

    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    std::vector<unsigned char> rgb(static_cast<std::size_t>(attributes.width * attributes.height * 3));
    for (int y = 0; y < attributes.height; ++y) {
        for (int x = 0; x < attributes.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            unsigned char* out = &rgb[static_cast<std::size_t>((y * attributes.width + x) * 3)];
            out[0] = static_cast<unsigned char>((pixel & image->red_mask) >> 16);
            out[1] = static_cast<unsigned char>((pixel & image->green_mask) >> 8);
            out[2] = static_cast<unsigned char>(pixel & image->blue_mask);
        }
    }
    XDestroyImage(image);
    const fs::path screenshot = buildFolder() / "player_window_loading_screen.png";
    EXPECT_TRUE(stbi_write_png(screenshot.c_str(), attributes.width, attributes.height, 3, rgb.data(),
                               attributes.width * 3));
    EXPECT_GT(fs::file_size(screenshot), 0u);
    XCloseDisplay(display);

    process.requestClose();
    EXPECT_EQ(process.waitForExit(), 0) << process.log();
    fs::remove_all(root);
}

// A game that cannot start closes its window and ends with status 1, as offscreen.
TEST(PlayerWindow, AGameWithoutStartScreenClosesItsWindow)
{
    const char* displayName = std::getenv("DISPLAY");
    if (!displayName || !*displayName) {
        GTEST_SKIP() << "no X display";
    }
    const fs::path root = fs::temp_directory_path() / ("jx_player_window_nostart_" + std::to_string(::getpid()));
    nlohmann::json description = playerGameDescription();
    description["models"].erase(4);
    const fs::path player = exportPlayerGame(description, root / "game", "w1ndow");
    PlayerProcess process(player, {{"XDG_DATA_HOME", (root / "xdg").string()},
                                   {"LSAN_OPTIONS", leakSuppressionOptions(root)}});
    EXPECT_EQ(process.waitForExit(std::chrono::seconds(30)), 1) << process.log();
    EXPECT_GE(findLine(process.lines(), "Error Loading. No start screen"), 0) << process.log();
    EXPECT_GE(findLine(process.lines(), "Looked for a start screen"), 0) << process.log();
    EXPECT_EQ(countSanitizerReports(process.lines()), 0) << process.log();
    fs::remove_all(root);
}

// A window the player cannot open is one line that says why, and status 1: a display whose OpenGL
// is older than the player needs, and a display with no X server behind it.
TEST(PlayerWindow, AWindowThatCannotBeOpenedSaysWhy)
{
    const char* displayName = std::getenv("DISPLAY");
    if (!displayName || !*displayName) {
        GTEST_SKIP() << "no X display";
    }
    struct Case {
        const char* name;
        std::map<std::string, std::string> environment;
        const char* line;
    };
    const Case cases[] = {
        {"an OpenGL older than 2.1", {{"MESA_GL_VERSION_OVERRIDE", "1.4"}},
         "[GLViewImpl] cannot open a 1136 x 640 window: this display's OpenGL does not offer version 2.1, "
         "which the player needs"},
        {"no X server", {{"DISPLAY", ":" + std::to_string(900 + ::getpid() % 90)}},
         "[GLViewImpl] cannot initialise GLFW (no display?): X11: Failed to open display"},
    };
    const fs::path root = fs::temp_directory_path() / ("jx_player_window_noview_" + std::to_string(::getpid()));
    const fs::path player = exportPlayerGame(playerGameDescription(), root / "game", "w1ndow");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<std::string, std::string> environment = windowPlayerEnvironment(root);
        environment.insert(c.environment.begin(), c.environment.end());
        PlayerProcess process(player, environment);
        EXPECT_EQ(process.waitForExit(std::chrono::seconds(30)), 1) << process.log();
        EXPECT_GE(findLine(process.lines(), c.line), 0) << process.log();
        EXPECT_EQ(countSanitizerReports(process.lines()), 0) << process.log();
    }
    fs::remove_all(root);
}

// The close button while a game script never returns. In "update" the frame does not end, yet the
// window is polled for its close from within the script, which is stopped once the grace period
// has passed. In "onRemove", clicked twice, the first click ends the loop and the progress is
// saved; the screens' teardown then runs the hook, which is stopped the same way, as after a close
// signal. Each run ends as any close does, with status 0 and the progress saved.
TEST(PlayerWindow, CloseButtonEndsAGameWhoseScriptNeverEnds)
{
    Display* display = openTestDisplay();
    if (!display) {
        GTEST_SKIP() << "no X display";
    }
    // The window goes with the run's end: a click that comes too late is no error of the test's.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    struct Case {
        const char* name;
        nlohmann::json description;
        // The first click comes once the log has this line.
        const char* running;
        // A second click comes once the log has this line; none when null.
        const char* clickAgainAfter;
        void (*expectStopped)(const PlayerProcess&);
    };
    const Case cases[] = {
        {"endless update", endlessUpdateGameDescription(), "JS Log: update loops", nullptr,
         expectEndlessUpdateStoppedBeforeTheSave},
        {"endless onRemove", endlessOnRemoveGameDescription(), "JS Log: update runs",
         "[JXPSettingsController] - save complete", expectEndlessOnRemoveStoppedAfterTheSave},
    };
    const fs::path root = fs::temp_directory_path() / ("jx_player_window_endless_" + std::to_string(::getpid()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root);
        const fs::path player = exportPlayerGame(c.description, root / "game", "w1ndow");
        PlayerProcess process(player, windowPlayerEnvironment(root));
        ASSERT_TRUE(process.waitForLine(c.running)) << process.log();
        const Window window = findWindow(display, DefaultRootWindow(display), "Player Fixture");
        ASSERT_NE(window, 0u);
        sendCloseButton(display, window);
        if (c.clickAgainAfter) {
            ASSERT_TRUE(process.waitForLine(c.clickAgainAfter)) << process.log();
            sendCloseButton(display, window);
            XSync(display, False);
        }
        EXPECT_EQ(process.waitForExit(), 0) << process.log();
        c.expectStopped(process);
        EXPECT_NE(readWholeFile(root / "xdg" / player.filename() / "UserDefault.xml").find("qv-7"), std::string::npos);
    }
    XCloseDisplay(display);
    fs::remove_all(root);
}

// The close button while the first atlas's sheet is decoded: the frame does not end, yet the
// window is polled for its close from within the decode, which gives the picture up; the run ends
// as any close does, with status 0 and the progress saved.
TEST(PlayerWindow, CloseButtonDuringALongAtlasDecodeEndsThePlayer)
{
    Display* display = openTestDisplay();
    if (!display) {
        GTEST_SKIP() << "no X display";
    }
    const fs::path root = fs::temp_directory_path() / ("jx_player_window_atlas_" + std::to_string(::getpid()));
    const fs::path player = exportPlayerGame(longAtlasDecodeGameDescription(root / "art"), root / "game", "w1ndow");
    PlayerProcess process(player, windowPlayerEnvironment(root));
    ASSERT_TRUE(process.waitForLine(kLongAtlasDecodeStarts)) << process.log();
    const Window window = findWindow(display, DefaultRootWindow(display), "Player Fixture");
    ASSERT_NE(window, 0u);
    sendCloseButton(display, window);
    XCloseDisplay(display);

    EXPECT_EQ(process.waitForExit(), 0) << process.log();
    expectAtlasGivenUpBeforeTheSave(process, player);
    EXPECT_NE(readWholeFile(root / "xdg" / player.filename() / "UserDefault.xml").find("qv-7"), std::string::npos);
    fs::remove_all(root);
}

// The X server goes away under the player, on an X server of the test's own: on the game's first
// screen, while the game still loads, and while the first atlas's sheet is decoded once the data
// have loaded. The player ends with status 1 after one line naming the display, the progress saved
// once the game's data had loaded (Xlib's own handler ended the process from whichever thread met
// the loss, saving nothing).
TEST(PlayerWindow, TheXServerGoingAwayEndsThePlayerWithOneLineAndItsProgressSaved)
{
    if (!fs::exists("/usr/bin/Xvfb")) {
        GTEST_SKIP() << "no Xvfb";
    }
    struct Case {
        const char* name;
        // The game, its pictures written into the folder.
        nlohmann::json (*describe)(const fs::path& art);
        // The server ends once the log has this line. All come once the window is open: a server
        // that ends while the driver still loads can take the driver down with it.
        const char* endServerAfter;
    };
    const auto testGame = [](const fs::path&) { return playerGameDescription(); };
    const Case cases[] = {
        {"on the first screen", testGame, "Screen On Enter: Main Menu"},
        {"while loading", testGame, "[JXPAppDelegate] game loading: start"},
        {"while the first atlas's sheet is decoded", longAtlasDecodeGameDescription, kLongAtlasDecodeStarts},
    };
    const int number = 300 + ::getpid() % 600;
    const std::string display = ":" + std::to_string(number);
    const fs::path root = fs::temp_directory_path() / ("jx_player_window_xgone_" + std::to_string(::getpid()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root);
        const fs::path player = exportPlayerGame(c.describe(root / "art"), root / "game", "w1ndow");
        const std::unique_ptr<PlayerProcess> xServer = startOwnXServer(number);
        std::map<std::string, std::string> environment = windowPlayerEnvironment(root);
        environment["DISPLAY"] = display;
        PlayerProcess process(player, environment);
        ASSERT_TRUE(process.waitForLine(c.endServerAfter)) << process.log();
        xServer->requestClose();
        xServer->waitForExit();
        EXPECT_EQ(process.waitForExit(std::chrono::seconds(30)), 1) << process.log();
        EXPECT_GE(findLine(process.lines(), "The connection to the X server " + display + " was lost: the player ends"), 0)
            << process.log();
        // The progress is saved once the game's data had loaded ("End loading data"), and only then.
        const bool loaded = findLine(process.lines(), "End loading data") >= 0;
        EXPECT_EQ(fs::exists(root / "xdg" / player.filename() / "UserDefault.xml"), loaded) << process.log();
        EXPECT_EQ(countSanitizerReports(process.lines()), 0) << process.log();
    }
    fs::remove_all(root);
}

// A logout: the session asks the player to close (SIGHUP or SIGTERM), then its X server goes away:
// while the close runs (a screen's "onRemove" that takes a second, after the exit save), and while
// the frame the close came in still runs (an "update" that takes a second, before the exit save).
// Either way the run ends as the close it was asked to be: status 0, the save's lines in the log
// and the progress saved; only a server lost with no close asked is a failure.
TEST(PlayerWindow, TheXServerGoingAwayAfterACloseEndsThePlayerAsTheClose)
{
    if (!fs::exists("/usr/bin/Xvfb")) {
        GTEST_SKIP() << "no Xvfb";
    }
    struct Case {
        const char* name;
        int signal;
        const char* script;
        // The close comes once the log has this line, and the server ends once it has the second.
        const char* closeAfter;
        const char* endServerAfter;
    };
    const Case cases[] = {
        {"the server ends during the close's onRemove", SIGHUP,
         "var started = false;\nfunction update(dt) {\n    if (!started) {\n        started = true;\n"
         "        log(\"update runs\");\n    }\n}\nfunction onRemove() {\n    log(\"onRemove runs\");\n"
         "    var end = Date.now() + 1000;\n    while (Date.now() < end) {}\n}\n",
         "JS Log: update runs", "JS Log: onRemove runs"},
        {"the server ends during the frame the close came in", SIGTERM,
         "var started = false;\nfunction update(dt) {\n    if (!started) {\n        started = true;\n"
         "        log(\"update runs\");\n        var end = Date.now() + 1000;\n"
         "        while (Date.now() < end) {}\n    }\n}\n",
         "JS Log: update runs", "JS Log: update runs"},
    };
    const int number = 300 + (::getpid() + 1) % 600;
    const fs::path root = fs::temp_directory_path() / ("jx_player_window_logout_" + std::to_string(::getpid()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root);
        const fs::path player = exportPlayerGame(sceneScriptGameDescription("slow hook", c.script), root / "game", "w1ndow");
        const std::unique_ptr<PlayerProcess> xServer = startOwnXServer(number);
        std::map<std::string, std::string> environment = windowPlayerEnvironment(root);
        environment["DISPLAY"] = ":" + std::to_string(number);
        PlayerProcess process(player, environment);
        ASSERT_TRUE(process.waitForLine(c.closeAfter)) << process.log();
        kill(process.pid(), c.signal);
        ASSERT_TRUE(process.waitForLine(c.endServerAfter)) << process.log();
        xServer->requestClose();
        xServer->waitForExit();
        EXPECT_EQ(process.waitForExit(std::chrono::seconds(30)), 0) << process.log();
        EXPECT_GE(findLine(process.lines(), "[JXPSettingsController] - save complete"), 0) << process.log();
        EXPECT_NE(readWholeFile(root / "xdg" / player.filename() / "UserDefault.xml").find("qv-7"), std::string::npos);
        EXPECT_EQ(countSanitizerReports(process.lines()), 0) << process.log();
    }
    fs::remove_all(root);
}

namespace {

// Set by the test for the processes it starts: the folder it works in, which holds the exported
// game.
constexpr const char* kStorageLossRootVariable = "JX_STORAGE_LOSS_TEST_ROOT";
constexpr int kLossSheetSide = 256;
constexpr const char* kLossSheetPassword = "l0st";

// Plays the export in a window of this process, on an X server of its own, with the storage of
// the atlas sheet's texture (the game's largest picture) made on the storage thread. As that
// thread starts, before it makes its context current, it raises closeSignal (none when 0) and ends
// the server. Ends the process with the run's status.
[[noreturn]] void playWhileTheStorageThreadMeetsTheLoss(const fs::path& root, int closeSignal)
{
    // A shell or nohup that started the tests may hand down SIGHUP ignored, and the player keeps
    // an ignore it is handed: a session's logout is not ignored.
    if (closeSignal != 0) {
        std::signal(closeSignal, SIG_DFL);
    }
    const int number = 300 + (::getpid() + 3) % 600;
    const std::unique_ptr<PlayerProcess> xServer = startOwnXServer(number);
    if (!xServer) {
        std::exit(2);
    }
    ::setenv("DISPLAY", (":" + std::to_string(number)).c_str(), 1);
    ::setenv("JX_GL_DRIVER", "window", 1);
    ::setenv("XDG_DATA_HOME", (root / "xdg").c_str(), 1);
    installDisplayLossStep();
    const fs::path exported = root / "game";
    fw::FileUtils::getInstance()->setSearchPaths({exported.string() + "/", (exported / "data").string() + "/"});
    JXPAppDelegate application;
    fw::TextureStorage::setForTests(size_t{4} * kLossSheetSide * kLossSheetSide, nullptr, [&xServer, closeSignal] {
        if (closeSignal != 0) {
            std::raise(closeSignal);
        }
        xServer->requestClose();
        xServer->waitForExit();
    });
    JXPPlayerRunOptions options;
    options.passwordSlot = encodePasswordSlot(kLossSheetPassword);
    const int status = runPlayer(options);
    // A run that never reached the storage thread left the server running.
    xServer->requestClose();
    xServer->waitForExit();
    std::exit(status);
}

}  // namespace

// The X server goes away as the storage thread starts, for the first picture large enough for it,
// while the main thread waits for that thread's context to become current: the thread meets the
// loss there. The run ends as when the main thread meets it: after a logout's close signal as that
// close (status 0), with no close as a loss (status 1), the progress saved either way.
TEST(PlayerWindowDeathTest, TheXServerGoingAwayAsTheStorageThreadStartsEndsThePlayerAsAnyLoss)
{
    if (!fs::exists("/usr/bin/Xvfb")) {
        GTEST_SKIP() << "no Xvfb";
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The processes below run this test again from its start: they find the game exported.
    const char* inherited = std::getenv(kStorageLossRootVariable);
    const fs::path root = inherited ? fs::path(inherited)
                                    : fs::temp_directory_path() / ("jx_player_window_storage_" + std::to_string(::getpid()));
    if (!inherited) {
        fs::remove_all(root);
        exportPlayerGame(oneColourSheetGameDescription(root / "art", kLossSheetSide), root / "game", kLossSheetPassword);
        ::setenv(kStorageLossRootVariable, root.c_str(), 1);
    }
    struct Case {
        const char* name;
        int signal;
        int status;
    };
    const Case cases[] = {
        {"a logout: a close signal, then the loss", SIGHUP, 0},
        {"the loss with no close", 0, 1},
    };
    const fs::path saved = root / "xdg" / fs::read_symlink("/proc/self/exe").filename() / "UserDefault.xml";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root / "xdg");
        EXPECT_EXIT(playWhileTheStorageThreadMeetsTheLoss(root, c.signal), ::testing::ExitedWithCode(c.status),
                    ::testing::ContainsRegex("The connection to the X server :[0-9]+ was lost: the player ends\n(.*\n)*"
                                             "\\[JXPSettingsController\\] - save complete"));
        EXPECT_NE(readWholeFile(saved).find("qv-7"), std::string::npos);
    }
    ::unsetenv(kStorageLossRootVariable);
    fs::remove_all(root);
}

// A window manager that was killed leaves its _NET_SUPPORTING_WM_CHECK on the root window, naming
// a window that has gone with it; one that is half set up (or a stray program's property) names a
// window without the property of its own, or writes it in units too small for a window's id. The
// player starts on such a display as on one without a window manager, in a window and full
// screen, and ends as any close does (the window library stopped it on an assertion as it opened
// the window). The root window is the test server's own.
TEST(PlayerWindow, StartsOnADisplayWhoseWindowManagerLeftAStaleCheck)
{
    if (!fs::exists("/usr/bin/Xvfb")) {
        GTEST_SKIP() << "no Xvfb";
    }
    const int number = 300 + (::getpid() + 2) % 600;
    const std::string displayName = ":" + std::to_string(number);
    const std::unique_ptr<PlayerProcess> xServer = startOwnXServer(number);
    ASSERT_TRUE(xServer);
    // Held open for the whole test: the server keeps the root's properties while a client is left.
    Display* display = XOpenDisplay(displayName.c_str());
    ASSERT_NE(display, nullptr);
    const Window root = DefaultRootWindow(display);
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
    const Atom names[] = {check, XInternAtom(display, "_NET_WM_STATE", False),
                          XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False),
                          XInternAtom(display, "_NET_ACTIVE_WINDOW", False)};
    XChangeProperty(display, root, supported, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(names), 4);
    struct Case {
        const char* name;
        bool windowGone;
        bool fullscreen;
        int format;
    };
    const Case cases[] = {
        {"the check's window is gone", true, false, 32},
        {"the check's window is gone, full screen", true, true, 32},
        {"the check's window has no check of its own", false, false, 32},
        {"the check is written in 16-bit units", false, false, 16},
    };
    const fs::path root_ = fs::temp_directory_path() / ("jx_player_window_stalewm_" + std::to_string(::getpid()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root_);
        const Window named = XCreateSimpleWindow(display, root, -100, -100, 1, 1, 0, 0, 0);
        XChangeProperty(display, root, check, XA_WINDOW, c.format, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&named), 1);
        if (c.windowGone) {
            XDestroyWindow(display, named);
        }
        XSync(display, False);
        nlohmann::json description = playerGameDescription();
        description["models"][0]["attributes"]["Fullscreen"] = c.fullscreen;
        const fs::path player = exportPlayerGame(description, root_ / "game", "w1ndow");
        std::map<std::string, std::string> environment = windowPlayerEnvironment(root_);
        environment["DISPLAY"] = displayName;
        PlayerProcess process(player, environment);
        ASSERT_TRUE(process.waitForLine("Screen On Enter: Main Menu")) << process.log();
        ASSERT_NE(findWindow(display, root, "Player Fixture"), 0u) << process.log();
        process.requestClose();
        EXPECT_EQ(process.waitForExit(), 0) << process.log();
        EXPECT_NE(readWholeFile(root_ / "xdg" / player.filename() / "UserDefault.xml").find("qv-7"), std::string::npos);
        EXPECT_EQ(countSanitizerReports(process.lines()), 0) << process.log();
        if (!c.windowGone) {
            XDestroyWindow(display, named);
        }
    }
    XCloseDisplay(display);
    fs::remove_all(root_);
}

// The root window's _NET_SUPPORTING_WM_CHECK is read at the player's start as the window library
// reads it: a full-screen window is handed to a window manager that it reads as running
// (_NET_WM_STATE) and otherwise put over everything by itself (override-redirect). Under openbox
// the window is managed full screen; once openbox is killed (its check left naming its own window,
// gone), the player starts as on a display without one; a check window that names itself is read
// as running wherever it is in the tree.
TEST(PlayerWindow, ReadsTheWindowManagersCheckAsTheWindowLibraryDoes)
{
    if (!fs::exists("/usr/bin/Xvfb") || std::system("command -v openbox >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "no Xvfb or no openbox";
    }
    const int number = 300 + (::getpid() + 3) % 600;
    const std::string displayName = ":" + std::to_string(number);
    const std::unique_ptr<PlayerProcess> xServer = startOwnXServer(number);
    ASSERT_TRUE(xServer);
    Display* display = XOpenDisplay(displayName.c_str());
    ASSERT_NE(display, nullptr);
    const Window root = DefaultRootWindow(display);
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    const auto rootCheck = [&]() -> Window {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* value = nullptr;
        Window named = 0;
        if (XGetWindowProperty(display, root, check, 0, 1, False, XA_WINDOW, &type, &format, &items, &after, &value) ==
                Success &&
            value && items == 1) {
            named = *reinterpret_cast<const unsigned long*>(value);
        }
        if (value) XFree(value);
        return named;
    };
    const auto hasFullscreenState = [&](Window window) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* value = nullptr;
        bool found = false;
        if (XGetWindowProperty(display, window, state, 0, 32, False, XA_ATOM, &type, &format, &items, &after, &value) ==
                Success &&
            value) {
            const auto* atoms = reinterpret_cast<const unsigned long*>(value);
            found = std::find(atoms, atoms + items, fullscreen) != atoms + items;
        }
        if (value) XFree(value);
        return found;
    };

    std::unique_ptr<PlayerProcess> windowManager = std::make_unique<PlayerProcess>(
        "/usr/bin/openbox", std::map<std::string, std::string>{{"DISPLAY", displayName}},
        std::vector<std::string>{"--sm-disable"});
    const Atom selection = XInternAtom(display, ("WM_S" + std::to_string(DefaultScreen(display))).c_str(), False);
    for (int i = 0; i < 250 && (XGetSelectionOwner(display, selection) == 0 || rootCheck() == 0); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_NE(rootCheck(), 0u) << windowManager->log();

    const fs::path dir = fs::temp_directory_path() / ("jx_player_window_wmcheck_" + std::to_string(::getpid()));
    // Runs the game full screen; true when its window was handed to a window manager.
    const auto runFullScreen = [&](bool expectFullscreenState) {
        fs::remove_all(dir);
        nlohmann::json description = playerGameDescription();
        description["models"][0]["attributes"]["Fullscreen"] = true;
        const fs::path player = exportPlayerGame(description, dir / "game", "w1ndow");
        std::map<std::string, std::string> environment = windowPlayerEnvironment(dir);
        environment["DISPLAY"] = displayName;
        PlayerProcess process(player, environment);
        EXPECT_TRUE(process.waitForLine("Screen On Enter: Main Menu")) << process.log();
        const Window window = findWindow(display, root, "Player Fixture");
        EXPECT_NE(window, 0u) << process.log();
        XWindowAttributes attributes{};
        const bool handed = window && XGetWindowAttributes(display, window, &attributes) && !attributes.override_redirect;
        if (expectFullscreenState) {
            bool managed = false;
            for (int i = 0; i < 250 && window && !(managed = hasFullscreenState(window)); ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            EXPECT_TRUE(managed) << "the window manager did not make the window full screen";
        }
        process.requestClose();
        EXPECT_EQ(process.waitForExit(), 0) << process.log();
        EXPECT_EQ(countSanitizerReports(process.lines()), 0) << process.log();
        return handed;
    };

    {
        SCOPED_TRACE("openbox running");
        EXPECT_TRUE(runFullScreen(true));
    }
    {
        SCOPED_TRACE("openbox killed, its check left naming its own window");
        windowManager.reset();
        XSync(display, False);
        ASSERT_NE(rootCheck(), 0u);
        EXPECT_FALSE(runFullScreen(false));
    }
    {
        SCOPED_TRACE("a check window below another window, naming itself");
        const Window parent = XCreateSimpleWindow(display, root, -100, -100, 1, 1, 0, 0, 0);
        const Window named = XCreateSimpleWindow(display, parent, 0, 0, 1, 1, 0, 0, 0);
        XChangeProperty(display, named, check, XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&named), 1);
        XChangeProperty(display, root, check, XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&named), 1);
        XSync(display, False);
        EXPECT_TRUE(runFullScreen(false));
        XDestroyWindow(display, parent);
    }
    XCloseDisplay(display);
    fs::remove_all(dir);
}
